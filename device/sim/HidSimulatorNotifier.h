#pragma once
// The simulator's presence listeners: who is told that a simulated device
// left the bus or came back. One is shared by the simulator and all its
// devices. notify() runs in whichever thread caused the change: the link
// thread writing or reading through a handle, a test or the GUI thread
// calling SimDevice, or the return watcher ("vx-simulator"). add() and
// remove() run in the thread of the listener's owner.

#include "sim/HidSimulator.h"

#include <map>
#include <mutex>

class SimNotifier
{
public:
    int add(HidSimulator::Listener listener);
    void remove(int id);
    // Listeners run under the lock, so that once remove() has returned the
    // removed one is never called again (its owner may be gone). They must
    // not add or remove listeners.
    void notify(const QString &path, bool arrived);

private:
    std::mutex m_mutex;
    std::map<int, HidSimulator::Listener> m_listeners;
    int m_nextId = 0;
};
