/*
 * Builds the payload of each bootloader command from the firmware image, taking bytes from the
 * front of the part the command sends, so each call uses up what it sends. upgradePayloadLength
 * gives the payload size a command's frame carries. upgradePayloadTakes gives how many image bytes
 * a command consumes. Data blocks are padded to full size, PAN and MCU with 0xFF and DSP with
 * zeros. Start commands take the start bytes unpadded, checksum commands send the current checksum
 * byte, and every other command sends zeros.
 */
#include "protocol/UpgradePayload.h"
#include "protocol/FirmwareImage.h"

namespace {

// Takes up to n bytes from the front of part.
QByteArray takeFront(QByteArray &part, int n)
{
    // qMax keeps a negative count at 0; left() on a shorter part gives the whole part, so only the
    // bytes actually taken are removed.
    const QByteArray taken = part.left(qMax(0, n));
    part.remove(0, taken.size());
    return taken;
}

QByteArray dataBlock(QByteArray &part, int command, bool partial, int partialLength)
{
    QByteArray block = takeFront(part, upgradePayloadTakes(command, partial, partialLength));
    // upgradePayloadTakes bounds the take to kUpBlockPayload, so the padding count is never
    // negative; a short last block is filled with 0xFF.
    block.append(QByteArray(kUpBlockPayload - block.size(), char(0xFF)));
    return block;
}

QByteArray dspBlock(bool partial, int partialLength)
{
    // The DSP block opens with g_DspAddress as 4 little-endian bytes (0x00012340 gives 40 23 01
    // 00); the address is not advanced here.
    QByteArray block(4, '\0');
    for (int i = 0; i < 4; ++i)
        block[i] = char((g_DspAddress >> (8 * i)) & 0xFF);
    block.append(takeFront(g_DspImage, upgradePayloadTakes(kUpDspData, partial, partialLength)));
    block.append(QByteArray(kUpBlockPayload - block.size(), '\0'));
    return block;
}

} // namespace

bool isUpgradeCommand(int c)
{
    // Only 49..51 and 54..59 count; 52, 53 and the handshake 255 do not.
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

int upgradePayloadTakes(int command, bool partial, int partialLength)
{
    switch (command) {
    case kUpPanStart:
    case kUpMcuStart: return kUpStartPayload;
    case kUpPanData:
    // qBound clamps a partial length into 0..block size, so a negative length takes nothing.
    case kUpMcuData: return partial ? qBound(0, partialLength, kUpBlockPayload) : kUpBlockPayload;
    case kUpDspData: return partial ? qBound(0, partialLength, kUpDspBlockData) : kUpDspBlockData;
    default: return 0;
    }
}

QByteArray takeUpgradePayload(int command, bool partial, int partialLength)
{
    switch (command) {
    case kUpPanStart: return takeFront(g_PanImage, kUpStartPayload);
    case kUpMcuStart: return takeFront(g_McuImage, kUpStartPayload);
    case kUpPanData: return dataBlock(g_PanImage, command, partial, partialLength);
    case kUpMcuData: return dataBlock(g_McuImage, command, partial, partialLength);
    case kUpDspData: return dspBlock(partial, partialLength);
    // The checksum commands carry one byte, the checksum as it stands when the frame is built.
    case kUpPanChecksum: return QByteArray(1, char(g_PanChecksum));
    case kUpFinish: return QByteArray(1, char(g_McuChecksum));
    default: return QByteArray(kUpZeroPayload, '\0');
    }
}
