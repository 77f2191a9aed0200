// DataCommunication: queueing operations and the request slots that turn the
// change detector's signals into frames (GUI thread).
//
// A bulk operation builds its whole series of frames under one hold of the
// model lock, so that the change detector cannot slip between them (it would
// otherwise see the forced master mute byte as an edit), and appends the
// series under one hold of the queue lock.
#include "DataCommunication.h"
#include "BufDataProce.h"
#include "Conversions.h"
#include "DeviceData.h"
#include "ProductStrings.h"
#include "DeviceFrames.h"
#include "RequestFlags.h"

#include <QMutexLocker>

namespace {

// The field size handed to storeName when renameToCustom writes g_CustomName into the current
// record's name.
constexpr int kNameFieldSize = 14;

// What a frame may name: outputs 0..5, presets 0..6, items of the record.
bool isValidTarget(int devClass, int channel, int dataId, int value, bool whole)
{
    // The value picks a preset: 0 passes as it is, and any other value must pass
    // isStoredPresetNumber, whatever the class.
    if (value != 0 && !isStoredPresetNumber(value))
        return false;
    // Output frames need a channel below kOutputCount and, unless the whole record is sent,
    // kWholeChannel or an item index below kOutputItemCount. Unknown classes are refused.
    switch (devClass) {
    case kClassOutput:
        return channel >= 0 && channel < kOutputCount
            && (whole || dataId == kWholeChannel || (dataId >= 0 && dataId < kOutputItemCount));
    // The channel is not checked here; SendMusicDataID always passes 0.
    case kClassMusic:
        return whole || dataId == kWholeChannel || (dataId >= 0 && dataId < kMusicItemCount);
    case kClassSys:
        // For system frames the channel names the item and must fit the header's one-byte field.
        return channel >= 0 && channel <= 0xFF;
    case kClass10:
        return true;
    default:
        return false;
    }
}

} // namespace

// Fills the shared g_TxHeader and has m_proc build the frame while g_ModelMutex is held, so
// another writer of g_TxHeader (such as addUpgrade) cannot change the header between the fill and
// buildFrame. Every field but the length is cut to one byte.
QByteArray DataCommunication::makeFrame(int type, int devClass, int channel, int dataId, int value,
                                        int length)
{
    QMutexLocker lock(&g_ModelMutex);
    g_TxHeader.setSync();
    g_TxHeader.type = uint8_t(type);
    g_TxHeader.address = g_DeviceAddress;
    g_TxHeader.value = uint8_t(value);
    g_TxHeader.devClass = uint8_t(devClass);
    g_TxHeader.channel = uint8_t(channel);
    g_TxHeader.dataId = uint8_t(dataId);
    g_TxHeader.zero[0] = g_TxHeader.zero[1] = 0;
    g_TxHeader.setLength(uint16_t(length));
    return m_proc->buildFrame(g_TxHeader);
}

// An invalid target appends nothing and returns false, so frames and progress stay parallel lists
// with one progress number per frame. Callers that number with ++m_progress still use up a number
// for a refused frame.
bool DataCommunication::addWrite(Batch &b, int devClass, int channel, int dataId, int value,
                                 bool whole, int progress)
{
    if (!isValidTarget(devClass, channel, dataId, value, whole))
        return false;
    b.frames.append(makeFrame(kFrameWrite, devClass, channel, dataId, value,
                              writePayloadLength(devClass, channel, whole)));
    b.progress.append(progress);
    return true;
}

// Reads pass false as whole, so an output read must name kWholeChannel or a single item.
bool DataCommunication::addRead(Batch &b, int devClass, int channel, int dataId, int value,
                                int progress)
{
    if (!isValidTarget(devClass, channel, dataId, value, false))
        return false;
    b.frames.append(makeFrame(kFrameRead, devClass, channel, dataId, value, kReadPayloadLength));
    b.progress.append(progress);
    return true;
}

void DataCommunication::addMute(Batch &b, int on)
{
    // The mute write takes the next progress number. After m_progress = 0 in a bulk operation, the
    // leading mute is 1.
    const int n = ++m_progress;
    {
        QMutexLocker lock(&g_ModelMutex);
        // The sound byte is set in g_SentSys, the copy the kSysMisc write below goes out with.
        g_SentSys.b[kSysSoundOn] = uint8_t(on);   // the live byte stays as it is
    }
    addWrite(b, kClassSys, kSysMisc, 0, 0, false, n);
}

void DataCommunication::queueWriteFrame(int devClass, int channel, int dataId, int value, bool whole,
                                        int progress)
{
    // A single frame goes out as a one-entry batch; an invalid target queues nothing, silently.
    Batch b;
    if (addWrite(b, devClass, channel, dataId, value, whole, progress))
        appendEntries(b.frames, b.progress);
}

void DataCommunication::queueReadFrame(int devClass, int channel, int dataId, int value, int progress)
{
    Batch b;
    if (addRead(b, devClass, channel, dataId, value, progress))
        appendEntries(b.frames, b.progress);
}

void DataCommunication::queueBulkMute(int on)
{
    Batch b;
    addMute(b, on);
    appendEntries(b.frames, b.progress);
}

// The order is the four system records, then names for values 0 through kStoredPresetCount, then
// each output whole. With six presets and six outputs that is 4 + 7 + 6 = 17 frames, numbered
// 1..17, and m_progress ends at 17.
DataCommunication::Batch DataCommunication::readAllBatch()
{
    Batch b;
    int n = 0;
    for (int item : {int(kSysMain), int(kSysMisc), int(kSysPreset), int(kSysMixer)})
        addRead(b, kClassSys, item, 0, 0, ++n);
    for (int v = 0; v <= kStoredPresetCount; ++v)
        addRead(b, kClassSys, kSysName, 0, v, ++n);
    for (int o = 0; o < kOutputCount; ++o)
        addRead(b, kClassOutput, o, kWholeChannel, 0, ++n);
    m_progress = n;
    return b;
}

void DataCommunication::queueReadAll()
{
    const Batch b = readAllBatch();
    appendEntries(b.frames, b.progress);
}

// Without force, only the first edit since g_DataEdited was last cleared does anything. The
// current data then carry preset number 0 and the custom name, and g_SendNameRequest asks for the
// name to be sent. The signal is emitted after the lock is released.
void DataCommunication::renameToCustom(bool force)
{
    {
        QMutexLocker lock(&g_ModelMutex);
        if (!force && !g_DataEdited)
            return;
        g_DataEdited = false;
        g_CurSys.b[kSysPresetNo] = 0;
        storeName(g_CurData.name, kNameFieldSize, g_CustomName);
        g_SendNameRequest = true;
    }
    emit updateEffName();
}

// ---- slots -------------------------------------------------------------------

void DataCommunication::SendSYSID(int mID)
{
    if (stopping())
        return;
    // The status item is read from the device. Every other system item is written from the model.
    if (mID == kSysLamp)
        queueReadFrame(kClassSys, kSysLamp, 0, 0, 0);
    else
        queueWriteFrame(kClassSys, mID, 0, 0, false, 0);
}

void DataCommunication::SendOutDataID(int nChannelID, int nDataID)
{
    if (stopping())
        return;
    queueWriteFrame(kClassOutput, nChannelID, nDataID, 0, false, 0);
    // Once an output edit is queued, the current data no longer match a stored preset, so they are
    // renamed to the custom name.
    renameToCustom(false);
}

void DataCommunication::SendMusicDataID(int nChannelID, int nDataID)
{
    Q_UNUSED(nChannelID);                   // the music record has channel 0
    if (stopping())
        return;
    queueWriteFrame(kClassMusic, 0, nDataID, 0, false, 0);
    renameToCustom(false);
}

void DataCommunication::DownPresetFile()
{
    if (stopping()) {
        dropHandedDownload();
        return;
    }
    m_downloadHanded = false;
    Batch b;
    {
        // Both request flags are taken and cleared under one hold of the lock, so each request is
        // served once even if the slot runs again.
        QMutexLocker lock(&g_ModelMutex);
        const bool current = g_SendCurrentRequest;
        const bool all = g_SendAllPresetsRequest;
        g_SendCurrentRequest = false;
        g_SendAllPresetsRequest = false;
        if (!current && !all)
            return;
        // Numbering restarts, so the leading sound-off write is 1 and the trailing sound-on write
        // is the last number. All frames in between lie between them.
        m_progress = 0;
        addMute(b, 0);
        if (current) {
            for (int o = 0; o < kOutputCount; ++o)
                addWrite(b, kClassOutput, o, 0, 0, true, ++m_progress);
        }
        if (all) {
            for (int item : {int(kSysMain), int(kSysMisc), int(kSysPreset), int(kSysMixer)})
                addWrite(b, kClassSys, item, 0, 0, false, ++m_progress);
            for (int o = 0; o < kOutputCount; ++o)
                addWrite(b, kClassOutput, o, 0, 0, true, ++m_progress);
            for (int v = 1; v <= kStoredPresetCount; ++v) {
                addWrite(b, kClassSys, kSysName, 0, v, false, ++m_progress);
                for (int o = 0; o < kOutputCount; ++o)
                    addWrite(b, kClassOutput, o, 0, v, true, ++m_progress);
            }
        }
        addMute(b, 1);
    }
    // The progress signal is emitted only if appendEntries accepted the series.
    if (appendEntries(b.frames, b.progress))
        emit sendDownPresetFile(true);
}

void DataCommunication::GetAllUserProgroms()
{
    if (stopping())
        return;
    // Only reads, so no mute writes bracket them. The false argument tells this series from a
    // download.
    Batch b;
    m_progress = 0;
    for (int v = 1; v <= kStoredPresetCount; ++v)
        for (int o = 0; o < kOutputCount; ++o)
            addRead(b, kClassOutput, o, kWholeChannel, v, ++m_progress);
    if (appendEntries(b.frames, b.progress))
        emit sendDownPresetFile(false);
}

void DataCommunication::SetCHType_Config(int mode)
{
    if (stopping())
        return;
    Batch b;
    {
        QMutexLocker lock(&g_ModelMutex);
        m_progress = 0;
        addMute(b, 0);
        addWrite(b, kClassSys, kSysMain, 0, 0, false, ++m_progress);
        addWrite(b, kClassSys, kSysChTypes, 0, 0, false, ++m_progress);
        // In mode 3 the whole music record is written, but each output gets only its three mix and
        // flag items. Any other mode writes every output whole.
        if (mode == 3) {
            addWrite(b, kClassMusic, 0, 0, 0, true, ++m_progress);
            for (int o = 0; o < kOutputCount; ++o)
                for (int item : {int(kOutMixA), int(kOutMixB), int(kOutFlags)})
                    addWrite(b, kClassOutput, o, item, 0, false, ++m_progress);
        } else {
            for (int o = 0; o < kOutputCount; ++o)
                addWrite(b, kClassOutput, o, 0, 0, true, ++m_progress);
        }
        addMute(b, 1);
    }
    if (appendEntries(b.frames, b.progress))
        emit showProcessBar();
}

void DataCommunication::DownMCUPreset()
{
    DownMCUPreset(true);
}

// With nFlag, the name is written for preset v and then for 0, with no mute. Without it, the
// series is bracketed by the sound-off and sound-on writes.
void DataCommunication::DownMCUPreset(bool nFlag)
{
    if (stopping())
        return;
    Batch b;
    {
        QMutexLocker lock(&g_ModelMutex);
        const int v = g_DevicePresetNo;
        if (!isStoredPresetNumber(v))
            return;                         // no such preset: refused
        m_progress = 0;
        if (!nFlag)
            addMute(b, 0);
        addWrite(b, kClassSys, kSysName, 0, v, false, ++m_progress);
        if (nFlag)
            addWrite(b, kClassSys, kSysName, 0, 0, false, ++m_progress);
        for (int o = 0; o < kOutputCount; ++o)
            addWrite(b, kClassOutput, o, 0, v, true, ++m_progress);
        if (!nFlag)
            addMute(b, 1);
    }
    if (!appendEntries(b.frames, b.progress))
        return;
    emit showProcessBar();
    emit updateEffName();
}

void DataCommunication::UpMCUPreset()
{
    if (stopping())
        return;
    Batch b;
    {
        QMutexLocker lock(&g_ModelMutex);
        const int v = g_DevicePresetNo;
        // Unlike DownMCUPreset, v = 0 is accepted here: it reads the outputs with no mute and no
        // name write. A stored preset adds the mute bracket and a write of the name for value 0.
        if (v != 0 && !isStoredPresetNumber(v))
            return;                         // no such preset: refused
        m_progress = 0;
        if (v != 0)
            addMute(b, 0);
        for (int o = 0; o < kOutputCount; ++o)
            addRead(b, kClassOutput, o, 0, v, ++m_progress);
        if (v != 0) {
            addWrite(b, kClassSys, kSysName, 0, 0, false, ++m_progress);
            addMute(b, 1);
        }
    }
    if (!appendEntries(b.frames, b.progress))
        return;
    emit showProcessBar();
    emit updateEffName();
}

void DataCommunication::DelPGGroupID(int mPGID)
{
    if (stopping() || !isStoredPresetNumber(mPGID))
        return;                             // only stored presets 1..6 can be deleted
    // A deletion is a write of the name item carrying the preset number as the value.
    queueWriteFrame(kClassSys, kSysName, 0, mPGID, false, 0);
}
