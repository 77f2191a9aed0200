// Progress bar drawn from the skin's bar images and the falling level meter:
// what each draws where, what the bar reports and when, the meter's fall,
// and out-of-range or empty ranges.

#include "RTA_ProgressBar.h"
#include "RadiusProgressBar.h"
#include "UiGlobals.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "tst_main.h"

namespace {
const QColor kBack(0, 0, 255);
const QColor kFront(0, 255, 0);
const QColor kEmpty(10, 10, 10);
} // namespace

class TestLevelDisplays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { g_ThemeRoot = m_savedRoot; }

    void barDrawsAndReports_data();
    void barDrawsAndReports();
    void barReportsOnChangesNotOnPaint();

    void meterRiseAndFall();
    void meterSetLevel_data();
    void meterSetLevel();
    void meterTimersStopAtZero();
    void meterRanges();

private:
    QImage meterImage(RTA_ProgressBar &m)
    {
        QImage img(m.size(), QImage::Format_RGB32);
        img.fill(kEmpty);
        m.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
        return img;
    }

    QTemporaryDir m_dir;
    QString m_savedRoot;
};

void TestLevelDisplays::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Processbar")));
    auto save = [this](const char *name, QColor colour) {
        QImage img(200, 20, QImage::Format_ARGB32);
        img.fill(colour);
        QVERIFY(img.save(m_dir.filePath(QStringLiteral("Processbar/%1.png").arg(name))));
    };
    save("radius_back", kBack);
    save("radius_front", kFront);
    m_savedRoot = g_ThemeRoot;
    g_ThemeRoot = m_dir.path() + QLatin1Char('/');
}

void TestLevelDisplays::barDrawsAndReports_data()
{
    QTest::addColumn<int>("max");       // -1: setMaxValue is not called
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("front");     // pixels of the front image, of 200
    QTest::addColumn<QString>("text");
    QTest::newRow("half") << 100 << 50 << 100 << "50.00%";
    QTest::newRow("fraction") << 300 << 100 << 66 << "33.33%";
    QTest::newRow("no maximum given") << -1 << 50 << 100 << "0.00%";
    QTest::newRow("above the maximum") << 100 << 130 << 200 << "100.00%";
    QTest::newRow("negative") << 100 << -20 << 0 << "0.00%";
    QTest::newRow("empty range") << 0 << 10 << 0 << "0.00%";
}

void TestLevelDisplays::barDrawsAndReports()
{
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(int, front);
    QFETCH(QString, text);
    RadiusProgressBar bar;
    bar.resize(200, 20);
    if (max >= 0)
        bar.setMaxValue(max);
    bar.setCurrentValue(value);
    QCOMPARE(bar.frontWidth(), front);
    QCOMPARE(bar.positionText(), text);

    const QImage img = bar.grab().toImage();
    if (front > 0)
        QCOMPARE(QColor(img.pixel(front - 1, 10)), kFront);
    if (front < 200)
        QCOMPARE(QColor(img.pixel(front, 10)), kBack);
}

void TestLevelDisplays::barReportsOnChangesNotOnPaint()
{
    RadiusProgressBar bar;
    bar.resize(200, 20);
    QSignalSpy reported(&bar, &RadiusProgressBar::showCurPos);
    bar.setMaxValue(100);
    bar.setCurrentValue(45);
    QCOMPARE(reported.count(), 2);
    QCOMPARE(reported.last().at(0).toString(), QStringLiteral("45.00%"));
    bar.grab();
    bar.repaint();
    bar.setCurrentValue(45);            // the same position again
    QCOMPARE(reported.count(), 2);
    bar.setMaxValue(90);                // the same value is a new percentage
    QCOMPARE(reported.count(), 3);
    QCOMPARE(reported.last().at(0).toString(), QStringLiteral("50.00%"));
    bar.setMaxValue(10);                // the value comes down with the maximum
    QCOMPARE(bar.currentValue(), 10);
    QCOMPARE(reported.last().at(0).toString(), QStringLiteral("100.00%"));
}

void TestLevelDisplays::meterRiseAndFall()
{
    RTA_ProgressBar m;
    m.resize(10, 120);                  // 0..60: two pixels a unit
    m.setLevel(30);
    QCOMPARE(m.barTop(), 60);
    QCOMPARE(m.peakTop(), 60);
    QImage img = meterImage(m);
    QCOMPARE(QColor(img.pixel(5, 59)), kEmpty);
    QCOMPARE(QColor(img.pixel(5, 60)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(5, 61)), QColor(Qt::white));
    const QColor bar = img.pixel(5, 62);
    QVERIFY(bar != kEmpty && bar != QColor(Qt::white));
    // top red, middle yellow, bottom green
    const QColor bottom = img.pixel(5, 119);
    QVERIFY(bottom.green() > 200 && bottom.red() < 30);
    QVERIFY(bar.red() > 200 && bar.green() > 200);

    // 200 ms of ticks: ten of the bar, two of the line
    for (int i = 0; i < 10; ++i)
        m.RTALine_Buffer();
    m.RTA_Buffer();
    m.RTA_Buffer();
    QCOMPARE(m.barTop(), 80);
    QCOMPARE(m.peakTop(), 64);
    img = meterImage(m);
    QCOMPARE(QColor(img.pixel(5, 63)), kEmpty);
    QCOMPARE(QColor(img.pixel(5, 64)), QColor(Qt::white));
    QCOMPARE(QColor(img.pixel(5, 79)), kEmpty);
    QVERIFY(QColor(img.pixel(5, 80)) != kEmpty);

    // a lower level lifts nothing; a higher one lifts the bar past the line
    m.setLevel(5);
    QCOMPARE(m.barLevel(), 20);
    QCOMPARE(m.peakLevel(), 28);
    m.setLevel(25);
    QCOMPARE(m.barLevel(), 25);
    QCOMPARE(m.peakLevel(), 28);
}

void TestLevelDisplays::meterSetLevel_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("falling");
    QTest::newRow("inside") << 12 << 12 << true;
    QTest::newRow("above the maximum") << 90 << 60 << true;
    QTest::newRow("zero") << 0 << 0 << false;
    QTest::newRow("below the minimum") << -7 << 0 << false;
}

void TestLevelDisplays::meterSetLevel()
{
    QFETCH(int, set);
    QFETCH(int, level);
    QFETCH(bool, falling);
    RTA_ProgressBar m;
    m.resize(10, 60);
    m.setLevel(set);
    QCOMPARE(m.level(), level);
    QCOMPARE(m.barLevel(), level);
    QCOMPARE(m.peakLevel(), level);
    QCOMPARE(m.isBarFalling(), falling);
    QCOMPARE(m.isPeakFalling(), falling);
    QVERIFY(m.barTop() >= 0);
}

void TestLevelDisplays::meterTimersStopAtZero()
{
    RTA_ProgressBar m;
    m.resize(10, 60);
    m.setLevel(3);
    QVERIFY(m.isBarFalling() && m.isPeakFalling());
    // on the event loop: 3 x 20 ms for the bar, 3 x 100 ms for the line
    QTRY_COMPARE_WITH_TIMEOUT(m.barLevel(), 0, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(m.peakLevel(), 0, 5000);
    QVERIFY(!m.isBarFalling());
    QVERIFY(!m.isPeakFalling());
    m.RTALine_Buffer();                 // a late tick does not go below 0
    m.RTA_Buffer();
    QCOMPARE(m.barLevel(), 0);
    QCOMPARE(m.peakLevel(), 0);
}

void TestLevelDisplays::meterRanges()
{
    RTA_ProgressBar m;
    m.resize(10, 60);
    m.setLevel(50);
    m.setLevelRange(0, 20);             // what stands above comes down
    QCOMPARE(m.level(), 20);
    QCOMPARE(m.barLevel(), 20);
    QCOMPARE(m.peakLevel(), 20);
    QCOMPARE(m.barTop(), 0);

    m.setLevelRange(0, 0);              // empty: nothing to divide by
    QCOMPARE(m.level(), 0);
    QVERIFY(!m.isBarFalling());
    QCOMPARE(m.barTop(), 60);
    m.setLevel(5);
    const QImage img = meterImage(m);
    QCOMPARE(QColor(img.pixel(5, 30)), kEmpty);

    m.setLevelRange(40, 10);            // inverted: collapses to its minimum
    QCOMPARE(m.maximum(), 40);
    QCOMPARE(m.level(), 40);
}

VX_TEST_MAIN(TestLevelDisplays, testmain::widgets())
#include "tst_leveldisplays.moc"
