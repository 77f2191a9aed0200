// The frame batches of the link's operations (any thread; see FrameBatches.h).
#include "protocol/FrameBatches.h"
#include "protocol/BufDataProce.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "records/RequestFlags.h"

#include <QMutexLocker>
#include <utility>

namespace {

// What a frame may name: outputs 0..5, presets 0..6, items of the record.
bool isValidTarget(int devClass, int channel, int dataId, int value, bool whole)
{
    // Value 0 names the current data; any other value must pass isStoredPresetNumber.
    if (value != 0 && !isStoredPresetNumber(value))
        return false;
    switch (devClass) {
    case kClassOutput:
        // A whole write, or the data id kWholeChannel, skips the item range check.
        return channel >= 0 && channel < kOutputCount
            && (whole || dataId == kWholeChannel || (dataId >= 0 && dataId < kOutputItemCount));
    case kClassMusic:
        return whole || dataId == kWholeChannel || (dataId >= 0 && dataId < kMusicItemCount);
    case kClassSys:
        // For system frames only the channel byte is checked; the data id is not.
        return channel >= 0 && channel <= 0xFF;
    case kClass10:
        return true;
    default:
        return false;
    }
}

// Builds a batch under the model lock, numbering its frames.
class Builder
{
public:
    // The lock is held from construction until the Builder is destroyed, so all frames of a batch
    // are built under one lock.
    Builder() : m_lock(&g_ModelMutex) {}

    // The frame of header (made the template of the next frame).
    static QByteArray frame(int type, int devClass, int channel, int dataId, int value, int length)
    {
        // Each frame's header becomes the template before buildFrame uses it, so the frames are
        // built one after another in batch order.
        const FrameHeader h =
            setTxHeader(hostHeader(type, devClass, channel, dataId, value, length));
        return BufDataProce::buildFrame(h);
    }

    bool write(int devClass, int channel, int dataId, int value, bool whole, int progress)
    {
        if (!isValidTarget(devClass, channel, dataId, value, whole))
            return false;
        add(frame(kFrameWrite, devClass, channel, dataId, value,
                  writePayloadLength(devClass, channel, whole)),
            progress);
        return true;
    }

    bool read(int devClass, int channel, int dataId, int value, int progress)
    {
        if (!isValidTarget(devClass, channel, dataId, value, false))
            return false;
        add(frame(kFrameRead, devClass, channel, dataId, value, kReadPayloadLength), progress);
        return true;
    }

    void mute(int on, int progress)
    {
        // The byte lies inside system item 5, so the write that follows carries the new mute
        // state.
        g_SentSys.b[kSysSoundOn] = uint8_t(on); // the live byte stays as it is
        write(kClassSys, kSysMisc, 0, 0, false, progress);
    }

    // The same, numbered on from the last frame.
    void writeNext(int devClass, int channel, int dataId, int value, bool whole)
    {
        // The number is raised before the call, so numbering starts at 1 and total ends as the
        // last number given.
        write(devClass, channel, dataId, value, whole, ++m_batch.total);
    }
    void readNext(int devClass, int channel, int dataId, int value)
    {
        read(devClass, channel, dataId, value, ++m_batch.total);
    }
    void muteNext(int on) { mute(on, ++m_batch.total); }

    FrameBatch take() { return std::move(m_batch); }

private:
    void add(const QByteArray &f, int progress)
    {
        m_batch.frames.append(f);
        m_batch.progress.append(progress);
    }

    QMutexLocker m_lock;
    FrameBatch m_batch;
};

// Sent and read in this order: 2, 5, 52, 8.
const int kSysItemsSent[] = {kSysMain, kSysMisc, kSysPreset, kSysMixer};

} // namespace

namespace FrameBatches {

FrameBatch itemWrite(int devClass, int channel, int dataId, int value, bool whole, int progress)
{
    Builder b;
    b.write(devClass, channel, dataId, value, whole, progress);
    return b.take();
}

FrameBatch itemRead(int devClass, int channel, int dataId, int value, int progress)
{
    Builder b;
    b.read(devClass, channel, dataId, value, progress);
    return b.take();
}

FrameBatch bulkMute(int on, int progress)
{
    Builder b;
    b.mute(on, progress);
    FrameBatch batch = b.take();
    // A single mute frame reports its given number as the whole range.
    batch.total = progress;
    return batch;
}

FrameBatch download()
{
    Builder b;
    const bool current = g_SendCurrentRequest;
    const bool all = g_SendAllPresetsRequest;
    // Both requests are lowered before the check, so each raised request is consumed by exactly
    // one batch.
    g_SendCurrentRequest = false;
    g_SendAllPresetsRequest = false;
    if (!current && !all)
        return {};
    // With only the current request this gives mute 1, outputs 2..7, mute 8. With only all presets
    // it gives mute 1, system items 2..5, outputs 6..11, six presets of a name and six outputs
    // each 12..53, and mute 54.
    b.muteNext(0);
    if (current) {
        for (int o = 0; o < kOutputCount; ++o)
            b.writeNext(kClassOutput, o, 0, 0, true);
    }
    if (all) {
        for (int item : kSysItemsSent)
            b.writeNext(kClassSys, item, 0, 0, false);
        for (int o = 0; o < kOutputCount; ++o)
            b.writeNext(kClassOutput, o, 0, 0, true);
        for (int v = 1; v <= kStoredPresetCount; ++v) {
            b.writeNext(kClassSys, kSysName, 0, v, false);
            for (int o = 0; o < kOutputCount; ++o)
                b.writeNext(kClassOutput, o, 0, v, true);
        }
    }
    b.muteNext(1);
    return b.take();
}

FrameBatch readAllPresets()
{
    Builder b;
    for (int v = 1; v <= kStoredPresetCount; ++v)
        for (int o = 0; o < kOutputCount; ++o)
            b.readNext(kClassOutput, o, kWholeChannel, v);
    return b.take();
}

FrameBatch channelTypes(int mode)
{
    Builder b;
    b.muteNext(0);
    b.writeNext(kClassSys, kSysMain, 0, 0, false);
    b.writeNext(kClassSys, kSysChTypes, 0, 0, false);
    // Mode 3 gives 23 frames: mute, two system items, the music record, three items for each of
    // six outputs, and mute. Any other mode gives 10.
    if (mode == 3) {
        b.writeNext(kClassMusic, 0, 0, 0, true);
        for (int o = 0; o < kOutputCount; ++o)
            for (int item : {int(kOutMixA), int(kOutMixB), int(kOutFlags)})
                b.writeNext(kClassOutput, o, item, 0, false);
    } else {
        for (int o = 0; o < kOutputCount; ++o)
            b.writeNext(kClassOutput, o, 0, 0, true);
    }
    b.muteNext(1);
    return b.take();
}

FrameBatch storePreset(bool withName)
{
    Builder b;
    // The preset number is read under the batch's lock.
    const int v = g_DevicePresetNo;
    if (!isStoredPresetNumber(v))
        return {}; // no such preset: refused
    // Without a name the batch is mute 1, name 2, outputs 3..8, mute 9. With a name it is preset
    // name 1, current name 2, outputs 3..8.
    if (!withName)
        b.muteNext(0);
    b.writeNext(kClassSys, kSysName, 0, v, false);
    if (withName)
        b.writeNext(kClassSys, kSysName, 0, 0, false);
    for (int o = 0; o < kOutputCount; ++o)
        b.writeNext(kClassOutput, o, 0, v, true);
    if (!withName)
        b.muteNext(1);
    return b.take();
}

FrameBatch recallPreset()
{
    Builder b;
    const int v = g_DevicePresetNo;
    // For preset 0 the batch is just the six output reads, numbered 1..6, with no mute.
    if (v != 0 && !isStoredPresetNumber(v))
        return {}; // no such preset: refused
    if (v != 0)
        b.muteNext(0);
    for (int o = 0; o < kOutputCount; ++o)
        b.readNext(kClassOutput, o, 0, v);
    if (v != 0) {
        // For preset 3 the batch is mute 1, reads 2..7, current name write 8, unmute 9.
        b.writeNext(kClassSys, kSysName, 0, 0, false);
        b.muteNext(1);
    }
    return b.take();
}

FrameBatch readAll()
{
    Builder b;
    for (int item : kSysItemsSent)
        b.readNext(kClassSys, item, 0, 0);
    // The system items take 1..4, and the seven names, current and stored, take 5..11.
    for (int v = 0; v <= kStoredPresetCount; ++v)
        b.readNext(kClassSys, kSysName, 0, v);
    for (int o = 0; o < kOutputCount; ++o)
        b.readNext(kClassOutput, o, kWholeChannel, 0);
    return b.take();
}

} // namespace FrameBatches
