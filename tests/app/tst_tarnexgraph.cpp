// The EQ graph and the curve-visibility column on the main window, against
// the simulated processor: where they sit, the first set-up after the
// window is built, a dragged handle reaching the device, a curve toggle,
// the lock.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "CRQStatic.h"
#include "Channel_LineDlg.h"
#include "Circlewidget.h"
#include "protocol/DeviceFrames.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QLabel>

// The cases that change g_CurOutput or the lock marker set them back before returning, so the next
// case starts from output 0 and unlocked data.
class TestTarnexGraph : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void placement();
    void firstSetUpFollowsTheWindow();
    void draggedBandReachesTheDevice();
    void lockedGraphTakesNoDrag();

private:
    SimDevice *device() { return HidSimulator::install()->device(0); }
    CRQStatic *graph() { return m_w->findChild<CRQStatic *>(QStringLiteral("QOutputEQ_Map")); }
    // Maps a point in the graph's own coordinates into the main window's, because the mouse events
    // below go to the window handle, not to the graph.
    QPoint at(const QPoint &graphPos) { return graph()->mapTo(m_w, graphPos); }
    bool connectAndRead();
    uint16_t deviceBandGain(int output, int band);
};

void TestTarnexGraph::init()
{
    openWindow();
}

void TestTarnexGraph::cleanup()
{
    closeWindow();
}

// Names slot 0 of the simulated device "Rock", connects, then waits until the current-effect label
// ends with that name. The name coming back on the label shows that the device's data were read.
bool TestTarnexGraph::connectAndRead()
{
    device()->setName(0, QByteArray("Rock"));
    if (!m_w->connectDevice(true))
        return false;
    return waitUntil([this] {
        return m_w->findChild<QLabel *>(QStringLiteral("QLabel_CurEffName"))->text().endsWith(
            QStringLiteral("Rock"));
    });
}

// Copies device 0's stored record for the output into an OutputRecord and returns that band's
// gain. A record shorter than OutputRecord gives 0.
uint16_t TestTarnexGraph::deviceBandGain(int output, int band)
{
    const QByteArray rec = device()->output(0, output);
    if (rec.size() < int(sizeof(OutputRecord)))
        return 0;
    OutputRecord r;
    std::memcpy(&r, rec.constData(), sizeof r);
    return r.band[band].gainValue();
}

void TestTarnexGraph::placement()
{
    CRQStatic *g = graph();
    QVERIFY(g);
    // The plot area starts 30 px from the left and 10 px from the top. That leaves 14 px on the
    // right and 24 px at the bottom of the 951×241 widget.
    QCOMPARE(g->geometry(), QRect(280, 78, 951, 241));
    QCOMPARE(g->plotRect(), QRect(30, 10, 907, 207));
    QCOMPARE(g->route(), g_CurOutput);
    QVERIFY(m_w->panes().contains(g));
    auto *curves = m_w->findChild<Channel_LineDlg *>();
    QVERIFY(curves);
    QCOMPARE(curves->parentWidget()->objectName(), QStringLiteral("widget_ChannelLine"));
    for (int i = 0; i < kOutputCount; ++i) {
        QVERIFY(curves->button(i));
        QVERIFY(curves->button(i)->isVisible());
        QVERIFY(curves->rect().contains(curves->button(i)->geometry()));
    }
    // A toggle redraws the graph with nothing selected.
    g->refreshCurves(3);
    // The same button is clicked twice. The first click sets g_CurveVisible[1] and the second
    // clears it, so the button toggles rather than only setting.
    QTest::mouseClick(curves->button(1), Qt::LeftButton);
    QVERIFY(g_CurveVisible[1]);
    QCOMPARE(g->selectedItem(), -1);
    QTest::mouseClick(curves->button(1), Qt::LeftButton);
    QVERIFY(!g_CurveVisible[1]);
    // Another output made current: the graph follows it.
    m_w->selectOutput(4);
    QCOMPARE(g->route(), 4);
    // Output 4 shows 6 bands, while output 1 further down shows 10, so the band count follows the
    // route.
    QCOMPARE(g->shownBandCount(), 6);
    // Puts output 0 back as the current output.
    m_w->selectOutput(0);
}

// A moment after the window is built the graph is set up for the current
// output and drawn with nothing selected; the slot does the same when called.
void TestTarnexGraph::firstSetUpFollowsTheWindow()
{
    // The window is rebuilt without running the event loop, so the delayed set-up is still pending
    // and the checks before waitUntil see the state before it ran.
    delete m_w;
    m_w = new TARNEX; // no event handled until the checks below
    QVERIFY(m_w->isEqMapInitPending());
    CRQStatic *g = graph();
    QCOMPARE(g->route(), 0);
    // Only the global changes, not the graph, so route() stays 0 until the pending set-up reads
    // it. A route of 4 afterwards therefore shows that the set-up did the reading.
    g_CurOutput = 4; // as no selection does: only the set-up shows it
    g->refreshCurves(2);
    QVERIFY(waitUntil([this] { return !m_w->isEqMapInitPending(); }));
    QCOMPARE(g->route(), 4);
    QCOMPARE(g->shownBandCount(), 6);
    QCOMPARE(g->selectedItem(), -1);
    QCOMPARE(g->hoverItem(), -1);

    g_CurOutput = 1;
    g->refreshCurves(3);
    // Calls the slot by name through the meta-object. invokeMethod returns false if the window has
    // no such slot.
    QVERIFY(QMetaObject::invokeMethod(m_w, "SLOT_Init_EQMap"));
    QCOMPARE(g->route(), 1);
    QCOMPARE(g->shownBandCount(), 10);
    QCOMPARE(g->selectedItem(), -1);
    QCOMPARE(g->plotRect(), QRect(30, 10, 907, 207));
    g_CurOutput = 0;
}

void TestTarnexGraph::draggedBandReachesTheDevice()
{
    QVERIFY(connectAndRead());
    CRQStatic *g = graph();
    const int band = 1;
    // The model and the device must agree before the drag, so a later match on the new value shows
    // the drag was sent.
    const uint16_t before = g_CurData.out[0].band[band].gainValue();
    QCOMPARE(deviceBandGain(0, band), before);
    const QRectF box = g->currentFilter().itemBox(band);
    const QPoint from(int(box.center().x()), int(box.center().y()));
    QWindow *win = m_w->windowHandle();
    QTest::mouseMove(win, at(from));
    QCOMPARE(g->hoverItem(), band);
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, at(from));
    // Drags 40 px up when the handle is below y 60, and 40 px down otherwise. For example, a
    // handle at y 100 ends at y 60.
    const QPoint to = from + QPoint(0, from.y() > 60 ? -40 : 40);
    QTest::mouseMove(win, at(to));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, at(to));
    // Read straight after release: the model has already changed, while the device's copy is
    // waited for below.
    const uint16_t after = g_CurData.out[0].band[band].gainValue();
    QVERIFY(after != before);
    // Done when the processor holds it.
    QVERIFY(waitUntil([&] { return deviceBandGain(0, band) == after; }));
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexGraph::lockedGraphTakesNoDrag()
{
    // The refresh carries the marker into g_Locked and into the panes.
    setLockMarker(true);
    m_w->refreshChannelData(false);
    QVERIFY(g_Locked);
    CRQStatic *g = graph();
    QVERIFY(g->isPaneLocked());
    QVERIFY(!g->isEnabled());
    // Takes a byte snapshot of output 0's whole record, so a change to any field fails the
    // comparison, not only a change to the gain.
    const QByteArray before(reinterpret_cast<const char *>(&g_CurData.out[0]), sizeof(OutputRecord));
    const QRectF box = g->currentFilter().itemBox(0);
    const QPoint from(int(box.center().x()), int(box.center().y()));
    QWindow *win = m_w->windowHandle();
    QTest::mouseMove(win, at(from));
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, at(from));
    QTest::mouseMove(win, at(from + QPoint(0, 50)));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, at(from + QPoint(0, 50)));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurData.out[0]), sizeof(OutputRecord)),
             before);
    QVERIFY(g->roundHandle()->geometry().isNull());
    // Clears the marker and refreshes, so the lock does not outlast this case.
    setLockMarker(false);
    m_w->refreshChannelData(false);
    QVERIFY(!g->isPaneLocked());
}

VX_TEST_MAIN(TestTarnexGraph, programStart())
#include "tst_tarnexgraph.moc"
