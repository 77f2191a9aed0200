// EQ curve computation: band and crossover responses, handle geometry,
// label text and the record edits made by dragging, reset and bypass.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "EQFilter.h"

#include <cmath>

#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

// Plot rectangle in widget coordinates: left 30, top 10, 900 by 240. Expected positions add 30 and
// 10 to the plot-relative values from freqToXF and dbToYF, so the 0 dB line sits at 10 + 240 / 2 =
// 130.
const QRect kPlot(30, 10, 900, 240);
// Band index that flatModel moves to 1000 Hz; most checks on a single band use it.
constexpr int kBand = 15;
constexpr int kIdx1000 = 136;   // g_GridFreqs[136] == 1000

// Every output: all bands at 0 dB, crossover sides at their end stops.
void flatModel()
{
    // Start from the fixture state, then overwrite every output under the model mutex so the whole
    // model changes together.
    ModelFixture::reset();
    QMutexLocker l(&g_ModelMutex);
    for (OutputRecord &o : g_CurData.out) {
        for (EqBand &b : o.band) {
            // Raw gain 600 is 0 dB, because tests convert with (gain - 600) / 10. Bandwidth index
            // 95 is one octave, shown as "1.414Q" in labelText.
            b.setGainValue(600);
            b.setBandwidth(95);
            b.type = 0;
        }
        // Only this band gets a known frequency; the other bands keep the fixture's frequencies,
        // which don't matter at 0 dB.
        o.band[kBand].setFrequency(1000);
        // 20 Hz and 20 kHz are the crossover end stops; crossoverFlatOrGuarded expects a side
        // parked there to contribute exactly 0 dB.
        o.crossover.setHpFreq(20);
        o.crossover.setLpFreq(20000);
        o.crossover.hpSlope = 3;
        o.crossover.lpSlope = 3;
        o.crossover.hpFamily = 0;
        o.crossover.lpFamily = 0;
    }
    // All three snapshots match the flat record, so reset and bypass tests compare against the
    // same baseline they started from.
    g_DefaultData = g_CurData;
    g_EqBypassData = g_CurData;
    g_BandBypassData = g_CurData;
}

// Returns a reference straight into g_CurData, without the mutex or a bounds check; tests edit
// records through it before building a filter.
EqBand &band(int output, int b)
{
    return g_CurData.out[output].band[b];
}

// Truncates the edges to ints before averaging. For box (531, 122, 17, 17): x = (531 + 548) / 2 =
// 539 and y = (122 + 139) / 2 = 130 by integer division. This matches the centre used in
// dragOffset.
QPoint centre(const QRectF &box)
{
    const int l = int(box.left()), r = int(box.left() + box.width());
    const int t = int(box.top()), b = int(box.top() + box.height());
    return QPoint((l + r) / 2, (t + b) / 2);
}

// True when every curve point, fill point and box coordinate is finite and the curve has exactly
// kGridSize points. Any NaN or infinity among the summed box coordinates makes the sum non-finite,
// so one check covers all six.
bool allFinite(const EQFilter &f)
{
    for (const QPointF &p : f.curvePoints())
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    for (const QPointF &p : f.fillPolygon())
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    for (int i = 0; i < EQFilter::kItemCount; ++i) {
        const QRectF a = f.itemBox(i), b = f.labelBox(i);
        if (!std::isfinite(a.left() + a.top() + b.left() + b.top() + b.bottom() + b.right()))
            return false;
    }
    return f.curvePoints().size() == kGridSize;
}

} // namespace

class TestEQFilter : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before each test function and each data row, so every row starts from the
    // flat model.
    void init() { flatModel(); }

    void peakAtCentre_data();
    void peakAtCentre();
    void zeroGainIsFlat_data();
    void zeroGainIsFlat();
    void sameGridPointSameCurve();
    void crossoverResponse_data();
    void crossoverResponse();
    void crossoverFlatOrGuarded_data();
    void crossoverFlatOrGuarded();
    void fillPolygon();
    void bandHandle_data();
    void bandHandle();
    void bandwidthMarks();
    void crossoverHandles_data();
    void crossoverHandles();
    void labelText();
    void dragOffset();
    void dragBand_data();
    void dragBand();
    void dragPhaseBand();
    void dragBandwidth_data();
    void dragBandwidth();
    void bandwidthCancelsPhase();
    void dragCrossover();
    void resetEQ();
    void bypassRoundTrip();
    void degenerateInput_data();
    void degenerateInput();
};

// ---- responses ---------------------------------------------------------------

void TestEQFilter::peakAtCentre_data()
{
    // Columns: band frequency in Hz, raw gain (600 = 0 dB) and bandwidth index.
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("bw");

    QTest::newRow("+12 dB at 1 kHz") << 1000 << 720 << 95;
    QTest::newRow("-12 dB narrow") << 1000 << 480 << 0;
    // 1010 Hz is not a grid frequency; the peak must land on the nearest grid point. 635 gives
    // (635 - 600) / 10 = +3.5 dB.
    QTest::newRow("+3.5 dB wide, off-grid frequency") << 1010 << 635 << 295;
    QTest::newRow("-6 dB at 20 Hz") << 20 << 540 << 40;
    QTest::newRow("+6 dB at 20 kHz") << 20000 << 660 << 40;
}

void TestEQFilter::peakAtCentre()
{
    QFETCH(int, freq);
    QFETCH(int, gain);
    QFETCH(int, bw);
    // The centre is the grid point nearest to the band frequency.
    const int index = nearestGridIndex(freq);
    band(0, kBand).setFrequency(uint16_t(freq));
    band(0, kBand).setGainValue(uint16_t(gain));
    band(0, kBand).setBandwidth(uint16_t(bw));
    EQFilter f;
    // Curves are built from g_CurData when the plot area, route 0 and class are set, so all record
    // edits come before this call.
    f.setPlotArea(kPlot, 0, kClassOutput);

    // 720 gives +12.0 dB and 480 gives -12.0 dB.
    const double db = (gain - 600) / 10.0;
    QVERIFY(std::fabs(f.bandCurve(kBand)[index] - db) < 1e-6);
    // The total matches the single band at its centre because every other band is at 0 dB and the
    // crossover sides are at their stops.
    QVERIFY(std::fabs(f.totalCurve()[index] - db) < 1e-6);
    // The peak is the highest point of the band's curve.
    for (int i = 0; i < kGridSize; ++i)
        QVERIFY(std::fabs(f.bandCurve(kBand)[i]) <= std::fabs(db) + 1e-9);
    // The drawn point equals plot top plus dbToYF of the band's dB over the plot height, and plot
    // left plus freqToXF of the grid frequency.
    QCOMPARE(f.curvePoints()[index].y(), 10 + double(dbToYF(db, kPlot.height())));
    QCOMPARE(f.curvePoints()[index].x(), 30 + double(freqToXF(g_GridFreqs[index], kPlot.width())));
}

void TestEQFilter::zeroGainIsFlat_data()
{
    // Rows cover both ends of the bandwidth table, an index past the table and a band of type 3.
    QTest::addColumn<int>("bw");
    QTest::addColumn<int>("type");
    QTest::newRow("narrowest") << 0 << 0;
    QTest::newRow("widest") << 295 << 0;
    QTest::newRow("index beyond the table") << 65535 << 0;
    QTest::newRow("bass-phase band") << 95 << 3;
}

void TestEQFilter::zeroGainIsFlat()
{
    QFETCH(int, bw);
    QFETCH(int, type);
    const int phase = phaseBandIndex(0);
    band(0, phase).setBandwidth(uint16_t(bw));
    band(0, phase).type = uint8_t(type);
    // The existing comment explains 180; the test also requires that type 3 alone never makes the
    // curve non-zero.
    band(0, phase).setFrequency(180);   // a phase value when the type is 3
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    for (int i = 0; i < kGridSize; ++i) {
        // Exact comparisons: zero gain must give 0.0 exactly at every width, not merely within a
        // tolerance.
        QCOMPARE(f.bandCurve(phase)[i], 0.0);
        QCOMPARE(f.totalCurve()[i], 0.0);
        QCOMPARE(f.curvePoints()[i].y(), double(f.zeroDbY()));
    }
    // For a type 3 band, bandFreq reports the default frequency, not the stored field, which holds
    // a phase value.
    if (type == 3)
        QCOMPARE(f.bandFreq(phase), int(g_DefaultData.out[0].band[phase].frequency()));
}

void TestEQFilter::sameGridPointSameCurve()
{
    // 1005 and 1012 are both nearest to the grid point 1000.
    band(0, 3).setFrequency(1005);
    // Both bands are set to -4 dB and the same width, so snapping to one grid point must make the
    // two curves identical element by element.
    band(0, 20).setFrequency(1012);
    for (int b : {3, 20}) {
        band(0, b).setGainValue(560);
        band(0, b).setBandwidth(70);
    }
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    QVERIFY(f.bandCurve(3) == f.bandCurve(20));
    // (560 - 600) / 10 = -4 dB at grid index 136 (1000 Hz).
    QVERIFY(std::fabs(f.bandCurve(3)[kIdx1000] + 4.0) < 1e-6);
}

void TestEQFilter::crossoverResponse_data()
{
    // Attenuation at the cut-off (1 kHz) and one octave into the stop band,
    // from the analogue prototypes of the sections.
    QTest::addColumn<bool>("highPass");
    // family and slope are raw record codes; atCutoff is the expected dB at 1 kHz and octaveOut
    // the expected dB one octave into the stop band.
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("slope");
    QTest::addColumn<double>("atCutoff");
    QTest::addColumn<double>("octaveOut");

    QTest::newRow("hp f0 s0") << true << 0 << 0 << -3.0103 << -6.9916;
    QTest::newRow("lp f0 s0") << false << 0 << 0 << -3.0103 << -6.9972;
    // In family 0, slope 1 doubles the slope 0 values, for example 2 × -3.0103 = -6.0206 at the
    // cut-off.
    QTest::newRow("hp f0 s1") << true << 0 << 1 << -6.0206 << -13.9831;
    QTest::newRow("lp f0 s1") << false << 0 << 1 << -6.0206 << -13.9943;
    QTest::newRow("hp f0 s2") << true << 0 << 2 << -5.9851 << -19.2838;
    QTest::newRow("lp f0 s2") << false << 0 << 2 << -5.9851 << -19.3026;
    QTest::newRow("hp f0 s3") << true << 0 << 3 << -5.9497 << -24.5844;
    QTest::newRow("lp f0 s3") << false << 0 << 3 << -5.9497 << -24.6108;
    QTest::newRow("hp f0 s4") << true << 0 << 4 << -6.7472 << -30.6093;
    QTest::newRow("lp f0 s4") << false << 0 << 4 << -6.7472 << -30.6427;
    QTest::newRow("hp f0 s5") << true << 0 << 5 << -6.0206 << -36.2720;
    QTest::newRow("lp f0 s5") << false << 0 << 5 << -6.0206 << -36.3133;
    QTest::newRow("hp f0 s6") << true << 0 << 6 << -6.6527 << -42.3571;
    QTest::newRow("lp f0 s6") << false << 0 << 6 << -6.6527 << -42.4053;
    QTest::newRow("hp f0 s7") << true << 0 << 7 << -5.6201 << -48.1516;
    QTest::newRow("lp f0 s7") << false << 0 << 7 << -5.6201 << -48.2074;
    QTest::newRow("hp f1 s0") << true << 1 << 0 << -1.7491 << -4.7491;
    QTest::newRow("lp f1 s0") << false << 1 << 0 << -3.0103 << -6.9972;
    QTest::newRow("hp f1 s1") << true << 1 << 1 << -2.9748 << -12.2922;
    QTest::newRow("lp f1 s1") << false << 1 << 1 << -2.9748 << -12.3054;
    QTest::newRow("hp f1 s2") << true << 1 << 2 << -3.0103 << -18.1360;
    QTest::newRow("lp f1 s2") << false << 1 << 2 << -3.0103 << -18.1566;
    QTest::newRow("hp f1 s3") << true << 1 << 3 << -3.0067 << -24.1155;
    QTest::newRow("lp f1 s3") << false << 1 << 3 << -3.0067 << -24.1433;
    QTest::newRow("hp f1 s4") << true << 1 << 4 << -2.9723 << -30.1026;
    QTest::newRow("lp f1 s4") << false << 1 << 4 << -2.9723 << -30.1375;
    QTest::newRow("hp f1 s5") << true << 1 << 5 << -2.9436 << -36.0982;
    QTest::newRow("lp f1 s5") << false << 1 << 5 << -2.9436 << -36.1402;
    QTest::newRow("hp f1 s6") << true << 1 << 6 << -3.0976 << -42.2146;
    QTest::newRow("lp f1 s6") << false << 1 << 6 << -3.0976 << -42.2634;
    QTest::newRow("hp f1 s7") << true << 1 << 7 << -3.0359 << -48.1926;
    QTest::newRow("lp f1 s7") << false << 1 << 7 << -3.0359 << -48.2484;
    // Family 2 high-pass rows differ from the low-pass rows at the same slope, so each side is
    // checked on its own.
    QTest::newRow("hp f2 s0") << true << 2 << 0 << -1.1668 << -3.4899;
    QTest::newRow("lp f2 s0") << false << 2 << 0 << -3.0103 << -6.9972;
    QTest::newRow("hp f2 s1") << true << 2 << 1 << -1.3866 << -8.5407;
    QTest::newRow("lp f2 s1") << false << 2 << 1 << -3.0113 << -9.8318;
    QTest::newRow("hp f2 s2") << true << 2 << 2 << -2.8331 << -12.2884;
    QTest::newRow("lp f2 s2") << false << 2 << 2 << -3.0119 << -12.0259;
    QTest::newRow("hp f2 s3") << true << 2 << 3 << -2.8402 << -13.7560;
    QTest::newRow("lp f2 s3") << false << 2 << 3 << -2.9616 << -13.4502;
    QTest::newRow("hp f2 s4") << true << 2 << 4 << -2.9350 << -17.3818;
    QTest::newRow("lp f2 s4") << false << 2 << 4 << -3.0107 << -14.0936;
    QTest::newRow("hp f2 s5") << true << 2 << 5 << -3.1905 << -18.2352;
    QTest::newRow("lp f2 s5") << false << 2 << 5 << -3.0106 << -14.2067;
    QTest::newRow("hp f2 s6") << true << 2 << 6 << -2.5424 << -18.6119;
    QTest::newRow("lp f2 s6") << false << 2 << 6 << -3.0098 << -14.0133;
    QTest::newRow("hp f2 s7") << true << 2 << 7 << -3.0261 << -19.4486;
    QTest::newRow("lp f2 s7") << false << 2 << 7 << -3.0123 << -13.7213;
}

void TestEQFilter::crossoverResponse()
{
    QFETCH(bool, highPass);
    QFETCH(int, family);
    QFETCH(int, slope);
    QFETCH(double, atCutoff);
    QFETCH(double, octaveOut);
    // Only output 0's crossover changes; the opposite side stays at its end stop from flatModel.
    CrossoverItem &x = g_CurData.out[0].crossover;
    if (highPass) {
        x.setHpFreq(1000);
        x.hpFamily = uint8_t(family);
        x.hpSlope = uint8_t(slope);
    } else {
        x.setLpFreq(1000);
        x.lpFamily = uint8_t(family);
        x.lpSlope = uint8_t(slope);
    }
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    const EQFilter::Curve &side = highPass ? f.highPassCurve() : f.lowPassCurve();
    const EQFilter::Curve &other = highPass ? f.lowPassCurve() : f.highPassCurve();
    // Grid indices are 24 apart per octave here: 136 - 24 = 112 for 500 Hz, 136 + 24 = 160 for
    // 2000 Hz.
    const int out = highPass ? 112 : 160;   // 500 Hz, 2000 Hz
    // A tolerance of 0.005 dB fits the four-decimal values in the data table; the message prints
    // the value that was actually computed.
    QVERIFY2(std::fabs(side[kIdx1000] - atCutoff) < 0.005, qPrintable(QString::number(side[kIdx1000])));
    QVERIFY2(std::fabs(side[out] - octaveOut) < 0.005, qPrintable(QString::number(side[out])));
    // Far in the pass band the side is transparent; the other side adds nothing.
    QVERIFY(std::fabs(side[highPass ? kGridSize - 1 : 0]) < 0.2);
    // At 1 kHz the total equals this side alone, because the bands are flat and the other side is
    // exactly zero.
    QVERIFY(std::fabs(f.totalCurve()[kIdx1000] - side[kIdx1000]) < 1e-9);
    for (double v : other)
        QCOMPARE(v, 0.0);
}

void TestEQFilter::crossoverFlatOrGuarded_data()
{
    // flat true means this side must be exactly 0.0 at every grid point; false only requires
    // finite values.
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("family");
    QTest::addColumn<int>("slope");
    QTest::addColumn<bool>("flat");

    QTest::newRow("high-pass at 20 Hz") << true << 20 << 0 << 3 << true;
    QTest::newRow("high-pass at 0 Hz") << true << 0 << 1 << 3 << true;
    QTest::newRow("low-pass at 20 kHz") << false << 20000 << 0 << 3 << true;
    // A cut-off at or beyond an end stop, slope 8 or higher, and most unknown families all give a
    // flat side.
    QTest::newRow("low-pass at 65535 Hz") << false << 65535 << 2 << 5 << true;
    QTest::newRow("high-pass off (slope 8)") << true << 1000 << 0 << 8 << true;
    QTest::newRow("low-pass off (slope 8)") << false << 1000 << 2 << 8 << true;
    QTest::newRow("slope 255") << true << 1000 << 1 << 255 << true;
    QTest::newRow("unknown family, high-pass") << true << 1000 << 9 << 0 << true;
    QTest::newRow("unknown family, low-pass 12 dB") << false << 1000 << 200 << 1 << true;
    QTest::newRow("unknown family, low-pass 6 dB") << false << 1000 << 200 << 0 << false;
    // A cut-off at the opposite extreme still has a response; these rows check only that it stays
    // finite.
    QTest::newRow("low-pass at 0 Hz") << false << 0 << 2 << 7 << false;
    QTest::newRow("high-pass at 65535 Hz") << true << 65535 << 0 << 7 << false;
}

void TestEQFilter::crossoverFlatOrGuarded()
{
    QFETCH(bool, highPass);
    QFETCH(int, freq);
    QFETCH(int, family);
    QFETCH(int, slope);
    QFETCH(bool, flat);
    CrossoverItem &x = g_CurData.out[0].crossover;
    if (highPass) {
        x.setHpFreq(uint16_t(freq));
        x.hpFamily = uint8_t(family);
        x.hpSlope = uint8_t(slope);
    } else {
        x.setLpFreq(uint16_t(freq));
        x.lpFamily = uint8_t(family);
        x.lpSlope = uint8_t(slope);
    }
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    const EQFilter::Curve &side = highPass ? f.highPassCurve() : f.lowPassCurve();
    // The whole filter must be finite, not only this side, because the side feeds the total, the
    // curve points and the fill.
    QVERIFY(allFinite(f));
    for (double v : side) {
        QVERIFY(std::isfinite(v));
        if (flat)
            QCOMPARE(v, 0.0);
    }
    if (!flat && freq == 1000)   // the common first-order low-pass
        QVERIFY(std::fabs(side[kIdx1000] + 3.0103) < 0.005);
    // Every curve point stays within reach of the plot.
    for (const QPointF &p : f.curvePoints())
        QVERIFY(std::fabs(p.y()) < 100 * kPlot.height());
}

void TestEQFilter::fillPolygon()
{
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    const QPolygonF &fill = f.fillPolygon();
    // The fill is the curve plus two closing points on the 0 dB line: kGridSize + 2 points in all.
    QCOMPARE(fill.size(), kGridSize + 2);
    // 130 = plot top 10 + 240 / 2.
    QCOMPARE(f.zeroDbY(), 130);
    QCOMPARE(fill.first(), QPointF(30, 130));
    QCOMPARE(fill.last(), QPointF(930, 130));
    // Curve points start at fill index 1, so grid point 136 is at fill index 137. 1 kHz lies 509
    // pixels into the plot.
    QCOMPARE(fill[1 + kIdx1000].x(), 30.0 + 509);
    QCOMPARE(fill[1 + kIdx1000].y(), f.curvePoints()[kIdx1000].y());
}

// ---- geometry ---------------------------------------------------------------

void TestEQFilter::bandHandle_data()
{
    // box is the expected 17 by 17 handle and label the expected label rectangle, both in widget
    // coordinates.
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain");
    QTest::addColumn<QRectF>("box");
    QTest::addColumn<QRectF>("label");

    // At 0 dB the box is centred on (539, 130), and the label runs from 30 pixels below the box
    // top.
    QTest::newRow("1 kHz, 0 dB") << 1000 << 600 << QRectF(531, 122, 17, 17)
                                 << QRectF(QPointF(451, 152), QPointF(627, 168));
    // At the top-left corner the box is clamped to left 22 (30 - 8) and top 10, and the label
    // starts at the plot's left edge.
    QTest::newRow("20 Hz, +12 dB: label from the left edge") << 20 << 720 << QRectF(22, 10, 17, 17)
                                 << QRectF(QPointF(30, 40), QPointF(177, 56));
    // At the bottom the box top is 234, so the 17-pixel box ends one pixel past the plot bottom at
    // 250. The label goes 30 pixels above the box and ends at the right edge, 930.
    QTest::newRow("20 kHz, -12 dB: label above, ends at W + 30") << 20000 << 480
                                 << QRectF(922, 234, 17, 17)
                                 << QRectF(QPointF(770, 204), QPointF(930, 220));
    // Values beyond the range clamp to the same boxes as the 20 Hz / +12 dB and 20 kHz / -12 dB
    // rows.
    QTest::newRow("0 Hz and a huge gain stay on the plot") << 0 << 65535 << QRectF(22, 10, 17, 17)
                                 << QRectF(QPointF(30, 40), QPointF(177, 56));
    QTest::newRow("65535 Hz, gain 0 stay on the plot") << 65535 << 0 << QRectF(922, 234, 17, 17)
                                 << QRectF(QPointF(770, 204), QPointF(930, 220));
}

void TestEQFilter::bandHandle()
{
    QFETCH(int, freq);
    QFETCH(int, gain);
    QFETCH(QRectF, box);
    QFETCH(QRectF, label);
    band(0, kBand).setFrequency(uint16_t(freq));
    band(0, kBand).setGainValue(uint16_t(gain));
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    QCOMPARE(f.itemBox(kBand), box);
    QCOMPARE(f.labelBox(kBand), label);
}

void TestEQFilter::bandwidthMarks()
{
    // 1 kHz, one octave (index 95): the band ends at 707 and 1414 Hz.
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    // Marks are 7 by 7 (QRect corners are inclusive, 597 - 591 + 1 = 7). At 0 dB they are centred
    // at y 148, below the handle centre at 130.
    QCOMPARE(f.rightMark(kBand), QRect(QPoint(591, 145), QPoint(597, 151)));
    QCOMPARE(f.leftMark(kBand), QRect(QPoint(481, 145), QPoint(487, 151)));
    QCOMPARE(f.rightMark(kBand).width(), 7);

    // Below 0 dB the marks sit above the point.
    band(0, kBand).setGainValue(540);
    // Re-reads the model after the direct record edit, so the -6 dB gain is used.
    f.reload();
    // 182 follows the formula in dragBand: max(0, dbToY(-6, 240) - 8) + 10.
    QCOMPARE(f.itemBox(kBand).top(), 182.0);
    QCOMPARE(f.rightMark(kBand), QRect(QPoint(591, 169), QPoint(597, 175)));
}

void TestEQFilter::crossoverHandles_data()
{
    // hp and lp are crossover frequencies in Hz for output 2; the boxes are expected positions for
    // the two handles.
    QTest::addColumn<int>("hp");
    QTest::addColumn<int>("lp");
    QTest::addColumn<QRectF>("hpBox");
    QTest::addColumn<QRectF>("lpBox");
    QTest::addColumn<QRectF>("lpLabel");

    // The crossover handles sit on fixed rows, high-pass at top 190 and low-pass at top 220,
    // whatever the frequency. The low-pass label spans y 165 to 257.
    QTest::newRow("both inside") << 1000 << 2000 << QRectF(531, 190, 17, 17)
                                 << QRectF(622, 220, 17, 17)
                                 << QRectF(QPointF(622, 165), QPointF(689, 257));
    QTest::newRow("both at their stops") << 20 << 20000 << QRectF(22, 190, 17, 17)
                                 << QRectF(922, 220, 17, 17)
                                 << QRectF(QPointF(864, 165), QPointF(930, 257));
    // 0 Hz and 65535 Hz clamp to the same boxes as the 20 Hz and 20 kHz stops.
    QTest::newRow("out of range") << 0 << 65535 << QRectF(22, 190, 17, 17)
                                 << QRectF(922, 220, 17, 17)
                                 << QRectF(QPointF(864, 165), QPointF(930, 257));
}

void TestEQFilter::crossoverHandles()
{
    QFETCH(int, hp);
    QFETCH(int, lp);
    QFETCH(QRectF, hpBox);
    QFETCH(QRectF, lpBox);
    QFETCH(QRectF, lpLabel);
    g_CurData.out[2].crossover.setHpFreq(uint16_t(hp));
    g_CurData.out[2].crossover.setLpFreq(uint16_t(lp));
    EQFilter f;
    // Route 2 checks that the filter reads the output it is given, not output 0.
    f.setPlotArea(kPlot, 2, kClassOutput);
    QCOMPARE(f.highPassBox(), hpBox);
    QCOMPARE(f.itemBox(EQFilter::kHighPassItem), hpBox);
    QCOMPARE(f.lowPassBox(), lpBox);
    QCOMPARE(f.itemBox(EQFilter::kLowPassItem), lpBox);
    QCOMPARE(f.labelBox(EQFilter::kLowPassItem), lpLabel);
    const QRectF hpLabel = f.labelBox(EQFilter::kHighPassItem);
    // The high-pass label reaches 55 pixels above the box top and 25 below its bottom.
    QCOMPARE(hpLabel.top(), hpBox.top() - 55);
    QCOMPARE(hpLabel.bottom(), hpBox.bottom() + 25);
}

void TestEQFilter::labelText()
{
    // 570 is -3.0 dB; with the bandwidth at index 95 the label shows "1.414Q".
    band(0, kBand).setGainValue(570);
    g_CurData.out[0].crossover.setHpFreq(80);
    // Slope 8 turns the low-pass side off, so its label is the off text.
    g_CurData.out[0].crossover.lpSlope = 8;
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    QCOMPARE(f.itemLabelText(kBand), QStringLiteral("1000Hz  1.414Q  -3.0dB"));
    QCOMPARE(f.itemLabelText(EQFilter::kHighPassItem), QStringLiteral("80Hz"));
    QCOMPARE(f.itemLabelText(EQFilter::kLowPassItem), QString::fromUtf8("关闭"));
    QCOMPARE(f.offText(), QString::fromUtf8("关闭"));
    // With flat set, the label shows 0.0 dB even though the record still holds 570.
    f.setFlat(1);
    QCOMPARE(f.itemLabelText(kBand), QStringLiteral("1000Hz  1.414Q  0.0dB"));
    // Item indices outside the item range give an empty string.
    QCOMPARE(f.itemLabelText(-1), QString());
    QCOMPARE(f.itemLabelText(33), QString());
}

// ---- edits -------------------------------------------------------------------

void TestEQFilter::dragOffset()
{
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    // Box (531, 122, 17, 17): centre (539, 130).
    f.beginDrag(545, 127, kBand);
    QCOMPARE(f.dragOffsetX(), 6);
    QCOMPARE(f.dragOffsetY(), -3);
    // For an invalid item the offset becomes 0.
    f.beginDrag(0, 0, 99);
    QCOMPARE(f.dragOffsetX(), 0);
}

void TestEQFilter::dragBand_data()
{
    // geq selects the mode; y is the drag target; linkedStart is output 1's starting gain; gain,
    // freq and linkedGain are expected results; changed is the expected return value.
    QTest::addColumn<bool>("geq");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("linkedStart");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("linkedGain");
    QTest::addColumn<bool>("changed");

    // Above the plot the gain clamps to 720. In PEQ mode the truncated handle centre maps back to
    // 994 Hz. Linked output 1 moves by the same +120 but stops at 720.
    QTest::newRow("PEQ above the top: +12 dB, linked output stops at 720")
        << false << -50 << 700 << 720 << 994 << 720 << true;
    // GEQ mode keeps the frequency at 1000. The linked output would go to 500 - 120 = 380 but
    // stops at 480.
    QTest::newRow("GEQ below the bottom: -12 dB, linked stops at 480")
        << true << 500 << 500 << 480 << 1000 << 480 << true;
    // y 45 is 85 pixels above the 0 dB line at 130, which is 8.5 dB at 10 pixels per dB; GEQ
    // rounds this to 690. Linked output: 620 + 90 = 710.
    QTest::newRow("GEQ +8.5 dB rounds to +9") << true << 10 + 35 << 620 << 690 << 1000 << 710 << true;
    QTest::newRow("GEQ -8.5 dB rounds to -9") << true << 10 + 205 << 620 << 510 << 1000 << 530 << true;
    // Dropping on the 0 dB line leaves the gain at 600, so dragBand returns false and the linked
    // gain stays at 650.
    QTest::newRow("GEQ unchanged") << true << 10 + 120 << 650 << 600 << 1000 << 650 << false;
}

void TestEQFilter::dragBand()
{
    QFETCH(bool, geq);
    QFETCH(int, y);
    QFETCH(int, linkedStart);
    QFETCH(int, gain);
    QFETCH(int, freq);
    QFETCH(int, linkedGain);
    QFETCH(bool, changed);
    // Puts output 1 in output 0's link group so the drag spreads to it; output 2 stays out.
    g_LinkGroup[1] = g_LinkGroup[0];
    band(1, kBand).setGainValue(uint16_t(linkedStart));
    band(2, kBand).setGainValue(650);   // not linked
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    // The second argument false means no reset; resetEQ passes true.
    f.setGEQMode(geq, false);
    const QPoint c = centre(f.itemBox(kBand));
    f.beginDrag(c.x(), c.y(), kBand);
    QCOMPARE(f.dragBand(c.x(), y, kBand), changed);

    QCOMPARE(int(band(0, kBand).gainValue()), gain);
    QCOMPARE(int(band(0, kBand).frequency()), freq);
    QCOMPARE(f.bandGain(kBand), gain);
    QCOMPARE(f.bandFreq(kBand), freq);
    QCOMPARE(int(band(1, kBand).gainValue()), linkedGain);
    QCOMPARE(int(band(1, kBand).frequency()), freq);
    QCOMPARE(int(band(2, kBand).gainValue()), 650);
    QCOMPARE(int(band(2, kBand).frequency()), 1000);
    // flat() is 1 only when the dragged gain lands on 600.
    QCOMPARE(f.flat(), gain == 600 ? 1 : 0);
    QVERIFY(std::fabs(f.totalCurve()[kIdx1000] - (gain - 600) / 10.0) < 1e-6);
    // The handle top is max(0, dbToY - 8) + 10, pulled up 8 more at -12 dB. This gives 234 at the
    // bottom, as in bandHandle.
    QCOMPARE(f.itemBox(kBand).top(), double(std::max(0, dbToY((gain - 600) / 10.0, 240) - 8) + 10 - (gain == 480 ? 8 : 0)));
}

void TestEQFilter::dragPhaseBand()
{
    const int phase = phaseBandIndex(0);
    // Default frequency of output 0's phase band; bandFreq shows this while the band is type 3.
    const int defaultFreq = g_DefaultData.out[0].band[phase].frequency();
    g_LinkGroup[1] = g_LinkGroup[0];
    for (int o : {0, 1}) {
        band(o, phase).type = 3;
        band(o, phase).setFrequency(90);   // phase values
    }
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    QCOMPARE(f.bandFreq(phase), defaultFreq);

    // A gain drag in GEQ mode keeps the phase of both outputs.
    QPoint c = centre(f.itemBox(phase));
    f.beginDrag(c.x(), c.y(), phase);
    // Dragging to y 10 (plot top) sets +12 dB on both linked outputs but leaves type 3 and the
    // stored phase value alone.
    QVERIFY(f.dragBand(c.x(), 10, phase));
    for (int o : {0, 1}) {
        QCOMPARE(int(band(o, phase).type), 3);
        QCOMPARE(int(band(o, phase).frequency()), 90);
        QCOMPARE(int(band(o, phase).gainValue()), 720);
    }

    // Moving the frequency cancels it.
    f.setGEQMode(false, false);
    c = centre(f.itemBox(phase));
    f.beginDrag(c.x(), c.y(), phase);
    // Moving 60 pixels left changes the frequency, clearing type 3 and writing the new frequency
    // to both linked outputs.
    QVERIFY(f.dragBand(c.x() - 60, 10, phase));
    const int moved = f.bandFreq(phase);
    QVERIFY(moved != defaultFreq);
    for (int o : {0, 1}) {
        QCOMPARE(int(band(o, phase).type), 0);
        QCOMPARE(int(band(o, phase).frequency()), moved);
    }
}

void TestEQFilter::dragBandwidth_data()
{
    // leftMark picks which mark is held; x is the drop position; index is the expected bandwidth
    // index.
    QTest::addColumn<bool>("leftMark");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("index");

    // Index 95 is one octave. Moving the right mark out gives larger indices, up to 295 at most.
    QTest::newRow("right mark two octaves out") << false << 30 + 600 << 195;
    QTest::newRow("right mark beyond three octaves") << false << 30 + 880 << 295;
    // A mark dragged onto or past the centre clamps to index 0; a left mark at x 0 clamps to 295.
    QTest::newRow("right mark past the centre") << false << 30 << 0;
    QTest::newRow("left mark onto the centre") << true << 30 + 509 << 0;
    QTest::newRow("left mark past the centre") << true << 30 + 700 << 0;
    QTest::newRow("left mark at 20 Hz") << true << 0 << 295;
}

void TestEQFilter::dragBandwidth()
{
    QFETCH(bool, leftMark);
    QFETCH(int, x);
    QFETCH(int, index);
    // Output 3 is linked and follows the new index; output 2 is not and keeps 95.
    g_LinkGroup[3] = g_LinkGroup[0];
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    f.setMarkDrag(leftMark, !leftMark);
    QVERIFY(f.dragBandwidth(x, 0, kBand));
    QCOMPARE(f.bandBwIndex(kBand), index);
    QCOMPARE(int(band(0, kBand).bandwidth()), index);
    QCOMPARE(int(band(3, kBand).bandwidth()), index);
    QCOMPARE(int(band(2, kBand).bandwidth()), 95);

    // No mark pressed: true, nothing changed.
    f.setMarkDrag(false, false);
    // With no mark held the call returns true and changes nothing.
    QVERIFY(f.dragBandwidth(30 + 100, 0, kBand));
    QCOMPARE(f.bandBwIndex(kBand), index);
}

void TestEQFilter::bandwidthCancelsPhase()
{
    // Output 0 (front, phase band 9) linked with output 4 (rear, phase band 5).
    g_LinkGroup[4] = g_LinkGroup[0];
    band(0, 9).type = 3;
    band(0, 9).setFrequency(45);
    band(4, 9).type = 3;        // not output 4's phase band: stays
    band(4, 9).setFrequency(45);
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    // A value of 1.0 gives index 95 on both linked outputs. Type 3 is cleared, and the default
    // frequency restored, only on output 0, whose phase band is 9.
    f.setBandwidth(9, 1.0);
    QCOMPARE(int(band(0, 9).bandwidth()), 95);
    QCOMPARE(int(band(0, 9).type), 0);
    QCOMPARE(band(0, 9).frequency(), g_DefaultData.out[0].band[9].frequency());
    QCOMPARE(int(band(4, 9).bandwidth()), 95);
    QCOMPARE(int(band(4, 9).type), 3);
    QCOMPARE(int(band(4, 9).frequency()), 45);
    // A NaN bandwidth gives index 0 rather than an undefined index.
    f.setBandwidth(9, std::nan(""));
    QCOMPARE(f.bandBwIndex(9), 0);
}

void TestEQFilter::dragCrossover()
{
    for (int o = 0; o < 3; ++o) {
        // Output 1 has different limits (200 / 3000) from outputs 0 and 2 (100 / 5000), so
        // clamping to its own other side shows.
        g_CurData.out[o].crossover.setHpFreq(o == 1 ? 200 : 100);
        g_CurData.out[o].crossover.setLpFreq(o == 1 ? 3000 : 5000);
    }
    // Outputs 0 and 1 share crossover link group 1; output 2 is in group 0 and is expected to stay
    // unchanged.
    g_LRLinkGroup[0] = 1;
    g_LRLinkGroup[1] = 1;
    g_LRLinkGroup[2] = 0;
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);

    // High-pass dragged far right stops at the low-pass frequency.
    QPoint c = centre(f.highPassBox());
    f.beginDrag(c.x(), c.y(), EQFilter::kHighPassItem);
    // The third argument is the limit from the other side; a far-right drag stops at the 5000 Hz
    // low-pass.
    QVERIFY(f.dragCrossover(30 + 800, c.y(), 5000, EQFilter::kHighPassItem));
    QCOMPARE(f.highPassFreq(), 5000);
    QCOMPARE(int(g_CurData.out[0].crossover.hpFreq()), 5000);
    QCOMPARE(int(g_CurData.out[1].crossover.hpFreq()), 3000);   // +4900, at most its low-pass
    QCOMPARE(int(g_CurData.out[2].crossover.hpFreq()), 100);
    // A repeat drag to the same place changes nothing and returns false.
    QVERIFY(!f.dragCrossover(30 + 800, c.y(), 5000, EQFilter::kHighPassItem));
    QCOMPARE(f.highPassBox().left(), double(freqToX(5000, 900) - 8 + 30));

    // Low-pass dragged far left stops at the high-pass frequency.
    c = centre(f.lowPassBox());
    f.beginDrag(c.x(), c.y(), EQFilter::kLowPassItem);
    // Output 0's low-pass stops at the passed limit of 4000, though its high-pass is now 5000.
    QVERIFY(f.dragCrossover(30 + 100, c.y(), 4000, EQFilter::kLowPassItem));
    QCOMPARE(f.lowPassFreq(), 4000);
    QCOMPARE(int(g_CurData.out[0].crossover.lpFreq()), 4000);
    QCOMPARE(int(g_CurData.out[1].crossover.lpFreq()), 3000);   // -1000, at least its high-pass
    QCOMPARE(int(g_CurData.out[2].crossover.lpFreq()), 5000);
    // Item 7 is not a crossover item, so the call returns false.
    QVERIFY(!f.dragCrossover(0, 0, 0, 7));

    // A limit out of range (the other side's stored value) stops at the end stop.
    QVERIFY(f.dragCrossover(30 + 800, c.y(), 65535, EQFilter::kLowPassItem));
    QCOMPARE(int(g_CurData.out[0].crossover.lpFreq()), 20000);
    // Gives linked output 1 an out-of-range high-pass; the left drag clamps both outputs to 20 Hz.
    g_CurData.out[1].crossover.setHpFreq(0);
    f.reload();
    c = centre(f.highPassBox());
    f.beginDrag(c.x(), c.y(), EQFilter::kHighPassItem);
    QVERIFY(f.dragCrossover(30, c.y(), 0, EQFilter::kHighPassItem));
    QCOMPARE(int(g_CurData.out[0].crossover.hpFreq()), 20);
    QCOMPARE(int(g_CurData.out[1].crossover.hpFreq()), 20);
}

void TestEQFilter::resetEQ()
{
    g_LinkGroup[1] = g_LinkGroup[0];
    const int phase = phaseBandIndex(0);
    for (int o : {0, 1, 2}) {
        band(o, 4).setGainValue(690);
        band(o, 4).setFrequency(333);
        band(o, 4).setBandwidth(12);
        // carried is set to check that reset keeps this field while restoring gain, frequency and
        // bandwidth.
        band(o, 4).carried = 0x5A;
        band(o, phase).type = 3;
        // A non-default bypass snapshot shows that reset also overwrites g_EqBypassData.
        g_EqBypassData.out[o].band[4].setGainValue(700);
    }
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);
    // true as the second argument resets the linked outputs; GEQ mode is still left off.
    f.setGEQMode(false, true);
    QVERIFY(!f.geqMode());
    for (int o : {0, 1}) {
        const EqBand &d = g_DefaultData.out[o].band[4];
        QCOMPARE(band(o, 4).gainValue(), d.gainValue());
        QCOMPARE(band(o, 4).frequency(), d.frequency());
        QCOMPARE(band(o, 4).bandwidth(), d.bandwidth());
        QCOMPARE(int(band(o, 4).carried), 0x5A);
        QCOMPARE(int(band(o, phase).type), 0);
        QCOMPARE(g_EqBypassData.out[o].band[4].gainValue(), d.gainValue());
        QCOMPARE(g_BandBypassData.out[o].band[4].gainValue(), d.gainValue());
    }
    // Output 2 is not linked, so its band 4 and its phase band type stay as set.
    QCOMPARE(int(band(2, 4).gainValue()), 690);
    QCOMPARE(int(band(2, phase).type), 3);
    QCOMPARE(f.bandFreq(4), int(g_DefaultData.out[0].band[4].frequency()));
    QCOMPARE(f.bandGain(4), 600);
}

void TestEQFilter::bypassRoundTrip()
{
    g_LinkGroup[5] = g_LinkGroup[0];
    // Output 5 is linked with 0 and has a different gain; output 2 is unlinked.
    band(0, 4).setGainValue(650);
    band(5, 4).setGainValue(700);
    band(2, 4).setGainValue(640);
    EQFilter f;
    f.setPlotArea(kPlot, 0, kClassOutput);

    // false stores the linked outputs' gains in g_EqBypassData and sets them to 600; unlinked
    // output 2 keeps 640.
    f.applyBypass(false);
    QCOMPARE(f.flat(), 1);
    QCOMPARE(int(band(0, 4).gainValue()), 600);
    QCOMPARE(int(band(5, 4).gainValue()), 600);
    QCOMPARE(int(band(2, 4).gainValue()), 640);
    QCOMPARE(int(g_EqBypassData.out[0].band[4].gainValue()), 650);
    QCOMPARE(int(g_EqBypassData.out[5].band[4].gainValue()), 700);
    QCOMPARE(f.bandGain(4), 600);
    for (double v : f.totalCurve())
        QCOMPARE(v, 0.0);

    // true restores the stored gains and clears flat.
    f.applyBypass(true);
    QCOMPARE(f.flat(), 0);
    QCOMPARE(int(band(0, 4).gainValue()), 650);
    QCOMPARE(int(band(5, 4).gainValue()), 700);
    QCOMPARE(f.bandGain(4), 650);
    // 650 is +5 dB, so the total near the band centre must exceed 4.9.
    QVERIFY(f.totalCurve()[nearestGridIndex(f.bandFreq(4))] > 4.9);
}

void TestEQFilter::degenerateInput_data()
{
    // Plot sizes of zero, near zero and negative, with route 17 out of range.
    QTest::addColumn<QRect>("plot");
    QTest::addColumn<int>("route");
    QTest::newRow("normal plot") << kPlot << 1;
    QTest::newRow("empty plot") << QRect(30, 10, 0, 0) << 1;
    QTest::newRow("tiny plot") << QRect(30, 10, 2, 1) << 1;
    QTest::newRow("negative size, bad route") << QRect(30, 10, -100, -50) << 17;
}

void TestEQFilter::degenerateInput()
{
    QFETCH(QRect, plot);
    QFETCH(int, route);
    {
        QMutexLocker l(&g_ModelMutex);
        for (int o = 0; o < kOutputCount; ++o) {
            OutputRecord &r = g_CurData.out[o];
            for (int b = 0; b < kBandCount; ++b) {
                // Fills every output with extremes: frequency 0 or 65535, gain 0 or 65535,
                // bandwidth 65535 and type equal to the band index (band 3 gets type 3).
                r.band[b].setFrequency(b % 3 == 0 ? 0 : 65535);
                r.band[b].setGainValue(b % 2 ? 65535 : 0);
                r.band[b].setBandwidth(65535);
                r.band[b].type = uint8_t(b);
            }
            // The high-pass is above the low-pass; family 255 is unknown.
            r.crossover.setHpFreq(65535);
            r.crossover.setLpFreq(0);
            r.crossover.hpFamily = 255;
            r.crossover.lpFamily = 1;
            r.crossover.hpSlope = 7;
            r.crossover.lpSlope = 7;
        }
    }
    EQFilter f;
    f.setPlotArea(plot, route, kClassOutput);
    // An out-of-range route is clamped to a valid output.
    QVERIFY(f.route() >= 0 && f.route() < kOutputCount);
    QVERIFY(allFinite(f));
    for (int b = 0; b < kBandCount; ++b) {
        QVERIFY(!f.itemLabelText(b).isEmpty());
        QVERIFY(f.bandBwIndex(b) < kQTableSize);
    }
    // Invalid item indices give null rectangles, and an invalid band gives a zero curve, not a
    // fault.
    QVERIFY(f.itemBox(-1).isNull() && f.labelBox(40).isNull() && f.leftMark(31).isNull());
    QCOMPARE(f.bandCurve(99)[0], 0.0);

    // Edits on the garbage stay in range and finite.
    f.setGEQMode(false, false);
    // Every kind of edit is pushed far out of range to check that the stored results stay finite
    // and bounded.
    f.beginDrag(0, 0, 3);
    f.dragBand(10000, -10000, 3);
    QVERIFY(!f.dragBand(0, 0, 31));
    f.setMarkDrag(false, true);
    f.dragBandwidth(5000, 0, 3);
    f.setMarkDrag(true, false);
    f.dragBandwidth(-5000, 0, 6);
    f.beginDrag(0, 0, EQFilter::kLowPassItem);
    f.dragCrossover(-100000, 0, 20, EQFilter::kLowPassItem);
    QVERIFY(allFinite(f));
    QVERIFY(f.bandBwIndex(3) >= 0 && f.bandBwIndex(3) < kQTableSize);
    const int g = band(f.route(), 3).gainValue();
    // The gain bound is only checked when the plot has height, since a degenerate plot gives no
    // usable pixel-to-dB mapping.
    if (f.plotHeight() > 0)
        QVERIFY(g >= 480 && g <= 720);
    f.applyBypass(false);
    f.applyBypass(true);
    // GEQ with reset runs last, on the already edited garbage, and must still leave every output
    // finite.
    f.setGEQMode(true, true);
    QVERIFY(allFinite(f));
}

// Runs the class through VX_TEST_MAIN with testmain::guiless() options.
VX_TEST_MAIN(TestEQFilter, testmain::guiless())
#include "tst_eqfilter.moc"
