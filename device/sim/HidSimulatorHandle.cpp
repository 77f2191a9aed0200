// A handle to a simulated device: report writes and reads, purge and close.
// Run by the link thread that owns the handle (see HidSimulatorHandle.h).
#include "sim/HidSimulatorHandle.h"
#include "sim/HidSimulatorCore.h"

#include <algorithm>
#include <ctime>

namespace {

using Clock = SimDeviceCore::Clock;
using Ms = SimDeviceCore::Ms;

// Recognised only between frames, in the first two data bytes after the report id.
constexpr uint8_t kHandshakeByte0 = 0x43;
constexpr uint8_t kHandshakeByte1 = 0x11;

// CPU time of the calling thread.
int64_t threadCpuNs()
{
    // The calling thread's CPU time, so time spent waiting is not counted.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

} // namespace

HidIo SimHandle::write(const QByteArray &report, int timeoutMs)
{
    // Longer reports fail; shorter ones are zero-padded, so a 10-byte report is written as
    // g_ReportLength bytes.
    if (report.size() > g_ReportLength)
        return HidIo::Failed;
    QByteArray r = report;
    if (r.size() < g_ReportLength)
        r.append(QByteArray(g_ReportLength - r.size(), '\0'));
    SimDeviceCore::Event ev;
    HidIo result = HidIo::Ok;
    {
        std::unique_lock<std::mutex> lock(m_core->m);
        const Clock::time_point deadline = Clock::now() + Ms(qMax(0, timeoutMs));
        // Held writes wait here; the loop ends on close, a dropped connection, the hold's end or
        // the deadline, which returns Timeout before any byte is taken.
        while (!m_closed && m_core->openId == m_id && Clock::now() < m_core->writesHeldUntil) {
            if (Clock::now() >= deadline)
                return HidIo::Timeout; // held back: nothing was taken
            m_core->cv.wait_until(lock, std::min(deadline, m_core->writesHeldUntil));
        }
        if (m_closed)
            return HidIo::Closed;
        // Failed when the device is absent or this handle's connection was dropped.
        if (!m_core->presentLocked(&ev) || m_core->openId != m_id) {
            result = HidIo::Failed;
        } else if (!m_core->rx.inFrame() && uint8_t(r[1]) == kHandshakeByte0
                   && uint8_t(r[2]) == kHandshakeByte1) {
            // A handshake report; inside a frame the same bytes are frame data.
            ++m_core->handshakes;
            m_core->proc.bootloader().handshake();
        } else {
            // Only assembly and processFrame are timed, not the waits.
            const int64_t start = m_core->workTimed ? threadCpuNs() : 0;
            const uint8_t *data = reinterpret_cast<const uint8_t *>(r.constData()) + 1;
            if (m_core->rx.assembleBytes(data, kSimDataBytes)) {
                const FrameHeader h = m_core->rx.header();
                m_core->processFrame(h, m_core->rx.payload(), m_core->rx.frame(), &ev);
                // Cleared after each complete frame so the next report starts a new one.
                m_core->rx.reset();
            }
            if (m_core->workTimed)
                m_core->workNs += threadCpuNs() - start;
        }
        // Counts successful writes, handshakes included; with n = 3 the third report is handled,
        // the device leaves and that write still returns Ok.
        if (result == HidIo::Ok && m_core->vanishAfterReports > 0
            && --m_core->vanishAfterReports == 0 && m_core->present)
            m_core->vanishLocked(&ev);
    }
    // Announced after the lock is released.
    m_core->announce(ev);
    return result;
}

HidIo SimHandle::read(QByteArray &report, int timeoutMs)
{
    SimDeviceCore::Event ev;
    HidIo result = HidIo::Timeout;
    {
        std::unique_lock<std::mutex> lock(m_core->m);
        const Clock::time_point deadline = Clock::now() + Ms(qMax(0, timeoutMs));
        for (;;) {
            if (m_closed) {
                result = HidIo::Closed;
                break;
            }
            if (!m_core->presentLocked(&ev) || m_core->openId != m_id) {
                result = HidIo::Failed;
                break;
            }
            const Clock::time_point now = Clock::now();
            auto &in = m_core->input;
            // Only reports whose time has come are handed out; later ones stay queued.
            if (!in.empty() && in.front().at <= now) {
                SimDeviceCore::Input e = in.front();
                in.pop_front();
                report = e.report;
                // The report is still returned Ok; the connection is dropped, so the next call on
                // this handle fails.
                if (e.restartAfter)
                    m_core->restartLocked(&ev);
                result = HidIo::Ok;
                break;
            }
            // An endless 'R' stream is refilled one frame at a time, due pendingIntervalMs later,
            // and the loop then waits for it.
            if (in.empty() && m_core->pendingForever) {
                m_core->enqueueFrame(
                    SimProcessor::reply(m_core->pendingHeader, kReplyPending, QByteArray()),
                    now + Ms(m_core->pendingIntervalMs), false);
                continue;
            }
            if (now >= deadline) {
                result = HidIo::Timeout;
                break;
            }
            // Sleeps until the deadline or the first queued report's time, whichever is earlier; a
            // timeout of 0 checks once.
            Clock::time_point wake = deadline;
            if (!in.empty() && in.front().at < wake)
                wake = in.front().at;
            m_core->cv.wait_until(lock, wake);
        }
    }
    m_core->announce(ev);
    return result;
}

void SimHandle::purge()
{
    std::lock_guard<std::mutex> lock(m_core->m);
    if (m_closed || m_core->openId != m_id)
        return;
    // Only what has arrived; replies still "in the device" come later.
    const Clock::time_point now = Clock::now();
    auto &in = m_core->input;
    while (!in.empty() && in.front().at <= now)
        in.pop_front();
}

void SimHandle::close()
{
    std::lock_guard<std::mutex> lock(m_core->m);
    if (m_closed)
        return;
    m_closed = true;
    // Only this handle's own connection is dropped; a handle whose connection was already dropped
    // leaves any newer one alone.
    if (m_core->openId == m_id)
        m_core->dropConnectionLocked();
    // Wakes any wait on this handle so it sees m_closed.
    m_core->cv.notify_all();
}

bool SimHandle::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_core->m);
    // False once closed or once its connection is dropped.
    return !m_closed && m_core->openId == m_id;
}

QString SimHandle::path() const
{
    std::lock_guard<std::mutex> lock(m_core->m);
    return m_core->info.path;
}
