#pragma once
// The order in which an upgrade sends a firmware image: the bootloader
// handshake, then the PAN, DSP and MCU sequences, each queuing the next few
// frames when the link asks for more (a data part one block at a time).
//
// One walk serves both users: the link builds its frames from it, and the
// image parser runs it to the end on the part sizes alone to know how many
// replies the upgrade will count (one per frame; the handshake has none).
//
// A cursor holds what the walk needs: the bytes left in each part (reduced
// as the payloads of the frames will take them, UpgradePayload.h) and the
// step of each sequence.

#include <QList>

struct UpgradeFrameSpec {
    int command = 0;       // UpgradeCommand
    bool partial = false;  // the last block of a part
    int partialLength = 0; // its bytes
};

struct UpgradeCursor {
    int panLeft = 0;
    int dspLeft = 0;
    int mcuLeft = 0;
    bool hasPan = false;
    bool hasMcu = false;
    int panStep = 0;
    int dspStep = 0;
    int mcuStep = 0;
    bool handshake = false;    // the handshake is still to be done
    bool finishQueued = false; // the final 57 is out: nothing follows it
};

// The image state (FirmwareImage.h) as a cursor, and its steps and
// handshake request written back.
UpgradeCursor upgradeCursorFromImage();
void storeUpgradeCursor(const UpgradeCursor &c);

// The next frames of one sequence, the cursor moved past them.
QList<UpgradeFrameSpec> panUpgradeFrames(UpgradeCursor &c);
QList<UpgradeFrameSpec> dspUpgradeFrames(UpgradeCursor &c);
QList<UpgradeFrameSpec> mcuUpgradeFrames(UpgradeCursor &c);
// What the link queues when its queue has run empty: the handshake, else
// the next frames of the first part with something left. Empty when the
// upgrade has nothing more to send.
QList<UpgradeFrameSpec> nextUpgradeFrames(UpgradeCursor &c);

// The replies the upgrade of the current image state will count: its
// frames from here to the final 57, the handshake left out.
int upgradeReplyTotal();
