#pragma once
// Frames exchanged with the processor and their transport in HID reports.
//
// A frame is a 14-byte header, n payload bytes, an XOR check byte and an end
// byte (n + 16 bytes). The check byte is the XOR of frame bytes 4 .. 13+n
// (type through the last payload byte). Frames travel in 65-byte reports:
// byte 0 is the report id 0, bytes 1..64 carry the next 64 frame bytes.
//
// Any thread: the helpers here are pure; g_TxHeader and g_RxHeader are
// guarded by g_ModelMutex.

#include "hid/HidReport.h"

#include <QByteArray>
#include <QList>
#include <cstdint>

// Frame type (header byte 4).
enum DeviceFrameType {
    kFrameWrite = 0xA1,     // host write
    kFrameRead = 0xA2,      // host read request
    kReplyData = 0x53,      // 'S': reply with payload
    kReplyAck = 0x51,       // 'Q': acknowledgement
    kReplyPending = 0x52,   // 'R': answer not ready yet
};

// Record class (header byte 7).
enum DeviceClass {
    kClassMusic = 3,        // music record, channel 0
    kClassOutput = 4,       // output record, channel = output 0..5
    kClassSys = 9,          // system item (channel = SysItem) or bootloader command
    kClass10 = 10,          // defined, never sent
};

// System items (channel byte of a class-9 frame).
enum SysItem {
    kSysName = 0,           // 16-byte name (value 0 current, 1..6 stored preset)
    kSysMain = 2,           // g_SentSys 0..7
    kSysLamp = 3,           // status report (read only)
    kSysVersion = 4,        // version text (read only)
    kSysMisc = 5,           // g_SentSys 8..15
    kSysChTypes = 6,        // g_SentSys 16..23
    kSysItem7 = 7,          // g_SentSys 24..31
    kSysMixer = 8,          // g_SentSys 32..39
    kSysDeviceInfo = 18,    // g_SentSys 40..87 (reply only)
    kSys28 = 28,            // 8 zeros
    kSysPreset = 52,        // g_SentSys 24..31
    kSys96 = 96,            // 8 zeros
};

// Where a system item lies in the system record (SysData::b): its first byte
// and its size; -1 and 0 for items that have no bytes there (name, status
// report, version, the zero items).
constexpr int sysItemOffset(int item)
{
    switch (item) {
    case kSysMain: return 0;
    case kSysMisc: return 8;
    case kSysChTypes: return 16;
    case kSysItem7:
    case kSysPreset: return 24;
    case kSysMixer: return 32;
    case kSysDeviceInfo: return 40;
    default: return -1;
    }
}
int sysItemSize(int item);

constexpr uint8_t g_SyncByte = 0x6B;        // three of them open a frame
constexpr uint8_t kFrameStartByte = 0xEE;   // frame byte 3
constexpr uint8_t kFrameEndByte = 0xAA;     // last frame byte
constexpr uint8_t g_DeviceAddress = 1;      // header byte 5, always 1
constexpr uint8_t kWholeChannel = 0x77;     // data id 'w': the whole record

constexpr int kFrameHeaderSize = 14;
constexpr int kFrameOverhead = 16;          // header + check byte + end byte
constexpr int kReadPayloadLength = 8;       // every read request carries 8 zeros
constexpr int kOutputRecordLength = 296;
constexpr int kMusicRecordLength = 112;
constexpr int kNamePayloadLength = 16;
constexpr int kNameSentBytes = 15;          // name bytes put into a name write
constexpr int kMaxFrameSize = 312;          // whole output record
// Frame bytes per HID report: a report (g_ReportLength, hid/HidReport.h)
// without its id byte.
constexpr int kReportDataSize = g_ReportLength - 1;
constexpr int kChunkBufferSize = 416;       // one frame being written
constexpr int kReceiveBufferSize = 400;     // one frame being assembled (from 0xEE on)

#pragma pack(push, 1)
struct FrameHeader {            // 14 bytes, frame bytes 0..13
    uint8_t sync[3];            // g_SyncByte x3
    uint8_t start;              // kFrameStartByte
    uint8_t type;               // DeviceFrameType
    uint8_t address;            // g_DeviceAddress
    uint8_t value;              // 0 current data, 1..6 stored preset (delete: preset to delete)
    uint8_t devClass;           // DeviceClass
    uint8_t channel;            // output, 0 (music), SysItem or bootloader command
    uint8_t dataId;             // item index, kWholeChannel, 0 for class 9
    uint8_t zero[2];
    uint8_t length_[2];         // payload length, u16 little-endian

    uint16_t length() const { return uint16_t(length_[0] | (length_[1] << 8)); }
    void setLength(uint16_t n) { length_[0] = uint8_t(n & 0xFF); length_[1] = uint8_t(n >> 8); }
    // Sync bytes and the start byte: the fixed part of every frame.
    void setSync() { sync[0] = sync[1] = sync[2] = g_SyncByte; start = kFrameStartByte; }
    const uint8_t *bytes() const { return reinterpret_cast<const uint8_t *>(this); }
    uint8_t *bytes() { return reinterpret_cast<uint8_t *>(this); }
};
#pragma pack(pop)
static_assert(sizeof(FrameHeader) == kFrameHeaderSize, "FrameHeader layout");

// Template of the next frame to build. initDeviceData() sets the sync bytes
// and 0xEE; the frame batches and the upgrade sequences set the rest (bytes
// 10..11 stay zero). Guarded by g_ModelMutex; written only by setTxHeader.
extern FrameHeader g_TxHeader;

// The header of a host frame: sync bytes, 0xEE, the device address and the
// given fields (bytes 10..11 zero). Pure.
FrameHeader hostHeader(int type, int devClass, int channel, int dataId, int value, int length);
// Makes header the template of the next frame (under the model lock) and
// returns it. The only writer of g_TxHeader.
FrameHeader setTxHeader(const FrameHeader &header);
// Header of the last accepted reply (the address byte is not kept). Written
// by the link thread under g_ModelMutex.
extern FrameHeader g_RxHeader;

// Payload length of a host write: class 4: 296 whole / 8 item; class 3: 112
// whole / 8 item; class 9: 16 for the name (item 0), else 8; class 10: 16.
// Unknown classes: 8.
int writePayloadLength(int devClass, int channel, bool whole);

// XOR of count bytes.
uint8_t xorBytes(const uint8_t *p, int count);

// Builds a complete frame from a header and a payload: the payload length is
// the header's; at most that many bytes are taken from payload, the rest is
// zero. Sets check and end byte. The header's sync bytes are taken as given.
QByteArray assembleFrame(const FrameHeader &header, const QByteArray &payload);

// Checks a complete frame (frame byte 0 on): size, sync, start, length, XOR,
// end byte.
bool isValidFrame(const QByteArray &frame);

// Cuts a frame into 65-byte reports (report id 0, 64 frame bytes each, the
// last zero padded). A frame is held in a kChunkBufferSize buffer; a longer
// frame is refused (loadFrame returns false and nextReport hands out nothing).
class ReportChunker
{
public:
    bool loadFrame(const QByteArray &frame);
    bool loadFrame(const char *data, int length);
    // Fills report[0..64]; false when the whole frame has been handed out.
    bool nextReport(uint8_t *report);
    // Number of reports a frame of this many bytes takes.
    static int reportCount(int frameLength);
    int position() const { return m_pos; }
    int length() const { return m_len; }

private:
    uint8_t m_buf[kChunkBufferSize] = {};
    int m_len = 0;
    int m_pos = 0;
};

// Convenience: all reports of a frame, each g_ReportLength bytes.
QList<QByteArray> frameToReports(const QByteArray &frame);
