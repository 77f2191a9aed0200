// The listening position, the delay dialog and the mixer in the main window,
// against the simulated processor: the editor's place and lock, a drag and a
// delay-dialog edit that reach the processor as frames, the point following
// the dialog, the refusal while locked, the delay dialog closing when the
// data become locked, and a mixer cell that reaches the processor.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "records/ChannelTables.h"
#include "protocol/DeviceFrames.h"
#include "DragDelayForm.h"
#include "DragDelayWidget.h"
#include "MixControl.h"
#include "MixInputDlg.h"
#include "NewDelayDlg.h"
#include "NumSpin.h"
#include "SingleDelayForm.h"
#include "TARNEX.h"

#include <QMouseEvent>
#include <QPushButton>
#include <functional>

class TestTarnexDelay : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listeningPositionInPlace();
    void dragReachesTheProcessor();
    void arrowKeyMovesThePointOnce();
    void delayDialogEditReachesTheProcessor();
    void lockedRefusesAndClosesTheDelayDialog();
    void mixerCellReachesTheProcessor();

private:
    SimDevice *device() { return simDevice(); }
    // Clicks button and runs body while the modal dialog it opens is up.
    template <typename Dialog>
    void whileOpen(QPushButton *button, std::function<void(Dialog *)> body)
    {
        whileModalOpen<Dialog>([button] { QTest::mouseClick(button, Qt::LeftButton); }, body);
    }
};

void TestTarnexDelay::init()
{
    openWindow();
}

void TestTarnexDelay::cleanup()
{
    closeWindow();
}

void TestTarnexDelay::listeningPositionInPlace()
{
    DragDelayForm *f = m_w->listeningPosition();
    QVERIFY(f);
    QCOMPARE(f->geometry(), QRect(0, 230, 260, 299));
    QVERIFY(f->isVisible());
    QVERIFY(m_w->panes().contains(f));
    // Locked data: no input, and the point shows the defaults.
    ModelFixture::build().delays({244, 162, 183, 0});
    m_w->refreshChannelData(false);
    QCOMPARE(f->pointPosition(), QPoint(89, 140));
    ModelFixture::build().lockMarker();
    m_w->refreshChannelData(false);
    QVERIFY(g_Locked);
    QVERIFY(f->isPaneLocked());
    QVERIFY(!f->isEnabled());
    QCOMPARE(f->pointPosition(), ListeningGeometry::pointFromDelays(
                                     {int(g_DefaultData.out[0].main.delay()),
                                      int(g_DefaultData.out[1].main.delay()),
                                      int(g_DefaultData.out[2].main.delay()),
                                      int(g_DefaultData.out[3].main.delay())}));
}

void TestTarnexDelay::dragReachesTheProcessor()
{
    QVERIFY(connectRock(m_w));
    DragDelayForm *f = m_w->listeningPosition();
    f->placePointFromDelays();
    DragDelayWidget *p = f->point();
    const QPoint start = f->pointPosition();
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    const QPoint to = p->mapFrom(f, QPoint(0, 0)) + QPoint(4, 4);   // far up-left
    QMouseEvent move(QEvent::MouseMove, to, p->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(p, &move);
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY(f->pointPosition() != start);
    QCOMPARE(f->pointPosition(), QPoint(89, 130));
    // Outputs 1 to 3 changed and were sent; the processor keeps all four.
    const int expected[4] = {243, 84, 59, 0};
    for (int k = 0; k < 3; ++k)
        QVERIFY(waitUntil([&] { return !lastWritePayload(kClassOutput, k, kOutMain).isEmpty(); }));
    for (int k = 0; k < 4; ++k) {
        QVERIFY2(waitUntil([&] {
                     const QByteArray record = device()->output(0, k);
                     if (record.size() < int(sizeof(OutputRecord)))
                         return false;
                     OutputRecord r;
                     std::memcpy(&r, record.constData(), sizeof r);
                     return r.main.delay() == expected[k];
                 }),
                 qPrintable(QStringLiteral("output %1").arg(k + 1)));
    }
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexDelay::arrowKeyMovesThePointOnce()
{
    // The main window's key filter hands a key to the focused listening
    // editor: one step per press.
    qApp->installEventFilter(m_w);
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    DragDelayForm *f = m_w->listeningPosition();
    f->placePointFromDelays();
    f->setFocus();
    QTRY_VERIFY(f->hasFocus());
    const QPoint start = f->pointPosition();
    QTest::keyClick(m_w->windowHandle(), Qt::Key_Left);
    qApp->removeEventFilter(m_w);
    QCOMPARE(f->pointPosition(), start - QPoint(1, 0));
}

void TestTarnexDelay::delayDialogEditReachesTheProcessor()
{
    QVERIFY(connectRock(m_w));
    auto *button = m_w->findChild<QPushButton *>("QBtn_Delay");
    whileOpen<NewDelayDlg>(button, [this](NewDelayDlg *dlg) {
        QCOMPARE(m_w->delayDialog(), dlg);
        QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
        // Output 1 at 2.5 ms: the processor gets its main item, and the
        // listening point follows.
        panetest::typeInto(dlg->row(0)->msSpin(), QStringLiteral("2.5"));
        QVERIFY(waitUntil([this] {
            const QByteArray item = lastWritePayload(kClassOutput, 0, kOutMain);
            if (item.size() < int(sizeof(OutputMainItem)))
                return false;
            OutputMainItem m;
            std::memcpy(&m, item.constData(), sizeof m);
            return m.delay() == 120;
        }));
        ListeningGeometry::Delays d{120, 0, 0, 0};
        {
            QMutexLocker lock(&g_ModelMutex);
            for (int k = 1; k < 4; ++k)
                d[k] = g_CurData.out[k].main.delay();
        }
        QCOMPARE(m_w->listeningPosition()->pointPosition(), ListeningGeometry::pointFromDelays(d));
        // A device refresh while open reaches the rows.
        ModelFixture::build().output(4).delay(48);
        m_w->refreshChannelData(false);
        QCOMPARE(dlg->row(4)->msSpin()->value(), 48);
    });
    QVERIFY(!m_w->delayDialog());
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexDelay::lockedRefusesAndClosesTheDelayDialog()
{
    // Opened while unlocked; the data become locked: the dialog closes.
    auto *delay = m_w->findChild<QPushButton *>("QBtn_Delay");
    bool closed = false;
    whileOpen<NewDelayDlg>(delay, [&](NewDelayDlg *dlg) {
        {
            QMutexLocker lock(&g_ModelMutex);
            setLockMarker(true);
        }
        m_w->refreshChannelData(false);
        closed = waitUntil([dlg] { return !dlg->isVisible(); });
    });
    QVERIFY(closed);
    QVERIFY(g_Locked);
    // Locked: both buttons refuse.
    m_catcher.clear();
    QTest::mouseClick(delay, Qt::LeftButton);
    QTest::mouseClick(m_w->findChild<QPushButton *>("QBtn_Mixer"), Qt::LeftButton);
    QVERIFY(m_catcher.waitFor(2));
    for (const SeenMessage &m : m_catcher.messages) {
        QCOMPARE(m.text, QStringLiteral("数据已加密!"));
        QCOMPARE(m.autoCloseMs, 2200);
    }
    QVERIFY(!m_w->delayDialog());
    QVERIFY(!m_w->mixerDialog());
}

void TestTarnexDelay::mixerCellReachesTheProcessor()
{
    QVERIFY(connectRock(m_w));
    auto *button = m_w->findChild<QPushButton *>("QBtn_Mixer");
    whileOpen<MixInputDlg>(button, [this](MixInputDlg *dlg) {
        QCOMPARE(m_w->mixerDialog(), dlg);
        // Output 3, Bluetooth/player left (input 7) at 42.
        panetest::typeInto(dlg->column(2)->cell(4)->field(), QStringLiteral("42"));
        QVERIFY(waitUntil([this] {
            const QByteArray item = lastWritePayload(kClassOutput, 2, kOutMixA);
            return item.size() >= 8 && uint8_t(item.at(6)) == 42;
        }));
        // A refresh while open shows what the data hold.
        {
            QMutexLocker lock(&g_ModelMutex);
            g_CurData.out[5].mixA.level[0] = 9;
        }
        m_w->refreshChannelData(true);
        QCOMPARE(dlg->column(5)->cell(0)->field()->value(), 9);
    });
    QVERIFY(!m_w->mixerDialog());
    QVERIFY(m_catcher.messages.isEmpty());
}

VX_TEST_MAIN(TestTarnexDelay, programStart())
#include "tst_tarnexdelay.moc"
