/*
 * Builds the payload bytes for each firmware upgrade command. It consumes bytes from the front of
 * the global Pan, Mcu and DSP images, so repeated calls walk through an image block by block.
 * Start commands take a start-sized piece. Data commands take a fixed-size block, padded with 0xFF
 * for Pan and Mcu, or led by a four-byte address and zero-padded for DSP. The checksum and finish
 * commands carry one checksum byte. upgradePayloadLength gives the size expected for each command.
 */
#include "UpgradePayload.h"
#include "FirmwareImage.h"

namespace {

// Takes up to n bytes from the front of part.
QByteArray takeFront(QByteArray &part, int n)
{
    // A negative n takes nothing; a short part yields fewer than n bytes, and whatever is taken is
    // removed so the next call continues after it.
    const QByteArray taken = part.left(qMax(0, n));
    part.remove(0, taken.size());
    return taken;
}

QByteArray dataBlock(QByteArray &part, bool partial, int partialLength)
{
    // A partial block takes partialLength bounded to 0..kUpBlockPayload; for example, 100 takes
    // 100 bytes and the rest of the block is 0xFF.
    const int n = partial ? qBound(0, partialLength, kUpBlockPayload) : kUpBlockPayload;
    QByteArray block = takeFront(part, n);
    block.append(QByteArray(kUpBlockPayload - block.size(), char(0xFF)));
    return block;
}

QByteArray dspBlock(bool partial, int partialLength)
{
    // The DSP address is written low byte first, for example 0x12345678 gives 78 56 34 12, ahead
    // of the image data.
    QByteArray block(4, '\0');
    for (int i = 0; i < 4; ++i)
        block[i] = char((g_DspAddress >> (8 * i)) & 0xFF);
    const int n = partial ? qBound(0, partialLength, kUpDspBlockData) : kUpDspBlockData;
    block.append(takeFront(g_DspImage, n));
    // Zero padding brings the address and data up to the same block size as Pan and Mcu data.
    block.append(QByteArray(kUpBlockPayload - block.size(), '\0'));
    return block;
}

} // namespace

bool isUpgradeCommand(int c)
{
    // Two separate code ranges count: the Pan commands, and the start through DSP data commands.
    return (c >= kUpPanStart && c <= kUpPanChecksum) || (c >= kUpStart && c <= kUpDspData);
}

int upgradePayloadLength(int command)
{
    switch (command) {
    case kUpPanStart:
    case kUpMcuStart: return kUpStartPayload;
    case kUpPanData:
    case kUpMcuData:
    case kUpDspData: return kUpBlockPayload;
    case kUpPanChecksum:
    case kUpFinish: return kUpChecksumPayload;
    default: return kUpZeroPayload;
    }
}

QByteArray takeUpgradePayload(int command, bool partial, int partialLength)
{
    switch (command) {
    case kUpPanStart: return takeFront(g_PanImage, kUpStartPayload);
    case kUpMcuStart: return takeFront(g_McuImage, kUpStartPayload);
    case kUpPanData: return dataBlock(g_PanImage, partial, partialLength);
    case kUpMcuData: return dataBlock(g_McuImage, partial, partialLength);
    case kUpDspData: return dspBlock(partial, partialLength);
    case kUpPanChecksum: return QByteArray(1, char(g_PanChecksum));
    case kUpFinish: return QByteArray(1, char(g_McuChecksum));
    default: return QByteArray(kUpZeroPayload, '\0');
    }
}
