// The main window on a desktop scaled to 200 %, with the program's own
// high-DPI start-up: offscreen by Qt's scale factor 2, or on an X server
// whose Xft.dpi is 192 (tests/app/highdpi_xvfb.sh runs it so under Xvfb).
// The window keeps its geometry in device-independent pixels and is drawn
// at twice the device pixels, the graph's cached layer at the screen's
// pixels; clicks and drags delivered through the window at logical points
// reach the control drawn there and land where the pointer is, and the
// edits reach the simulated processor. On X a click of the X pointer itself
// (xdotool), at the control's place in the screen's pixels, does too.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "CRQStatic.h"
#include "records/ChannelTables.h"
#include "CH_OutRoute.h"
#include "DragDelayForm.h"
#include "DragDelayWidget.h"
#include "TARNEX_Startup.h"
#include "myPushButton.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QWindow>

namespace {

bool onX()
{
    return qgetenv("QT_QPA_PLATFORM").startsWith("xcb");
}

testmain::Start highDpiStart()
{
    testmain::Start start = programStart();
    const auto before = start.beforeApp;
    start.beforeApp = [before] {
        // On X the server's Xft.dpi scales, as on a user's desktop.
        if (!onX())
            qputenv("QT_SCALE_FACTOR", "2");
        enableHighDpiScaling();
        before();
    };
    return start;
}

// The point of a widget's centre in its window.
QPoint centreIn(QWidget *window, QWidget *w)
{
    return w->mapTo(window, w->rect().center());
}

bool outputRecord(int output, OutputRecord &r)
{
    const QByteArray rec = simDevice()->output(0, output);
    if (rec.size() < int(sizeof r))
        return false;
    std::memcpy(&r, rec.constData(), sizeof r);
    return true;
}

} // namespace

class TestTarnexHighDpi : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowIsTwiceItsLogicalPixels();
    void clickAtLogicalCentreReachesTheControl_data();
    void clickAtLogicalCentreReachesTheControl();
    void graphDragLandsUnderThePointer();
    void listeningPointDragLandsUnderThePointer();
    void xPointerClickReachesTheControl();

private:
    CRQStatic *graph() { return m_w->findChild<CRQStatic *>(QStringLiteral("QOutputEQ_Map")); }
};

void TestTarnexHighDpi::init()
{
    openWindow(Connected | ReadInactive);
}

void TestTarnexHighDpi::cleanup()
{
    closeWindow();
}

void TestTarnexHighDpi::windowIsTwiceItsLogicalPixels()
{
    QCOMPARE(g_UiScale, 1.0f);
    QCOMPARE(m_w->size(), QSize(1280, 730));
    QCOMPARE(m_w->windowHandle()->devicePixelRatio(), 2.0);
    const QPixmap frame = m_w->grab();
    QCOMPARE(frame.size(), QSize(2560, 1460));
    QCOMPARE(frame.devicePixelRatio(), 2.0);
    // The panes keep their places in logical pixels.
    QCOMPARE(graph()->geometry(), QRect(280, 78, 951, 241));
    // The graph's grid and labels are cached at the screen's pixels.
    const QPixmap &layer = graph()->staticLayer();
    QCOMPARE(layer.devicePixelRatio(), 2.0);
    QCOMPARE(layer.size(), graph()->size() * 2);
}

void TestTarnexHighDpi::clickAtLogicalCentreReachesTheControl_data()
{
    QTest::addColumn<int>("control");
    QTest::newRow("strip 3 select") << 0;
    QTest::newRow("strip 5 mute") << 1;
    QTest::newRow("strip 2 solo") << 2;
}

void TestTarnexHighDpi::clickAtLogicalCentreReachesTheControl()
{
    QFETCH(int, control);
    QWidget *target = nullptr;
    std::function<bool()> reached;
    switch (control) {
    case 0:
        target = m_w->strip(2)->selectButton();
        reached = [] { return g_CurOutput == 2; };
        break;
    case 1:
        target = m_w->strip(4)->muteButton();
        // Done when the processor holds the output muted.
        reached = [] {
            OutputRecord r;
            return outputRecord(4, r) && r.main.soundOn == 0;
        };
        break;
    default:
        target = m_w->strip(1)->soloButton();
        reached = [] { return g_Solo[1]; };
        break;
    }
    QVERIFY(target);
    QVERIFY(!reached());
    const QPoint at = centreIn(m_w, target);
    QCOMPARE(m_w->childAt(at), target);
    clickAt(m_w, at);
    QVERIFY(waitUntil(reached));
    QVERIFY(m_catcher.messages.isEmpty());
}

// A band's handle follows the pointer: after a drag it is centred where the
// pointer was let go (its gain in 0.1 dB steps, its box on half pixels:
// within 2 pixels, where a wrong scale would miss by tens), and the
// processor holds the new gain.
void TestTarnexHighDpi::graphDragLandsUnderThePointer()
{
    CRQStatic *g = graph();
    const int band = 2;
    const QPointF start = g->currentFilter().itemBox(band).center();
    const QPoint from(qRound(start.x()), qRound(start.y()));
    const QPoint to = from + QPoint(0, from.y() > 80 ? -60 : 60);
    QWindow *win = m_w->windowHandle();
    QTest::mouseMove(win, g->mapTo(m_w, from));
    QCOMPARE(g->hoverItem(), band);
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, g->mapTo(m_w, from));
    QTest::mouseMove(win, g->mapTo(m_w, to));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, g->mapTo(m_w, to));
    const QPointF end = g->currentFilter().itemBox(band).center();
    QVERIFY2(qAbs(end.x() - to.x()) <= 2 && qAbs(end.y() - to.y()) <= 2,
             qPrintable(QStringLiteral("handle at (%1, %2), pointer at (%3, %4)")
                            .arg(end.x()).arg(end.y()).arg(to.x()).arg(to.y())));
    const uint16_t gain = g_CurData.out[0].band[band].gainValue();
    QVERIFY(waitUntil([gain] {
        OutputRecord r;
        return outputRecord(0, r) && r.band[2].gainValue() == gain;
    }));
}

// The listener point moves with the pointer by as much as the pointer moved,
// so that the spot grabbed stays under it.
void TestTarnexHighDpi::listeningPointDragLandsUnderThePointer()
{
    DragDelayForm *form = m_w->listeningPosition();
    DragDelayWidget *point = form->point();
    QVERIFY(point->isVisible());
    const QPoint grab = centreIn(m_w, point) + QPoint(2, 1);
    const QPoint offset = grab - point->mapTo(m_w, QPoint(0, 0));
    const QPoint to = grab + QPoint(-30, 25);
    const uint16_t before = g_CurData.out[0].main.delay();
    QWindow *win = m_w->windowHandle();
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, grab);
    QTest::mouseMove(win, to);
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(point->mapTo(m_w, QPoint(0, 0)) + offset, to);
    QCOMPARE(m_w->childAt(to), point);
    // The delays it gave reach the processor.
    const uint16_t delay = g_CurData.out[0].main.delay();
    QVERIFY(delay != before);
    QVERIFY(waitUntil([delay] {
        OutputRecord r;
        return outputRecord(0, r) && r.main.delay() == delay;
    }));
}

// The X pointer clicks where the mute button of strip 4 is drawn on the
// screen, in the screen's pixels: the button takes it and the processor
// is muted.
void TestTarnexHighDpi::xPointerClickReachesTheControl()
{
    if (!onX())
        QSKIP("needs an X server (tests/app/highdpi_xvfb.sh)");
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (xdotool.isEmpty())
        QSKIP("needs xdotool");
    myPushButton *mute = m_w->strip(3)->muteButton();
    const qreal ratio = m_w->windowHandle()->devicePixelRatio();
    QCOMPARE(ratio, 2.0);
    const QPoint global = mute->mapToGlobal(mute->rect().center());
    // The screen's origin is at 0, 0: its pixels are the logical points
    // times the ratio.
    const QPoint pixel(qRound(global.x() * ratio), qRound(global.y() * ratio));
    const int code = QProcess::execute(xdotool, {QStringLiteral("mousemove"), QString::number(pixel.x()),
                                                 QString::number(pixel.y()), QStringLiteral("click"),
                                                 QStringLiteral("1")});
    QCOMPARE(code, 0);
    QVERIFY(waitUntil([] {
        OutputRecord r;
        return outputRecord(3, r) && r.main.soundOn == 0;
    }));
    QVERIFY(waitUntil([mute] { return mute->isSelected(); }));
}

VX_TEST_MAIN(TestTarnexHighDpi, highDpiStart())
#include "tst_tarnexhighdpi.moc"
