#pragma once
// Shared pieces of the main-window tests: a private settings folder, the
// simulated processor chosen before anything else, a catcher that records
// and closes every message box so that none blocks a test, the main window
// connected, the write frames the processor received, and a body run while
// a modal dialog is up. The window's set-up and clean-up are WindowSuite's;
// typing into fields and choosing list entries come from the pane tests'
// support.

#include "tst_boxwatch.h"
#include "tst_input.h"
#include "tst_main.h"
#include "tst_panesupport.h"

#include "link/DataCommunication.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "records/ProductStrings.h"
#include "link/HID_UsbTool.h"
#include "LoadDisplayDlg.h"
#include "QMsgBox.h"
#include "TARNEX.h"
#include "ThemeStyle.h"
#include "UiGlobals.h"
#include "sim/HidSimulator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <functional>
#include <memory>

// How the main window's tests start: offscreen, with the simulated processor
// and the settings in a temporary folder, after the program's own start-up
// steps that come before the main window.
inline testmain::Start programStart()
{
    testmain::Start start = testmain::widgets().privateSettings().systemDpi();
    start.beforeApp = [] {
        qputenv("VORNEXA_HID_BACKEND", "simulator");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        initDeviceData();
    };
    start.afterApp = [] { initApplicationLook(); };
    return start;
}

struct SeenMessage {
    QString text;
    int kind = 0;
    int autoCloseMs = 0;
};

// Records each message box as it begins to run and answers it from within
// its run.
class MessageCatcher
{
public:
    MessageCatcher() : m_watch([this](QMsgBox *box) { return take(box); }) {}

    QList<SeenMessage> messages;
    // Answers a box by a click on its right-hand button (as a user does)
    // instead of accepting it.
    bool answerByClick = false;
    // A box is recorded when it runs and answered once this holds (unset:
    // at once), as a user who reads it first.
    std::function<bool()> answerWhen;

    void clear() { messages.clear(); }
    QStringList texts() const
    {
        QStringList t;
        for (const SeenMessage &m : messages)
            t << m.text;
        return t;
    }
    // Waits until count messages were seen (or the safety limit is up).
    bool waitFor(int count, int timeoutMs = kWaitLimitMs)
    {
        return QTest::qWaitFor([&] { return messages.size() >= count; }, timeoutMs);
    }

private:
    bool take(QMsgBox *box)
    {
        messages.append({box->text(), box->iconKind(), box->autoCloseMs()});
        const auto answer = [this](QMsgBox *b) {
            if (!answerByClick || !clickNext(b))
                b->accept();
        };
        m_watch.whenRunningAnd(
            box, [this] { return !answerWhen || answerWhen(); }, answer);
        return true;
    }

    BoxWatch m_watch;
};

// Waits until cond() holds (or the safety limit is up); returns cond().
template <typename Cond>
bool waitUntil(Cond cond, int timeoutMs = kWaitLimitMs)
{
    return QTest::qWaitFor(cond, timeoutMs);
}

// The device-in-use marker that another running copy leaves.
inline void setInUseMarker(const QString &path)
{
    QSettings s(g_OrgName, g_UsbSettingsApp);
    if (path.isEmpty())
        s.remove(g_KeyPath);
    else
        s.setValue(g_KeyPath, path);
    s.sync();
}

// A fresh simulated processor for the next test: device 1 present with its
// factory data and an empty frame log, no device-in-use marker, no path.
inline void freshSimulator()
{
    HidSimulator *sim = HidSimulator::install();
    sim->resetAll();
    if (!sim->device(0)->isPresent())
        sim->device(0)->reattach();
    sim->device(0)->clearLog();
    setInUseMarker(QString());
    g_DevicePath.clear();
    deliverPosted();
}

// The simulated processor that the main window connects to.
inline SimDevice *simDevice() { return HidSimulator::install()->device(0); }

// Connects the main window to the simulated processor, named "Rock", and
// waits until its data are read and the loading dialog is over; then the
// frame log is cleared and, with activate, the main window is made the
// active window again (the loading dialog of the read took it). False when
// a step failed.
inline bool connectRock(TARNEX *w, bool activate = true)
{
    simDevice()->setName(0, QByteArray("Rock"));
    if (!w->connectDevice(true))
        return false;
    if (!waitUntil([w] {
            return w->findChild<QLabel *>("QLabel_CurEffName")->text().endsWith(QStringLiteral("Rock"));
        }))
        return false;
    // The name comes with the end of the read; the progress of its last
    // replies, queued before, may show the loading dialog again.
    deliverPosted();
    if (!waitUntil([w] { return !w->loadDialog()->isVisible(); }))
        return false;
    simDevice()->clearLog();
    if (!activate)
        return true;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Waits until the idle link polled the status twice more. The link polls
// only when it has nothing to send and finds no change to send, so whatever
// was queued or changed before has been sent by then.
inline bool linkWentIdle()
{
    const int polls = simDevice()->statusPollCount();
    return waitUntil([polls] { return simDevice()->statusPollCount() >= polls + 2; });
}

// Waits until the status-report hold has ended and the main window has
// handled a report polled after it. A report that would change nothing is
// not announced, so the link's next poll is what shows it was taken.
inline bool reportAfterHold(TARNEX *w)
{
    Q_UNUSED(w)
    if (!waitUntil([] { return !g_LampHold; }))
        return false;
    if (!linkWentIdle())
        return false;
    deliverPosted();
    return true;
}

// The last write frame of a class, channel and item (-1: any item) that the
// processor received since its log was cleared; empty when there is none.
inline QByteArray lastWriteFrame(int devClass, int channel, int item = -1)
{
    QByteArray found;
    for (const QByteArray &f : simDevice()->hostFrames()) {
        if (f.size() < kFrameHeaderSize)
            continue;
        const auto *h = reinterpret_cast<const FrameHeader *>(f.constData());
        if (h->type == kFrameWrite && h->devClass == devClass && h->channel == channel
            && (item < 0 || h->dataId == item))
            found = f;
    }
    return found;
}

// The payload of that frame.
inline QByteArray lastWritePayload(int devClass, int channel, int item = -1)
{
    return lastWriteFrame(devClass, channel, item).mid(kFrameHeaderSize);
}

// A point of a widget in the coordinates of its window.
inline QPoint windowPoint(QWidget *w, QPoint local = QPoint(-1, -1))
{
    if (local.x() < 0)
        local = w->rect().center();
    return w->mapTo(w->window(), local);
}

// A click at a point of the window, as the window system delivers it: to
// the widget found under the point, through modality and pop-ups.
inline void clickAt(QWidget *window, const QPoint &pos)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, pos);
}

// A wheel turn (one notch up or down) at a point of the window, as the
// window system delivers it.
inline void wheelAt(QWidget *window, const QPoint &pos, bool up)
{
    input::wheelAtWindowPoint(window, pos, up ? 1 : -1);
}

// Runs body from the event loop once cond has held for settleMs, polling
// every 10 ms up to the safety limit (body does not run when it never
// holds). For pop-up menus: a menu may open behind an effect, some time after
// its exec() began, and takes clicks only once it has settled.
inline QPointer<QTimer> whenTrue(const std::function<bool()> &cond, const std::function<void()> &body,
                                 int settleMs = 100)
{
    auto *poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    auto held = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, [poll, clock, held, cond, body, settleMs] {
        const bool holds = cond();
        if (!holds)
            held->invalidate();
        else if (!held->isValid())
            held->start();
        const bool settled = holds && held->elapsed() >= settleMs;
        if (!settled && clock->elapsed() < kWaitLimitMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (settled)
            body();
    });
    poll->start(10);
    return poll;
}

inline QMenu *openMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

// While open() runs (a pop-up's exec()): body once a menu has settled, and
// every pop-up closed after the poll's limit so that a menu left open cannot
// hang the test. Neither outlives open(), so neither can reach a later menu.
inline void withMenu(const std::function<void()> &open, const std::function<void(QMenu *)> &body)
{
    QPointer<QTimer> poll = whenTrue([] { return openMenu() != nullptr; }, [body] { body(openMenu()); });
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [] {
        while (QWidget *p = QApplication::activePopupWidget())
            p->close();
    });
    closer.start(kWaitLimitMs + 5000);
    open();
    delete poll.data();
}

// Runs open() and, while the modal dialog of class Dialog that it opens is
// up, body; the dialog is closed afterwards in any case.
template <typename Dialog>
void whileModalOpen(const std::function<void()> &open, const std::function<void(Dialog *)> &body)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        Dialog *dlg = nullptr;
        waitUntil([&] {
            dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            return dlg != nullptr;
        });
        if (!dlg)
            return;
        ran = true;
        body(dlg);
        if (dlg->isVisible())
            dlg->close();
    });
    open();
    QVERIFY(ran);
}
