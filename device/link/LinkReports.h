#pragma once
// What the link thread's two cycles (LinkCycle.h, UpgradeCycle.h) need of
// the link that runs them, and what they report to it.
//
// Link thread: the cycles call these members there. DataCommunication
// implements them; its announcements reach the GUI thread's event queue and
// are dropped there once the link has been stopped.

#include "hid/HidBackend.h"

#include <QMutex>
#include <QString>
#include <functional>

class LinkReports
{
public:
    // The link has been stopped or its thread asked to end: every step
    // returns.
    virtual bool stopping() const = 0;
    // Sleeps ms, or less when the link is stopped meanwhile.
    virtual void pause(int ms) = 0;
    // The link is lost (USB_Closed, once); the cycles stop until it ends.
    virtual void linkLost() = 0;

    // The progress counter (DataCommunication::progressTotal): the range
    // of the transfer just queued, and in upgrade mode the count of accepted
    // replies (countReply advances it and returns the new count).
    virtual void setProgressTotal(int total) = 0;
    virtual int countReply() = 0;

    // Announcements.
    virtual void progressStep(int n) = 0;              // submitPersent(n)
    virtual void fullReadQueued() = 0;                 // showProcessBar
    virtual void statusStored() = 0;                   // reLampDataOver, one at a time
    virtual void dataReplaced() = 0;                   // reDataOver
    virtual void allPresetsRead() = 0;                 // readOutAllData
    virtual void upgradeText(const QString &text) = 0; // showHexProcess
    virtual void upgradeDone() = 0;                    // closeUpDateHex
    // Has the device reopened after a bootloader restart (ReOpenUSB) and
    // waits until that has returned; true when it ran.
    virtual bool reopenDevice() = 0;
    // Runs done in the GUI thread behind the slots that the detector's
    // signals, emitted just before, reach there.
    virtual void behindDetectorSignals(std::function<void()> done) = 0;

protected:
    ~LinkReports() = default;
};

// The device a link's cycles talk to, shared by both (link thread only).
struct LinkDevice {
    // The device, for the cycle in progress: taken when the first cycle
    // finds one open, replaced after a bootloader restart.
    HidHandlePtr io;
    QMutex cycleMutex; // held for one cycle
};
