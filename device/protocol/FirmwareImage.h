#pragma once
// The firmware image as the transfer sequences send it: up to three parts
// (DSP, MCU, PAN), their checksums, the position of each sequence and the
// number of replies the whole upgrade expects.
//
// Written by the image parser (GUI thread, before the upgrade link starts)
// and afterwards only by the link thread, which takes the bytes from the
// front of each part as it puts them into frames. No lock: the two never
// touch the state at the same time.

#include <QByteArray>
#include <cstdint>

// Bootloader commands: the channel byte of a class-9 upgrade frame.
enum UpgradeCommand : int {
    kUpPanStart = 49,
    kUpPanData = 50,
    kUpPanChecksum = 51,
    kUpStart = 54,
    kUpMcuStart = 55,
    kUpMcuData = 56,
    kUpFinish = 57,
    kUpErase = 58,
    kUpDspData = 59,
    kUpHandshake = 255,
};

extern QByteArray g_PanImage;
extern QByteArray g_DspImage;
extern QByteArray g_McuImage;
extern bool g_HasPan;
extern bool g_HasDsp;
extern bool g_HasMcu;
extern int g_PanStep;
extern int g_DspStep;
extern int g_McuStep;
extern uint32_t g_DspAddress;      // flash address of the next DSP block
extern uint8_t g_McuChecksum;
extern uint8_t g_PanChecksum;
extern int g_UpgradePacketTotal;   // accepted replies the whole upgrade expects
extern bool g_HandshakeRequest;    // the bootloader handshake is still to be done

// Back to "no image": parts empty, flags false, steps 0, address 0, total 0,
// checksums at their start value, no handshake requested.
void resetFirmwareImage();
