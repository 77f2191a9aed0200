/*
 * Turns a firmware file into the global upgrade state. readFirmwareFile checks the path exists,
 * reads the bytes through readRegularFile with a size cap, and hands them to parseFirmwareBytes.
 * That parse resets the state, finds the PAN tag and splits the bytes into DSP, MCU and PAN parts
 * by tag search and fixed offsets, storing each with its checksum and has-flag. It also sets
 * sequence steps so a restart already sent by one sequence is not sent again by the next. Every
 * refusal after the reset goes through refuse, which resets again so no partial image stays
 * behind.
 */
#include "files/FirmwareFile.h"
#include "files/RegularFile.h"

#include "protocol/FirmwareImage.h"
#include "protocol/UpgradeSequence.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kTagLength = 4;

// Bytes first..end-1 of the file, empty when the range holds none.
QByteArray range(const QByteArray &bytes, int first, int end)
{
    // The end is clamped to the size: for 10 bytes, range(4, 20) gives bytes 4..9.
    if (first < 0 || end <= first || first >= bytes.size())
        return QByteArray();
    return bytes.mid(first, qMin(end, bytes.size()) - first);
}

void takeMcu(const QByteArray &part)
{
    g_McuImage = part;
    g_McuChecksum = firmwareChecksum(part);
    g_HasMcu = true;
}

void takePan(const QByteArray &part)
{
    g_PanImage = part;
    g_PanChecksum = firmwareChecksum(part);
    g_HasPan = true;
}

FirmwareFileResult refuse(FirmwareFileResult result)
{
    resetFirmwareImage();
    return result;
}

} // namespace

FirmwareTagSet firmwareTagSet(const QByteArray &bytes)
{
    // An empty array falls to the D tag set.
    return !bytes.isEmpty() && bytes.at(0) == 'W' ? kTagSetW : kTagSetD;
}

FirmwareTags firmwareTags(FirmwareTagSet set)
{
    if (set == kTagSetW)
        return {QByteArrayLiteral("WDSP"), QByteArrayLiteral("WMCU"), QByteArrayLiteral("WPAN")};
    return {QByteArrayLiteral("DDSP"), QByteArrayLiteral("DMCU"), QByteArrayLiteral("DPAN")};
}

int firmwarePanOffset(const QByteArray &bytes)
{
    return bytes.indexOf(firmwareTags(firmwareTagSet(bytes)).pan);
}

bool firmwareHasDspTag(const QByteArray &bytes)
{
    return bytes.contains(firmwareTags(firmwareTagSet(bytes)).dsp);
}

bool firmwareHasMcuTag(const QByteArray &bytes)
{
    return bytes.contains(firmwareTags(firmwareTagSet(bytes)).mcu);
}

uint8_t firmwareChecksum(const QByteArray &part)
{
    uint8_t sum = kFirmwareChecksumStart;
    // Starts past the part's first kTagLength bytes.
    for (int i = kTagLength; i < part.size(); ++i)
        sum ^= uint8_t(part.at(i));
    return sum;
}

FirmwareFileResult parseFirmwareBytes(const QByteArray &bytes)
{
    resetFirmwareImage();
    if (bytes.size() < kFirmwareMinSize)
        return FirmwareFileResult::FileError;
    g_HandshakeRequest = true;

    const int size = bytes.size();
    const int pan = firmwarePanOffset(bytes);
    // Without a PAN tag the MCU part runs to the end; for a small file of 100 bytes with the tag
    // at 60, MCU is bytes 4..59 and PAN bytes 64..99.
    const int mcuEnd = pan >= 0 ? pan : size;
    // A tag at the very end leaves no PAN part.
    const QByteArray panPart = pan >= 0 ? range(bytes, pan + kTagLength, size) : QByteArray();
    const bool mcuTag = firmwareHasMcuTag(bytes);

    if (size < kFirmwareLargeSize) {
        const QByteArray mcuPart = mcuTag ? range(bytes, kTagLength, mcuEnd) : QByteArray();
        if (!mcuPart.isEmpty())
            takeMcu(mcuPart);
        if (!panPart.isEmpty()) {
            takePan(panPart);
            // The PAN sequence already sent the restart.
            if (g_HasMcu)
                g_McuStep = 1;
        }
    } else {
        const bool dspTag = firmwareHasDspTag(bytes);
        // A PAN tag before 0x40008 lies in the DSP region or the gap after it.
        if (dspTag && pan >= 0 && pan < kFirmwareMcuStartLarge)
            return refuse(FirmwareFileResult::ContentError);
        if (dspTag) {
            // A fixed-length slice; a large file always holds it, since it is at least 0x40004
            // bytes long.
            g_DspImage = bytes.mid(kFirmwareDspStart, kFirmwareDspLength);
            g_HasDsp = true;
            // The DSP sequence already sent the restart.
            g_McuStep = 1;
        }
        const QByteArray mcuPart =
            mcuTag ? range(bytes, kFirmwareMcuStartLarge, mcuEnd) : QByteArray();
        if (!mcuPart.isEmpty())
            takeMcu(mcuPart);
        if (!panPart.isEmpty()) {
            takePan(panPart);
            g_DspStep = 0;
        }
    }
    // Checked after either branch: a file whose tags yielded no bytes is refused.
    if (!g_HasDsp && !g_HasMcu && !g_HasPan)
        return refuse(FirmwareFileResult::ContentError);

    // The progress window closes at the last counted reply: count the
    // frames the sequences will queue for this image.
    g_UpgradePacketTotal = upgradeReplyTotal();
    return FirmwareFileResult::Ok;
}

bool readFirmwareBytes(const QString &path, QByteArray *bytes)
{
    return readRegularFile(path, kFirmwareMaxSize, bytes);
}

FirmwareFileResult readFirmwareFile(const QString &path)
{
    // Returned before any reset, unlike the read failure below.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return FirmwareFileResult::Missing;
    QByteArray bytes;
    if (!readFirmwareBytes(path, &bytes))
        return refuse(FirmwareFileResult::FileError);
    return parseFirmwareBytes(bytes);
}
