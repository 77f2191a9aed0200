// DataCommunication: the queueing operations and the request slots that turn
// the change detector's signals into frame batches (GUI thread).
//
// A bulk operation builds its whole series of frames under one hold of the
// model lock (FrameBatches.h) and appends the series under one hold of the
// queue lock.
#include "link/DataCommunication.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "edit/PresetEdit.h"

void DataCommunication::takeTotal(const FrameBatch &batch)
{
    if (!batch.isEmpty())
        m_progress = batch.total;
}

void DataCommunication::queueWriteFrame(int devClass, int channel, int dataId, int value, bool whole,
                                        int progress)
{
    const FrameBatch b = FrameBatches::itemWrite(devClass, channel, dataId, value, whole, progress);
    if (!b.isEmpty())
        appendBatch(b);
}

void DataCommunication::queueReadFrame(int devClass, int channel, int dataId, int value, int progress)
{
    const FrameBatch b = FrameBatches::itemRead(devClass, channel, dataId, value, progress);
    if (!b.isEmpty())
        appendBatch(b);
}

void DataCommunication::queueBulkMute(int on)
{
    appendBatch(FrameBatches::bulkMute(on, ++m_progress));
}

void DataCommunication::queueReadAll()
{
    const FrameBatch b = FrameBatches::readAll();
    takeTotal(b);
    appendBatch(b);
}

void DataCommunication::renameToCustom(bool force)
{
    // The model's side goes the edit path's way, which tells the panes.
    if (PresetEdit::renameToCustom(force))
        emit updateEffName();
}

void DataCommunication::announceShadeAndName()
{
    // Both through the event queue, in this order. Apart, so that the name
    // shows while the shade runs (its receiver may run it modally).
    announce([](DataCommunication *d) { emit d->showProcessBar(); });
    announce([](DataCommunication *d) { emit d->updateEffName(); });
}

// ---- slots -------------------------------------------------------------------

void DataCommunication::SendSYSID(int mID)
{
    if (stopping())
        return;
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
    const FrameBatch b = FrameBatches::download();
    if (b.isEmpty())
        return;
    takeTotal(b);
    if (appendBatch(b))
        announce([](DataCommunication *d) { emit d->sendDownPresetFile(true); });
}

void DataCommunication::GetAllUserProgroms()
{
    if (stopping())
        return;
    const FrameBatch b = FrameBatches::readAllPresets();
    takeTotal(b);
    if (appendBatch(b))
        announce([](DataCommunication *d) { emit d->sendDownPresetFile(false); });
}

void DataCommunication::SetCHType_Config(int mode)
{
    if (stopping())
        return;
    const FrameBatch b = FrameBatches::channelTypes(mode);
    takeTotal(b);
    if (appendBatch(b))
        announce([](DataCommunication *d) { emit d->showProcessBar(); });
}

void DataCommunication::DownMCUPreset()
{
    DownMCUPreset(true);
}

void DataCommunication::DownMCUPreset(bool nFlag)
{
    if (stopping())
        return;
    const FrameBatch b = FrameBatches::storePreset(nFlag);
    if (b.isEmpty())
        return;                             // no such preset: refused
    takeTotal(b);
    if (!appendBatch(b))
        return;
    announceShadeAndName();
}

void DataCommunication::UpMCUPreset()
{
    if (stopping())
        return;
    const FrameBatch b = FrameBatches::recallPreset();
    if (b.isEmpty())
        return;                             // no such preset: refused
    takeTotal(b);
    if (!appendBatch(b))
        return;
    announceShadeAndName();
}

void DataCommunication::DelPGGroupID(int mPGID)
{
    if (stopping() || !isStoredPresetNumber(mPGID))
        return;                             // only stored presets 1..6 can be deleted
    queueWriteFrame(kClassSys, kSysName, 0, mPGID, false, 0);
}
