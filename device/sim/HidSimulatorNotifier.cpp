// The simulator's presence listeners; see HidSimulatorNotifier.h for the
// threads that call them.
#include "sim/HidSimulatorNotifier.h"

int SimNotifier::add(HidSimulator::Listener listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners[++m_nextId] = std::move(listener);
    return m_nextId;
}

void SimNotifier::remove(int id)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(id);
}

void SimNotifier::notify(const QString &path, bool arrived)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto &kv : m_listeners)
        kv.second(path, arrived);
}
