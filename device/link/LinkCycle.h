#pragma once
// The link cycle: one cycle after another, either the change detector
// (nothing to send) or the frame at the head of the send queue, written and
// read until its reply is accepted. A detector run that finds nothing
// queues the status poll, which goes out in the same cycle; that cycle then
// pauses for two. Accepted replies are stored into the device-state model
// (LinkCycle_Replies.cpp).
//
// Link thread only (a test may feed replies through feedReport while no
// thread runs). It reports through LinkReports.

#include "protocol/FrameReceiver.h"
#include "link/SendQueue.h"

#include <QElapsedTimer>
#include <atomic>

class BufDataProce;
class LinkReports;
struct ModelChange;
class UpgradeCycle;
struct LinkDevice;

class LinkCycle
{
public:
    LinkCycle(LinkReports &reports, SendQueue &queue, BufDataProce &proc, LinkDevice &device,
              UpgradeCycle &upgrade);

    // Timing of a cycle (ms); the report times are those of HID_UsbTool.h.
    static constexpr int kCyclePauseMs = 5;
    static constexpr int kReplyBudgetMs = 5000;
    static constexpr int kIdleWaitMs = 20; // not linked, device closed, or link lost

    void run();

    // Receiver: feedReport takes bytes 1..64 of the input report (and zeroes
    // it), assembleBytes assembles count bytes of the scan buffer, handleFrame
    // acts on the frame they accepted (in upgrade mode as the upgrade cycle
    // does). Each returns true when a reply was accepted.
    bool feedReport(uint8_t *report);
    bool assembleBytes(int count);
    bool handleFrame();

private:
    // With nothing to send: one detector run; true when it found nothing
    // and queued the status poll instead. queued: the poll went in (not
    // once the queue is stopped) and m_head holds the queue's head.
    bool runDetector(bool *queued);
    bool writeHead(const QByteArray &frame);
    void readReply();

    enum class Store { Stored, Ignored, Dropped };
    enum Note : unsigned { kNoteLamp = 1, kNoteData = 2, kNoteAllPresets = 4, kNoteCompared = 8 };
    // Stores a data reply that answers the read in flight; the caller holds
    // the model lock. change: what it changed of the model, described
    // (kNoteCompared) for every store but the status report's.
    Store storeReplyLocked(const FrameHeader &h, const uint8_t *payload, int n, unsigned *notes,
                           ModelChange *change);
    // The stores themselves.
    Store storeValues(const FrameHeader &h, const uint8_t *payload, int n, unsigned *notes);
    bool acceptReply(quint64 generation, int progress);
    bool checkVersion(const uint8_t *payload, int n, quint64 generation, int progress);

    LinkReports &m_reports;
    SendQueue &m_queue;
    BufDataProce &m_proc;
    LinkDevice &m_device;
    UpgradeCycle &m_upgrade;

    FrameReceiver m_receiver;
    uint8_t m_scan[kReportDataSize] = {};
    uint8_t m_readReport[g_ReportLength] = {};
    uint8_t m_writeReport[g_ReportLength] = {};
    const FrameBatch m_statusPoll; // the idle cycle's status read
    FrameHeader m_statusPollHeader;  // its header
    QElapsedTimer m_cycleStart;
    double m_elapsed = 0.0;                   // seconds at the last budget check
    SendQueue::Head m_head;                   // the head as this cycle read it
    std::atomic<bool> m_detectPending{false}; // detector signals not yet handled
};
