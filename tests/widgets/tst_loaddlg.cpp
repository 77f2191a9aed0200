// The loading dialog: showing on progress, the fade-out and hide at the
// maximum, the 3 s auto-hide of a transfer that stops early, the end of a
// modal run, the ring's sector and its reset after the maximum.

#include <QtTest>

#include <QBackingStore>
#include <QDir>
#include <QPropertyAnimation>
#include <QTemporaryDir>
#include <climits>

#include "records/DeviceData.h"
#include "UiGlobals.h"
#include "LoadDisplayDlg.h"
#include "QCustomProgressbar.h"
#include "tst_waits.h"
#include "tst_main.h"

namespace {
// The offscreen platform cannot set a window's opacity and says so at every
// step of a fade; keep the log readable.
QtMessageHandler g_previousHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_previousHandler(type, context, message);
}
} // namespace

class tst_LoadDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void progressShowsTheShade();
    void maximumFadesOutAndHides();
    void earlyStopHidesAfterThreeSeconds();
    void valuePastTheMaximumDoesNotFade();
    void hidingEndsTheModalRun();
    void shadeCoversTheDisplayRect();
    void hiddenShadeKeepsNoBuffer();
    void sectorAngle_data();
    void sectorAngle();
    void ringDrawsTheQuarterFromTwelveToThree();

private:
    static int animationsOf(QObject *o) { return o->findChildren<QPropertyAnimation *>().size(); }
    QTemporaryDir m_dir;
};

void tst_LoadDlg::initTestCase()
{
    g_previousHandler = qInstallMessageHandler(quietOffscreen);
    QVERIFY(m_dir.isValid());
    // Ring images of our own: blue back, red front.
    QDir(m_dir.path()).mkpath(QStringLiteral("Processbar"));
    QPixmap back(260, 260);
    back.fill(Qt::blue);
    QVERIFY(back.save(m_dir.filePath(QStringLiteral("Processbar/progress_back.png"))));
    QPixmap front(260, 260);
    front.fill(Qt::red);
    QVERIFY(front.save(m_dir.filePath(QStringLiteral("Processbar/progress_front.png"))));
    g_ThemeRoot = m_dir.path() + QLatin1Char('/');
}

void tst_LoadDlg::progressShowsTheShade()
{
    LoadDisplayDlg dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("数据加载中"));
    QVERIFY(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(dlg.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(dlg.progressRing()->objectName(), QStringLiteral("QLoading_widget"));

    dlg.setMaxRange(10);
    QCOMPARE(dlg.progressRing()->maximum(), 10);
    QVERIFY(dlg.isHidden());
    dlg.setWindowOpacity(0.0); // as a previous fade-out leaves it
    dlg.setPersent(3);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.windowOpacity(), 1.0);
    QCOMPARE(dlg.progressRing()->value(), 3);
    QVERIFY(dlg.autoHideTimer()->isActive());
    QCOMPARE(dlg.autoHideTimer()->interval(), 3000);
    QVERIFY(!dlg.fadeAnimation());
}

void tst_LoadDlg::maximumFadesOutAndHides()
{
    LoadDisplayDlg dlg;
    dlg.setMaxRange(10);
    dlg.setPersent(4);
    dlg.setPersent(10);

    QPropertyAnimation *fade = dlg.fadeAnimation();
    QVERIFY(fade);
    QCOMPARE(fade->propertyName(), QByteArray("windowOpacity"));
    QCOMPARE(fade->duration(), 200);
    QCOMPARE(fade->startValue().toDouble(), 1.0);
    QCOMPARE(fade->endValue().toDouble(), 0.0);
    QCOMPARE(fade->state(), QAbstractAnimation::Running);
    QVERIFY(!dlg.autoHideTimer()->isActive());
    QCOMPARE(dlg.progressRing()->value(), 10);

    // The ring shows an empty ring 50 ms after the full one.
    QTRY_COMPARE_WITH_TIMEOUT(dlg.progressRing()->value(), 0, kWaitLimitMs);
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isHidden(), kWaitLimitMs);
    QVERIFY(dlg.windowOpacity() < 0.01);
    // The finished fade has deleted itself.
    QTRY_COMPARE(animationsOf(&dlg), 0);
    QVERIFY(!dlg.fadeAnimation());

    // The next transfer's first value shows the shade again, opaque.
    dlg.setPersent(1);
    QVERIFY(dlg.isVisible());
    QCOMPARE(dlg.windowOpacity(), 1.0);
}

void tst_LoadDlg::earlyStopHidesAfterThreeSeconds()
{
    LoadDisplayDlg dlg;
    dlg.setMaxRange(100);
    QElapsedTimer clock;
    dlg.setPersent(30);
    // Half a second between the two values tells a restarted timer from one
    // that kept running.
    QTest::qWait(500);
    clock.start();
    dlg.setPersent(40); // restarts the timer
    QTRY_VERIFY_WITH_TIMEOUT(dlg.isHidden(), kWaitLimitMs);
    // A coarse timer may fire up to 5 % early; a timer that the second value
    // did not restart would have fired after about 2500 ms.
    QVERIFY2(clock.elapsed() >= 2800, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(dlg.windowOpacity(), 1.0); // hidden without fading
    QCOMPARE(animationsOf(&dlg), 0);
}

void tst_LoadDlg::valuePastTheMaximumDoesNotFade()
{
    LoadDisplayDlg dlg;
    dlg.setMaxRange(10);
    dlg.setPersent(12);
    QVERIFY(dlg.isVisible());
    QVERIFY(!dlg.fadeAnimation());
    QVERIFY(dlg.autoHideTimer()->isActive());
    QCOMPARE(dlg.progressRing()->value(), 12);
    QCOMPARE(dlg.progressRing()->sectorAngle(), 360);
}

void tst_LoadDlg::hidingEndsTheModalRun()
{
    LoadDisplayDlg dlg;
    dlg.setMaxRange(3);
    int step = 0;
    QTimer feeder;
    connect(&feeder, &QTimer::timeout, &dlg, [&]() {
        dlg.setPersent(++step);
        if (step == 3)
            feeder.stop();
    });
    QTimer::singleShot(0, &feeder, [&]() { feeder.start(20); });
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, &dlg, [&]() { dlg.done(-1); });
    guard.start(5000);
    const int code = dlg.exec();
    feeder.stop();
    QVERIFY(guard.isActive()); // ended by the fade, not by the guard
    QCOMPARE(code, int(QDialog::Rejected));
    QCOMPARE(step, 3);
    QVERIFY(dlg.isHidden());
}

void tst_LoadDlg::shadeCoversTheDisplayRect()
{
    LoadDisplayDlg dlg;
    const QRect area(40, 30, 400, 300);
    dlg.setDisplayRect(area);
    QCOMPARE(dlg.displayRect(), area);
    QCOMPARE(dlg.geometry(), area);

    const QImage image = dlg.grab().toImage();
    QCOMPARE(image.size(), area.size());
    const QColor corner = image.pixelColor(5, 5);
    QCOMPARE(corner.red(), 0);
    QCOMPARE(corner.green(), 0);
    QCOMPARE(corner.blue(), 0);
    QVERIFY2(qAbs(corner.alpha() - 153) <= 2, qPrintable(QString::number(corner.alpha())));
}

// Hidden, the shade gives back its window-sized buffer; shown again, it
// paints the whole area once more.
void tst_LoadDlg::hiddenShadeKeepsNoBuffer()
{
    LoadDisplayDlg dlg;
    const QRect area(40, 30, 400, 300);
    dlg.setDisplayRect(area);
    dlg.setMaxRange(10);
    for (int pass = 0; pass < 2; ++pass) {
        dlg.setPersent(3);
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTRY_COMPARE_WITH_TIMEOUT(dlg.backingStore()->size(), area.size(), kWaitLimitMs);
        dlg.hide();
        QCOMPARE(dlg.backingStore()->size(), QSize(1, 1));
    }
    const QImage image = dlg.grab().toImage();
    QCOMPARE(image.size(), area.size());
    QVERIFY(qAbs(image.pixelColor(area.width() - 5, area.height() - 5).alpha() - 153) <= 2);
}

void tst_LoadDlg::sectorAngle_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("angle");

    QTest::newRow("quarter") << 100 << 25 << 90;
    QTest::newRow("full") << 100 << 100 << 360;
    QTest::newRow("truncated") << 7 << 1 << 51;
    QTest::newRow("no maximum") << 0 << 5 << 0;
    QTest::newRow("negative maximum") << -4 << 5 << 0;
    QTest::newRow("negative value") << 100 << -5 << 0;
    QTest::newRow("large counts") << INT_MAX << INT_MAX / 2 << 179;
    QTest::newRow("far past the maximum") << 1 << INT_MAX << 360;
}

void tst_LoadDlg::sectorAngle()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, angle);
    QCustomProgressbar ring;
    ring.setMaxRange(maximum);
    ring.setPersent(value);
    QCOMPARE(ring.sectorAngle(), angle);
}

void tst_LoadDlg::ringDrawsTheQuarterFromTwelveToThree()
{
    QCustomProgressbar ring;
    ring.resize(260, 260);
    ring.setMaxRange(100);
    ring.setPersent(25);
    const QImage image = ring.grab().toImage();
    const QColor red(Qt::red), blue(Qt::blue);
    QCOMPARE(image.pixelColor(200, 60), red);   // between twelve and three
    QCOMPARE(image.pixelColor(60, 60), blue);   // between nine and twelve
    QCOMPARE(image.pixelColor(200, 200), blue); // between three and six
    QCOMPARE(image.pixelColor(60, 200), blue);

    ring.setPersent(0);
    QCOMPARE(ring.grab().toImage().pixelColor(200, 60), blue);
}

VX_TEST_MAIN(tst_LoadDlg, testmain::widgets())
#include "tst_loaddlg.moc"
