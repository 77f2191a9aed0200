/*
 * Simulates the processor's side of the frame protocol. handleFrame takes one host frame and
 * returns the replies. Reads go through readPayload, which serves the version, names, status,
 * device info and system items from the byte array m_sys, and output and music records from either
 * the current data (value 0) or a stored preset. Writes go through storeWrite into that same
 * state. Upgrade commands are only logged in m_upgradeCommands and acknowledged. reset() builds
 * the whole state, and the constructor runs it first.
 */
#include "SimProcessor.h"

#include <cstring>

namespace {

// readPayload returns this many bytes for a system item, storeWrite needs at least this many for
// one, and exactly this many for a single output or music item.
constexpr int kSysItemBytes = 8;
// Device info covers bytes 40..87 of m_sys.b, and the serial at 48 lies inside it, so reset must
// write the serial after filling that range.
constexpr int kDeviceInfoFirst = 40;
constexpr int kDeviceInfoLength = 48;
constexpr int kSerialFirst = 48;
constexpr uint8_t kRestartCommand = 54;

// Bootloader commands (52 and 53 are system items, not commands).
bool isUpgradeCommand(int c)
{
    // A system-class write whose channel is one of these is logged and acknowledged in
    // handleFrame, never stored.
    return (c >= 49 && c <= 51) || (c >= 54 && c <= 59);
}

// First byte of a system item in SysData, or -1 for items without bytes.
int sysItemOffset(int item)
{
    // kSysItem7 and kSysPreset share offset 24, so they read and write the same 8 bytes; any item
    // not listed returns -1 and is refused by readPayload and storeWrite.
    switch (item) {
    case kSysMain: return 0;
    case kSysMisc: return 8;
    case kSysChTypes: return 16;
    case kSysItem7:
    case kSysPreset: return 24;
    case kSysMixer: return 32;
    default: return -1;
    }
}

// When this is false, reset builds a zeroed state instead of copying the defaults.
bool looksInitialised(const PresetData &d)
{
    // initDeviceData gives every band a frequency of at least 20 Hz.
    return d.out[0].band[0].frequency() != 0;
}

QByteArray bytesOf(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

// Copies min(dstSize, src.size()) bytes; a shorter source leaves the tail of dst unchanged, which
// is why setName zeroes the field first.
void copyInto(void *dst, int dstSize, const QByteArray &src)
{
    std::memcpy(dst, src.constData(), size_t(qMin(dstSize, src.size())));
}

} // namespace

SimProcessor::SimProcessor()
{
    reset();
}

void SimProcessor::reset()
{
    // The zero-state fallback sets the same bytes that statusReport reads: the source, bytes 2..7
    // and sound-on.
    if (looksInitialised(g_DefaultData)) {
        m_current = g_DefaultData;
        m_sys = g_DefaultSys;
    } else {
        std::memset(&m_current, 0, sizeof m_current);
        std::memset(&m_sys, 0, sizeof m_sys);
        m_sys.b[kSysSource] = kSourceHighLevel;
        for (int i = 2; i <= 7; ++i)
            m_sys.b[i] = 60;
        m_sys.b[kSysSoundOn] = 1;
    }
    // The current data carries no name, and every stored preset starts as a nameless copy of it.
    std::memset(m_current.name, 0, sizeof m_current.name);
    for (PresetData &p : m_presets) {
        p = m_current;
        std::memset(p.name, 0, sizeof p.name);   // no stored preset yet
    }
    // Filling with 0xFF must come before the serial is copied into the middle of the range; the
    // copy includes the terminating zero.
    std::memset(m_sys.b + kDeviceInfoFirst, 0xFF, kDeviceInfoLength);
    static const char serial[] = "SIM-0000001";
    std::memcpy(m_sys.b + kSerialFirst, serial, sizeof serial);
    m_sys.b[kSysPresetNo] = 0;
    // A set g_ExpectedDeviceVersion becomes the version that a normal version read reports.
    m_version = g_ExpectedDeviceVersion.isEmpty() ? QStringLiteral("VEDA-RI1.00")
                                                  : g_ExpectedDeviceVersion;
    m_restartRequested = false;
    m_upgradeCommands.clear();
}

PresetData *SimProcessor::preset(int value)
{
    // Value 0 is the current data, stored preset number n maps to m_presets[n - 1], and anything
    // else yields null, which every caller treats as unknown.
    if (value == 0)
        return &m_current;
    if (isStoredPresetNumber(value))
        return &m_presets[value - 1];
    return nullptr;
}

QByteArray SimProcessor::name(int value) const
{
    // const_cast lets the const readers reuse preset(); they only read through the pointer.
    PresetData *p = const_cast<SimProcessor *>(this)->preset(value);
    return p ? bytesOf(p->name, sizeof p->name) : QByteArray();
}

void SimProcessor::setName(int value, const QByteArray &name)
{
    if (PresetData *p = preset(value)) {
        std::memset(p->name, 0, sizeof p->name);
        copyInto(p->name, sizeof p->name, name);
    }
}

QByteArray SimProcessor::output(int value, int channel) const
{
    PresetData *p = const_cast<SimProcessor *>(this)->preset(value);
    // An empty result tells readPayload that the preset or channel does not exist.
    if (!p || channel < 0 || channel >= kOutputCount)
        return QByteArray();
    return bytesOf(&p->out[channel], sizeof(OutputRecord));
}

void SimProcessor::setOutput(int value, int channel, const QByteArray &record)
{
    PresetData *p = preset(value);
    if (p && channel >= 0 && channel < kOutputCount)
        copyInto(&p->out[channel], sizeof(OutputRecord), record);
}

QByteArray SimProcessor::music(int value) const
{
    PresetData *p = const_cast<SimProcessor *>(this)->preset(value);
    return p ? bytesOf(&p->music, sizeof(MusicRecord)) : QByteArray();
}

QByteArray SimProcessor::sys() const
{
    return bytesOf(m_sys.b, sizeof m_sys.b);
}

void SimProcessor::setSysByte(int index, uint8_t byte)
{
    // An index outside m_sys.b is ignored without notice.
    if (index >= 0 && index < int(sizeof m_sys.b))
        m_sys.b[index] = byte;
}

QByteArray SimProcessor::statusReport() const
{
    // Only bytes 0, 2..7 and 14 are filled; every other byte of the report stays zero.
    QByteArray s(kStatusLength, '\0');
    s[0] = char(m_sys.b[kSysSource]);
    for (int i = 2; i <= 7; ++i)
        s[i] = char(m_sys.b[i]);
    s[14] = char(m_sys.b[kSysSoundOn]);
    return s;
}

QByteArray SimProcessor::reply(const FrameHeader &request, uint8_t type,
                               const QByteArray &payload)
{
    // Starting from the request keeps its class, channel, data id and value, so the reply matches
    // the frame it answers; only sync, type, address, the zero bytes and the length change.
    FrameHeader h = request;
    h.setSync();
    h.type = type;
    h.address = g_DeviceAddress;
    h.zero[0] = h.zero[1] = 0;
    h.setLength(uint16_t(payload.size()));
    return assembleFrame(h, payload);
}

// *ok false means handleFrame answers with an empty acknowledgement. A recall read also changes
// the current data and the preset number.
QByteArray SimProcessor::readPayload(const FrameHeader &h, bool wrongVersion, bool *ok)
{
    *ok = true;
    switch (h.devClass) {
    case kClassSys: {
        if (h.channel == kSysVersion) {
            // The text is cut to 11 bytes inside a 12-byte zeroed buffer, so the reply always ends
            // in at least one zero byte.
            const QByteArray text = (wrongVersion ? foreignVersionText() : m_version)
                                        .toLatin1().left(11);
            QByteArray p(12, '\0');
            std::memcpy(p.data(), text.constData(), size_t(text.size()));
            return p;
        }
        if (h.channel == kSysName) {
            const QByteArray n = name(h.value);
            // Empty only for an unknown preset number; an all-zero (deleted) name is still
            // returned.
            if (n.isEmpty())
                break;
            return n.left(kNameReplyLength);
        }
        if (h.channel == kSysLamp)
            return statusReport();
        if (h.channel == kSysDeviceInfo)
            return bytesOf(m_sys.b + kDeviceInfoFirst, kDeviceInfoLength);
        const int off = sysItemOffset(h.channel);
        if (off >= 0)
            return bytesOf(m_sys.b + off, kSysItemBytes);
        break;
    }
    case kClassOutput: {
        if (h.channel >= kOutputCount)
            break;
        if (h.dataId == kWholeChannel) {
            const QByteArray r = output(h.value, h.channel);
            if (r.isEmpty())
                break;
            return r;
        }
        // Recall of a stored preset, output by output.
        if (isStoredPresetNumber(h.value)) {
            // A recall copies this one output, plus the music record when the channel is 0, and
            // records the preset number. For example, channel 3 with value 2 copies
            // m_presets[1].out[3] into the current data, then returns current output 3.
            const PresetData &from = m_presets[h.value - 1];
            m_current.out[h.channel] = from.out[h.channel];
            if (h.channel == 0)
                m_current.music = from.music;
            m_sys.b[kSysPresetNo] = h.value;
        } else if (h.value != 0) {
            break;
        }
        // The reply always comes from the current data; value 0 reads it unchanged.
        return output(0, h.channel);
    }
    case kClassMusic: {
        const QByteArray r = music(h.value);
        if (r.isEmpty())
            break;
        return r;
    }
    default:
        break;
    }
    *ok = false;
    return QByteArray();
}

// Accepts a whole record by its exact length, or one item of 8 bytes with an in-range data id.
// handleFrame ignores the result, so a refused write is answered just like a stored one.
bool SimProcessor::storeWrite(const FrameHeader &h, const QByteArray &payload)
{
    const int n = payload.size();
    PresetData *p = preset(h.value);
    switch (h.devClass) {
    case kClassOutput:
        if (!p || h.channel >= kOutputCount)
            return false;
        if (n == kOutputRecordLength) {
            copyInto(&p->out[h.channel], sizeof(OutputRecord), payload);
            return true;
        }
        if (n == kSysItemBytes && h.dataId < kOutputItemCount) {
            copyInto(p->out[h.channel].item(h.dataId), kItemSize, payload);
            return true;
        }
        return false;
    case kClassMusic:
        if (!p)
            return false;
        if (n == kMusicRecordLength) {
            copyInto(&p->music, sizeof(MusicRecord), payload);
            return true;
        }
        if (n == kSysItemBytes && h.dataId < kMusicItemCount) {
            copyInto(p->music.item(h.dataId), kItemSize, payload);
            return true;
        }
        return false;
    case kClassSys: {
        if (h.channel == kSysName) {
            if (!p)
                return false;
            setName(h.value, payload);      // all zeros: the preset is deleted
            return true;
        }
        // Needs at least 48 bytes; any bytes beyond them are ignored.
        if (h.channel == kSysDeviceInfo && n >= kDeviceInfoLength) {
            copyInto(m_sys.b + kDeviceInfoFirst, kDeviceInfoLength, payload);
            return true;
        }
        const int off = sysItemOffset(h.channel);
        if (off >= 0 && n >= kSysItemBytes) {
            copyInto(m_sys.b + off, kSysItemBytes, payload);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

QList<QByteArray> SimProcessor::handleFrame(const FrameHeader &header, const QByteArray &payload,
                                            const Options &options)
{
    // Cleared on every frame, so the flag is true only right after the frame that carried the
    // restart command.
    m_restartRequested = false;
    QList<QByteArray> out;
    if (header.type == kFrameRead) {
        bool ok = false;
        const QByteArray data = readPayload(header, options.wrongVersion, &ok);
        // A read always gets exactly one reply: its data, or an empty acknowledgement when it
        // could not be served.
        out.append(ok ? reply(header, kReplyData, data) : reply(header, kReplyAck, QByteArray()));
        return out;
    }
    if (header.type != kFrameWrite)
        return out;                                 // not a host frame: no answer

    if (header.devClass == kClassSys && isUpgradeCommand(header.channel)) {
        m_upgradeCommands.append(header.channel);
        m_restartRequested = header.channel == kRestartCommand;
        out.append(reply(header, kReplyAck, QByteArray()));
        return out;
    }
    storeWrite(header, payload);
    // With echoWrites the written payload comes back as data; otherwise an empty acknowledgement
    // is sent.
    out.append(options.echoWrites ? reply(header, kReplyData, payload)
                                  : reply(header, kReplyAck, QByteArray()));
    return out;
}
