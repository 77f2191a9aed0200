// The upgrade cycle and the queueing of the upgrade sequences (link thread;
// see UpgradeCycle.h).
//
// An upgrade ends at its first failure, with one lost link (USB_Closed): a
// missing reply, a reply echoing another command, a failed write. The restart
// command 54 is the exception: the device leaves the bus for its
// bootloader, so a reply that does not come is expected. After 54 the link
// pauses, has the device reopened (ReOpenUSB, blocking), takes the new
// handle and goes on with the next queued frame.
#include "link/UpgradeCycle.h"
#include "protocol/BufDataProce.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "protocol/FirmwareImage.h"
#include "link/HID_UsbTool.h"
#include "link/LinkReports.h"
#include "protocol/UpgradePayload.h"
#include "protocol/UpgradeSequence.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <cstring>

std::atomic<int> g_InFlightCommand{0};

static_assert(UpgradeCycle::kReportPauseMs == kWriteWaitMs,
              "an upgrade report waits as long as any report write");

namespace {

constexpr int kEmptyQueuePauseMs = 50;
constexpr int kClosedPauseMs = 20;      // device not open: nothing to do this cycle
constexpr uint8_t kHandshakeA = 0x43;
constexpr uint8_t kHandshakeB = 0x11;

// The texts of the progress window keep the context of the link.
QString linkText(const char *source)
{
    return QCoreApplication::translate("DataCommunication", source);
}

} // namespace

UpgradeCycle::UpgradeCycle(LinkReports &reports, SendQueue &queue, BufDataProce &proc,
                           LinkDevice &device)
    : m_reports(reports)
    , m_queue(queue)
    , m_proc(proc)
    , m_device(device)
{
}

int UpgradeCycle::replyBudget(int command, int previous)
{
    switch (command) {
    case kUpPanStart:
    case kUpMcuStart: return 12;
    case kUpPanData:
    case kUpMcuData: return 7;
    case kUpPanChecksum:
    case kUpFinish: return 5;
    case kUpStart: return 8;
    case kUpErase: return 60;
    case kUpDspData: return 15;
    default: return previous;
    }
}

// ---- sequences -----------------------------------------------------------------

void UpgradeCycle::addFrame(QList<QByteArray> &frames, QList<int> &commands, int command,
                            int length, bool partial, int partialLength)
{
    const FrameHeader h = setTxHeader(hostHeader(kFrameWrite, kClassSys, command, 0, 0, length));
    frames.append(BufDataProce::buildFrame(h, partial, partialLength));
    commands.append(command);
    if (command == kUpFinish)
        m_finishQueued = true;
}

void UpgradeCycle::queueHandshake()
{
    // No frame: the write step sends the handshake reports itself.
    m_queue.appendUpgrade({QByteArray()}, {kUpHandshake});
}

void UpgradeCycle::queueFrames(const QList<UpgradeFrameSpec> &specs)
{
    QList<QByteArray> f;
    QList<int> c;
    for (const UpgradeFrameSpec &spec : specs) {
        if (spec.command == kUpHandshake) {
            f.append(QByteArray());
            c.append(kUpHandshake);
            continue;
        }
        addFrame(f, c, spec.command, upgradePayloadLength(spec.command), spec.partial,
                   spec.partialLength);
        // Each full DSP block moves the address of the next one on.
        if (spec.command == kUpDspData && !spec.partial)
            g_DspAddress += kUpDspBlockData;
    }
    m_queue.appendUpgrade(f, c);
}

void UpgradeCycle::queueSequence(SequenceFn sequence)
{
    UpgradeCursor cursor = upgradeCursorFromImage();
    cursor.finishQueued = m_finishQueued;
    const QList<UpgradeFrameSpec> specs = sequence(cursor);
    storeUpgradeCursor(cursor);
    queueFrames(specs);
}

void UpgradeCycle::queuePanUpgrade()
{
    queueSequence(panUpgradeFrames);
}

void UpgradeCycle::queueDspUpgrade()
{
    queueSequence(dspUpgradeFrames);
}

void UpgradeCycle::queueMcuUpgrade()
{
    queueSequence(mcuUpgradeFrames);
}

void UpgradeCycle::fill()
{
    queueSequence(nextUpgradeFrames);
}

// ---- the cycle -------------------------------------------------------------------

void UpgradeCycle::run()
{
    QMutexLocker cycle(&m_device.cycleMutex);
    m_cycleStart.start();
    m_elapsed = 0.0;

    if (!g_UsbOpen.load()) {
        m_reports.pause(kClosedPauseMs);      // e.g. the device is restarting: quietly
        return;
    }
    if (!m_device.io)
        m_device.io = HID_UsbTool::currentHandle();
    if (!m_device.io) {
        m_reports.pause(kClosedPauseMs);
        return;
    }
    int command = 0;
    quint64 generation = 0;
    if (write(&command, &generation))
        read(command, generation);
}

bool UpgradeCycle::write(int *command, quint64 *generation)
{
    bool have = m_queue.head(&m_head);
    if (!have) {
        fill();
        have = m_queue.head(&m_head);
    }
    if (!have) {
        m_reports.pause(kEmptyQueuePauseMs);
        return false;
    }
    *command = m_head.command;
    *generation = m_head.generation;
    g_InFlightCommand = *command;
    if (*command == kUpHandshake) {
        writeHandshake(*generation);
        return false;
    }

    uint8_t report[g_ReportLength];
    if (!m_proc.loadFrame(m_head.frame) || !m_proc.nextReport(report)) {
        m_queue.removeHead(*generation);    // nothing the sequences build is like that
        return false;
    }
    const HidIo r =
        HID_UsbTool::writeReport(m_device.io, report, [this] { return m_reports.stopping(); });
    if (m_reports.stopping())
        return false;
    if (r == HidIo::Closed)
        return false;               // the device was closed (restart, unlink): quietly
    if (r != HidIo::Ok) {
        m_reports.linkLost();
        return false;
    }
    m_reports.pause(m_reportPauseMs);
    // A restart may take the device away at once (the main window then
    // marks it closed): the read step finds it gone and reopens it.
    return !m_reports.stopping() && (g_UsbOpen.load() || *command == kUpStart);
}

void UpgradeCycle::writeHandshake(quint64 generation)
{
    uint8_t report[g_ReportLength] = {};
    for (int i = 0; i < kReportDataSize / 2; ++i) {
        report[1 + 2 * i] = kHandshakeA;
        report[2 + 2 * i] = kHandshakeB;
    }
    const QString text = linkText("连接Usb");
    while (!m_reports.stopping() && g_UsbOpen.load()) {
        // The bootloader may restart while it listens: a write that does
        // not go through is not a failure here.
        const HidIo r =
            HID_UsbTool::writeReport(m_device.io, report, [this] { return m_reports.stopping(); });
        if (r == HidIo::Closed)
            return;
        m_reports.pause(m_reportPauseMs);
        m_reports.upgradeText(text);
        if (m_cycleStart.elapsed() > kHandshakeMs) {
            m_queue.removeHead(generation);
            return;
        }
    }
}

void UpgradeCycle::read(int command, quint64 generation)
{
    m_budget = replyBudget(command, m_budget);
    const qint64 budgetMs = qint64(m_budget) * 1000;
    if (command == kUpErase) {
        const QString text = linkText("擦除中...");
        m_reports.upgradeText(text);
    }
    m_receiver.reset();
    const HID_UsbTool::StopCheck stop = [this] { return m_reports.stopping(); };
    for (;;) {
        const qint64 left = budgetMs - m_cycleStart.elapsed();
        const HidIo r = left > 0
            ? HID_UsbTool::readReport(m_device.io, m_readReport,
                                      int(qMin<qint64>(left, kReadWaitMs)), stop)
            : HidIo::Timeout;
        if (m_reports.stopping())
            return;
        if (r == HidIo::Ok) {
            std::memcpy(m_scan, m_readReport + 1, kReportDataSize);
            if (m_receiver.assembleBytes(m_scan, kReportDataSize)) {
                const Reply reply = handleReply(m_receiver.header());
                m_receiver.reset();
                if (reply == Reply::Refused) {
                    m_reports.linkLost();
                    return;
                }
                if (reply == Reply::Accepted) {
                    if (command == kUpStart)
                        reopenAfterRestart();
                    return;
                }
            }
            m_elapsed = m_cycleStart.elapsed() / 1000.0;
            if (m_cycleStart.elapsed() <= budgetMs)
                continue;       // read again within the budget
        } else if (r == HidIo::Timeout && m_cycleStart.elapsed() < budgetMs) {
            continue;           // one wait of several
        }
        // No accepted reply within the budget, or the device went away.
        if (command == kUpStart) {
            // The device restarted before it answered: expected.
            m_queue.removeHead(generation);
            reopenAfterRestart();
        } else if (r != HidIo::Closed) {
            m_reports.linkLost();
        }
        return;
    }
}

UpgradeCycle::Reply UpgradeCycle::handleReply(const FrameHeader &h)
{
    {
        QMutexLocker lock(&g_ModelMutex);
        g_RxHeader = h;
        g_RxHeader.address = 0;
    }
    if (h.type == kReplyPending)
        return Reply::NotYet;
    SendQueue::Head entry;
    if (!m_queue.head(&entry))
        return Reply::NotYet;
    const int command = entry.command;
    if (h.devClass != kClassSys || h.channel != command)
        return Reply::Refused;      // the bootloader answered another command
    // Only an 'S' or a 'Q' answers the frame. Any other reply ends the wait
    // but leaves the frame at the head: it goes out again, and only the
    // reply that takes it off is counted, so the count stays one per frame.
    if (h.type != kReplyData && h.type != kReplyAck)
        return Reply::Accepted;
    m_reports.progressStep(m_reports.countReply());
    if (command == kUpFinish)
        m_reports.upgradeDone();
    m_queue.removeHead(entry.generation);
    return Reply::Accepted;
}

void UpgradeCycle::reopenAfterRestart()
{
    m_reports.pause(m_restartPauseMs);
    if (m_reports.stopping())
        return;
    if (!m_reports.reopenDevice())
        return;
    // The old handle belongs to the device before its restart.
    m_device.io = HID_UsbTool::currentHandle();
    m_receiver.reset();
    if (!m_reports.stopping() && (!m_device.io || !g_UsbOpen.load()))
        m_reports.linkLost();         // not back, or not reopened
}
