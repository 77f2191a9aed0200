#pragma once
// The send queue of a link: three parallel lists, one index one entry, the
// head is the frame in flight.
//
// Both threads: the GUI thread's request slots and the link thread (the
// status poll, the full read after the version, the upgrade sequences)
// append; the link thread reads and removes the head; the GUI thread empties
// it when the link starts and stops. Every operation takes g_SendQueueMutex
// and the lists change together. Never take it while holding g_ModelMutex.
//
// SendQueue is the only code that touches the lists. The lists are shared by
// every link of the process; each link's SendQueue holds its stop flag, and
// once stopped it neither reads nor changes them (they may belong to a newer
// link by then).

#include "protocol/DeviceFrames.h"
#include "protocol/FrameBatches.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <atomic>

extern QList<QByteArray> g_SendQueue; // complete frames
extern QList<int> g_SendProgress;     // progress number reported on acceptance, 0 = none
extern QList<int> g_SendCommand;      // upgrade mode: bootloader command of the frame
extern QMutex g_SendQueueMutex;

class SendQueue
{
public:
    // The head as one read of the queue saw it. generation changes whenever
    // the head leaves the queue or the queue is emptied, so that a cycle
    // never removes a head it did not send.
    struct Head {
        QByteArray frame;
        int progress = 0;
        int command = 0;
        quint64 generation = 0;
    };

    // Each returns false (and changes nothing) once the queue is stopped.
    // Normal entries carry command 0, upgrade entries progress 0.
    bool append(const FrameBatch &batch);
    bool appendUpgrade(const QList<QByteArray> &frames, const QList<int> &commands);
    // Empties the lists and queues frame alone (the first request of a link).
    bool restartWith(const QByteArray &frame);
    bool head(Head *head) const;
    // The head's header as one read of the queue saw it, without a copy of
    // the frame: what a reply is matched against. hasHeader is false for a
    // frame shorter than a header (header then stays zero).
    struct HeadHeader {
        FrameHeader header = {};
        bool hasHeader = false;
        int progress = 0;
        quint64 generation = 0;
    };
    bool headHeader(HeadHeader *head) const;
    // append(batch), then head(head), under one hold of the lock.
    bool appendThenHead(const FrameBatch &batch, Head *head);
    // Removes the head if it is still the one of that generation; the
    // batch's entries go in first, so the queue never runs empty between.
    bool removeHead(quint64 generation);
    bool removeHead(quint64 generation, const FrameBatch &before);

    // Empties the lists (unless stopped already) and stops the queue.
    void stop();
    // Stops the queue and leaves the lists as they are.
    void detach();
    bool isStopped() const { return m_stop.load(); }

private:
    std::atomic<bool> m_stop{false};
};
