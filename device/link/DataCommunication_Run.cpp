// DataCommunication: the link thread's side. run() and what the cycles
// report through LinkReports (link thread); the announcements are posted to
// the GUI thread and emitted there while the link is current. The receiver's
// entry points serve a caller that feeds replies itself while no thread runs.
#include "link/DataCommunication.h"
#include "records/DeviceData.h"
#include "link/HID_UsbTool.h"
#include "link/ThreadTiming.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <memory>

namespace {
constexpr int kStopCheckMs = 50; // a wait for the GUI thread looks at the stop this often
} // namespace

void DataCommunication::run()
{
    useExactTimers(); // every cycle of a transfer ends with a pause
    while (!stopping()) {
        if (g_Linked.load() && !m_lost.load()) {
            if (g_UpgradeRunning.load())
                m_upgrade.run();
            else
                m_link.run();
        } else
            pause(LinkCycle::kIdleWaitMs);
    }
}

bool DataCommunication::feedReport(uint8_t *report)
{
    return m_link.feedReport(report);
}

bool DataCommunication::feedReport()
{
    return feedReport(g_ReadReport);
}

bool DataCommunication::assembleBytes(int count)
{
    return m_link.assembleBytes(count);
}

bool DataCommunication::handleFrame()
{
    return m_link.handleFrame();
}

// ---- LinkReports ---------------------------------------------------------------

bool DataCommunication::stopping() const
{
    return m_queue.isStopped() || isInterruptionRequested();
}

void DataCommunication::pause(int ms)
{
    m_pause.pause(ms, [this] { return stopping(); });
}

void DataCommunication::linkLost()
{
    if (stopping() || m_lost.exchange(true))
        return;
    announce([](DataCommunication *d) { emit d->USB_Closed(); });
}

void DataCommunication::progressStep(int n)
{
    announce([n](DataCommunication *d) { emit d->submitPersent(n); });
}

void DataCommunication::fullReadQueued()
{
    announce([](DataCommunication *d) { emit d->showProcessBar(); });
}

void DataCommunication::statusStored()
{
    // One announcement at a time: while the GUI thread is busy, the reports
    // stored meanwhile are announced once, and its handler reads the latest.
    if (m_statusWaiting.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_statusWaiting = false;
            if (!m_queue.isStopped())
                emit reLampDataOver();
        },
        Qt::QueuedConnection);
}

void DataCommunication::dataReplaced()
{
    announce([](DataCommunication *d) { emit d->reDataOver(); });
}

void DataCommunication::allPresetsRead()
{
    announce([](DataCommunication *d) { emit d->readOutAllData(); });
}

void DataCommunication::upgradeText(const QString &text)
{
    announce([text](DataCommunication *d) { emit d->showHexProcess(text); });
}

void DataCommunication::upgradeDone()
{
    announce([](DataCommunication *d) { emit d->closeUpDateHex(); });
}

bool DataCommunication::reopenDevice()
{
    return announceAndWait([](DataCommunication *d) { emit d->ReOpenUSB(); });
}

void DataCommunication::behindDetectorSignals(std::function<void()> done)
{
    QMetaObject::invokeMethod(this, std::move(done), Qt::QueuedConnection);
}

void DataCommunication::announce(std::function<void(DataCommunication *)> emitter)
{
    // Emitted in the GUI thread, and only while this link is current.
    QMetaObject::invokeMethod(
        this,
        [this, emitter]() {
            if (!m_queue.isStopped())
                emitter(this);
        },
        Qt::QueuedConnection);
}

bool DataCommunication::announceAndWait(std::function<void(DataCommunication *)> emitter)
{
    if (QThread::currentThread() == thread()) {
        if (m_queue.isStopped())
            return false;
        emitter(this);
        return true;
    }
    // The receiver may end this link and delete it before the emitter
    // returns (a failed reopen unlinks, and the message box's event loop
    // runs the finished thread's deleteLater). So the GUI thread's part
    // reaches the link only before the emitter runs, while Qt still holds
    // the call back for a deleted link; afterwards it touches only the
    // state shared here, never a lock or a member of the link.
    struct Rendezvous {
        QMutex mutex;
        QWaitCondition returned;
        bool ran = false;
        bool done = false;
    };
    const auto meeting = std::make_shared<Rendezvous>();
    QMetaObject::invokeMethod(
        this,
        [this, emitter, meeting]() {
            const bool ran = !m_queue.isStopped();
            if (ran)
                emitter(this); // may delete this link
            QMutexLocker w(&meeting->mutex);
            meeting->ran = ran;
            meeting->done = true;
            meeting->returned.wakeAll();
        },
        Qt::QueuedConnection);
    QMutexLocker w(&meeting->mutex);
    while (!meeting->done && !stopping())
        meeting->returned.wait(&meeting->mutex, kStopCheckMs);
    return meeting->ran;
}
