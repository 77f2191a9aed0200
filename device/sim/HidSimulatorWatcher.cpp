// The return watcher's thread ("vx-simulator"); see HidSimulatorWatcher.h.
#include "sim/HidSimulatorWatcher.h"
#include "sim/HidSimulatorCore.h"

#include <pthread.h>

void SimReturnWatcher::start()
{
    m_thread = std::thread([this] { run(); });
}

void SimReturnWatcher::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_core.m);
        m_stop = true;
    }
    m_returns.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void SimReturnWatcher::run()
{
    // Named, so that a measurement can tell the simulator's thread from the
    // program's own.
    pthread_setname_np(pthread_self(), "vx-simulator");
    using Clock = SimDeviceCore::Clock;
    std::unique_lock<std::mutex> lock(m_core.m);
    while (!m_stop) {
        if (!m_core.arrivalDue || !m_core.present) {
            m_returns.wait(lock);
            continue;
        }
        if (Clock::now() < m_core.absentUntil) {
            m_returns.wait_until(lock, m_core.absentUntil);
            continue;
        }
        SimDeviceCore::Event ev;
        m_core.presentLocked(&ev);
        lock.unlock();
        m_core.announce(ev);
        lock.lock();
    }
}
