#pragma once
// The upgrade cycle: while g_UpgradeRunning the link runs it instead of the
// link cycle. The bootloader handshake, then the command sequences of the
// image's parts (UpgradeSequence.h), one frame per cycle, each reply awaited
// within the budget of its command.
//
// Link thread only; the sequences may also be queued by the thread that sets
// up the link, before it starts. It reports through LinkReports.

#include "protocol/FrameReceiver.h"
#include "link/SendQueue.h"
#include "protocol/UpgradeFlags.h"

#include <QElapsedTimer>
#include <atomic>

class BufDataProce;
class LinkReports;
struct LinkDevice;
struct UpgradeCursor;
struct UpgradeFrameSpec;

// ---- firmware-upgrade state ---------------------------------------------------
// The two upgrade flags are in UpgradeFlags.h. The bootloader command being
// written (54 restart, 255 handshake): atomic, no lock; written by the link's
// upgrade cycle as it writes each frame (and cleared by the main window when
// an upgrade starts or ends), read by the main window to tell an expected
// removal of the device.
extern std::atomic<int> g_InFlightCommand;

class UpgradeCycle
{
public:
    UpgradeCycle(LinkReports &reports, SendQueue &queue, BufDataProce &proc, LinkDevice &device);

    // The pause after a bootloader restart (54) before the device is
    // reopened, and the pause after each written upgrade report. Set before
    // the link starts; tests shorten them.
    static constexpr int kRestartPauseMs = 6000;
    static constexpr int kHandshakeMs = 1000;
    static constexpr int kReportPauseMs = 20; // as kWriteWaitMs
    void setRestartPauseMs(int ms) { m_restartPauseMs = qMax(0, ms); }
    void setReportPauseMs(int ms) { m_reportPauseMs = qMax(0, ms); }
    // Reply budget of a command in seconds (waits of one second each).
    static int replyBudget(int command, int previous);

    // One cycle: the write step, then (if a frame went out) the read step.
    // An upgrade ends at its first failure with one lost link.
    void run();

    // Append the next frames of a sequence (handshake, PAN, DSP, MCU) from
    // the image state of FirmwareImage.h, each entry with its command.
    void queueHandshake();
    void queuePanUpgrade();
    void queueDspUpgrade();
    void queueMcuUpgrade();

    // Acts on a reply frame that passed its checks.
    enum class Reply { Accepted, NotYet, Refused };
    Reply handleReply(const FrameHeader &h);

private:
    bool write(int *command, quint64 *generation);
    void read(int command, quint64 generation);
    void writeHandshake(quint64 generation);
    void fill();
    // Runs one walk of UpgradeSequence.h from the image state and queues
    // the frames it gives.
    using SequenceFn = QList<UpgradeFrameSpec> (*)(UpgradeCursor &);
    void queueSequence(SequenceFn sequence);
    void queueFrames(const QList<UpgradeFrameSpec> &specs);
    // One upgrade frame, built from the part buffers.
    void addFrame(QList<QByteArray> &frames, QList<int> &commands, int command, int length,
                  bool partial, int partialLength);
    // After a restart: pause, have the device reopened, take its new handle.
    void reopenAfterRestart();

    LinkReports &m_reports;
    SendQueue &m_queue;
    BufDataProce &m_proc;
    LinkDevice &m_device;

    FrameReceiver m_receiver;
    uint8_t m_scan[kReportDataSize] = {};
    uint8_t m_readReport[g_ReportLength] = {};
    QElapsedTimer m_cycleStart;
    double m_elapsed = 0.0; // seconds at the last budget check
    SendQueue::Head m_head; // the head as this cycle read it

    int m_restartPauseMs = kRestartPauseMs;
    int m_reportPauseMs = kReportPauseMs;
    int m_budget = 5;            // seconds; a command without one keeps the last
    bool m_finishQueued = false; // the final 57 is queued: nothing follows it
};
