// DataCommunication: the detector step of a cycle with nothing to send, and
// the status poll of an idle link.
//
// An idle link asks for the status report once every two cycle pauses, for
// hours. The poll does not go round the GUI thread: the link queues the
// status read itself and sends it in the same cycle, and the GUI thread is
// woken once per poll, for the stored report. Everything else the detector
// finds goes through the request slots in the GUI thread as before.
#include "DataCommunication.h"
#include "BufDataProce.h"
#include "DeviceFrames.h"

#include <QMetaObject>

bool DataCommunication::runDetector()
{
    // The detector's signals reach the slots, which queue the frames,
    // through the GUI thread's event queue; the marker posted after them
    // arrives behind them. Until it has, the detector is not run again: it
    // would only find the queue still empty and ask once more, piling up
    // requests while the GUI thread is busy.
    if (stopping() || m_detectPending.load())
        return false;
    if (m_proc->detectChangeUnlessIdle()) {
        // Nothing to send: poll the status. The queue is empty and no
        // detector request is on its way, so nothing is overtaken.
        queueReadFrame(kClassSys, kSysLamp, 0, 0, 0);
        return true;
    }
    m_detectPending = true;
    QMetaObject::invokeMethod(this, [this] { m_detectPending = false; }, Qt::QueuedConnection);
    return false;
}

void DataCommunication::announceStatus()
{
    // One announcement at a time: while the GUI thread is busy, the reports
    // stored meanwhile are announced once, and its handler reads the latest.
    if (m_statusWaiting.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_statusWaiting = false;
            if (!m_stop.load())
                emit reLampDataOver();
        },
        Qt::QueuedConnection);
}
