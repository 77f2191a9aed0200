#pragma once
// The link to one connected processor.
//
// A DataCommunication is a QThread created (without parent) by the main
// window for every connection. The object lives in the GUI thread: its slots,
// which turn the change detector's signals into frames, run there. Only run()
// and what it calls run in the link thread: one cycle after another, either
// the change detector (nothing to send) or the frame at the head of the send
// queue, written and read until its reply is accepted. A detector run that
// finds nothing queues the status poll, which goes out in the same cycle;
// that cycle then pauses for two. While g_UpgradeRunning it runs upgrade
// cycles instead: the firmware transfer (DataCommunication_Upgrade.cpp).
//
// Every signal is emitted in the GUI thread. The link thread hands its
// announcements to the GUI thread's event queue, and they are dropped there
// once the link has been stopped, so a stopped link's late signals reach
// nobody.
//
// Starting a link (GUI thread):
//     g_Linked = true;
//     auto *link = new DataCommunication;
//     connect(link, &QThread::finished, link, &QObject::deleteLater);
//     connect(link, &DataCommunication::USB_Closed, ...);   // and the others
//     link->requestVersion();
//     link->start();
// Ending it: link->stopLink() (the thread leaves its I/O and is waited for,
// bounded), then HID_UsbTool::closeDevice(); the finished thread deletes
// itself. A link that lost its device (USB_Closed) stops cycling and waits
// for stopLink.
//
// Connections may be automatic or queued as the main window likes. A
// blocking signal (ReOpenUSB of the firmware upgrade) is emitted in the GUI
// thread while the link thread waits for it (announceAndWait), so its
// receiver must be connected directly (automatic), not blocking-queued.

#include <QThread>
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QWaitCondition>
#include <QElapsedTimer>
#include <atomic>
#include <functional>

#include "FrameReceiver.h"
#include "hid/HidBackend.h"

class BufDataProce;
struct UpgradeCursor;
struct UpgradeFrameSpec;

// ---- send queue --------------------------------------------------------------
// Three parallel lists; one index is one entry and the head is the frame in
// flight. Guarded by g_SendQueueMutex: every append, emptying, read of the head
// and removal of the head takes it, and the lists change together. Never take
// it while holding g_ModelMutex.
extern QList<QByteArray> g_SendQueue;   // complete frames
extern QList<int> g_SendProgress;       // progress number reported on acceptance, 0 = none
extern QList<int> g_SendCommand;        // upgrade mode: bootloader command of the frame
extern QMutex g_SendQueueMutex;

// ---- firmware-upgrade state ---------------------------------------------------
// Atomic, no lock: written by the GUI thread (the main window starts and ends
// the upgrade) and read by both threads; g_InFlightCommand is also written by
// the link's upgrade cycle.
extern std::atomic<bool> g_UpgradeRunning;  // the link runs the upgrade cycle
extern std::atomic<bool> g_UpgradeMode;     // the window is in upgrade mode: arrivals are ignored
extern std::atomic<int> g_InFlightCommand;  // bootloader command being written (54 restart, 255 handshake)

class DataCommunication : public QThread
{
    Q_OBJECT
public:
    explicit DataCommunication(QObject *parent = nullptr);
    ~DataCommunication() override;

    // GUI thread. Empties the queue, marks the link stopped (from now on it
    // neither touches the queue nor delivers signals), wakes the thread out
    // of its I/O and waits up to waitMs for it to finish. True when the
    // thread is no longer running; a download the detector had handed to
    // DownPresetFile and that was not served is then withdrawn (its request
    // flags are cleared).
    bool stopLink(int waitMs = 2000);
    bool isStopped() const { return m_stop.load(); }

    // Empties the queue and queues the read of the device version (the first
    // request of every link, queued before start()).
    void requestVersion();

    // Frames of the bulk transfer just queued (the loading dialog's range).
    int progressTotal() const { return m_progress.load(); }

    // Receiver: feedReport takes bytes 1..64 of the input report (and zeroes
    // it), assembleBytes assembles count bytes of the scan buffer, handleFrame
    // acts on the frame they accepted. Each returns true when a reply was
    // accepted (it answered the frame in flight).
    bool feedReport(uint8_t *report);
    bool feedReport();                  // on g_ReadReport
    bool assembleBytes(int count);
    bool handleFrame();

    // Queueing operations (either thread): build one frame from the header
    // they set in g_TxHeader and append it with its progress number.
    void queueWriteFrame(int devClass, int channel, int dataId, int value, bool whole, int progress);
    void queueReadFrame(int devClass, int channel, int dataId, int value, int progress);
    // Advances the progress counter, writes on into byte 14 of g_SentSys and
    // queues the write of system item 5 with the new number.
    void queueBulkMute(int on);
    // The full read after an accepted version: progress numbers 1..17.
    void queueReadAll();

    // Names the current data "Custom" (if forced, or if g_DataEdited) and
    // raises the name request.
    void renameToCustom(bool force);

    // Timing of a cycle (ms); the report times are those of HID_UsbTool.h.
    static constexpr int kCyclePauseMs = 5;
    static constexpr int kReplyBudgetMs = 5000;

    // ---- firmware upgrade (DataCommunication_Upgrade.cpp) -------------------
    // Append the next frames of a sequence (handshake, PAN, DSP, MCU) from
    // the image state of FirmwareImage.h, each entry with its command. Link
    // thread, or any thread before the link starts.
    void queueHandshake();
    void queuePanUpgrade();
    void queueDspUpgrade();
    void queueMcuUpgrade();
    // The pause after a bootloader restart (54) before the device is
    // reopened, and the pause after each written upgrade report. Set before
    // start(); tests shorten them.
    static constexpr int kRestartPauseMs = 6000;
    static constexpr int kHandshakeMs = 1000;
    static constexpr int kUpgradeReportPauseMs = 20;   // as kWriteWaitMs
    void setRestartPauseMs(int ms) { m_restartPauseMs = qMax(0, ms); }
    void setUpgradeReportPauseMs(int ms) { m_upgradeReportPauseMs = qMax(0, ms); }
    // Reply budget of a command in seconds (waits of one second each).
    static int upgradeReplyBudget(int command, int previous);

signals:
    void USB_Closed();
    void showProcessBar();
    void submitPersent(int progress);
    void readSysDataOver();
    void readOutDataOver();
    void readOutAllData();
    void reLampDataOver();
    void reDataOver();
    void sendDownPresetFile(bool refresh);
    void showHexProcess(QString text);
    void ReOpenUSB();
    void closeUpDateHex();
    void updateEffName();

public slots:
    void SendSYSID(int mID);
    void SendOutDataID(int nChannelID, int nDataID);
    void SendMusicDataID(int nChannelID, int nDataID);
    void DownPresetFile();
    void GetAllUserProgroms();
    void SetCHType_Config(int mode);
    void DownMCUPreset(bool nFlag);
    void DownMCUPreset();
    void UpMCUPreset();
    void DelPGGroupID(int mPGID);

protected:
    void run() override;

    // Link thread: runs emitter in the GUI thread and waits until it has
    // returned (a blocking signal such as ReOpenUSB, whose receiver is then
    // connected directly). A stop ends the wait within 50 ms, so a GUI
    // thread that waits for this thread in stopLink is never dead-locked
    // with it; a link stopped before the emitter ran does not emit. The
    // receiver may stop and delete the link: once the emitter has returned,
    // nothing touches the link any more. True when the emitter ran.
    bool announceAndWait(std::function<void(DataCommunication *)> emitter);

private:
    void linkCycle();
    // One upgrade cycle: the write step, then (if a frame went out) the read
    // step. An upgrade ends at its first failure with one USB_Closed.
    void upgradeCycle();
    bool upgradeWrite(int *command, quint64 *generation);
    void upgradeRead(int command, quint64 generation);
    void writeHandshake(quint64 generation);
    void fillUpgradeQueue();
    // Runs one walk of UpgradeSequence.h from the image state and queues
    // the frames it gives.
    using UpgradeSequenceFn = QList<UpgradeFrameSpec> (*)(UpgradeCursor &);
    void queueSequence(UpgradeSequenceFn sequence);
    void queueUpgradeFrames(const QList<UpgradeFrameSpec> &specs);
    // After a restart: pause, have the device reopened, take its new handle.
    void reopenAfterRestart();
    enum class UpgradeReply { Accepted, NotYet, Refused };
    UpgradeReply handleUpgradeFrame();
    // One upgrade frame of g_TxHeader, built from the part buffers.
    void addUpgrade(QList<QByteArray> &frames, QList<int> &commands, int command, int length,
                    bool partial = false, int partialLength = 0);
    bool appendUpgradeEntries(const QList<QByteArray> &frames, const QList<int> &commands);
    // With nothing to send: one detector run; true when it found nothing
    // and queued the status poll instead (DataCommunication_Idle.cpp).
    bool runDetector();
    // Announces a stored status report, once while one waits in the GUI thread.
    void announceStatus();
    bool writeHead(const QByteArray &frame);
    void readReply();
    void loseLink();
    void pause(int ms);
    bool stopping() const;
    void dropHandedDownload();

    // Queue helpers: every one holds g_SendQueueMutex and refuses to touch
    // the queue once this link has been stopped.
    bool appendEntries(const QList<QByteArray> &frames, const QList<int> &progress);
    bool headEntry(QByteArray *frame, int *progress, quint64 *generation,
                   int *command = nullptr) const;
    bool removeHead(quint64 generation);
    bool removeHeadAfter(quint64 generation, const QList<QByteArray> &frames, const QList<int> &progress);

    // Frames of one operation, appended together.
    struct Batch {
        QList<QByteArray> frames;
        QList<int> progress;
    };
    // Sets g_TxHeader and builds its frame (under the model lock).
    QByteArray makeFrame(int type, int devClass, int channel, int dataId, int value, int length);
    bool addWrite(Batch &b, int devClass, int channel, int dataId, int value, bool whole, int progress);
    bool addRead(Batch &b, int devClass, int channel, int dataId, int value, int progress);
    void addMute(Batch &b, int on);
    Batch readAllBatch();

    // Replies (link thread).
    enum class Store { Stored, Ignored, Dropped };
    enum Note : unsigned { kNoteLamp = 1, kNoteData = 2, kNoteAllPresets = 4 };
    Store storeReply(const FrameHeader &h, const uint8_t *payload, int n, unsigned *notes);
    bool acceptReply(quint64 generation, int progress);
    bool checkVersion(const uint8_t *payload, int n, quint64 generation, int progress);
    // Hands a signal to the GUI thread; it is emitted there unless the link
    // has been stopped by then.
    void announce(std::function<void(DataCommunication *)> emitter);

    BufDataProce *m_proc = nullptr;
    HidHandlePtr m_io;              // the device, for the cycle in progress
    FrameReceiver m_receiver;
    uint8_t m_scan[kReportDataSize] = {};
    uint8_t m_readReport[g_ReportLength] = {};

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_lost{false};
    std::atomic<int> m_progress{0};
    std::atomic<bool> m_detectPending{false};   // detector signals not yet handled
    // The detector handed a download to DownPresetFile, which has not run
    // yet. Its sub-request flags stay up for the slot; a link stopped before
    // the slot has run withdraws them (dropHandedDownload).
    std::atomic<bool> m_downloadHanded{false};
    std::atomic<bool> m_statusWaiting{false};   // a status announcement not yet handled

    QMutex m_cycleMutex;            // held for one cycle (link thread only)
    QMutex m_wakeMutex;             // pauses and the idle wait
    QWaitCondition m_wake;
    QElapsedTimer m_cycleStart;
    double m_elapsed = 0.0;         // seconds at the last budget check

    // Firmware upgrade.
    int m_restartPauseMs = kRestartPauseMs;
    int m_upgradeReportPauseMs = kUpgradeReportPauseMs;
    int m_upgradeBudget = 5;        // seconds; a command without one keeps the last
    bool m_finishQueued = false;    // the final 57 is queued: nothing follows it

    // Head of the queue as this cycle read it.
    QByteArray m_headFrame;
    int m_headProgress = 0;
    quint64 m_headGeneration = 0;
};
