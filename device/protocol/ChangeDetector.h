#pragma once
// The change detector's rules, behind BufDataProce::detectChange: one run
// serves at most one request flag (the bulk request may give several
// results) or finds the first difference between the live records
// (g_CurData, g_CurSys) and their last-sent copies (g_SentData, g_SentSys)
// in the fixed order, copies it into the last-sent copy and sets
// g_DataEdited where the rule says so. It emits nothing: it names what to
// send, and BufDataProce turns each result into its signal.
//
// Link thread only (through BufDataProce, once per cycle that finds the send
// queue empty). A run takes g_ModelMutex once, for every flag it reads and
// clears and every item it compares and copies, so that an edit of the GUI
// thread is seen whole or not at all; it is released when run() returns.

#include <QVarLengthArray>

namespace ChangeDetector {

// What to send; each is one signal of BufDataProce.
enum class Send {
    Sys,        // sendSYSData(a): system item a
    Delete,     // delPGGroup(a): delete device preset a
    Music,      // sendMusicData(a, b): channel a, item b
    Output,     // sendOutputData(a, b): output a, item b
    PresetFile, // sendPresetFile()
    AllPresets, // getAllUserProgrom()
    Config,     // setConfigFlg(a)
    Store,      // setDownMCUPreset()
    Recall,     // setUpMCUPreset()
};

struct Detected {
    Send send;
    int a;
    int b;
};

using DetectedList = QVarLengthArray<Detected, 4>;

// One run, in order of emission. A run that finds nothing to do gives the
// status read (Sys, system item 3) alone.
DetectedList run();

// True when found is the status read alone: nothing differs, or a bulk
// request still waits for its sub-request.
bool isStatusPollOnly(const DetectedList &found);

} // namespace ChangeDetector
