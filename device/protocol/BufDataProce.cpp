// Frame builder of BufDataProce: payload sources of every host write.
// Any thread (the GUI thread's request slots, the link thread's own frames):
// it reads the model and g_TxHeader under the model lock and keeps no state.
// The frames of bootloader commands, whose payloads it takes from the
// firmware image (UpgradePayload.h, link thread only), are built by the
// upgrade cycle in the link thread alone.
#include "protocol/BufDataProce.h"
#include "records/DeviceData.h"
#include "protocol/UpgradeFlags.h"
#include "protocol/UpgradePayload.h"
#include <QMutexLocker>

namespace {

QByteArray rawBytes(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

// Payload of a host write; an empty result leaves the payload zero. Every
// source is range-checked, so a header naming an output, preset or item
// that does not exist yields zeros and never reads past a record.
QByteArray writePayload(const FrameHeader &h)
{
    const int n = h.length();
    const int v = h.value;
    switch (h.devClass) {
    case kClassOutput: {
        if (h.channel >= kOutputCount)
            return {};
        if (isStoredPresetNumber(v))
            return rawBytes(&g_StoredPresets[v - 1].out[h.channel], kOutputRecordLength);
        if (v != 0)
            return {};
        const OutputRecord &rec = g_SentData.out[h.channel];
        if (n >= kOutputRecordLength)
            return rawBytes(&rec, kOutputRecordLength);
        if (h.dataId < kOutputItemCount)
            return rawBytes(rec.item(h.dataId), kItemSize);
        return {};
    }
    case kClassMusic: {
        if (isStoredPresetNumber(v))
            return rawBytes(&g_StoredPresets[v - 1].music, kMusicRecordLength);
        if (v != 0)
            return {};
        const MusicRecord &rec = g_SentData.music;
        if (n >= kMusicRecordLength)
            return rawBytes(&rec, kMusicRecordLength);
        if (h.dataId < kMusicItemCount)
            return rawBytes(rec.item(h.dataId), kItemSize);
        return {};
    }
    case kClassSys:
        switch (h.channel) {
        case kSysName:
            // 15 name bytes; the sixteenth payload byte stays zero.
            if (v == 0)
                return rawBytes(g_CurData.name, kNameSentBytes);
            if (isStoredPresetNumber(v))
                return rawBytes(g_StoredPresets[v - 1].name, kNameSentBytes);
            return {};
        case kSysMain:
        case kSysMisc:
        case kSysChTypes:
        case kSysItem7:
        case kSysPreset:
        case kSysMixer: return rawBytes(g_SentSys.b + sysItemOffset(h.channel), kItemSize);
        default: return {};
        }
    default:
        return {};      // class 10 and anything else: zeros
    }
}

} // namespace

BufDataProce::BufDataProce(QObject *parent)
    : QObject(parent)
{
}

QByteArray BufDataProce::buildFrame(bool partial, int partialLength)
{
    FrameHeader header;
    {
        QMutexLocker lock(&g_ModelMutex);
        header = g_TxHeader;
    }
    return buildFrame(header, partial, partialLength);
}

QByteArray BufDataProce::buildFrame(const FrameHeader &header, bool partial, int partialLength)
{
    QByteArray payload;
    if (g_UpgradeRunning.load() && header.type == kFrameWrite && header.devClass == kClassSys
        && isUpgradeCommand(header.channel)) {
        // A bootloader command: its payload comes from the firmware image;
        // partial / partialLength shape the last block of a part.
        payload = takeUpgradePayload(header.channel, partial, partialLength);
    } else if (header.type == kFrameWrite) {
        QMutexLocker lock(&g_ModelMutex);
        payload = writePayload(header);
    }
    return assembleFrame(header, payload);   // never more than the header's length
}
