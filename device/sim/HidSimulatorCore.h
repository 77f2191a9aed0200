#pragma once
// The state of one simulated device and what it does with a host frame:
// presence (vanish, restart, return), the fault rules that change its
// replies, the replies waiting to be read and the log of what the host sent.
// It is guarded by its own mutex `m`; the member functions named ...Locked,
// enqueueFrame and processFrame are called with it held, announce() without.
// It runs in the threads of its callers: the link thread through its handle
// (HidSimulatorHandle.h), tests and the GUI thread through SimDevice, and the
// return watcher ("vx-simulator", HidSimulatorWatcher.h).

#include "protocol/FrameReceiver.h"
#include "sim/HidSimulator.h"
#include "sim/HidSimulatorLog.h"
#include "sim/HidSimulatorWatcher.h"

#include <bitset>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class SimNotifier;

constexpr uint16_t kSimVendor = 0x0483;
constexpr uint16_t kSimProduct = 0x5750;
constexpr uint16_t kSimRelease = 0x0200;
constexpr int kSimDataBytes = g_ReportLength - 1; // a report without its id byte

class SimDeviceCore
{
public:
    using Clock = std::chrono::steady_clock;
    using Ms = std::chrono::milliseconds;

    struct Input {
        QByteArray report;
        Clock::time_point at;
        bool restartAfter = false; // the device restarts once this is read
    };
    struct Event { // presence change to announce
        bool pending = false;
        bool arrived = false;
        QString path; // the device's path at the change
    };

    // What a new device of this simulator starts with besides the factory
    // data: a lock of its data (empty: unlocked), the frame log and the
    // bootloader faults.
    struct Start {
        QByteArray lockPassword;
        std::shared_ptr<SimFrameLog> log;
        SimRestart restart = SimRestart::Returns;
        bool refuseChecksums = false;
    };

    SimDeviceCore(const HidDeviceInfo &i, std::shared_ptr<SimNotifier> n, const Start &s);
    ~SimDeviceCore();

    std::mutex m;
    std::condition_variable cv; // input, writes held, the connection
    HidDeviceInfo info;
    const QString basePath; // the path before any moved return
    int moves = 0;
    SimRestart restart = SimRestart::Returns;
    std::shared_ptr<SimNotifier> notifier;
    const Start start;
    SimProcessor proc;
    FrameReceiver rx;
    std::deque<Input> input;
    std::vector<SimFaultRule> rules;
    bool present = true;
    Clock::time_point absentUntil = Clock::time_point::min();
    bool arrivalDue = false; // back from a restart, not yet announced
    uint64_t openId = 0;     // 0: not open
    uint64_t nextId = 1;
    bool pendingForever = false;
    FrameHeader pendingHeader = {};
    int replyDelayMs = 0;
    int pendingCount = 1;
    int pendingIntervalMs = 20;
    int restartMs = 300;
    int vanishAfterReports = 0;
    Clock::time_point writesHeldUntil = Clock::time_point::min();
    QList<QByteArray> frames;
    int statusPolls = 0;
    int handshakes = 0;
    int lastUpgradeCommand = 0;
    // The device's own work (assembling a host frame, answering it) runs in
    // the thread that wrote the frame's last report; while timed, the CPU
    // time it took there is added up (see SimDevice::setWorkTimed).
    bool workTimed = false;
    int64_t workNs = 0;

    // On the bus now; a return from a restart that is due is taken here and
    // put into *ev (if given) for announce().
    bool presentLocked(Event *ev);
    void announce(const Event &ev);
    void dropConnectionLocked();
    void vanishLocked(Event *ev);
    void restartLocked(Event *ev);
    void resetLocked(); // a new device: factory data, no faults, empty logs

    // A frame the device sends, as reports readable from `at` (split: it
    // starts at the end of one report, the parts pendingIntervalMs apart).
    void enqueueFrame(const QByteArray &frame, Clock::time_point at, bool split);
    // A complete host frame: logged, answered through the processor and the
    // fault rules that apply to it.
    void processFrame(const FrameHeader &h, const QByteArray &payload, const QByteArray &frame,
                      Event *ev);

private:
    void resetProcessorLocked();
    static bool relevant(const SimFaultRule &r, const FrameHeader &h);
    // The faults that apply to this frame; the frame counts against the
    // rules that match it (their skip, then their count).
    std::bitset<kSimFaultCount> takeFaultsLocked(const FrameHeader &h);

    SimReturnWatcher watcher{*this}; // last: it stops before the rest goes
};

// The core under its lock while this object lives. Written as
// locked(core)->member, the lock is held for that one expression, the copy
// of a returned value included.
class SimLockedCore
{
public:
    explicit SimLockedCore(SimDeviceCore &core) : m_lock(core.m), m_core(core) {}
    SimDeviceCore *operator->() const { return &m_core; }

private:
    std::lock_guard<std::mutex> m_lock;
    SimDeviceCore &m_core;
};

inline SimLockedCore locked(const std::shared_ptr<SimDeviceCore> &core)
{
    return SimLockedCore(*core);
}
