#pragma once
// The link to one connected processor.
//
// A DataCommunication is a QThread created (without parent) by the main
// window for every connection. The object lives in the GUI thread: its slots,
// which turn the change detector's signals into frame batches
// (FrameBatches.h) and append them to the send queue (SendQueue.h), run
// there (DataCommunication.cpp, DataCommunication_Slots.cpp). Only run() and
// what it calls run in the link thread (DataCommunication_Run.cpp): one link
// cycle after another (LinkCycle.h), or while g_UpgradeRunning upgrade
// cycles, the firmware transfer (UpgradeCycle.h). The cycles report to the
// thread through LinkReports, which it implements.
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
#include <QMutex>
#include <QWaitCondition>
#include <atomic>
#include <functional>

#include "protocol/FrameBatches.h"
#include "link/LinkCycle.h"
#include "link/LinkReports.h"
#include "link/SendQueue.h"
#include "link/ThreadTiming.h"
#include "link/UpgradeCycle.h"

class BufDataProce;

class DataCommunication : public QThread, private LinkReports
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
    bool isStopped() const { return m_queue.isStopped(); }

    // Empties the queue and queues the read of the device version (the first
    // request of every link, queued before start()).
    void requestVersion();

    // Frames of the bulk transfer just queued (the loading dialog's range).
    int progressTotal() const { return m_progress.load(); }

    // Receiver (LinkCycle.h), for a caller that feeds replies itself while
    // no thread runs: feedReport takes bytes 1..64 of the input report (and
    // zeroes it), assembleBytes assembles count bytes of the scan buffer,
    // handleFrame acts on the frame they accepted. Each returns true when a
    // reply was accepted (it answered the frame in flight).
    bool feedReport(uint8_t *report);
    bool feedReport();                  // on g_ReadReport
    bool assembleBytes(int count);
    bool handleFrame();

    // Queueing operations (GUI thread, or before the link starts): build
    // one frame and append it with its progress number.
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
    static constexpr int kCyclePauseMs = LinkCycle::kCyclePauseMs;
    static constexpr int kReplyBudgetMs = LinkCycle::kReplyBudgetMs;

    // ---- firmware upgrade (UpgradeCycle.h) ------------------------------------
    // Append the next frames of a sequence (handshake, PAN, DSP, MCU) from
    // the image state of FirmwareImage.h, each entry with its command. Link
    // thread, or any thread before the link starts.
    void queueHandshake() { m_upgrade.queueHandshake(); }
    void queuePanUpgrade() { m_upgrade.queuePanUpgrade(); }
    void queueDspUpgrade() { m_upgrade.queueDspUpgrade(); }
    void queueMcuUpgrade() { m_upgrade.queueMcuUpgrade(); }
    // The pause after a bootloader restart (54) before the device is
    // reopened, and the pause after each written upgrade report. Set before
    // start(); tests shorten them.
    static constexpr int kRestartPauseMs = UpgradeCycle::kRestartPauseMs;
    static constexpr int kHandshakeMs = UpgradeCycle::kHandshakeMs;
    static constexpr int kUpgradeReportPauseMs = UpgradeCycle::kReportPauseMs;
    void setRestartPauseMs(int ms) { m_upgrade.setRestartPauseMs(ms); }
    void setUpgradeReportPauseMs(int ms) { m_upgrade.setReportPauseMs(ms); }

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
    // A batch the slots built: appended unless the link has been stopped.
    bool appendBatch(const FrameBatch &batch) { return m_queue.append(batch); }
    // The progress counter of a bulk batch (left alone when it was refused).
    void takeTotal(const FrameBatch &batch);
    // After a store or recall was queued: showProcessBar, then updateEffName.
    void announceShadeAndName();
    void dropHandedDownload();

    // LinkReports (link thread; DataCommunication_Run.cpp).
    bool stopping() const override;
    void pause(int ms) override;
    void linkLost() override;
    void setProgressTotal(int total) override { m_progress = total; }
    int countReply() override { return ++m_progress; }
    void progressStep(int n) override;
    void fullReadQueued() override;
    void statusStored() override;
    void dataReplaced() override;
    void allPresetsRead() override;
    void upgradeText(const QString &text) override;
    void upgradeDone() override;
    bool reopenDevice() override;
    void behindDetectorSignals(std::function<void()> done) override;
    // Hands a signal to the GUI thread's event queue (from either thread);
    // it is emitted there unless the link has been stopped by then. Every
    // signal the GUI thread runs a transfer's shade and progress from goes
    // this one way, so that they arrive in the order they were sent: a
    // second hop for some would put them behind the end of the transfer.
    void announce(std::function<void(DataCommunication *)> emitter);

    BufDataProce *m_proc = nullptr;
    SendQueue m_queue;              // holds the stop flag
    LinkDevice m_device;
    UpgradeCycle m_upgrade;
    LinkCycle m_link;

    std::atomic<bool> m_lost{false};
    std::atomic<int> m_progress{0};
    // The detector handed a download to DownPresetFile, which has not run
    // yet. Its sub-request flags stay up for the slot; a link stopped before
    // the slot has run withdraws them (dropHandedDownload).
    std::atomic<bool> m_downloadHanded{false};
    std::atomic<bool> m_statusWaiting{false};   // a status announcement not yet handled

    ThreadPause m_pause;            // pauses and the idle wait
};
