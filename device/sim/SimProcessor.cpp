/*
 * Holds the simulated processor's state and turns one decoded host frame into its reply frames.
 * handleFrame() sends the class-9 write commands the bootloader recognises to SimBootloader and
 * records each one. While the bootloader is active, every other frame gets no answer. Otherwise,
 * reads go through readPayload() and writes go through storeWrite(). Both pick a setting by the
 * frame's value: 0 for the current data, 1..kSimStoredPresets for a stored preset. reply() builds
 * every answer frame from the request's header.
 */
#include "sim/SimProcessor.h"
#include "records/ProductStrings.h"

#include <cstring>

namespace {

constexpr int kDeviceInfoFirst = kSimSysInfo;
constexpr int kDeviceInfoLength = kSimSysInfoBytes;
// Every reply frame carries this address byte.
constexpr uint8_t kAddress = 1;

QByteArray bytesOf(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

void copyInto(void *dst, int dstSize, const QByteArray &src)
{
    // Copies at most dstSize bytes, fewer when src is shorter, and leaves the rest of dst as it
    // was. That is why lock() and setName() zero their target first: a 4-byte password in a 6-byte
    // field then ends in two zeros.
    std::memcpy(dst, src.constData(), size_t(qMin(dstSize, src.size())));
}

} // namespace

SimProcessor::SimProcessor()
{
    // reset() fills every array, including m_sys, which has no initialiser of its own.
    reset();
}

void SimProcessor::reset()
{
    simFactorySetting(m_current);
    // Each empty slot holds the factory records, so recalling it before anything is stored yields
    // the factory data.
    for (SimSetting &p : m_presets) {
        p = m_current;
        std::memset(p.name, 0, sizeof p.name);   // no stored preset yet
    }
    simFactorySys(m_sys);
    m_version = QStringLiteral("VEDA-RI1.00");
    m_upgradeCommands.clear();
    // The bootloader goes inactive again, so a reset device answers normal frames.
    m_boot.reset();
}

void SimProcessor::lock(const QByteArray &password)
{
    // The locked marker is the first byte of every output's lock item. The password goes only into
    // output 0 and is cut to 6 bytes.
    for (int o = 0; o < kSimOutputs; ++o)
        m_current.out[o][kSimOutLock * kSimItemBytes] = kSimLocked;
    uint8_t *pw = m_current.out[0] + kSimOutLock * kSimItemBytes + 2;
    std::memset(pw, 0, 6);
    copyInto(pw, 6, password);
}

SimSetting *SimProcessor::setting(int value)
{
    if (value == 0)
        return &m_current;
    if (value >= 1 && value <= kSimStoredPresets)
        return &m_presets[value - 1];
    return nullptr;
}

const SimSetting *SimProcessor::setting(int value) const
{
    // The const overload reuses the non-const lookup and only reads through the result.
    return const_cast<SimProcessor *>(this)->setting(value);
}

QByteArray SimProcessor::name(int value) const
{
    const SimSetting *p = setting(value);
    return p ? bytesOf(p->name, sizeof p->name) : QByteArray();
}

void SimProcessor::setName(int value, const QByteArray &name)
{
    if (SimSetting *p = setting(value)) {
        std::memset(p->name, 0, sizeof p->name);
        copyInto(p->name, sizeof p->name, name);
    }
}

QByteArray SimProcessor::output(int value, int channel) const
{
    const SimSetting *p = setting(value);
    if (!p || channel < 0 || channel >= kSimOutputs)
        return QByteArray();
    return bytesOf(p->out[channel], kSimOutputBytes);
}

void SimProcessor::setOutput(int value, int channel, const QByteArray &record)
{
    SimSetting *p = setting(value);
    if (p && channel >= 0 && channel < kSimOutputs)
        copyInto(p->out[channel], kSimOutputBytes, record);
}

QByteArray SimProcessor::music(int value) const
{
    const SimSetting *p = setting(value);
    return p ? bytesOf(p->music, kSimMusicBytes) : QByteArray();
}

QByteArray SimProcessor::sys() const
{
    return bytesOf(m_sys, kSimSysBytes);
}

void SimProcessor::setSysByte(int index, uint8_t byte)
{
    if (index >= 0 && index < kSimSysBytes)
        m_sys[index] = byte;
}

QByteArray SimProcessor::statusReport() const
{
    // Bytes not set below stay zero. The volume bytes keep their m_sys indices in the report, and
    // byte 14 takes the sound-on byte.
    QByteArray s(kStatusLength, '\0');
    s[0] = char(m_sys[kSimSysSource]);
    for (int i = kSimSysVolumeFirst; i <= kSimSysVolumeLast; ++i)
        s[i] = char(m_sys[i]);
    s[14] = char(m_sys[kSimSysSoundOn]);
    return s;
}

QByteArray SimProcessor::reply(const FrameHeader &request, uint8_t type,
                               const QByteArray &payload)
{
    // Starting from the request keeps its class, channel, value and data id. The length is set
    // from the payload, so it always matches.
    FrameHeader h = request;
    h.setSync();
    h.type = type;
    h.address = kAddress;
    h.zero[0] = h.zero[1] = 0;
    h.setLength(uint16_t(payload.size()));
    return assembleFrame(h, payload);
}

QByteArray SimProcessor::readPayload(const FrameHeader &h, bool wrongVersion, bool *ok)
{
    *ok = true;
    switch (h.devClass) {
    case kClassSys: {
        if (h.channel == kSysVersion) {
            // The text is cut to 11 bytes inside a zeroed 12-byte payload, so byte 11 is always 0.
            const QByteArray text = (wrongVersion ? foreignVersionText() : m_version)
                                        .toLatin1().left(11);
            QByteArray p(12, '\0');
            std::memcpy(p.data(), text.constData(), size_t(text.size()));
            return p;
        }
        if (h.channel == kSysName) {
            // An out-of-range value gives an empty name and therefore a 'Q'. A valid 16-byte name
            // is cut to kNameReplyLength bytes.
            const QByteArray n = name(h.value);
            if (n.isEmpty())
                break;
            return n.left(kNameReplyLength);
        }
        if (h.channel == kSysLamp)
            return statusReport();
        if (h.channel == kSysDeviceInfo)
            return bytesOf(m_sys + kDeviceInfoFirst, kDeviceInfoLength);
        // Any other channel is looked up as a system item. An unknown one falls through to the
        // 'Q'.
        const int off = sysItemOffset(h.channel);
        if (off >= 0)
            return bytesOf(m_sys + off, kSimItemBytes);
        break;
    }
    case kClassOutput: {
        if (h.channel >= kSimOutputs)
            break;
        if (h.dataId == kWholeChannel) {
            const QByteArray r = output(h.value, h.channel);
            if (r.isEmpty())
                break;
            return r;
        }
        // Recall of a stored preset, output by output.
        if (h.value >= 1 && h.value <= kSimStoredPresets) {
            // A read whose data id is not kWholeChannel, with value 1..kSimStoredPresets, recalls
            // that preset's record for this channel into the current data. Channel 0 also recalls
            // the music record and records the preset number. The reply is the current record
            // after the copy.
            const SimSetting &from = m_presets[h.value - 1];
            std::memcpy(m_current.out[h.channel], from.out[h.channel], kSimOutputBytes);
            if (h.channel == 0)
                std::memcpy(m_current.music, from.music, kSimMusicBytes);
            m_sys[kSimSysPresetNo] = h.value;
        } else if (h.value != 0) {
            break;
        }
        // Value 0 arrives here unchanged and simply reads the current record.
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
    // Every break above ends here, and handleFrame() then answers with a 'Q'.
    return QByteArray();
}

bool SimProcessor::storeWrite(const FrameHeader &h, const QByteArray &payload)
{
    const int n = payload.size();
    // p is needed only for output, music and name writes. The other system writes ignore the
    // value.
    SimSetting *p = setting(h.value);
    switch (h.devClass) {
    case kClassOutput:
        if (!p || h.channel >= kSimOutputs)
            return false;
        // A full-length payload replaces the whole record. A payload of kSimItemBytes replaces
        // item dataId, starting at byte dataId * kSimItemBytes. Any other length is refused.
        if (n == kSimOutputBytes) {
            copyInto(p->out[h.channel], kSimOutputBytes, payload);
            return true;
        }
        if (n == kSimItemBytes && h.dataId < kSimOutputItems) {
            copyInto(p->out[h.channel] + h.dataId * kSimItemBytes, kSimItemBytes, payload);
            return true;
        }
        return false;
    case kClassMusic:
        if (!p)
            return false;
        if (n == kSimMusicBytes) {
            copyInto(p->music, kSimMusicBytes, payload);
            return true;
        }
        if (n == kSimItemBytes && h.dataId < kSimMusicItems) {
            copyInto(p->music + h.dataId * kSimItemBytes, kSimItemBytes, payload);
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
        // Longer payloads are accepted, and only their first kDeviceInfoLength bytes are used.
        if (h.channel == kSysDeviceInfo && n >= kDeviceInfoLength) {
            copyInto(m_sys + kDeviceInfoFirst, kDeviceInfoLength, payload);
            return true;
        }
        const int off = sysItemOffset(h.channel);
        if (off >= 0 && n >= kSimItemBytes) {
            copyInto(m_sys + off, kSimItemBytes, payload);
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
    QList<QByteArray> out;
    if (header.type == kFrameWrite && header.devClass == kClassSys
        && SimBootloader::isCommand(header.channel)) {
        // Each recognised command is recorded before the bootloader sees it, including while it is
        // inactive or when it refuses the command.
        m_upgradeCommands.append(header.channel);
        out = m_boot.handle(header, payload);
        if (options.echoWrites) {
            for (QByteArray &r : out) {
                FrameHeader rh;
                // The header is read back from the start of each reply frame, so the echo keeps
                // the reply's channel (kRefusal for a refused command) and carries the request's
                // payload.
                std::memcpy(&rh, r.constData(), sizeof rh);
                r = reply(rh, kReplyData, payload);
            }
        }
        return out;
    }
    // A non-command frame clears the restart flag, so restartRequested() describes only the frame
    // just handled.
    m_boot.clearRestart();
    if (m_boot.active())
        return out;                                 // the bootloader ignores normal frames
    if (header.type == kFrameRead) {
        bool ok = false;
        const QByteArray data = readPayload(header, options.wrongVersion, &ok);
        out.append(ok ? reply(header, kReplyData, data) : reply(header, kReplyAck, QByteArray()));
        return out;
    }
    if (header.type != kFrameWrite)
        return out;                                 // not a host frame: no answer

    // The answer is the same whether or not storeWrite() stored the data.
    storeWrite(header, payload);
    out.append(options.echoWrites ? reply(header, kReplyData, payload)
                                  : reply(header, kReplyAck, QByteArray()));
    return out;
}
