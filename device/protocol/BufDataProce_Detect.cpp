// The change detector of BufDataProce: runs the detector's rules
// (ChangeDetector.h) and emits, one signal each, what they found.
//
// Link thread only: LinkCycle runs it when the send queue is empty. The
// rules take the model lock; the signals are emitted in the link thread
// after it has been released (a slot may take it again), and reach
// DataCommunication's request slots through the GUI thread's event queue.
#include "protocol/BufDataProce.h"
#include "protocol/ChangeDetector.h"

bool BufDataProce::detectChange()
{
    runDetector(false);
    return true;
}

bool BufDataProce::detectChangeUnlessIdle()
{
    return runDetector(true);
}

bool BufDataProce::runDetector(bool idleToCaller)
{
    using ChangeDetector::Send;
    const ChangeDetector::DetectedList found = ChangeDetector::run();
    if (idleToCaller && ChangeDetector::isStatusPollOnly(found))
        return true;
    // Emitted after the lock is released: a slot may take it again.
    for (const ChangeDetector::Detected &e : found) {
        switch (e.send) {
        case Send::Sys: emit sendSYSData(e.a); break;
        case Send::Delete: emit delPGGroup(e.a); break;
        case Send::Music: emit sendMusicData(e.a, e.b); break;
        case Send::Output: emit sendOutputData(e.a, e.b); break;
        case Send::PresetFile: emit sendPresetFile(); break;
        case Send::AllPresets: emit getAllUserProgrom(); break;
        case Send::Config: emit setConfigFlg(e.a); break;
        case Send::Store: emit setDownMCUPreset(); break;
        case Send::Recall: emit setUpMCUPreset(); break;
        }
    }
    return false;
}
