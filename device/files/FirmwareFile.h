#pragma once
// Reading a firmware image file into the upgrade state (FirmwareImage.h).
//
// Layout, offsets in bytes: byte 0 chooses the tag set ('W': "WDSP",
// "WMCU", "WPAN"; anything else: "DDSP", "DMCU", "DPAN"). The PAN part
// follows the first PAN tag to the end of the file. A small file (below
// kFirmwareLargeSize) has no DSP part; its MCU part runs from byte 4 to the
// PAN tag (or the end). A large file carries its DSP part at 4..0x3FFFE and
// its MCU part from 0x40008 to the PAN tag (or the end). A part is there when
// its tag occurs anywhere in the file and its range holds bytes.
//
// Files come from the user: a missing, unreadable, tiny or huge file and a
// file without any part are refused, and so is a large file whose PAN tag
// lies inside its DSP part or the bytes that follow it (the PAN part would
// carry DSP data).

#include <QByteArray>
#include <QString>
#include <cstdint>

constexpr int kFirmwareMinSize = 10;
constexpr int kFirmwareLargeSize = 0x40004;            // from here on the file has a DSP region
constexpr int kFirmwareMaxSize = 16 * 1024 * 1024;     // nothing bigger is read
constexpr int kFirmwareDspStart = 4;
constexpr int kFirmwareDspLength = 0x3FFFE - 4 + 1;    // 262139 bytes
constexpr int kFirmwareMcuStartLarge = 0x40008;
constexpr uint8_t kFirmwareChecksumStart = 0x12;

enum FirmwareTagSet : int { kTagSetW = 0, kTagSetD = 1 };

struct FirmwareTags {
    QByteArray dsp;
    QByteArray mcu;
    QByteArray pan;
};

enum class FirmwareFileResult {
    Ok,
    Missing,        // "文件不存在！": the path is kept
    FileError,      // "更新固件错误!" (cannot be read, too small, too big): the path is forgotten
    ContentError,   // "更新固件错误!" (no part, misplaced PAN tag): the path is kept
};

// The tag set byte 0 chooses.
FirmwareTagSet firmwareTagSet(const QByteArray &bytes);
FirmwareTags firmwareTags(FirmwareTagSet set);
// Offset of the first PAN tag of the file's tag set, -1 when absent.
int firmwarePanOffset(const QByteArray &bytes);
bool firmwareHasDspTag(const QByteArray &bytes);
bool firmwareHasMcuTag(const QByteArray &bytes);
// XOR of the part's bytes from its fifth on, starting at 0x12.
uint8_t firmwareChecksum(const QByteArray &part);

// Resets the upgrade state and fills it from the bytes: parts, has-flags,
// sequence steps, checksums, packet total, handshake request. Ok or
// ContentError (FileError for fewer than kFirmwareMinSize bytes); after an
// error the state holds no image.
FirmwareFileResult parseFirmwareBytes(const QByteArray &bytes);
// Opens the file without blocking and reads it when the open handle is a
// regular file of at most kFirmwareMaxSize bytes: a folder, a FIFO or a
// device, also one put in place of the file after it was looked at, is
// refused at once. False (bytes empty) when refused or unreadable.
bool readFirmwareBytes(const QString &path, QByteArray *bytes);
// Reads the file (refusing what cannot be an image) and parses it.
FirmwareFileResult readFirmwareFile(const QString &path);
