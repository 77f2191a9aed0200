/*
 * Builds host frames, writes them to a HID handle as reports, and reads reply reports back until
 * enough whole frames have come. sendFrame splits a frame into reports; collectReplies feeds each
 * report to one FrameReceiver and keeps each completed frame as a SimReply; simExchange does one
 * send and then the collection. SimExchange holds the replies, the count of reports read and the
 * result of the last read.
 */
#pragma once
// Small helpers for talking to a simulated device in tests: build a host
// frame, write it as reports, collect the reply frames.

#include "protocol/DeviceFrames.h"
#include "protocol/FrameReceiver.h"
#include "hid/HidBackend.h"

#include <QElapsedTimer>
#include <QList>

struct SimReply {
    FrameHeader header = {};
    QByteArray payload;
};

inline QByteArray hostFrame(uint8_t type, int devClass, int channel, int dataId, int value,
                            const QByteArray &payload = QByteArray())
{
    // A read frame's header carries kReadPayloadLength, but the frame has no payload bytes, so any
    // payload given with a read is ignored.
    const bool read = type == kFrameRead;
    return assembleFrame(hostHeader(type, devClass, channel, dataId, value,
                                    read ? kReadPayloadLength : payload.size()),
                         read ? QByteArray() : payload);
}

inline QByteArray readFrame(int devClass, int channel, int dataId = 0, int value = 0)
{
    return hostFrame(kFrameRead, devClass, channel, dataId, value);
}

inline QByteArray writeFrame(int devClass, int channel, int dataId, int value,
                             const QByteArray &payload)
{
    return hostFrame(kFrameWrite, devClass, channel, dataId, value, payload);
}

inline bool sendFrame(const HidHandlePtr &h, const QByteArray &frame)
{
    for (const QByteArray &r : frameToReports(frame)) {
        // Stops at the first report that fails to write; the reports after it are not sent.
        if (h->write(r, 20) != HidIo::Ok)
            return false;
    }
    return true;
}

struct SimExchange {
    QList<SimReply> replies;
    int reports = 0;            // reports read
    int dropped = 0;            // frames the receiver dropped
    HidIo last = HidIo::Ok;     // result of the last read
};

// Reads reports until `frames` replies are accepted, a read fails, or
// budgetMs has passed.
inline SimExchange collectReplies(const HidHandlePtr &h, int frames = 1, int budgetMs = 1000)
{
    SimExchange ex;
    FrameReceiver rx;
    QElapsedTimer t;
    t.start();
    while (ex.replies.size() < frames) {
        // Each read waits only for what is left of the budget: with 1000 ms and 700 ms gone, the
        // read waits up to 300 ms.
        const int left = budgetMs - int(t.elapsed());
        if (left <= 0) {
            ex.last = HidIo::Timeout;
            break;
        }
        QByteArray report;
        ex.last = h->read(report, left);
        if (ex.last != HidIo::Ok)
            break;
        ++ex.reports;
        // Byte 0 of each report is not passed to the receiver.
        if (rx.assembleBytes(reinterpret_cast<const uint8_t *>(report.constData()) + 1,
                             report.size() - 1)) {
            ex.replies.append({rx.header(), rx.payload()});
            // The receiver is reset after each completed frame, so the next frame is assembled
            // from scratch.
            rx.reset();
        }
    }
    ex.dropped = rx.droppedFrames();
    return ex;
}

inline SimExchange simExchange(const HidHandlePtr &h, const QByteArray &frame, int frames = 1,
                            int budgetMs = 1000)
{
    if (!sendFrame(h, frame)) {
        SimExchange ex;
        // When the send fails, nothing is read: no replies, zero reports, and last is Failed.
        ex.last = HidIo::Failed;
        return ex;
    }
    return collectReplies(h, frames, budgetMs);
}
