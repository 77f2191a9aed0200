// DataCommunication: the send queue, stopping, and the link thread's cycle.
#include "DataCommunication.h"
#include "BufDataProce.h"
#include "DeviceData.h"
#include "DeviceFrames.h"
#include "HID_UsbTool.h"
#include "RequestFlags.h"
#include "ThreadTiming.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QMutexLocker>
#include <memory>

QList<QByteArray> g_SendQueue;
QList<int> g_SendProgress;
QList<int> g_SendCommand;
QMutex g_SendQueueMutex;

std::atomic<bool> g_UpgradeRunning{false};
std::atomic<bool> g_UpgradeMode{false};
std::atomic<int> g_InFlightCommand{0};

namespace {
// Changes (under g_SendQueueMutex) whenever the head leaves the queue or the
// queue is emptied, so that a cycle never removes a head it did not send.
quint64 s_queueGeneration = 1;

constexpr int kIdleWaitMs = 20;     // not linked, device closed, or link lost
constexpr int kStopCheckMs = 50;    // a wait for the GUI thread looks at the stop this often

// Every entry goes into all three lists at once, so that one index stays
// one entry: a normal frame carries command 0, an upgrade frame progress 0.
void appendEntryLocked(const QByteArray &frame, int progress, int command)
{
    g_SendQueue.append(frame);
    g_SendProgress.append(progress);
    g_SendCommand.append(command);
}

void clearQueueLocked()
{
    g_SendQueue.clear();
    g_SendProgress.clear();
    g_SendCommand.clear();
    ++s_queueGeneration;
}
} // namespace

DataCommunication::DataCommunication(QObject *parent)
    : QThread(parent)
    , m_proc(new BufDataProce(this))
{
    // Connected first, so that it has run before DownPresetFile, in
    // whichever thread the detector runs.
    connect(m_proc, &BufDataProce::sendPresetFile, this, [this] { m_downloadHanded = true; },
            Qt::DirectConnection);
    connect(m_proc, &BufDataProce::sendSYSData, this, &DataCommunication::SendSYSID);
    connect(m_proc, &BufDataProce::delPGGroup, this, &DataCommunication::DelPGGroupID);
    connect(m_proc, &BufDataProce::sendMusicData, this, &DataCommunication::SendMusicDataID);
    connect(m_proc, &BufDataProce::sendOutputData, this, &DataCommunication::SendOutDataID);
    connect(m_proc, &BufDataProce::sendPresetFile, this, &DataCommunication::DownPresetFile);
    connect(m_proc, &BufDataProce::getAllUserProgrom, this, &DataCommunication::GetAllUserProgroms);
    connect(m_proc, &BufDataProce::setConfigFlg, this, &DataCommunication::SetCHType_Config);
    connect(m_proc, &BufDataProce::setDownMCUPreset, this,
            QOverload<>::of(&DataCommunication::DownMCUPreset));
    connect(m_proc, &BufDataProce::setUpMCUPreset, this, &DataCommunication::UpMCUPreset);
}

DataCommunication::~DataCommunication()
{
    {
        // From here on the thread leaves the queue alone; the queue itself
        // may belong to a newer link, so it is not emptied here.
        QMutexLocker q(&g_SendQueueMutex);
        m_stop = true;
    }
    requestInterruption();
    {
        QMutexLocker w(&m_wakeMutex);
        m_wake.wakeAll();
    }
    quit();
    wait();
    dropHandedDownload();
}

bool DataCommunication::stopping() const
{
    return m_stop.load() || isInterruptionRequested();
}

bool DataCommunication::stopLink(int waitMs)
{
    {
        QMutexLocker q(&g_SendQueueMutex);
        if (!m_stop.load())
            clearQueueLocked();
        m_stop = true;
    }
    requestInterruption();
    {
        QMutexLocker w(&m_wakeMutex);
        m_wake.wakeAll();
    }
    if (QThread::currentThread() == this)
        return false;
    if (isRunning() && !wait(QDeadlineTimer(qMax(0, waitMs))))
        return false;
    // The thread has ended, so its detector hands nothing over any more.
    dropHandedDownload();
    return true;
}

void DataCommunication::dropHandedDownload()
{
    // A download the detector handed over and this stopped link never
    // served: its request would otherwise stay up, and the next bulk
    // request would be served as this download.
    if (!m_downloadHanded.exchange(false))
        return;
    QMutexLocker lock(&g_ModelMutex);
    g_SendCurrentRequest = false;
    g_SendAllPresetsRequest = false;
}

void DataCommunication::pause(int ms)
{
    QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    QMutexLocker w(&m_wakeMutex);
    while (!stopping() && !deadline.hasExpired())
        m_wake.wait(&m_wakeMutex, deadline);
}

void DataCommunication::announce(std::function<void(DataCommunication *)> emitter)
{
    // Emitted in the GUI thread, and only while this link is current.
    QMetaObject::invokeMethod(
        this,
        [this, emitter]() {
            if (!m_stop.load())
                emitter(this);
        },
        Qt::QueuedConnection);
}

bool DataCommunication::announceAndWait(std::function<void(DataCommunication *)> emitter)
{
    if (QThread::currentThread() == thread()) {
        if (m_stop.load())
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
            const bool ran = !m_stop.load();
            if (ran)
                emitter(this);      // may delete this link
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

// ---- queue -------------------------------------------------------------------

bool DataCommunication::appendEntries(const QList<QByteArray> &frames, const QList<int> &progress)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load())
        return false;
    for (int i = 0; i < frames.size(); ++i)
        appendEntryLocked(frames.at(i), progress.value(i, 0), 0);
    return true;
}

bool DataCommunication::appendUpgradeEntries(const QList<QByteArray> &frames,
                                             const QList<int> &commands)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load())
        return false;
    for (int i = 0; i < frames.size(); ++i)
        appendEntryLocked(frames.at(i), 0, commands.value(i, 0));
    return true;
}

bool DataCommunication::headEntry(QByteArray *frame, int *progress, quint64 *generation,
                                  int *command) const
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load() || g_SendQueue.isEmpty())
        return false;
    *frame = g_SendQueue.first();
    *progress = g_SendProgress.isEmpty() ? 0 : g_SendProgress.first();
    if (command)
        *command = g_SendCommand.isEmpty() ? 0 : g_SendCommand.first();
    *generation = s_queueGeneration;
    return true;
}

bool DataCommunication::removeHead(quint64 generation)
{
    return removeHeadAfter(generation, {}, {});
}

bool DataCommunication::removeHeadAfter(quint64 generation, const QList<QByteArray> &frames,
                                        const QList<int> &progress)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load() || generation != s_queueGeneration || g_SendQueue.isEmpty())
        return false;
    for (int i = 0; i < frames.size(); ++i)
        appendEntryLocked(frames.at(i), progress.value(i, 0), 0);
    g_SendQueue.removeFirst();
    if (!g_SendProgress.isEmpty())
        g_SendProgress.removeFirst();
    if (!g_SendCommand.isEmpty())
        g_SendCommand.removeFirst();
    ++s_queueGeneration;
    return true;
}

void DataCommunication::requestVersion()
{
    const QByteArray frame = makeFrame(kFrameRead, kClassSys, kSysVersion, 0, 0, kReadPayloadLength);
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load())
        return;
    clearQueueLocked();
    appendEntryLocked(frame, 0, 0);
}

// ---- the link thread -----------------------------------------------------------

void DataCommunication::run()
{
    useExactTimers();       // every cycle of a transfer ends with a pause
    while (!stopping()) {
        if (g_Linked.load() && !m_lost.load()) {
            if (g_UpgradeRunning.load())
                upgradeCycle();
            else
                linkCycle();
        }
        else
            pause(kIdleWaitMs);
    }
}

void DataCommunication::loseLink()
{
    if (stopping() || m_lost.exchange(true))
        return;
    announce([](DataCommunication *d) { emit d->USB_Closed(); });
}

void DataCommunication::linkCycle()
{
    QMutexLocker cycle(&m_cycleMutex);
    m_cycleStart.start();
    m_elapsed = 0.0;

    if (!g_UsbOpen.load()) {
        pause(kIdleWaitMs);
        return;
    }
    // The link keeps the device it started on; a device opened later
    // belongs to the link started for it. Whether that device is still
    // there is found by the I/O itself (the idle link polls it), never by
    // asking the handle: a handle whose device has gone may report itself
    // closed, and the link would then wait quietly for ever.
    if (!m_io)
        m_io = HID_UsbTool::currentHandle();
    if (!m_io) {
        pause(kIdleWaitMs);
        return;
    }

    // An idle cycle sends its status poll at once and then pauses for itself
    // and for the poll's cycle: the device and the detector keep the rhythm
    // of two cycles, and the thread wakes once instead of twice.
    int pauseMs = kCyclePauseMs;
    bool send = headEntry(&m_headFrame, &m_headProgress, &m_headGeneration);
    if (!send && runDetector()) {
        send = headEntry(&m_headFrame, &m_headProgress, &m_headGeneration);
        pauseMs = 2 * kCyclePauseMs;
    }
    if (send && writeHead(m_headFrame))
        readReply();
    pause(pauseMs);
}

bool DataCommunication::writeHead(const QByteArray &frame)
{
    if (!m_proc->loadFrame(frame)) {
        // Nothing the queueing operations build is too long for a report
        // series; a frame that is cannot be sent and would block the queue.
        removeHead(m_headGeneration);
        return false;
    }
    const HID_UsbTool::StopCheck stop = [this] { return stopping(); };
    QByteArray report(g_ReportLength, '\0');
    while (m_proc->nextReport(reinterpret_cast<uint8_t *>(report.data()))) {
        if (stopping())
            return false;
        const HidIo r = HID_UsbTool::writeReport(
            m_io, reinterpret_cast<const uint8_t *>(report.constData()), stop);
        if (stopping())
            return false;
        if (r != HidIo::Ok || !g_UsbOpen.load()) {
            loseLink();
            return false;
        }
    }
    return true;
}

void DataCommunication::readReply()
{
    m_receiver.reset();
    const HID_UsbTool::StopCheck stop = [this] { return stopping(); };
    for (;;) {
        // Each read waits at most 5000 ms, and never past the cycle's budget.
        const int left = kReplyBudgetMs - int(m_cycleStart.elapsed());
        switch (HID_UsbTool::readReport(m_io, m_readReport, qBound(1, left, kReadWaitMs), stop)) {
        case HidIo::Closed:
            return;                          // stopped, or the device was closed: quietly
        case HidIo::Timeout:                 // (the read has purged the device)
        case HidIo::Failed:
            loseLink();
            return;
        case HidIo::Ok:
            break;
        }
        if (feedReport(m_readReport))
            return;
        if (stopping())
            return;
        m_elapsed = m_cycleStart.elapsed() / 1000.0;
        if (m_cycleStart.elapsed() > kReplyBudgetMs) {
            loseLink();
            return;
        }
    }
}
