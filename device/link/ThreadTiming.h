#pragma once
// Timer precision of the calling thread, and the link thread's pause.
//
// A thread's timed waits may end late by its timer slack (50 us by default
// on Linux), which lets the kernel gather wake-ups. The link thread pauses
// once per cycle and a transfer is a long run of cycles, so it pays that
// lateness once per frame; it asks for exact timers instead.

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>

// Sets the calling thread's timer slack to the smallest the system allows.
// Nothing happens where the system has no such setting.
void useExactTimers();

// The pause of the link's cycles: a wait on a precise deadline, which
// another thread can cut short (wake) once the waiting thread's stop
// condition holds. One thread pauses; any thread wakes it.
class ThreadPause
{
public:
    // Waits ms, or until woken while stopping() says so.
    template <class Stopping>
    void pause(int ms, Stopping stopping)
    {
        const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
        QMutexLocker w(&m_mutex);
        while (!stopping() && !deadline.hasExpired())
            m_wake.wait(&m_mutex, deadline);
    }
    // Wakes a pause in progress, to look at its stop condition.
    void wake()
    {
        QMutexLocker w(&m_mutex);
        m_wake.wakeAll();
    }

private:
    QMutex m_mutex;
    QWaitCondition m_wake;
};
