// Unit conversions: graph mapping, Q table, frequency grid, numbers and name text.
#include <QtTest>

#include "records/Conversions.h"
#include "records/DeviceData.h"

#include <QTemporaryDir>
#include <QTextCodec>
#include <cmath>
#include <limits>
#include <vector>

#include "tst_main.h"
#include "tst_modelfixture.h"

// Registers std::vector<int> as a Qt meta-type; storeNameCases compares byte ranges of the name
// field in this form.
Q_DECLARE_METATYPE(std::vector<int>)

class TestConversions : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so each one starts from the fixture's reset state with GBK
    // as the name codec; nameCodecSwitch changes the codec and relies on this reset so that later
    // tests are not affected.
    void init() { ModelFixture::reset(); setNameCodec("GBK"); }

    void dbToPixel_data();
    void dbToPixel();
    void pixelToDb_data();
    void pixelToDb();
    void freqToPixel_data();
    void freqToPixel();
    void pixelToFreq_data();
    void pixelToFreq();
    void qTableValues_data();
    void qTableValues();
    void qTableFalls();
    void qRoundTripAll();
    void qToIndex_data();
    void qToIndex();
    void gridValues_data();
    void gridValues();
    void gridRises();
    void nearestGrid_data();
    void nearestGrid();
    void roundDecimalsCases_data();
    void roundDecimalsCases();
    void parseNumberCases_data();
    void parseNumberCases();
    void numberChecks();
    void delayUnits_data();
    void delayUnits();
    void bandFreqClamp();

    void storeNameCases_data();
    void storeNameCases();
    void nameRoundTrip_data();
    void nameRoundTrip();
    void nameReader();
    void truncateCases_data();
    void truncateCases();
    void nameCodecSwitch();
};

// ---- graph mapping -----------------------------------------------------------

void TestConversions::dbToPixel_data()
{
    QTest::addColumn<double>("db");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("y");
    QTest::addColumn<double>("yf");
    // The plot spans 24 dB from +12 at the top to -12 at the bottom: yf is (12 - db) * h / 24 and
    // y is that value rounded, e.g. 0 dB at height 240 gives 12 * 240 / 24 = 120.
    QTest::newRow("0 dB, 240") << 0.0 << 240 << 120 << 120.0;
    QTest::newRow("+12 dB, 240") << 12.0 << 240 << 0 << 0.0;
    QTest::newRow("-12 dB, 240") << -12.0 << 240 << 240 << 240.0;
    // Height not a multiple of 24: floating division keeps the line centred.
    QTest::newRow("0 dB, 207") << 0.0 << 207 << 104 << 103.5;
    // +6 dB at height 207 gives 6 * 207 / 24 = 51.75, which dbToY rounds up to 52.
    QTest::newRow("+6 dB, 207") << 6.0 << 207 << 52 << 51.75;
    // 12.1 * 10 / 24 = 5.041666 rounds down to 5; yf is checked only to within 1e-4, so this
    // inexact value still matches.
    QTest::newRow("-0.1 dB, 10") << -0.1 << 10 << 5 << 5.041666;
    QTest::newRow("height 0") << 3.0 << 0 << 0 << 0.0;
    // A NaN gain maps to 0 in both the int and the floating form.
    QTest::newRow("not a number") << std::nan("") << 240 << 0 << 0.0;
}

void TestConversions::dbToPixel()
{
    QFETCH(double, db);
    QFETCH(int, h);
    QFETCH(int, y);
    QFETCH(double, yf);
    QCOMPARE(dbToY(db, h), y);
    // The floating form is compared with a 1e-4 tolerance because values such as 5.041666 are not
    // exact.
    QVERIFY(std::fabs(dbToYF(db, h) - yf) < 1e-4);
}

void TestConversions::pixelToDb_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("db");   // after the caller's truncation
    QTest::newRow("top") << 0 << 240 << 12;
    QTest::newRow("middle") << 120 << 240 << 0;
    QTest::newRow("bottom") << 240 << 240 << -12;
    QTest::newRow("half up") << 110 << 240 << 1;       // +1.0
    // With db = 12 - 24 * y / h, y 135 gives -1.5; int() alone would make that -1, so the expected
    // -2 shows that yToDb already rounds halves away from zero.
    QTest::newRow("half away, negative") << 135 << 240 << -2;   // -1.5
    QTest::newRow("half away, positive") << 105 << 240 << 2;    // +1.5
    // 12 - 24 * 104 / 207 is about -0.06, which rounds to 0 dB.
    QTest::newRow("207 middle") << 104 << 207 << 0;
    // A zero height yields 0 dB instead of a division by zero.
    QTest::newRow("height 0") << 50 << 0 << 0;
}

void TestConversions::pixelToDb()
{
    QFETCH(int, y);
    QFETCH(int, h);
    QFETCH(int, db);
    QCOMPARE(int(yToDb(y, h)), db);
}

void TestConversions::freqToPixel_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("x");
    QTest::newRow("20 Hz") << 20.0 << 600 << 0;
    QTest::newRow("20 kHz") << 20000.0 << 600 << 600;
    QTest::newRow("200 Hz") << 200.0 << 600 << 200;
    // Each decade is w / 3 in whole pixels, so width 602 still gives 200 pixels per decade, and 20
    // kHz, three decades above 20 Hz, lands at 600.
    QTest::newRow("decade is w / 3 in whole pixels") << 20000.0 << 602 << 600;
    // log10(1000 / 20) * 100 = 169.9; the expected 169 shows that freqToX drops the fraction
    // instead of rounding.
    QTest::newRow("1 kHz, 300") << 1000.0 << 300 << 169;
    // 10 Hz is log10(0.5) * 200 = -60.2, giving -60: positions left of the plot are allowed and
    // are cut toward zero.
    QTest::newRow("below 20 Hz") << 10.0 << 600 << -60;
    QTest::newRow("width 2") << 1000.0 << 2 << 0;
    // Frequencies of zero or below have no logarithm and map to 0.
    QTest::newRow("0 Hz") << 0.0 << 600 << 0;
    QTest::newRow("negative Hz") << -50.0 << 600 << 0;
}

void TestConversions::freqToPixel()
{
    QFETCH(double, hz);
    QFETCH(int, w);
    QFETCH(int, x);
    QCOMPARE(freqToX(hz, w), x);
    const float xf = freqToXF(hz, w);
    // Every row, the zero and negative ones included, must give a finite float within one pixel of
    // the integer position.
    QVERIFY(std::isfinite(xf));
    QVERIFY(std::fabs(xf - x) < 1.0f);
}

void TestConversions::pixelToFreq_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("hz");
    QTest::newRow("0") << 0 << 600 << 20;
    // Results are clamped to 20..20000 Hz, so positions off either end of the plot return the end
    // frequency.
    QTest::newRow("left of the plot") << -10 << 600 << 20;
    QTest::newRow("one decade") << 200 << 600 << 200;
    // hz = 20 * 10^(x / decade): x 100 with a 200-pixel decade gives 20 * 3.162 = 63.2, returned
    // as 63.
    QTest::newRow("half decade") << 100 << 600 << 63;
    QTest::newRow("right end") << 600 << 600 << 20000;
    QTest::newRow("beyond the plot") << 601 << 600 << 20000;
    QTest::newRow("beyond, odd width") << 601 << 602 << 20000;
    // With a width below 3 the decade is 0 pixels; the expected values show that x 0 still reads
    // 20 Hz and x beyond the width reads 20 kHz.
    QTest::newRow("width 0, left") << 0 << 0 << 20;
    QTest::newRow("width 2, right") << 5 << 2 << 20000;
}

void TestConversions::pixelToFreq()
{
    QFETCH(int, x);
    QFETCH(int, w);
    QFETCH(int, hz);
    QCOMPARE(xToFreq(x, w), hz);
}

// ---- Q table -----------------------------------------------------------------

void TestConversions::qTableValues_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("q");
    // Spot values of the bandwidth-index table, from Q 28.852 at index 0 down to 0.404 at index
    // 295; the raw table and bwIndexToQ must agree.
    QTest::newRow("0") << 0 << 28.852;
    QTest::newRow("28") << 28 << 4.362;
    QTest::newRow("52") << 52 << 2.515;
    QTest::newRow("60") << 60 << 2.201;
    QTest::newRow("249") << 249 << 0.501;
    QTest::newRow("295") << 295 << 0.404;
}

void TestConversions::qTableValues()
{
    QFETCH(int, index);
    QFETCH(double, q);
    QCOMPARE(g_QTable[index], q);
    QCOMPARE(bwIndexToQ(index), q);
}

void TestConversions::qTableFalls()
{
    // Each entry must be strictly below the one before it; the failure message names the index
    // that breaks the order.
    for (int i = 1; i < kQTableSize; ++i)
        QVERIFY2(g_QTable[i] < g_QTable[i - 1], qPrintable(QString::number(i)));
    // Out-of-range indexes read the nearest end.
    QCOMPARE(bwIndexToQ(-1), g_QTable[0]);
    // 296 is one past the last index, 295.
    QCOMPARE(bwIndexToQ(296), g_QTable[295]);
}

void TestConversions::qRoundTripAll()
{
    // Every index survives being shown with three decimals and typed back.
    for (int i = 0; i < kQTableSize; ++i) {
        // The shown table values all have three decimals, so this text holds the full value, and
        // parseNumber followed by qToBwIndex must map it back to the same index.
        const QString shown = QString::number(bwIndexToQ(i), 'f', 3);
        const int back = qToBwIndex(parseNumber(shown));
        if (back != i)
            QFAIL(qPrintable(QString("index %1 shown as %2 comes back as %3").arg(i).arg(shown).arg(back)));
    }
}

void TestConversions::qToIndex_data()
{
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("index");
    QTest::newRow("above the table") << 30.0 << 0;
    QTest::newRow("first entry") << 28.852 << 0;
    QTest::newRow("below the table") << 0.1 << 295;
    QTest::newRow("entry 60") << g_QTable[60] << 60;
    // The exact midpoint of entries 60 and 61 goes to 61, the entry with the lower Q.
    QTest::newRow("between 60 and 61") << (g_QTable[60] + g_QTable[61]) / 2 << 61;
    QTest::newRow("zero") << 0.0 << 295;
    QTest::newRow("negative") << -1.0 << 295;
    // NaN is handled like a value below the table and yields the last index, while +infinity lies
    // above the first entry and yields 0.
    QTest::newRow("not a number") << std::nan("") << 295;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0;
}

void TestConversions::qToIndex()
{
    QFETCH(double, q);
    QFETCH(int, index);
    QCOMPARE(qToBwIndex(q), index);
}

// ---- grid --------------------------------------------------------------------

void TestConversions::gridValues_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("hz");
    // The first six grid points step by 0.6 Hz from 19.7 Hz.
    const double begin[] = {19.7, 20.3, 20.9, 21.5, 22.1, 22.7};
    for (int i = 0; i < 6; ++i)
        QTest::newRow(qPrintable(QString("begin %1").arg(i))) << i << begin[i];
    // The last five indexes, 236 to 240, end exactly at 20000 Hz.
    const double end[] = {17959, 18486, 19027, 19585, 20000};
    for (int i = 0; i < 5; ++i)
        QTest::newRow(qPrintable(QString("end %1").arg(236 + i))) << 236 + i << end[i];
    const struct { int i; double v; } fixed[] = {
        {72, 158}, {76, 179}, {99, 344}, {105, 409}, {137, 1030}, {138, 1060}, {139, 1090},
        {140, 1123}, {142, 1190}, {182, 3776}, {192, 5000}, {217, 10374}, {222, 11987},
    };
    for (const auto &f : fixed)
        QTest::newRow(qPrintable(QString("fixed %1").arg(f.i))) << f.i << f.v;
    QTest::newRow("1 kHz") << 136 << 1000.0;
    // Index 56, at 99.2 Hz, is the last point below 100 Hz, and index 57 jumps to 102 Hz.
    QTest::newRow("last below 100 Hz") << 56 << 99.2;
    QTest::newRow("first from 100 Hz") << 57 << 102.0;
}

void TestConversions::gridValues()
{
    QFETCH(int, index);
    QFETCH(double, hz);
    QCOMPARE(g_GridFreqs[index], hz);
}

void TestConversions::gridRises()
{
    // Grid frequencies must rise strictly from each index to the next.
    for (int i = 1; i < kGridSize; ++i)
        QVERIFY2(g_GridFreqs[i] > g_GridFreqs[i - 1], qPrintable(QString::number(i)));
}

void TestConversions::nearestGrid_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("index");
    QTest::newRow("20 kHz") << 20000.0 << 240;
    QTest::newRow("above all") << 50000.0 << 240;
    QTest::newRow("lowest") << 19.7 << 0;
    QTest::newRow("below all") << 5.0 << 0;
    QTest::newRow("zero") << 0.0 << 0;
    QTest::newRow("1 kHz") << 1000.0 << 136;
    QTest::newRow("midway takes the upper") << 1015.0 << 137;   // 1000 and 1030
    // 1014.9 is just under the 1015 midpoint of 1000 and 1030, so it stays at 136.
    QTest::newRow("just below midway") << 1014.9 << 136;
    // 19700 lies below 19792.5, the midpoint of 19585 and 20000, so it picks index 239.
    QTest::newRow("between the last two") << 19700.0 << 239;
    // NaN picks the first index.
    QTest::newRow("not a number") << std::nan("") << 0;
}

void TestConversions::nearestGrid()
{
    QFETCH(double, hz);
    QFETCH(int, index);
    QCOMPARE(nearestGridIndex(hz), index);
}

// ---- numbers -----------------------------------------------------------------

void TestConversions::roundDecimalsCases_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("expected");
    QTest::newRow("half up") << 0.0625 << 3 << 0.063;
    QTest::newRow("below half") << 0.0624 << 3 << 0.062;
    // 0.02149 becomes 0.021: only the fourth decimal, 4, is looked at, with no rounding carried up
    // from the digits after it.
    QTest::newRow("only the next digit decides") << 0.02149 << 3 << 0.021;
    QTest::newRow("whole") << 175.87 << 0 << 176.0;
    QTest::newRow("whole, down") << 175.49 << 0 << 175.0;
    // Halves go away from zero and a negative digit count behaves as 0, so 2.5 becomes 3.
    QTest::newRow("negative n counts as 0") << 2.5 << -2 << 3.0;
    QTest::newRow("negative value") << -2.5 << 0 << -3.0;
    QTest::newRow("zero") << 0.0 << 3 << 0.0;
    // A digit count too large to use leaves the value as it is, while INT_MIN is handled like any
    // other negative count.
    QTest::newRow("largest digit count") << 1.5 << std::numeric_limits<int>::max() << 1.5;
    QTest::newRow("smallest digit count") << 2.5 << std::numeric_limits<int>::min() << 3.0;
    // 10^400 cannot be held in a double; the expected results show that the value comes back
    // unchanged.
    QTest::newRow("zero, scale beyond double") << 0.0 << 400 << 0.0;
    QTest::newRow("tiny, scale beyond double") << 1e-300 << 400 << 1e-300;
    // 1.25e-300 scaled by 10^300 is 1.25, which rounds to 1 and scales back to 1e-300.
    QTest::newRow("tiny, scale within double") << 1.25e-300 << 300 << 1e-300;
    // 1e20 scaled by 10^3 is beyond the range in which a double holds every integer, so the value
    // is returned as it was.
    QTest::newRow("no exact digits left") << 1e20 << 3 << 1e20;
    QTest::newRow("NaN stays NaN") << std::nan("") << 3 << std::nan("");
    QTest::newRow("infinity stays") << -std::numeric_limits<double>::infinity() << 3
                                    << -std::numeric_limits<double>::infinity();
}

void TestConversions::roundDecimalsCases()
{
    QFETCH(double, x);
    QFETCH(int, n);
    QFETCH(double, expected);
    const double r = roundDecimals(x, n);
    QCOMPARE(r, expected);
    // The sign bit is compared as well, so a result of -0.0 where +0.0 is expected fails.
    QCOMPARE(std::signbit(r), std::signbit(expected));
}

void TestConversions::parseNumberCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // Text around the number, such as units, spaces or a leading Q, is ignored; text with no
    // number or with a malformed one parses as 0.
    QTest::newRow("gain with unit") << "-3.5dB" << -3.5;
    QTest::newRow("unit alone") << "Hz" << 0.0;
    QTest::newRow("blank") << "" << 0.0;
    QTest::newRow("spaces and unit") << " 1250 Hz " << 1250.0;
    QTest::newRow("thousands separator") << "1,000" << 1000.0;
    QTest::newRow("Q") << "Q 2.515" << 2.515;
    QTest::newRow("malformed") << "1-2" << 0.0;
}

void TestConversions::parseNumberCases()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(parseNumber(text), value);
}

void TestConversions::numberChecks()
{
    QVERIFY(isNaN(std::nan("")));
    QVERIFY(!isNaN(1.0));
    QVERIFY(isInf(std::numeric_limits<double>::infinity()));
    QVERIFY(isInf(-std::numeric_limits<double>::infinity()));
    QVERIFY(!isInf(1e308));
    // truncToInt cuts toward zero, maps NaN to 0 and saturates at the int limits.
    QCOMPARE(truncToInt(2.9), 2);
    QCOMPARE(truncToInt(-2.9), -2);
    QCOMPARE(truncToInt(std::nan("")), 0);
    QCOMPARE(truncToInt(1e300), std::numeric_limits<int>::max());
    QCOMPARE(truncToInt(-std::numeric_limits<double>::infinity()), std::numeric_limits<int>::min());
    // gainToDb is (raw - 600) / 10, e.g. 485 gives -115 / 10 = -11.5 dB and 0 gives -60 dB.
    QCOMPARE(gainToDb(600), 0.0);
    QCOMPARE(gainToDb(0), -60.0);
    QCOMPARE(gainToDb(720), 12.0);
    QCOMPARE(gainToDb(485), -11.5);
    // Values far outside the plot stay in the int range.
    QCOMPARE(dbToY(-1e300, 240), std::numeric_limits<int>::max());
    QCOMPARE(dbToY(1e300, 240), std::numeric_limits<int>::min());
    // With width INT_MAX a decade is about 715 million pixels and log10(1e308 / 20) is about
    // 306.7, so the product is far above INT_MAX and the result saturates.
    QCOMPARE(freqToX(1e308, std::numeric_limits<int>::max()), std::numeric_limits<int>::max());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // dirExists is true only for an existing directory: a missing path, an empty string and a
    // regular file all give false.
    QVERIFY(dirExists(dir.path()));
    QVERIFY(!dirExists(dir.filePath("missing")));
    QVERIFY(!dirExists(QString()));
    QFile file(dir.filePath("plain"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(!dirExists(file.fileName()));
}

void TestConversions::delayUnits_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("expected");
    QTest::newRow("0 ms") << 0 << int(kUnitMs) << 0.0;
    QTest::newRow("0 cm") << 0 << int(kUnitCm) << 0.0;
    QTest::newRow("1 sample ms") << 1 << int(kUnitMs) << 0.021;
    // 48 samples are 1 ms, so one sample is 1/48 ms; one sample shows as 0.021 and 100 samples as
    // 2.083, rounded to three decimals.
    QTest::newRow("48 ms") << 48 << int(kUnitMs) << 1.0;
    QTest::newRow("48 cm") << 48 << int(kUnitCm) << 35.0;
    QTest::newRow("48 inch") << 48 << int(kUnitInch) << 14.0;
    QTest::newRow("100 ms") << 100 << int(kUnitMs) << 2.083;
    QTest::newRow("244 ms") << 244 << int(kUnitMs) << 5.083;
    QTest::newRow("244 cm") << 244 << int(kUnitCm) << 176.0;
    QTest::newRow("244 inch") << 244 << int(kUnitInch) << 70.0;
    // An unknown unit code gives 0.
    QTest::newRow("other unit") << 48 << 7 << 0.0;
}

void TestConversions::delayUnits()
{
    QFETCH(int, samples);
    QFETCH(int, unit);
    QFETCH(double, expected);
    // The delay is stored in output 2's main item and read back through delayInUnit for that
    // output.
    g_CurData.out[2].main.setDelay(uint16_t(samples));
    QCOMPARE(delayInUnit(2, unit), expected);
    // Output indexes 6 and -1 lie outside the outputs and give 0 whatever the unit.
    QCOMPARE(delayInUnit(6, unit), 0.0);
    QCOMPARE(delayInUnit(-1, unit), 0.0);
}

void TestConversions::bandFreqClamp()
{
    // Output 1 bands 1..3: 80, 125, 250 Hz.
    QCOMPARE(clampBandFreq(0, 1, 50), 80);
    QCOMPARE(clampBandFreq(0, 1, 300), 250);
    QCOMPARE(clampBandFreq(0, 1, 200), 200);
    // The first band has no lower neighbour, so 20 Hz is kept and only band 1's 125 Hz caps it.
    QCOMPARE(clampBandFreq(0, 0, 20), 20);
    QCOMPARE(clampBandFreq(0, 0, 200), 125);
    // The last band, 30, is limited only from below, by band 29, which the expected 16000 shows.
    QCOMPARE(clampBandFreq(0, 30, 30000), 30000);
    QCOMPARE(clampBandFreq(0, 30, 100), 16000);
    // An output or band index out of range returns the frequency unchanged.
    QCOMPARE(clampBandFreq(7, 0, 100), 100);
    QCOMPARE(clampBandFreq(0, 31, 100), 100);
}

// ---- name text ---------------------------------------------------------------

void TestConversions::storeNameCases_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<int>("textBytes");
    // A name fits only when its GBK bytes leave room for at least one zero after them: 13 bytes
    // fit a 14-byte field, 14 bytes do not.
    QTest::newRow("Custom into 14") << "Custom" << 14 << true << 6;
    QTest::newRow("13 bytes into 14") << "ABCDEFGHIJKLM" << 14 << true << 13;
    QTest::newRow("14 bytes into 14") << "ABCDEFGHIJKLMN" << 14 << false << 0;
    QTest::newRow("six Chinese into 13") << QString::fromUtf8("音乐厅模式一") << 13 << true << 12;
    QTest::newRow("seven Chinese into 14") << QString::fromUtf8("音乐厅模式一二") << 14 << false << 0;
    QTest::newRow("empty") << "" << 16 << true << 0;
    QTest::newRow("size 0") << "A" << 0 << false << 0;
}

void TestConversions::storeNameCases()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    QFETCH(bool, stored);
    QFETCH(int, textBytes);
    uint8_t field[16];
    // The 0xAA fill marks untouched bytes, so the test can see exactly what storeName wrote.
    std::memset(field, 0xAA, sizeof field);
    QCOMPARE(storeName(field, size, name), stored);
    if (!stored) {
        // A rejected name leaves the whole buffer as it was.
        QCOMPARE(std::vector<int>(field, field + 16), std::vector<int>(16, 0xAA));
        return;
    }
    const QByteArray gbk = toGbk(name);
    QCOMPARE(gbk.size(), textBytes);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(field), textBytes), gbk);
    // Everything from the end of the text up to size is zeroed, not just a single terminator.
    QCOMPARE(std::vector<int>(field + textBytes, field + size), std::vector<int>(size - textBytes, 0));
    // Bytes beyond the size stay as they were.
    QCOMPARE(std::vector<int>(field + size, field + 16), std::vector<int>(16 - size, 0xAA));
}

void TestConversions::nameRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("ascii") << "Rock 2";
    QTest::newRow("Custom") << "Custom";
    QTest::newRow("Chinese") << QString::fromUtf8("自定义");
    QTest::newRow("mixed") << QString::fromUtf8("低音DSP-1");
    QTest::newRow("full width punctuation") << QString::fromUtf8("爵士（一）");
}

void TestConversions::nameRoundTrip()
{
    QFETCH(QString, name);
    // The name field of a stored preset is the target, written with size 14 and read back through
    // both nameFromBytes forms over 16 bytes.
    PresetData &p = g_StoredPresets[2];
    QVERIFY(storeName(p.name, 14, name));
    QCOMPARE(nameFromBytes(p.name, 16), name);
    QCOMPARE(nameFromBytes(QByteArray(reinterpret_cast<char *>(p.name), 16)), name);
    // Converting to GBK and back must also give the same text, full-width punctuation included.
    QCOMPARE(gbkToString(toGbk(name)), name);
}

void TestConversions::nameReader()
{
    // The defaults of the stored presets read as empty names.
    QCOMPARE(nameFromBytes(g_StoredPresets[0].name, 16), QString());
    QCOMPARE(nameFromBytes(g_CurData.name, 16), QString());
    // No terminator: at most length - 1 bytes are read.
    const uint8_t full[4] = {'A', 'B', 'C', 'D'};
    QCOMPARE(nameFromBytes(full, 4), QString("ABC"));
    // Reading stops at the zero, so the X after it is ignored, and the spaces around Jazz are
    // trimmed.
    const uint8_t padded[8] = {' ', 'J', 'a', 'z', 'z', ' ', 0, 'X'};
    QCOMPARE(nameFromBytes(padded, 8), QString("Jazz"));
    // A null pointer and a zero length both read as an empty name.
    QCOMPARE(nameFromBytes(nullptr, 16), QString());
    QCOMPARE(nameFromBytes(full, 0), QString());
    // GBK bytes of "中文".
    const uint8_t gbk[5] = {0xD6, 0xD0, 0xCE, 0xC4, 0};
    QCOMPARE(nameFromBytes(gbk, 5), QString::fromUtf8("中文"));
}

void TestConversions::truncateCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seven Chinese to 13") << QString::fromUtf8("一二三四五六七") << 13 << QString::fromUtf8("一二三四五六");
    QTest::newRow("fits exactly") << QString::fromUtf8("一二三四五六") << 12 << QString::fromUtf8("一二三四五六");
    QTest::newRow("ascii") << "ABCDEFGHIJKLMNOP" << 13 << "ABCDEFGHIJKLM";
    // ab plus 中 is 4 bytes; 文 would need bytes 5 and 6, so it is dropped instead of being split.
    QTest::newRow("cut in half is dropped") << QString::fromUtf8("ab中文") << 5 << QString::fromUtf8("ab中");
    QTest::newRow("mixed fits") << QString::fromUtf8("ab中") << 4 << QString::fromUtf8("ab中");
    QTest::newRow("limit 0") << "A" << 0 << "";
    QTest::newRow("empty") << "" << 13 << "";
}

void TestConversions::truncateCases()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    const QString cut = truncateGbk(text, limit);
    QCOMPARE(cut, expected);
    // Whatever the input, the GBK length of the result stays within the limit, or within 0 for a
    // negative limit.
    QVERIFY(toGbk(cut).size() <= std::max(limit, 0));
}

void TestConversions::nameCodecSwitch()
{
    QTextCodec *locale = QTextCodec::codecForLocale();
    QVERIFY(nameCodec());
    // After switching to GB2312, the same two-character bytes must still decode to the same text.
    setNameCodec("GB2312");
    QVERIFY(nameCodec());
    const uint8_t gbk[5] = {0xD6, 0xD0, 0xCE, 0xC4, 0};
    QCOMPARE(nameFromBytes(gbk, 5), QString::fromUtf8("中文"));
    QTextCodec *before = nameCodec();
    // An unknown codec name and a null name are both ignored, so the codec set before them stays.
    setNameCodec("no-such-codec");
    setNameCodec(nullptr);
    QCOMPARE(nameCodec(), before);
    // The process-wide codec is never touched.
    QCOMPARE(QTextCodec::codecForLocale(), locale);
}

// The test class is declared in this source file, so its moc output is included right after the
// entry macro.
VX_TEST_MAIN(TestConversions, testmain::guiless())
#include "tst_conversions.moc"
