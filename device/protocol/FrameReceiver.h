#pragma once
// Reassembles reply frames from received reports.
//
// Outside a frame it counts consecutive sync bytes; a start byte (0xEE) after
// exactly three of them opens a frame. From the start byte on the bytes are
// assembled (frame byte 3 = buffer byte 0) until the length field says the
// frame is complete; then the end byte and the XOR are checked. A frame that
// fails a check, or whose length would not fit the receive buffer, is dropped
// and the bytes after its start byte are searched again for the next frame.
// Once a frame has been accepted, the rest of that report is not searched.
// Nothing is ever written past the buffer.
//
// Plain class, no thread and no global state: the link owns one and acts on
// the accepted frame.

#include "protocol/DeviceFrames.h"
#include <QByteArray>
#include <cstdint>

class FrameReceiver
{
public:
    FrameReceiver() = default;

    // Back to searching for a start; forgets a partly assembled frame.
    void reset();

    // Takes data bytes 1..64 of a 65-byte input report, zeroes the report and
    // assembles them. True when a frame passed its checks.
    bool feedReport(uint8_t *report);

    // Assembles count bytes. True when a frame passed its checks (the bytes
    // after it are not searched).
    bool assembleBytes(const uint8_t *bytes, int count);

    // The last frame that passed its checks (valid after a true return until
    // the next feed). header() holds the frame's bytes 0..13 with the sync
    // bytes filled in; the address byte is as received.
    const FrameHeader &header() const { return m_header; }
    int payloadLength() const { return m_header.length(); }
    const uint8_t *payloadData() const { return m_buf + (kFrameHeaderSize - 3); }
    QByteArray payload() const;
    // The whole accepted frame from frame byte 0 on (sync bytes added).
    QByteArray frame() const;

    bool inFrame() const { return m_inFrame; }
    int heldBytes() const { return m_held; }
    int droppedFrames() const { return m_dropped; }

private:
    bool feedByte(uint8_t b);   // true: a frame was accepted
    void openFrame();           // after three sync bytes and the start byte
    // Just after the start byte: the frame's bytes still to come when all of
    // them lie in the left bytes at p and fit the buffer, else 0.
    int wholeFrameAhead(const uint8_t *p, int left) const;
    // All m_expected bytes held: accepts the frame, or drops it.
    bool completeFrame();
    bool checkFrame() const;
    void dropFrame();           // resets and schedules a rescan

    uint8_t m_buf[kReceiveBufferSize] = {};
    int m_held = 0;             // bytes in m_buf
    int m_expected = 0;         // expected size (from 0xEE on), 0 = not yet known
    int m_syncCount = 0;
    bool m_inFrame = false;
    int m_dropped = 0;
    FrameHeader m_header = {};
    QByteArray m_rescan;        // bytes to search again after a drop
};
