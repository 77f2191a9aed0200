// DataCommunication: the firmware upgrade. While g_UpgradeRunning the run
// loop runs upgrade cycles: the bootloader handshake, then the command
// sequences of the image's parts (UpgradeSequence.h), one frame per cycle,
// each reply awaited within the budget of its command.
//
// An upgrade ends at its first failure, with one USB_Closed: a missing
// reply, a reply echoing another command, a failed write. The restart
// command 54 is the exception: the device leaves the bus for its
// bootloader, so a reply that does not come is expected. After 54 the link
// pauses, has the device reopened (ReOpenUSB, blocking), takes the new
// handle and goes on with the next queued frame.
#include "DataCommunication.h"
#include "BufDataProce.h"
#include "DeviceData.h"
#include "DeviceFrames.h"
#include "FirmwareImage.h"
#include "HID_UsbTool.h"
#include "UpgradePayload.h"
#include "UpgradeSequence.h"

#include <QMutexLocker>
#include <cstring>

static_assert(DataCommunication::kUpgradeReportPauseMs == kWriteWaitMs,
              "an upgrade report waits as long as any report write");

namespace {

constexpr int kEmptyQueuePauseMs = 50;
constexpr int kClosedPauseMs = 20;      // device not open: nothing to do this cycle
constexpr uint8_t kHandshakeA = 0x43;
constexpr uint8_t kHandshakeB = 0x11;

} // namespace

int DataCommunication::upgradeReplyBudget(int command, int previous)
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

void DataCommunication::addUpgrade(QList<QByteArray> &frames, QList<int> &commands, int command,
                                   int length, bool partial, int partialLength)
{
    FrameHeader h;
    {
        QMutexLocker lock(&g_ModelMutex);
        g_TxHeader.setSync();
        g_TxHeader.type = kFrameWrite;
        g_TxHeader.address = g_DeviceAddress;
        g_TxHeader.value = 0;
        g_TxHeader.devClass = kClassSys;
        g_TxHeader.channel = uint8_t(command);
        g_TxHeader.dataId = 0;
        g_TxHeader.zero[0] = g_TxHeader.zero[1] = 0;
        g_TxHeader.setLength(uint16_t(length));
        h = g_TxHeader;
    }
    frames.append(m_proc->buildFrame(h, partial, partialLength));
    commands.append(command);
    if (command == kUpFinish)
        m_finishQueued = true;
}

void DataCommunication::queueHandshake()
{
    // No frame: the write step sends the handshake reports itself.
    appendUpgradeEntries({QByteArray()}, {kUpHandshake});
}

void DataCommunication::queueUpgradeFrames(const QList<UpgradeFrameSpec> &specs)
{
    QList<QByteArray> f;
    QList<int> c;
    for (const UpgradeFrameSpec &spec : specs) {
        if (spec.command == kUpHandshake) {
            f.append(QByteArray());
            c.append(kUpHandshake);
            continue;
        }
        addUpgrade(f, c, spec.command, upgradePayloadLength(spec.command), spec.partial,
                   spec.partialLength);
        // Each full DSP block moves the address of the next one on.
        if (spec.command == kUpDspData && !spec.partial)
            g_DspAddress += kUpDspBlockData;
    }
    appendUpgradeEntries(f, c);
}

void DataCommunication::queueSequence(UpgradeSequenceFn sequence)
{
    UpgradeCursor cursor = upgradeCursorFromImage();
    cursor.finishQueued = m_finishQueued;
    const QList<UpgradeFrameSpec> specs = sequence(cursor);
    storeUpgradeCursor(cursor);
    queueUpgradeFrames(specs);
}

void DataCommunication::queuePanUpgrade()
{
    queueSequence(panUpgradeFrames);
}

void DataCommunication::queueDspUpgrade()
{
    queueSequence(dspUpgradeFrames);
}

void DataCommunication::queueMcuUpgrade()
{
    queueSequence(mcuUpgradeFrames);
}

void DataCommunication::fillUpgradeQueue()
{
    queueSequence(nextUpgradeFrames);
}

// ---- the cycle -------------------------------------------------------------------

void DataCommunication::upgradeCycle()
{
    QMutexLocker cycle(&m_cycleMutex);
    m_cycleStart.start();
    m_elapsed = 0.0;

    if (!g_UsbOpen.load()) {
        pause(kClosedPauseMs);      // e.g. the device is restarting: quietly
        return;
    }
    if (!m_io)
        m_io = HID_UsbTool::currentHandle();
    if (!m_io) {
        pause(kClosedPauseMs);
        return;
    }
    int command = 0;
    quint64 generation = 0;
    if (upgradeWrite(&command, &generation))
        upgradeRead(command, generation);
}

bool DataCommunication::upgradeWrite(int *command, quint64 *generation)
{
    bool have = headEntry(&m_headFrame, &m_headProgress, generation, command);
    if (!have) {
        fillUpgradeQueue();
        have = headEntry(&m_headFrame, &m_headProgress, generation, command);
    }
    if (!have) {
        pause(kEmptyQueuePauseMs);
        return false;
    }
    g_InFlightCommand = *command;
    if (*command == kUpHandshake) {
        writeHandshake(*generation);
        return false;
    }

    uint8_t report[g_ReportLength];
    if (!m_proc->loadFrame(m_headFrame) || !m_proc->nextReport(report)) {
        removeHead(*generation);    // nothing the sequences build is like that
        return false;
    }
    const HidIo r = HID_UsbTool::writeReport(m_io, report, [this] { return stopping(); });
    if (stopping())
        return false;
    if (r == HidIo::Closed)
        return false;               // the device was closed (restart, unlink): quietly
    if (r != HidIo::Ok) {
        loseLink();
        return false;
    }
    pause(m_upgradeReportPauseMs);
    // A restart may take the device away at once (the main window then
    // marks it closed): the read step finds it gone and reopens it.
    return !stopping() && (g_UsbOpen.load() || *command == kUpStart);
}

void DataCommunication::writeHandshake(quint64 generation)
{
    uint8_t report[g_ReportLength] = {};
    for (int i = 0; i < kReportDataSize / 2; ++i) {
        report[1 + 2 * i] = kHandshakeA;
        report[2 + 2 * i] = kHandshakeB;
    }
    const QString text = tr("连接Usb");
    while (!stopping() && g_UsbOpen.load()) {
        // The bootloader may restart while it listens: a write that does
        // not go through is not a failure here.
        if (HID_UsbTool::writeReport(m_io, report, [this] { return stopping(); }) == HidIo::Closed)
            return;
        pause(m_upgradeReportPauseMs);
        announce([text](DataCommunication *d) { emit d->showHexProcess(text); });
        if (m_cycleStart.elapsed() > kHandshakeMs) {
            removeHead(generation);
            return;
        }
    }
}

void DataCommunication::upgradeRead(int command, quint64 generation)
{
    m_upgradeBudget = upgradeReplyBudget(command, m_upgradeBudget);
    const qint64 budgetMs = qint64(m_upgradeBudget) * 1000;
    if (command == kUpErase) {
        const QString text = tr("擦除中...");
        announce([text](DataCommunication *d) { emit d->showHexProcess(text); });
    }
    m_receiver.reset();
    const HID_UsbTool::StopCheck stop = [this] { return stopping(); };
    for (;;) {
        const qint64 left = budgetMs - m_cycleStart.elapsed();
        const HidIo r = left > 0
            ? HID_UsbTool::readReport(m_io, m_readReport, int(qMin<qint64>(left, kReadWaitMs)), stop)
            : HidIo::Timeout;
        if (stopping())
            return;
        if (r == HidIo::Ok) {
            std::memcpy(m_scan, m_readReport + 1, kReportDataSize);
            if (m_receiver.assembleBytes(m_scan, kReportDataSize)) {
                const UpgradeReply reply = handleUpgradeFrame();
                m_receiver.reset();
                if (reply == UpgradeReply::Refused) {
                    loseLink();
                    return;
                }
                if (reply == UpgradeReply::Accepted) {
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
            removeHead(generation);
            reopenAfterRestart();
        } else if (r != HidIo::Closed) {
            loseLink();
        }
        return;
    }
}

DataCommunication::UpgradeReply DataCommunication::handleUpgradeFrame()
{
    const FrameHeader h = m_receiver.header();
    {
        QMutexLocker lock(&g_ModelMutex);
        g_RxHeader = h;
        g_RxHeader.address = 0;
    }
    if (h.type == kReplyPending)
        return UpgradeReply::NotYet;
    QByteArray head;
    int progress = 0;
    quint64 generation = 0;
    int command = 0;
    if (!headEntry(&head, &progress, &generation, &command))
        return UpgradeReply::NotYet;
    if (h.devClass != kClassSys || h.channel != command)
        return UpgradeReply::Refused;      // the bootloader answered another command
    // Only an 'S' or a 'Q' answers the frame. Any other reply ends the wait
    // but leaves the frame at the head: it goes out again, and only the
    // reply that takes it off is counted, so the count stays one per frame.
    if (h.type != kReplyData && h.type != kReplyAck)
        return UpgradeReply::Accepted;
    const int count = ++m_progress;
    announce([count](DataCommunication *d) { emit d->submitPersent(count); });
    if (command == kUpFinish)
        announce([](DataCommunication *d) { emit d->closeUpDateHex(); });
    removeHead(generation);
    return UpgradeReply::Accepted;
}

void DataCommunication::reopenAfterRestart()
{
    pause(m_restartPauseMs);
    if (stopping())
        return;
    if (!announceAndWait([](DataCommunication *d) { emit d->ReOpenUSB(); }))
        return;
    // The old handle belongs to the device before its restart.
    m_io = HID_UsbTool::currentHandle();
    m_receiver.reset();
    if (!stopping() && (!m_io || !g_UsbOpen.load()))
        loseLink();         // not back, or not reopened
}
