/*
 * Works out which upgrade frames go out next, as three step machines (PAN, DSP, MCU) that share
 * one cursor. nextUpgradeFrames sends the handshake alone first, then asks the first part with
 * work left for its next frames. Each sequence loops through its steps, appending frames, until it
 * has queued one full data block or run out of steps, so one call yields only a few frames. add
 * records each frame and takes the frame's payload bytes off that part's count; queuing the final
 * 57 sets finishQueued, after which nothing more is returned. The cursor is loaded from the image
 * globals and its steps are written back by storeUpgradeCursor; upgradeReplyTotal walks a copy to
 * the end without storing it.
 */
#include "protocol/UpgradeSequence.h"

#include "protocol/FirmwareImage.h"
#include "protocol/UpgradePayload.h"

#include <QtGlobal>

namespace {

// Steps of the sequences.
enum PanStep : int {
    // Steps run in declaration order from 0, which is the default of every cursor step. Because
    // kPanDone comes last, the check panStep < kPanDone in nextUpgradeFrames means the PAN
    // sequence still has frames to send.
    kPanRestart,
    kPanRestartAgain,
    kPanStart,
    kPanData,
    kPanSum,
    kPanFinish,
    kPanDone
};
// kDspHandedOn and kDspDone both reach the default case and queue nothing; they differ only in
// whether the final 57 was left to the MCU part.
enum DspStep : int { kDspErase, kDspData, kDspFinish, kDspHandedOn, kDspDone };
enum McuStep : int { kMcuRestart, kMcuStart, kMcuData, kMcuFinish, kMcuDone };

// Only the start and data commands draw image bytes, and each draws from its own part's count; the
// handshake, erase, checksum and finish commands return null and leave every count alone.
int *partLeft(UpgradeCursor &c, int command)
{
    switch (command) {
    case kUpPanStart:
    case kUpPanData:
        return &c.panLeft;
    case kUpMcuStart:
    case kUpMcuData:
        return &c.mcuLeft;
    case kUpDspData:
        return &c.dspLeft;
    default:
        return nullptr;
    }
}

// Frames are appended in order, and the part's count is reduced at once, so the next step's test
// sees the bytes still left. Example with a 100-byte PAN part: 49 takes 4 (96 left), a full 50
// takes 48 (48 left), and the next 50 becomes the partial last block of 48.
void add(QList<UpgradeFrameSpec> &out, UpgradeCursor &c, int command, bool partial = false,
         int partialLength = 0)
{
    out.append({command, partial, partialLength});
    if (int *left = partLeft(c, command))
        *left -= qMin(*left, upgradePayloadTakes(command, partial, partialLength));
    if (command == kUpFinish)
        c.finishQueued = true;
}

} // namespace

// The image byte arrays give only their sizes; the walk never reads their contents.
UpgradeCursor upgradeCursorFromImage()
{
    UpgradeCursor c;
    c.panLeft = g_PanImage.size();
    c.dspLeft = g_DspImage.size();
    c.mcuLeft = g_McuImage.size();
    c.hasPan = g_HasPan;
    c.hasMcu = g_HasMcu;
    c.panStep = g_PanStep;
    c.dspStep = g_DspStep;
    c.mcuStep = g_McuStep;
    c.handshake = g_HandshakeRequest;
    return c;
}

// Only the steps and the handshake flag are written back; the byte counts and finishQueued are
// rebuilt from the image on every load.
void storeUpgradeCursor(const UpgradeCursor &c)
{
    g_PanStep = c.panStep;
    g_DspStep = c.dspStep;
    g_McuStep = c.mcuStep;
    g_HandshakeRequest = c.handshake;
}

QList<UpgradeFrameSpec> panUpgradeFrames(UpgradeCursor &c)
{
    QList<UpgradeFrameSpec> out;
    for (;;) {
        switch (c.panStep) {
        case kPanRestart:
            add(out, c, kUpStart);
            c.panStep = kPanRestartAgain;
            break;
        case kPanRestartAgain:
            add(out, c, kUpStart);
            c.panStep = kPanStart;
            break;
        case kPanStart:
            add(out, c, kUpPanStart);
            c.panStep = kPanData;
            break;
        case kPanData:
            // A full block ends the call, so a data part goes out one block per request; a count
            // of exactly 48 falls through to the last-block branch.
            if (c.panLeft > kUpBlockPayload) {
                add(out, c, kUpPanData);
                return out;
            }
            add(out, c, kUpPanData, true, c.panLeft);
            c.panStep = kPanSum;
            break;
        case kPanSum:
            add(out, c, kUpPanChecksum);
            // With another part still to come, the PAN sequence skips its finish step so that the
            // last part can send the single 57.
            if (c.mcuLeft > 0 || c.dspLeft > 0) {
                c.panStep = kPanDone; // the next part ends the upgrade
                return out;
            }
            c.panStep = kPanFinish;
            break;
        case kPanFinish:
            add(out, c, kUpFinish);
            c.panStep = kPanDone;
            break;
        default:
            return out;
        }
    }
}

QList<UpgradeFrameSpec> dspUpgradeFrames(UpgradeCursor &c)
{
    QList<UpgradeFrameSpec> out;
    for (;;) {
        switch (c.dspStep) {
        case kDspErase:
            add(out, c, kUpStart);
            add(out, c, kUpErase);
            c.dspStep = kDspData;
            break;
        case kDspData:
            // The DSP block compares against 44, not 48, because four of its 48 payload bytes are
            // address bytes.
            if (c.dspLeft > kUpDspBlockData) {
                add(out, c, kUpDspData);
                return out;
            }
            // A DSP part with nothing left queues no empty last block; unlike PAN, DSP sends no
            // block for a used-up part.
            if (c.dspLeft == 0)
                return out;
            add(out, c, kUpDspData, true, c.dspLeft);
            if (c.mcuLeft > 0) {
                c.dspStep = kDspHandedOn; // the MCU part ends the upgrade
                return out;
            }
            // The finish must be queued in the same call as the last block: dspLeft is 0 by then,
            // so nextUpgradeFrames will not call this sequence again.
            c.dspStep = kDspFinish;
            break;
        case kDspFinish:
            add(out, c, kUpFinish);
            c.dspStep = kDspDone;
            break;
        default:
            return out;
        }
    }
}

QList<UpgradeFrameSpec> mcuUpgradeFrames(UpgradeCursor &c)
{
    QList<UpgradeFrameSpec> out;
    for (;;) {
        switch (c.mcuStep) {
        case kMcuRestart:
            add(out, c, kUpStart);
            c.mcuStep = kMcuStart;
            break;
        case kMcuStart:
            add(out, c, kUpMcuStart);
            c.mcuStep = kMcuData;
            break;
        case kMcuData:
            if (c.mcuLeft > kUpBlockPayload) {
                add(out, c, kUpMcuData);
                return out;
            }
            add(out, c, kUpMcuData, true, c.mcuLeft);
            c.mcuStep = kMcuFinish;
            break;
        case kMcuFinish:
            add(out, c, kUpFinish);
            c.mcuStep = kMcuDone;
            break;
        default:
            return out;
        }
    }
}

QList<UpgradeFrameSpec> nextUpgradeFrames(UpgradeCursor &c)
{
    // The handshake goes out alone and is cleared first, so the next request moves on to the
    // parts.
    if (c.handshake) {
        c.handshake = false;
        return {UpgradeFrameSpec{kUpHandshake}};
    }
    // Once the final 57 is queued nothing follows, even if a cursor still shows steps or bytes
    // left.
    if (c.finishQueued)
        return {};
    // A PAN part of four bytes or fewer is used up by its start command
    // (49); its sequence still sends an empty last block, the checksum and,
    // when it is the only part, the final 57.
    if (c.panLeft > 0 || (c.hasPan && c.panStep < kPanDone))
        return panUpgradeFrames(c);
    // DSP is chosen only while it has bytes, so its steps after the last block run within that
    // same call.
    if (c.dspLeft > 0)
        return dspUpgradeFrames(c);
    if (c.hasMcu)
        return mcuUpgradeFrames(c);
    return {};
}

int upgradeReplyTotal()
{
    // The walk works on a copy loaded from the globals and never stored, so the link's own state
    // is left as it was.
    UpgradeCursor c = upgradeCursorFromImage();
    int total = 0;
    for (;;) {
        const QList<UpgradeFrameSpec> frames = nextUpgradeFrames(c);
        if (frames.isEmpty())
            return total;
        for (const UpgradeFrameSpec &f : frames) {
            if (f.command != kUpHandshake)
                ++total;
        }
    }
}
