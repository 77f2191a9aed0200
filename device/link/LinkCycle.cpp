// The link cycle: the detector step, the write of the head frame and the
// read of its reply (link thread).
//
// An idle link asks for the status report once every two cycle pauses, for
// hours. The poll does not go round the GUI thread: the link queues the
// status read itself and sends it in the same cycle, and the GUI thread is
// woken once per poll, for the stored report. Everything else the detector
// finds goes through the request slots in the GUI thread.
#include "link/LinkCycle.h"
#include "protocol/BufDataProce.h"
#include "link/HID_UsbTool.h"
#include "link/LinkReports.h"
#include "link/UpgradeCycle.h"

#include <cstring>

LinkCycle::LinkCycle(LinkReports &reports, SendQueue &queue, BufDataProce &proc, LinkDevice &device,
                     UpgradeCycle &upgrade)
    : m_reports(reports), m_queue(queue), m_proc(proc), m_device(device), m_upgrade(upgrade),
      m_statusPoll(FrameBatches::itemRead(kClassSys, kSysLamp, 0, 0, 0))
{
    // A frame starts with its header, which building it made the template
    // of the next frame.
    std::memcpy(&m_statusPollHeader, m_statusPoll.frames.first().constData(), kFrameHeaderSize);
}

void LinkCycle::run()
{
    QMutexLocker cycle(&m_device.cycleMutex);
    m_cycleStart.start();
    m_elapsed = 0.0;

    if (!g_UsbOpen.load()) {
        m_reports.pause(kIdleWaitMs);
        return;
    }
    // The link keeps the device it started on; a device opened later
    // belongs to the link started for it. Whether that device is still
    // there is found by the I/O itself (the idle link polls it), never by
    // asking the handle: a handle whose device has gone may report itself
    // closed, and the link would then wait quietly for ever.
    if (!m_device.io)
        m_device.io = HID_UsbTool::currentHandle();
    if (!m_device.io) {
        m_reports.pause(kIdleWaitMs);
        return;
    }

    // An idle cycle sends its status poll at once and then pauses for itself
    // and for the poll's cycle: the device and the detector keep the rhythm
    // of two cycles, and the thread wakes once instead of twice.
    int pauseMs = kCyclePauseMs;
    bool send = m_queue.head(&m_head);
    if (!send && runDetector(&send))
        pauseMs = 2 * kCyclePauseMs;
    if (send && writeHead(m_head.frame))
        readReply();
    m_reports.pause(pauseMs);
}

bool LinkCycle::runDetector(bool *queued)
{
    // The detector's signals reach the slots, which queue the frames,
    // through the GUI thread's event queue; the marker posted after them
    // arrives behind them. Until it has, the detector is not run again: it
    // would only find the queue still empty and ask once more, piling up
    // requests while the GUI thread is busy.
    if (m_reports.stopping() || m_detectPending.load())
        return false;
    if (m_proc.detectChangeUnlessIdle()) {
        // Nothing to send: poll the status. The queue is empty and no
        // detector request is on its way, so nothing is overtaken.
        // The same frame every time, so it is built once per link; its
        // header still becomes the template of the next frame.
        setTxHeader(m_statusPollHeader);
        *queued = m_queue.appendThenHead(m_statusPoll, &m_head);
        return true;
    }
    m_detectPending = true;
    m_reports.behindDetectorSignals([this] { m_detectPending = false; });
    return false;
}

bool LinkCycle::writeHead(const QByteArray &frame)
{
    if (!m_proc.loadFrame(frame)) {
        // Nothing the frame batches build is too long for a report series;
        // a frame that is cannot be sent and would block the queue.
        m_queue.removeHead(m_head.generation);
        return false;
    }
    const HID_UsbTool::StopCheck stop = [this] { return m_reports.stopping(); };
    while (m_proc.nextReport(m_writeReport)) {
        if (m_reports.stopping())
            return false;
        const HidIo r = HID_UsbTool::writeReport(m_device.io, m_writeReport, stop);
        if (m_reports.stopping())
            return false;
        if (r != HidIo::Ok || !g_UsbOpen.load()) {
            m_reports.linkLost();
            return false;
        }
    }
    return true;
}

void LinkCycle::readReply()
{
    m_receiver.reset();
    const HID_UsbTool::StopCheck stop = [this] { return m_reports.stopping(); };
    for (;;) {
        // Each read waits at most 5000 ms, and never past the cycle's budget.
        const int left = kReplyBudgetMs - int(m_cycleStart.elapsed());
        switch (HID_UsbTool::readReport(m_device.io, m_readReport, qBound(1, left, kReadWaitMs),
                                        stop)) {
        case HidIo::Closed:
            return;          // stopped, or the device was closed: quietly
        case HidIo::Timeout: // (the read has purged the device)
        case HidIo::Failed:
            m_reports.linkLost();
            return;
        case HidIo::Ok:
            break;
        }
        if (feedReport(m_readReport))
            return;
        if (m_reports.stopping())
            return;
        m_elapsed = m_cycleStart.elapsed() / 1000.0;
        if (m_cycleStart.elapsed() > kReplyBudgetMs) {
            m_reports.linkLost();
            return;
        }
    }
}
