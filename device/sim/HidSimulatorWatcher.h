#pragma once
// The return watcher of one simulated device: a thread of its own, named
// "vx-simulator", that announces the device's return from a bootloader
// restart when it is due, as a device plugged in again is announced, without
// anybody asking. It sleeps on its own condition variable under the device's
// lock, so that the reports of a busy link never wake it; only a restart
// (wakeLocked) or the end (stop) does.

#include <condition_variable>
#include <thread>

class SimDeviceCore;

class SimReturnWatcher
{
public:
    explicit SimReturnWatcher(SimDeviceCore &core) : m_core(core) {}
    ~SimReturnWatcher() { stop(); }
    SimReturnWatcher(const SimReturnWatcher &) = delete;
    SimReturnWatcher &operator=(const SimReturnWatcher &) = delete;

    void start();
    // Ends the thread and waits for it; called without the device's lock.
    void stop();
    // A return is due (or its time changed); called with the device's lock.
    void wakeLocked() { m_returns.notify_all(); }

private:
    void run();

    SimDeviceCore &m_core;
    std::condition_variable m_returns;
    bool m_stop = false; // guarded by the device's lock
    std::thread m_thread;
};
