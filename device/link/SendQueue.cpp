// The send queue (both threads, its own lock; see SendQueue.h).
#include "link/SendQueue.h"

#include <QMutexLocker>
#include <cstring>

// Entry i of the queue is index i in all three lists, and index 0 is the head; only the code below
// changes them, always under g_SendQueueMutex.
QList<QByteArray> g_SendQueue;
QList<int> g_SendProgress;
QList<int> g_SendCommand;
QMutex g_SendQueueMutex;

namespace {

// Changes under g_SendQueueMutex; shared like the lists it describes.
quint64 s_queueGeneration = 1;

// Every entry goes into all three lists at once, so that one index stays
// one entry.
void appendEntryLocked(const QByteArray &frame, int progress, int command)
{
    g_SendQueue.append(frame);
    g_SendProgress.append(progress);
    g_SendCommand.append(command);
}

// An entry whose index is past batch.progress gets progress 0 (none reported); batch entries
// always carry command 0.
void appendBatchLocked(const FrameBatch &batch)
{
    for (int i = 0; i < batch.frames.size(); ++i)
        appendEntryLocked(batch.frames.at(i), batch.progress.value(i, 0), 0);
}

// The caller has checked that g_SendQueue is not empty. The generation recorded here lets a later
// removeHead tell whether this head is still the one at the front.
void readHeadLocked(SendQueue::Head *head)
{
    head->frame = g_SendQueue.first();
    head->progress = g_SendProgress.isEmpty() ? 0 : g_SendProgress.first();
    head->command = g_SendCommand.isEmpty() ? 0 : g_SendCommand.first();
    head->generation = s_queueGeneration;
}

// The bump makes every Head read before this removal stale, so a second removeHead with the same
// generation removes nothing.
void removeHeadLocked()
{
    g_SendQueue.removeFirst();
    if (!g_SendProgress.isEmpty())
        g_SendProgress.removeFirst();
    if (!g_SendCommand.isEmpty())
        g_SendCommand.removeFirst();
    ++s_queueGeneration;
}

// Clearing also bumps the generation, so a head the link thread is still sending cannot remove
// whatever is queued next.
void clearLocked()
{
    g_SendQueue.clear();
    g_SendProgress.clear();
    g_SendCommand.clear();
    ++s_queueGeneration;
}

} // namespace

bool SendQueue::append(const FrameBatch &batch)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load())
        return false;
    appendBatchLocked(batch);
    return true;
}

bool SendQueue::appendUpgrade(const QList<QByteArray> &frames, const QList<int> &commands)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load())
        return false;
    for (int i = 0; i < frames.size(); ++i)
        appendEntryLocked(frames.at(i), 0, commands.value(i, 0));
    return true;
}

// Example: the cycle holds the head at generation 7; restartWith clears and moves the generation
// to 8, so the cycle's removeHead(7) fails and the new frame stays.
bool SendQueue::restartWith(const QByteArray &frame)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load())
        return false;
    clearLocked();
    appendEntryLocked(frame, 0, 0);
    return true;
}

bool SendQueue::head(Head *head) const
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load() || g_SendQueue.isEmpty())
        return false;
    readHeadLocked(head);
    return true;
}

// Only the first kFrameHeaderSize bytes are copied, so matching a reply never copies the whole
// frame.
bool SendQueue::headHeader(HeadHeader *head) const
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load() || g_SendQueue.isEmpty())
        return false;
    const QByteArray &frame = g_SendQueue.first();
    head->hasHeader = frame.size() >= kFrameHeaderSize;
    head->header = {};
    if (head->hasHeader)
        std::memcpy(&head->header, frame.constData(), kFrameHeaderSize);
    head->progress = g_SendProgress.isEmpty() ? 0 : g_SendProgress.first();
    head->generation = s_queueGeneration;
    return true;
}

// Returns false when the queue is still empty after appending, for example for an empty batch.
bool SendQueue::appendThenHead(const FrameBatch &batch, Head *head)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load())
        return false;
    appendBatchLocked(batch);
    if (g_SendQueue.isEmpty())
        return false;
    readHeadLocked(head);
    return true;
}

bool SendQueue::removeHead(quint64 generation)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load() || generation != s_queueGeneration || g_SendQueue.isEmpty())
        return false;
    removeHeadLocked();
    return true;
}

// Appending first keeps the queue non-empty for the whole call, and the generation still moves on
// only once.
bool SendQueue::removeHead(quint64 generation, const FrameBatch &before)
{
    QMutexLocker q(&g_SendQueueMutex);
    if (m_stop.load() || generation != s_queueGeneration || g_SendQueue.isEmpty())
        return false;
    appendBatchLocked(before);
    removeHeadLocked();
    return true;
}

// Once stopped, the lists may belong to a newer link, so a second stop leaves them alone.
void SendQueue::stop()
{
    QMutexLocker q(&g_SendQueueMutex);
    if (!m_stop.load())
        clearLocked();
    m_stop = true;
}

void SendQueue::detach()
{
    QMutexLocker q(&g_SendQueueMutex);
    m_stop = true;
}
