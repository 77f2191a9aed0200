/*
 * Builds host frames, checks received ones and cuts frames into reports. A frame is the header
 * bytes, header.length() payload bytes, an XOR check byte and kFrameEndByte. assembleFrame writes
 * that layout and isValidFrame checks it. ReportChunker keeps one loaded frame, and each
 * nextReport call hands out its next kReportDataSize bytes until the frame is used up. g_TxHeader
 * is replaced through setTxHeader, which holds the model lock.
 */
#include "protocol/DeviceFrames.h"
#include "records/DeviceData.h"
#include <QMutexLocker>
#include <cstring>

FrameHeader g_TxHeader = {};
FrameHeader g_RxHeader = {};

namespace {
// The model's start state includes the frame template's fixed bytes: the
// sync bytes and 0xEE, the rest of the template kept.
void syncTxHeader()
{
    // Copied and written back through setTxHeader so the store happens under the model lock.
    FrameHeader tx = g_TxHeader;
    tx.setSync();
    setTxHeader(tx);
}

// The comma expression registers syncTxHeader as a device-data init step during static
// initialization.
[[maybe_unused]] const bool s_syncAtInit = (addDeviceDataInitStep(syncTxHeader), true);
} // namespace

FrameHeader hostHeader(int type, int devClass, int channel, int dataId, int value, int length)
{
    FrameHeader h = {};
    h.setSync();
    h.type = uint8_t(type);
    h.address = g_DeviceAddress;
    h.value = uint8_t(value);
    h.devClass = uint8_t(devClass);
    h.channel = uint8_t(channel);
    h.dataId = uint8_t(dataId);
    h.setLength(uint16_t(length));
    return h;
}

FrameHeader setTxHeader(const FrameHeader &header)
{
    QMutexLocker lock(&g_ModelMutex);
    g_TxHeader = header;
    return g_TxHeader;
}

int writePayloadLength(int devClass, int channel, bool whole)
{
    switch (devClass) {
    // whole picks the full record length; otherwise one item of 8 bytes.
    case kClassOutput: return whole ? kOutputRecordLength : 8;
    case kClassMusic: return whole ? kMusicRecordLength : 8;
    case kClassSys: return channel == kSysName ? kNamePayloadLength : 8;
    case kClass10: return 16;
    default: return 8;
    }
}

uint8_t xorBytes(const uint8_t *p, int count)
{
    // Eight bytes at a time, folded at the end: the same XOR of every byte.
    uint64_t wide = 0;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, sizeof w);
        wide ^= w;
    }
    wide ^= wide >> 32;
    wide ^= wide >> 16;
    wide ^= wide >> 8;
    uint8_t x = uint8_t(wide);
    for (; i < count; ++i)
        x ^= p[i];
    return x;
}

QByteArray assembleFrame(const FrameHeader &header, const QByteArray &payload)
{
    const int n = header.length();
    QByteArray frame(n + kFrameOverhead, '\0');
    uint8_t *f = reinterpret_cast<uint8_t *>(frame.data());
    std::memcpy(f, header.bytes(), kFrameHeaderSize);
    // A shorter payload leaves the rest of the payload zero; a longer one is cut to n.
    const int copy = qMin(n, payload.size());
    if (copy > 0)
        std::memcpy(f + kFrameHeaderSize, payload.constData(), size_t(copy));
    // The check byte covers byte 4 through the payload's end, skipping the three sync bytes and
    // the start byte.
    f[kFrameHeaderSize + n] = xorBytes(f + 4, kFrameHeaderSize - 4 + n);
    f[kFrameHeaderSize + n + 1] = kFrameEndByte;
    return frame;
}

bool isValidFrame(const QByteArray &frame)
{
    if (frame.size() < kFrameOverhead)
        return false;
    const uint8_t *f = reinterpret_cast<const uint8_t *>(frame.constData());
    if (f[0] != g_SyncByte || f[1] != g_SyncByte || f[2] != g_SyncByte || f[3] != kFrameStartByte)
        return false;
    // The payload length is little-endian at bytes 12 and 13.
    const int n = f[12] | (f[13] << 8);
    if (frame.size() != n + kFrameOverhead)
        return false;
    return f[kFrameHeaderSize + n + 1] == kFrameEndByte
        && f[kFrameHeaderSize + n] == xorBytes(f + 4, kFrameHeaderSize - 4 + n);
}

bool ReportChunker::loadFrame(const QByteArray &frame)
{
    return loadFrame(frame.constData(), frame.size());
}

bool ReportChunker::loadFrame(const char *data, int length)
{
    m_pos = 0;
    // Null, negative or oversized input leaves m_len at 0, so nextReport returns false at once.
    if (!data || length < 0 || length > kChunkBufferSize) {
        m_len = 0;
        return false;
    }
    // Bytes past the frame are never handed out: nextReport pads each
    // report itself.
    if (length > 0)
        std::memcpy(m_buf, data, size_t(length));
    m_len = length;
    return true;
}

bool ReportChunker::nextReport(uint8_t *report)
{
    if (m_pos >= m_len)
        return false;
    // Byte 0 of each report stays zero, and a short last chunk is zero-padded.
    std::memset(report, 0, g_ReportLength);
    const int count = qMin(kReportDataSize, m_len - m_pos);
    std::memcpy(report + 1, m_buf + m_pos, size_t(count));
    // m_pos may pass m_len here; the >= test still ends the frame.
    m_pos += kReportDataSize;
    return true;
}

int ReportChunker::reportCount(int frameLength)
{
    // Rounds up: a frame one byte longer than kReportDataSize needs 2 reports.
    return frameLength <= 0 ? 0 : (frameLength + kReportDataSize - 1) / kReportDataSize;
}

QList<QByteArray> frameToReports(const QByteArray &frame)
{
    QList<QByteArray> reports;
    ReportChunker chunker;
    if (!chunker.loadFrame(frame))
        return reports;
    QByteArray report(g_ReportLength, '\0');
    while (chunker.nextReport(reinterpret_cast<uint8_t *>(report.data())))
        reports.append(report);
    return reports;
}

int sysItemSize(int item)
{
    // The device-info item runs to the end of SysData::b; an item with a negative offset has size
    // 0.
    if (item == kSysDeviceInfo)
        return int(sizeof(SysData::b)) - sysItemOffset(kSysDeviceInfo);
    return sysItemOffset(item) < 0 ? 0 : kItemSize;
}
