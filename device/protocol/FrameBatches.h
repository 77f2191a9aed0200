#pragma once
// The frames of one link operation, built together: a single item write or
// read, the master mute, the downloads of the current data and of all
// presets, the channel-type transfer, the store and the recall of a device
// preset, the read of all presets and the full read after the version.
//
// Any thread: a batch function takes the model lock once, for the whole
// series, so that the change detector cannot slip between its frames (it
// would otherwise see the forced master mute byte as an edit). It touches no
// thread and no queue; the caller appends the batch to its send queue.
//
// Frames of a bulk operation are numbered from 1 (the progress reported when
// each reply is accepted); single frames carry the number they are given.
// A refused operation (a target that does not exist, a download that nobody
// asked for) gives an empty batch.

#include <QByteArray>
#include <QList>

struct FrameBatch {
    QList<QByteArray> frames;
    QList<int> progress; // one number per frame; 0 reports nothing
    int total = 0;       // the last number given: the range of the transfer

    bool isEmpty() const { return frames.isEmpty(); }
};

namespace FrameBatches {

// One host write of an item (or of a whole record) and one host read
// request, each with the given progress number. Empty when the target does
// not exist (an output outside 0..5, a preset outside 0..6, an unknown item).
FrameBatch itemWrite(int devClass, int channel, int dataId, int value, bool whole, int progress);
FrameBatch itemRead(int devClass, int channel, int dataId, int value, int progress);

// Writes on into byte 14 of g_SentSys (the live byte stays as it is) and
// gives the write of system item 5 with the progress number.
FrameBatch bulkMute(int on, int progress);

// The download a raised request asks for, and the requests lowered: with
// g_SendCurrentRequest the six outputs of the current data, with
// g_SendAllPresetsRequest the system items, the current data and the six
// stored presets; bracketed by the master mute. Empty when neither is up.
FrameBatch download();

// The read requests of the six outputs of the six stored presets (1..36).
FrameBatch readAllPresets();

// The channel-type transfer: mute, system items 2 and 6, then with mode 3
// the music record and the mix items of every output, with any other mode
// the six whole outputs; mute.
FrameBatch channelTypes(int mode);

// Store the current data as device preset g_DevicePresetNo: its name and
// its six outputs; with withName the current name too, else bracketed by the
// master mute. Empty unless the preset number is 1..6.
FrameBatch storePreset(bool withName);

// Recall device preset g_DevicePresetNo (0 = read the current data back):
// the six output reads; for a stored preset bracketed by the master mute,
// with the current name written after them. Empty for a number outside 0..6.
FrameBatch recallPreset();

// The full read after an accepted version: system items 2, 5, 52, 8, the
// names 0..6 and the six outputs of the current data (1..17).
FrameBatch readAll();

} // namespace FrameBatches
