/*
 * Simulates processor devices in memory behind the HidBackend interface. HidSimulator keeps a list
 * of SimDevice objects, each wrapping a shared SimDeviceCore that holds all state of one device
 * under its own mutex. open() hands out a SimHandle bound to the core by a connection id. A write
 * feeds the report's 64 data bytes to the FrameReceiver, and each complete frame goes through
 * processFrame. processFrame applies matching fault rules, asks SimProcessor for replies and
 * queues them as timed reports that read() releases once due. Presence changes are recorded in an
 * Event under the core's lock and announced through the shared Notifier only after it is released;
 * a watcher thread per core announces returns from restarts.
 */
#include "HidSimulator.h"
#include "FrameReceiver.h"
#include "HidSimulatorLog.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;

// Vendor, product and release ids that resetAll() gives back to the first device.
constexpr uint16_t kSimVendor = 0x0483;
constexpr uint16_t kSimProduct = 0x5750;
constexpr uint16_t kSimRelease = 0x0200;
// Index 0 of a report is its id byte, so with the 65-byte report 64 bytes carry data.
constexpr int kDataBytes = g_ReportLength - 1;
// With a split reply the frame is prefixed by 60 zero bytes, so the first 64-byte report holds
// those zeros and the frame's first 4 bytes, and the rest follows in later reports.
constexpr int kSplitLead = kDataBytes - 4;   // sync bytes and 0xEE end the first report
// A report whose first two data bytes are these, sent while no frame is being assembled, counts as
// a handshake rather than frame data (see SimHandle::write).
constexpr uint8_t kHandshakeByte0 = 0x43;
constexpr uint8_t kHandshakeByte1 = 0x11;
// Caps the list returned by hostFrames(); frames beyond it are still processed but not kept.
constexpr int kMaxLoggedFrames = 20000;      // a long simulated session stays small

// Presence listeners, shared by the simulator and its devices.
class Notifier
{
public:
    // Ids start at 1 and grow by one per add, so a removed id is not handed out again; the
    // returned id is what remove() takes.
    int add(HidSimulator::Listener l)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listeners[++m_nextId] = std::move(l);
        return m_nextId;
    }
    void remove(int id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listeners.erase(id);
    }
    // Listeners run under the lock, so that once remove() has returned the
    // removed one is never called again (its owner may be gone). They must
    // not add or remove listeners.
    void notify(const QString &path, bool arrived)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto &kv : m_listeners)
            kv.second(path, arrived);
    }

private:
    std::mutex m_mutex;
    // Ordered by id, so listeners run in the order they were added.
    std::map<int, HidSimulator::Listener> m_listeners;
    int m_nextId = 0;
};

} // namespace

// ---------------------------------------------------------------------------
// The state of one simulated device, guarded by its own mutex.
class SimDeviceCore
{
public:
    // One report waiting to be read: the full 65-byte report and the earliest time read() may hand
    // it out.
    struct Input {
        QByteArray report;
        Clock::time_point at;
        bool restartAfter = false;      // the device restarts once this is read
    };
    // Filled while the core's mutex is held and passed to announce() after it is released, so
    // listeners do not run under that mutex.
    struct Event {                      // presence change to announce
        bool pending = false;
        bool arrived = false;
        QString path;                   // the device's path at the change
    };

    // What a new device of this simulator starts with besides the factory
    // data: a lock of its data (empty: unlocked) and the frame log.
    struct Start {
        QByteArray lockPassword;
        std::shared_ptr<SimFrameLog> log;
        SimRestart restart = SimRestart::Returns;
        bool refuseChecksums = false;
    };

    // Starts in the factory state with the simulator's lock password and restart mode; the watcher
    // thread captures this, so the destructor must stop it before the members go away.
    SimDeviceCore(const HidDeviceInfo &i, std::shared_ptr<Notifier> n, const Start &s)
        : info(i), basePath(i.path), notifier(std::move(n)), start(s)
    {
        resetProcessorLocked();
        restart = start.restart;
        // Announces the return from a restart when it is due, as a device
        // plugged in again is announced, without anybody asking.
        watcher = std::thread([this] { watchReturns(); });
    }

    // Sets dying under the lock and wakes both condition variables so the watcher leaves its loop,
    // then joins it; waking cv also releases any read or write still waiting on this core.
    ~SimDeviceCore()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            dying = true;
        }
        cv.notify_all();
        returns.notify_all();
        watcher.join();
    }

    std::mutex m;
    std::condition_variable cv;         // input, writes held, the connection
    // The watcher's own: it sleeps through every report of a busy link and
    // wakes only for a restart (or the end).
    std::condition_variable returns;
    HidDeviceInfo info;
    const QString basePath;             // the path before any moved return
    // Counts moved returns; each one gives basePath a new suffix -1, -2 and so on.
    int moves = 0;
    SimRestart restart = SimRestart::Returns;
    bool dying = false;
    std::thread watcher;
    std::shared_ptr<Notifier> notifier;
    const Start start;
    SimProcessor proc;
    FrameReceiver rx;
    std::deque<Input> input;
    std::vector<SimFaultRule> rules;
    bool present = true;
    // A restart sets this to now plus restartMs; until then the device reads as absent although
    // present stays true.
    Clock::time_point absentUntil = Clock::time_point::min();
    bool arrivalDue = false;            // back from a restart, not yet announced
    // Each open() takes a fresh id from nextId, so a handle from an earlier connection no longer
    // matches openId and its calls fail.
    uint64_t openId = 0;                // 0: not open
    uint64_t nextId = 1;
    // Set by the PendingForever fault: read() keeps producing pending replies for pendingHeader
    // whenever the queue runs dry, until the next frame or a dropped connection.
    bool pendingForever = false;
    FrameHeader pendingHeader = {};
    int replyDelayMs = 0;
    int pendingCount = 1;
    int pendingIntervalMs = 20;
    int restartMs = 300;
    // Counts down with each successful write; the write that brings it to 0 makes the device
    // vanish. 0 means off.
    int vanishAfterReports = 0;
    // Writes wait until this time; min() means they are not held.
    Clock::time_point writesHeldUntil = Clock::time_point::min();
    // Host frames received, except status polls, which are only counted in statusPolls.
    QList<QByteArray> frames;
    int statusPolls = 0;
    int handshakes = 0;
    int lastUpgradeCommand = 0;

    // Returns whether the device is visible now. The first call after a restart delay has passed
    // completes the return, moving the path in ReturnsMoved mode, and fills ev so the caller
    // announces the arrival. Example: basePath simulator:0 on its second moved return becomes
    // simulator:0-2.
    bool presentLocked(Event *ev)
    {
        if (!present)
            return false;
        if (Clock::now() < absentUntil)
            return false;
        if (arrivalDue) {
            arrivalDue = false;
            if (restart == SimRestart::ReturnsMoved)
                info.path = basePath + QStringLiteral("-%1").arg(++moves);
            if (ev) {
                ev->pending = true;
                ev->arrived = true;
                ev->path = info.path;
            }
        }
        return true;
    }

    // Every call site shown calls this after releasing m, so listeners never run under the core's
    // lock.
    void announce(const Event &ev)
    {
        if (ev.pending && notifier)
            notifier->notify(ev.path, ev.arrived);
    }

    // Sleeps on returns until a restart sets arrivalDue, then until absentUntil, then completes
    // the return through presentLocked and announces it with the lock dropped. If another caller
    // completed the return first, arrivalDue is already false and the loop just waits again.
    void watchReturns()
    {
        // Named, so that a measurement can tell the simulator's thread
        // from the program's own.
        pthread_setname_np(pthread_self(), "vx-simulator");
        std::unique_lock<std::mutex> lock(m);
        while (!dying) {
            // Nothing to announce, or the device vanished meanwhile: wait for restartLocked or the
            // destructor.
            if (!arrivalDue || !present) {
                returns.wait(lock);
                continue;
            }
            // wait_until may wake early or spuriously, so the loop checks both conditions again.
            if (Clock::now() < absentUntil) {
                returns.wait_until(lock, absentUntil);
                continue;
            }
            Event ev;
            presentLocked(&ev);
            lock.unlock();
            announce(ev);
            lock.lock();
        }
    }

    // Ends the current connection without changing presence: the open handle's id no longer
    // matches, queued replies and any half-assembled frame are dropped, and waiters are woken to
    // notice.
    void dropConnectionLocked()
    {
        openId = 0;
        input.clear();
        rx.reset();
        pendingForever = false;
        cv.notify_all();
    }

    // Unplugs the device until reattach(); unlike a restart it does not come back by itself.
    void vanishLocked(Event *ev)
    {
        present = false;
        dropConnectionLocked();
        ev->pending = true;
        ev->arrived = false;
        ev->path = info.path;
    }

    // Announces the departure under the current path; in the returning modes the device comes back
    // after restartMs and the watcher is woken to announce it then.
    void restartLocked(Event *ev)
    {
        ev->pending = true;
        ev->arrived = false;
        ev->path = info.path;
        if (restart == SimRestart::NeverReturns) {
            present = false;            // gone until reattach()
            dropConnectionLocked();
            return;
        }
        absentUntil = Clock::now() + Ms(restartMs);
        arrivalDue = true;
        returns.notify_all();
        dropConnectionLocked();
    }

    // Factory state plus the simulator-wide start settings; used by the constructor and by
    // resetLocked.
    void resetProcessorLocked()
    {
        proc.reset();
        proc.bootloader().setRefuseChecksums(start.refuseChecksums);
        if (!start.lockPassword.isEmpty())
            proc.lock(start.lockPassword);
    }

    // Returns the device to its just-created state, including faults, timings, path and logs.
    // openId is left as it is, so an open handle keeps working; resetAll() drops the connection
    // separately.
    void resetLocked()
    {
        resetProcessorLocked();
        restart = start.restart;
        info.path = basePath;
        moves = 0;
        rx.reset();
        input.clear();
        rules.clear();
        present = true;
        absentUntil = Clock::time_point::min();
        arrivalDue = false;
        pendingForever = false;
        replyDelayMs = 0;
        pendingCount = 1;
        pendingIntervalMs = 20;
        restartMs = 300;
        vanishAfterReports = 0;
        writesHeldUntil = Clock::time_point::min();
        frames.clear();
        statusPolls = 0;
        handshakes = 0;
        lastUpgradeCommand = 0;
        cv.notify_all();
    }

    // Logs the reply and cuts it into 64-byte pieces, each padded to a full report with id 0.
    // Unsplit pieces all share the time at; split pieces are each due pendingIntervalMs after the
    // one before. Example: a 70-byte frame, split, becomes 130 bytes in three reports due at at,
    // at+i and at+2i.
    void enqueueFrame(const QByteArray &frame, Clock::time_point at, bool split)
    {
        if (start.log)
            start.log->frame(false, frame);
        QByteArray data = split ? QByteArray(kSplitLead, '\0') + frame : frame;
        for (int pos = 0; pos < data.size(); pos += kDataBytes) {
            QByteArray report(g_ReportLength, '\0');
            const QByteArray part = data.mid(pos, kDataBytes);
            std::memcpy(report.data() + 1, part.constData(), size_t(part.size()));
            input.push_back({report, at, false});
            if (split)
                at += Ms(pendingIntervalMs);
        }
    }

    // Negative type, class and channel values in a rule match anything. WrongVersion and
    // EchoWrites also apply only to frames they can change, so their skips and counts are not
    // spent on other frames.
    static bool relevant(const SimFaultRule &r, const FrameHeader &h)
    {
        if (r.type >= 0 && r.type != h.type)
            return false;
        if (r.devClass >= 0 && r.devClass != h.devClass)
            return false;
        if (r.channel >= 0 && r.channel != h.channel)
            return false;
        switch (r.fault) {
        case SimFault::WrongVersion:
            return h.type == kFrameRead && h.devClass == kClassSys && h.channel == kSysVersion;
        case SimFault::EchoWrites:
            return h.type == kFrameWrite;
        default:
            return true;
        }
    }

    // Handles one complete host frame: logs it, applies the fault rules, runs the processor and
    // queues the replies. Vanish, ForeignType, NoReply and PendingForever end it early.
    void processFrame(const FrameHeader &h, const QByteArray &payload, const QByteArray &frame,
                      Event *ev)
    {
        // Any new frame ends an earlier PendingForever stream.
        pendingForever = false;
        if (start.log)
            start.log->frame(true, frame);
        if (h.type == kFrameRead && h.devClass == kClassSys && h.channel == kSysLamp)
            ++statusPolls;
        else if (frames.size() < kMaxLoggedFrames)
            frames.append(frame);

        // Taken before this frame can update it, for EchoPrevious.
        const int previousCommand = lastUpgradeCommand;
        if (h.type == kFrameWrite && h.devClass == kClassSys && SimBootloader::isCommand(h.channel))
            lastUpgradeCommand = h.channel;

        // A matching rule with a nonzero count first uses up its skips; after that it fires and,
        // if its count is positive, spends one, while a negative count fires on every match.
        // Example: skip 2 and count 1 fires on the third relevant frame only.
        bool active[kSimFaultCount] = {};
        for (SimFaultRule &r : rules) {
            if (!relevant(r, h) || r.count == 0)
                continue;
            if (r.skip > 0) {
                --r.skip;
                continue;
            }
            active[int(r.fault)] = true;
            if (r.count > 0)
                --r.count;
        }
        auto on = [&](SimFault f) { return active[int(f)]; };

        if (on(SimFault::Vanish)) {
            vanishLocked(ev);
            return;
        }
        if (on(SimFault::ForeignType)) {
            enqueueFrame(SimProcessor::reply(h, kSimForeignType, QByteArray()),
                         Clock::now() + Ms(replyDelayMs), false);
            cv.notify_all();
            return;
        }
        SimProcessor::Options opt;
        opt.wrongVersion = on(SimFault::WrongVersion);
        opt.echoWrites = on(SimFault::EchoWrites);
        QList<QByteArray> replies = proc.handleFrame(h, payload, opt);
        // Sets each reply's channel to the previous upgrade command and rebuilds the frame from
        // the changed header and the same payload.
        if (on(SimFault::EchoPrevious)) {
            for (QByteArray &r : replies) {
                FrameHeader rh;
                std::memcpy(&rh, r.constData(), sizeof rh);
                rh.channel = uint8_t(previousCommand);
                r = assembleFrame(rh, r.mid(kFrameHeaderSize, rh.length()));
            }
        }
        // Read before any reply is queued: the restart happens once the last reply has been read,
        // or at once when nothing is sent.
        const bool restart = proc.restartRequested();
        if (on(SimFault::NoReply) || replies.isEmpty()) {
            if (restart)
                restartLocked(ev);      // restarts before it answers
            return;
        }

        // Replies are due after replyDelayMs; each pending reply or bad copy pushes the later ones
        // back by pendingIntervalMs.
        Clock::time_point at = Clock::now() + Ms(replyDelayMs);
        const QByteArray pending = SimProcessor::reply(h, kReplyPending, QByteArray());
        if (on(SimFault::PendingForever)) {
            enqueueFrame(pending, at, false);
            pendingForever = true;
            pendingHeader = h;
            cv.notify_all();
            return;
        }
        if (on(SimFault::PendingFirst)) {
            for (int i = 0; i < pendingCount; ++i) {
                enqueueFrame(pending, at, false);
                at += Ms(pendingIntervalMs);
            }
        }
        const bool split = on(SimFault::SplitReply);
        for (const QByteArray &r : replies) {
            // A copy with its second-to-last byte altered goes first; BadChecksum sends only that
            // copy, and BadChecksumThenGood also sends the intact frame pendingIntervalMs later.
            if (on(SimFault::BadChecksum) || on(SimFault::BadChecksumThenGood)) {
                QByteArray bad = r;
                bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 0x5A);
                enqueueFrame(bad, at, split);
                if (!on(SimFault::BadChecksumThenGood))
                    continue;
                at += Ms(pendingIntervalMs);
            }
            enqueueFrame(r, at, split);
        }
        // Marks the last queued report (the last piece when split), so read() restarts the device
        // only after the host has taken the whole answer.
        if (restart && !input.empty())
            input.back().restartAfter = true;
        cv.notify_all();
    }
};

// ---------------------------------------------------------------------------
namespace {

// One connection to a core. It is valid only while the core's openId equals m_id, so a later
// open() or a dropped connection makes every call fail.
class SimHandle : public HidHandle
{
public:
    SimHandle(std::shared_ptr<SimDeviceCore> core, uint64_t id)
        : m_core(std::move(core)), m_id(id) {}
    ~SimHandle() override { close(); }

    // Pads short reports with zeros to 65 bytes and fails longer ones. A write held by
    // setWriteHoldMs waits up to timeoutMs, then returns Timeout without consuming the report.
    HidIo write(const QByteArray &report, int timeoutMs) override
    {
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
            // Stops waiting early if the handle closes or the connection is replaced; the checks
            // below then report it.
            while (!m_closed && m_core->openId == m_id && Clock::now() < m_core->writesHeldUntil) {
                if (Clock::now() >= deadline)
                    return HidIo::Timeout;          // held back: nothing was taken
                m_core->cv.wait_until(lock, std::min(deadline, m_core->writesHeldUntil));
            }
            if (m_closed)
                return HidIo::Closed;
            // Checking presence may complete a due return, which ev then announces after
            // unlocking.
            if (!m_core->presentLocked(&ev) || m_core->openId != m_id) {
                result = HidIo::Failed;
            } else if (!m_core->rx.inFrame() && uint8_t(r[1]) == kHandshakeByte0
                       && uint8_t(r[2]) == kHandshakeByte1) {
                // A handshake report; inside a frame the same bytes are frame data.
                ++m_core->handshakes;
                m_core->proc.bootloader().handshake();
            } else {
                const uint8_t *data = reinterpret_cast<const uint8_t *>(r.constData()) + 1;
                // assembleBytes gathers data across reports and returns true once a whole frame is
                // in; resetting the receiver afterwards makes the next report start a fresh frame.
                if (m_core->rx.assembleBytes(data, kDataBytes)) {
                    const FrameHeader h = m_core->rx.header();
                    m_core->processFrame(h, m_core->rx.payload(), m_core->rx.frame(), &ev);
                    m_core->rx.reset();
                }
            }
            // Only a write that reached the device counts toward vanishAfterReports; present is
            // checked because processFrame may already have made the device vanish.
            if (result == HidIo::Ok && m_core->vanishAfterReports > 0
                && --m_core->vanishAfterReports == 0 && m_core->present)
                m_core->vanishLocked(&ev);
        }
        m_core->announce(ev);
        return result;
    }

    // Hands out the oldest queued report once it is due, waiting up to timeoutMs. Reports due
    // later stay queued, so a Timeout can leave replies still on their way.
    HidIo read(QByteArray &report, int timeoutMs) override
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
                if (!in.empty() && in.front().at <= now) {
                    SimDeviceCore::Input e = in.front();
                    in.pop_front();
                    report = e.report;
                    // The report is still returned to the caller; the restart drops the connection
                    // right after, so the next call fails.
                    if (e.restartAfter)
                        m_core->restartLocked(&ev);
                    result = HidIo::Ok;
                    break;
                }
                // With PendingForever, an empty queue gets one more pending reply due
                // pendingIntervalMs from now, and the loop goes round to wait for it.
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
                // Sleeps until the deadline or the front report's due time, whichever comes first;
                // writes, closes and dropped connections also notify cv.
                Clock::time_point wake = deadline;
                if (!in.empty() && in.front().at < wake)
                    wake = in.front().at;
                m_core->cv.wait_until(lock, wake);
            }
        }
        m_core->announce(ev);
        return result;
    }

    // A closed or superseded handle leaves the queue alone, because the queue belongs to the
    // connection now open.
    void purge() override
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

    // The connection is dropped only when it is still this handle's, so closing a stale handle
    // leaves a newer connection open.
    void close() override
    {
        std::lock_guard<std::mutex> lock(m_core->m);
        if (m_closed)
            return;
        m_closed = true;
        if (m_core->openId == m_id)
            m_core->dropConnectionLocked();
        m_core->cv.notify_all();
    }

    bool isOpen() const override
    {
        std::lock_guard<std::mutex> lock(m_core->m);
        return !m_closed && m_core->openId == m_id;
    }

    QString path() const override
    {
        std::lock_guard<std::mutex> lock(m_core->m);
        return m_core->info.path;
    }

private:
    std::shared_ptr<SimDeviceCore> m_core;
    const uint64_t m_id;
    bool m_closed = false;              // guarded by m_core->m
};

} // namespace

// ---------------------------------------------------------------------------
#define SIM_LOCK std::lock_guard<std::mutex> lock(m_core->m)

// Each accessor below holds the core's lock for its single operation.
HidDeviceInfo SimDevice::info() const { SIM_LOCK; return m_core->info; }
QString SimDevice::path() const { SIM_LOCK; return m_core->info.path; }
void SimDevice::addFault(const SimFaultRule &rule) { SIM_LOCK; m_core->rules.push_back(rule); }
void SimDevice::clearFaults() { SIM_LOCK; m_core->rules.clear(); m_core->pendingForever = false; }
// These setters clamp negative values to 0.
void SimDevice::setReplyDelayMs(int ms) { SIM_LOCK; m_core->replyDelayMs = qMax(0, ms); }
void SimDevice::setPendingCount(int n) { SIM_LOCK; m_core->pendingCount = qMax(0, n); }
void SimDevice::setPendingIntervalMs(int ms) { SIM_LOCK; m_core->pendingIntervalMs = qMax(0, ms); }
void SimDevice::setRestartMs(int ms) { SIM_LOCK; m_core->restartMs = qMax(0, ms); }
void SimDevice::setVanishAfterReports(int n) { SIM_LOCK; m_core->vanishAfterReports = qMax(0, n); }

// A value of 0 or less releases held writes at once; waking cv lets a waiting write check again.
void SimDevice::setWriteHoldMs(int ms)
{
    SIM_LOCK;
    m_core->writesHeldUntil = ms > 0 ? Clock::now() + Ms(ms) : Clock::time_point::min();
    m_core->cv.notify_all();
}

// Does nothing when the device is already absent, so no second departure is announced.
void SimDevice::vanish()
{
    SimDeviceCore::Event ev;
    {
        SIM_LOCK;
        if (!m_core->present)
            return;
        m_core->vanishLocked(&ev);
    }
    m_core->announce(ev);
}

// Makes the device visible at once under its current path, whether it vanished, never came back or
// is in a restart delay; a visible device is left alone. Clearing arrivalDue keeps the watcher
// from announcing a second arrival.
void SimDevice::reattach()
{
    SimDeviceCore::Event ev;
    {
        SIM_LOCK;
        if (m_core->present && Clock::now() >= m_core->absentUntil)
            return;
        m_core->present = true;
        m_core->absentUntil = Clock::time_point::min();
        m_core->arrivalDue = false;
        ev.pending = true;
        ev.arrived = true;
        ev.path = m_core->info.path;
    }
    m_core->announce(ev);
}

// Can complete and announce a return that has come due, as a side effect of the query.
bool SimDevice::isPresent() const
{
    SimDeviceCore::Event ev;
    bool present;
    {
        SIM_LOCK;
        present = m_core->presentLocked(&ev);
    }
    m_core->announce(ev);
    return present;
}

// Unlike SimHandle::isOpen, reports whether any connection is open.
bool SimDevice::isOpen() const { SIM_LOCK; return m_core->openId != 0; }
void SimDevice::reset() { SIM_LOCK; m_core->resetLocked(); }
void SimDevice::setVersionText(const QString &t) { SIM_LOCK; m_core->proc.setVersionText(t); }
QString SimDevice::versionText() const { SIM_LOCK; return m_core->proc.versionText(); }
QByteArray SimDevice::name(int value) const { SIM_LOCK; return m_core->proc.name(value); }
void SimDevice::setName(int value, const QByteArray &n) { SIM_LOCK; m_core->proc.setName(value, n); }
void SimDevice::lock(const QByteArray &password) { SIM_LOCK; m_core->proc.lock(password); }
QByteArray SimDevice::output(int value, int ch) const { SIM_LOCK; return m_core->proc.output(value, ch); }
void SimDevice::setOutput(int value, int ch, const QByteArray &r) { SIM_LOCK; m_core->proc.setOutput(value, ch, r); }
QByteArray SimDevice::music(int value) const { SIM_LOCK; return m_core->proc.music(value); }
QByteArray SimDevice::sys() const { SIM_LOCK; return m_core->proc.sys(); }
void SimDevice::setSysByte(int i, uint8_t b) { SIM_LOCK; m_core->proc.setSysByte(i, b); }
QByteArray SimDevice::statusReport() const { SIM_LOCK; return m_core->proc.statusReport(); }

// Status polls are not in this list; statusPollCount() counts them.
QList<QByteArray> SimDevice::hostFrames() const { SIM_LOCK; return m_core->frames; }

int SimDevice::statusPollCount() const { SIM_LOCK; return m_core->statusPolls; }
QList<int> SimDevice::upgradeCommands() const { SIM_LOCK; return m_core->proc.upgradeCommands(); }
int SimDevice::handshakeReports() const { SIM_LOCK; return m_core->handshakes; }
void SimDevice::setRestart(SimRestart r) { SIM_LOCK; m_core->restart = r; }
void SimDevice::setRefuseChecksums(bool on) { SIM_LOCK; m_core->proc.bootloader().setRefuseChecksums(on); }
bool SimDevice::inBootloader() const { SIM_LOCK; return m_core->proc.bootloader().active(); }
QList<uint32_t> SimDevice::dspAddresses() const { SIM_LOCK; return m_core->proc.bootloader().dspAddresses(); }

// Empties the host-frame log and its counters; the device data stays.
void SimDevice::clearLog()
{
    SIM_LOCK;
    m_core->frames.clear();
    m_core->statusPolls = 0;
    m_core->handshakes = 0;
    m_core->proc.clearUpgradeCommands();
}

#undef SIM_LOCK

// ---------------------------------------------------------------------------
struct HidSimulator::Private {
    // Guards only the device list; the code here releases it before taking any core's mutex.
    mutable QMutex mutex;
    std::shared_ptr<Notifier> notifier = std::make_shared<Notifier>();
    // Filled once at construction and copied into every device added afterwards.
    SimDeviceCore::Start start;
    std::vector<std::unique_ptr<SimDevice>> devices;
};

namespace {

// VORNEXA_SIM_LOCKED: six letters or digits, the password a user can type
// into the lock dialog. Anything else but an empty value is reported and
// leaves the device unlocked.
QByteArray lockPasswordFromEnvironment()
{
    const QByteArray pw = qgetenv("VORNEXA_SIM_LOCKED");
    if (pw.isEmpty())
        return QByteArray();
    // Example: abc123 is accepted, while abc12 or abc-12 warn and leave the device unlocked.
    bool ok = pw.size() == 6;
    for (char c : pw)
        ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (!ok) {
        qWarning("Simulator: VORNEXA_SIM_LOCKED must be six letters or digits; "
                 "the simulated device starts unlocked");
        return QByteArray();
    }
    return pw;
}

// VORNEXA_SIM_BOOTLOADER: words separated by commas, for every new device:
// "never-back" (no return after a restart), "new-node" (it returns under
// another path), "refuse-checksum" (51 and 57 are refused).
void bootloaderFromEnvironment(SimDeviceCore::Start *start)
{
    // An unset variable splits into one empty word, which is skipped; when several restart words
    // are given, the last one wins.
    const QList<QByteArray> words = qgetenv("VORNEXA_SIM_BOOTLOADER").split(',');
    for (const QByteArray &raw : words) {
        const QByteArray w = raw.trimmed();
        if (w.isEmpty())
            continue;
        if (w == "never-back")
            start->restart = SimRestart::NeverReturns;
        else if (w == "new-node")
            start->restart = SimRestart::ReturnsMoved;
        else if (w == "refuse-checksum")
            start->refuseChecksums = true;
        else
            qWarning("Simulator: VORNEXA_SIM_BOOTLOADER: unknown switch \"%s\"", w.constData());
    }
}

} // namespace

// Reads the environment once; every device added afterwards inherits these settings, including the
// first one added here.
HidSimulator::HidSimulator() : d(new Private)
{
    d->start.lockPassword = lockPasswordFromEnvironment();
    d->start.log = SimFrameLog::fromEnvironment();
    bootloaderFromEnvironment(&d->start);
    addDevice();
}

HidSimulator::~HidSimulator() = default;

SimDevice *HidSimulator::addDevice(uint16_t vendorId, uint16_t productId, uint16_t release)
{
    QMutexLocker lock(&d->mutex);
    HidDeviceInfo info;
    // Numbered by list size at the time of adding, so after resetAll() the next device added
    // reuses simulator:1.
    info.path = QStringLiteral("simulator:%1").arg(d->devices.size());
    info.vendorId = vendorId;
    info.productId = productId;
    info.release = release;
    info.product = QStringLiteral("Simulated processor");
    // The list owns the SimDevice; the core is shared with any handle opened on it.
    d->devices.push_back(std::make_unique<SimDevice>(
        std::make_shared<SimDeviceCore>(info, d->notifier, d->start)));
    return d->devices.back().get();
}

int HidSimulator::deviceCount() const
{
    QMutexLocker lock(&d->mutex);
    return int(d->devices.size());
}

// An index out of range gives nullptr. A pointer handed out stays valid until resetAll() removes
// that device.
SimDevice *HidSimulator::device(int index)
{
    QMutexLocker lock(&d->mutex);
    if (index < 0 || index >= int(d->devices.size()))
        return nullptr;
    return d->devices[size_t(index)].get();
}

// Keeps only the first device and returns it to its initial state with the default ids. The other
// devices are made to vanish with the list lock released, so their departures are announced and
// their handles fail; they are destroyed when this returns.
void HidSimulator::resetAll()
{
    std::vector<std::unique_ptr<SimDevice>> removed;
    QMutexLocker lock(&d->mutex);
    while (d->devices.size() > 1) {
        removed.push_back(std::move(d->devices.back()));
        d->devices.pop_back();
    }
    SimDevice *first = d->devices.empty() ? nullptr : d->devices.front().get();
    lock.unlock();
    // Handles of a removed device keep its core alive and fail from now on.
    for (auto &dev : removed)
        dev->vanish();
    // With no device left, a new one is created instead.
    if (!first) {
        addDevice();
        return;
    }
    // resetLocked keeps the connection, so dropping it here makes any open handle fail; nothing is
    // announced for the first device.
    std::lock_guard<std::mutex> dl(first->core()->m);
    first->core()->resetLocked();
    first->core()->dropConnectionLocked();
    first->core()->info.vendorId = kSimVendor;
    first->core()->info.productId = kSimProduct;
    first->core()->info.release = kSimRelease;
}

// Lists only the devices visible now. Pointers are copied under the list lock and queried outside
// it; isPresent may complete and announce a due return while listing.
QList<HidDeviceInfo> HidSimulator::enumerate()
{
    QList<HidDeviceInfo> list;
    std::vector<SimDevice *> devs;
    {
        QMutexLocker lock(&d->mutex);
        for (auto &dev : d->devices)
            devs.push_back(dev.get());
    }
    for (SimDevice *dev : devs) {
        if (dev->isPresent())
            list.append(dev->info());
    }
    return list;
}

// Looks the device up by its current path, which differs from the one it was added under after a
// moved return. It opens only if the device is visible, not already open and matches all three
// ids; otherwise it returns nullptr.
HidHandlePtr HidSimulator::open(const QString &path, uint16_t vendorId, uint16_t productId,
                                uint16_t release)
{
    std::shared_ptr<SimDeviceCore> core;
    std::vector<std::shared_ptr<SimDeviceCore>> cores;
    {
        QMutexLocker lock(&d->mutex);
        for (auto &dev : d->devices)
            cores.push_back(dev->core());
    }
    for (auto &c : cores) {
        if (SimDevice(c).path() == path)     // a restart may move it
            core = c;
    }
    if (!core)
        return nullptr;
    SimDeviceCore::Event ev;
    HidHandlePtr handle;
    {
        std::lock_guard<std::mutex> lock(core->m);
        const bool ok = core->presentLocked(&ev) && core->openId == 0
                        && core->info.vendorId == vendorId && core->info.productId == productId
                        && core->info.release == release;
        if (ok) {
            // A fresh id makes every earlier handle on this core stale; queued input and partial
            // frames are cleared for the new connection.
            core->openId = core->nextId++;
            core->rx.reset();
            core->input.clear();
            core->pendingForever = false;
            handle = std::make_shared<SimHandle>(core, core->openId);
        }
    }
    core->announce(ev);
    return handle;
}

// nullptr unless the installed backend is a simulator.
HidSimulator *HidSimulator::active()
{
    return dynamic_cast<HidSimulator *>(HidBackend::instance());
}

// A simulator already installed is returned rather than replaced.
HidSimulator *HidSimulator::install()
{
    if (HidSimulator *sim = active())
        return sim;
    return static_cast<HidSimulator *>(HidBackend::setInstance(std::make_unique<HidSimulator>()));
}

// Listeners are called under the notifier's lock with the device path and whether it arrived or
// left.
int HidSimulator::addListener(Listener listener)
{
    return d->notifier->add(std::move(listener));
}

void HidSimulator::removeListener(int id)
{
    d->notifier->remove(id);
}
