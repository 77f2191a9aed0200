#include "protocol/FrameReceiver.h"
#include <cstring>

namespace {
// Offsets in the assembly buffer, which starts at frame byte 3 (0xEE).
constexpr int kAsmMinHeld = 13;                      // bytes needed before the size is trusted
constexpr int kAsmLengthLo = 12 - 3;
constexpr int kAsmLengthHi = 13 - 3;
constexpr int kAsmOverhead = kFrameOverhead - 3;     // expected size = n + 13
}

void FrameReceiver::reset()
{
    m_held = 0;
    m_expected = 0;
    m_syncCount = 0;
    m_inFrame = false;
    m_rescan.clear();
}

bool FrameReceiver::feedReport(uint8_t *report)
{
    uint8_t scan[kReportDataSize];
    std::memcpy(scan, report + 1, kReportDataSize);
    std::memset(report, 0, g_ReportLength);
    return assembleBytes(scan, kReportDataSize);
}

bool FrameReceiver::assembleBytes(const uint8_t *bytes, int count)
{
    if (!bytes || count <= 0)
        return false;
    // The bytes are searched where they lie; only a dropped frame, whose
    // bytes after its start byte are searched again, needs a copy.
    const uint8_t *p = bytes;
    int left = count;
    QByteArray work;
    for (;;) {
        while (left > 0) {
            if (!m_inFrame && m_syncCount == 0 && left >= 4 && p[0] == g_SyncByte
                && p[1] == g_SyncByte && p[2] == g_SyncByte && p[3] == kFrameStartByte) {
                // A frame that starts where the search stands, as a reply
                // does at the start of its report: its three sync bytes and
                // its start byte open it at once, as byte by byte.
                openFrame();
                p += 4;
                left -= 4;
                // When the whole frame lies in the input, as a short reply
                // does, it is taken at once and checked as byte by byte.
                const int rest = wholeFrameAhead(p, left);
                if (rest > 0) {
                    std::memcpy(m_buf + 1, p, size_t(rest));
                    m_held = m_expected = rest + 1;
                    p += rest;
                    left -= rest;
                    if (completeFrame())
                        return true; // the rest of the report is not searched
                    break;           // dropped: search again after its start byte
                }
                continue;
            }
            if (m_inFrame) {
                // Inside a frame the bytes up to the next one that matters
                // are taken as they come: the last header byte, which gives
                // the size, or else the frame's last byte, which completes
                // it. feedByte takes that one.
                const int upTo = m_expected > 0 ? m_expected : kAsmMinHeld;
                const int take = qMin(left, upTo - m_held - 1);
                if (take > 0) {
                    std::memcpy(m_buf + m_held, p, size_t(take));
                    m_held += take;
                    p += take;
                    left -= take;
                    continue;
                }
            }
            --left;
            if (feedByte(*p++))
                return true; // the rest of the report is not searched
            if (!m_rescan.isEmpty())
                break;
        }
        if (m_rescan.isEmpty())
            return false;
        // A dropped frame: search the bytes after its start byte again,
        // then the rest of the input. Every drop gives back one byte less
        // than it took, so this ends.
        work = m_rescan + QByteArray(reinterpret_cast<const char *>(p), left);
        m_rescan.clear();
        p = reinterpret_cast<const uint8_t *>(work.constData());
        left = work.size();
    }
}

bool FrameReceiver::feedByte(uint8_t b)
{
    if (!m_inFrame) {
        if (b == g_SyncByte) {
            if (m_syncCount < 4)
                ++m_syncCount;      // four or more never start a frame
        } else if (b == kFrameStartByte && m_syncCount == 3) {
            openFrame();
        } else {
            m_syncCount = 0;
        }
        return false;
    }

    // m_expected, when known, never exceeds the buffer; before it is known
    // fewer than kAsmMinHeld bytes are held.
    m_buf[m_held++] = b;
    if (m_expected == 0) {
        if (m_held < kAsmMinHeld)
            return false;
        const int n = m_buf[kAsmLengthLo] | (m_buf[kAsmLengthHi] << 8);
        m_expected = n + kAsmOverhead;
        if (m_expected > kReceiveBufferSize) {
            dropFrame();
            return false;
        }
    }
    if (m_held < m_expected)
        return false;
    return completeFrame();
}

int FrameReceiver::wholeFrameAhead(const uint8_t *p, int left) const
{
    // p is buffer byte 1: the length field lies at buffer bytes 9 and 10.
    if (left < kAsmMinHeld - 1)
        return 0;
    const int expected = (p[kAsmLengthLo - 1] | (p[kAsmLengthHi - 1] << 8)) + kAsmOverhead;
    if (expected > kReceiveBufferSize || expected - 1 > left)
        return 0;
    return expected - 1;
}

bool FrameReceiver::completeFrame()
{
    if (!checkFrame()) {
        dropFrame();
        return false;
    }
    std::memcpy(m_header.bytes() + 3, m_buf, kFrameHeaderSize - 3);
    m_header.sync[0] = m_header.sync[1] = m_header.sync[2] = g_SyncByte;
    m_inFrame = false;
    m_syncCount = 0;
    return true;
}

void FrameReceiver::openFrame()
{
    m_syncCount = 0;
    m_inFrame = true;
    m_buf[0] = kFrameStartByte;
    m_held = 1;
    m_expected = 0;
}

bool FrameReceiver::checkFrame() const
{
    if (m_buf[m_expected - 1] != kFrameEndByte)
        return false;
    return xorBytes(m_buf + 1, m_expected - 3) == m_buf[m_expected - 2];
}

void FrameReceiver::dropFrame()
{
    ++m_dropped;
    m_rescan = QByteArray(reinterpret_cast<const char *>(m_buf + 1), m_held - 1);
    m_held = 0;
    m_expected = 0;
    m_syncCount = 0;
    m_inFrame = false;
}

QByteArray FrameReceiver::payload() const
{
    return QByteArray(reinterpret_cast<const char *>(payloadData()), payloadLength());
}

QByteArray FrameReceiver::frame() const
{
    const int n = payloadLength();
    QByteArray f(3, char(g_SyncByte));
    f.append(reinterpret_cast<const char *>(m_buf), n + kAsmOverhead);
    return f;
}
