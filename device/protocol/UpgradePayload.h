#pragma once
// Payloads of the firmware-upgrade frames, taken from the image state of
// FirmwareImage.h. The image bytes leave the front of their part as they go
// into a payload. Link thread only (see FirmwareImage.h).

#include <QByteArray>

// The bootloader commands that carry a payload from the image state (49..51,
// 54..59); 52 and 53 are system items.
bool isUpgradeCommand(int command);

// Payload lengths of the commands.
constexpr int kUpStartPayload = 4;      // 49, 55: the first four bytes of the part
constexpr int kUpBlockPayload = 48;     // 50, 56, 59
constexpr int kUpDspBlockData = 44;     // 59: after its four address bytes
constexpr int kUpChecksumPayload = 1;   // 51, 57
constexpr int kUpZeroPayload = 16;      // 54, 58

int upgradePayloadLength(int command);

// Bytes the payload of a command asks of the front of its part (49, 50 of
// the PAN part, 55, 56 of the MCU part, 59 of the DSP part; 0 for the
// others). A part with fewer gives what it has.
int upgradePayloadTakes(int command, bool partial, int partialLength);

// The payload of one upgrade frame. partial marks the last block of a part
// (50, 56, 59), which takes partialLength bytes: the data blocks 50 and 56
// are padded with 0xFF, the DSP block with zeros. A part with fewer bytes
// than asked for gives what it has, padded the same way.
QByteArray takeUpgradePayload(int command, bool partial, int partialLength);
