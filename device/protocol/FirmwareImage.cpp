/*
 * Defines the upgrade state declared in FirmwareImage.h with its starting values;
 * resetFirmwareImage puts every one of them back to exactly these values.
 */
#include "protocol/FirmwareImage.h"

QByteArray g_PanImage;
QByteArray g_DspImage;
QByteArray g_McuImage;
bool g_HasPan = false;
bool g_HasDsp = false;
bool g_HasMcu = false;
int g_PanStep = 0;
int g_DspStep = 0;
int g_McuStep = 0;
uint32_t g_DspAddress = 0;
uint8_t g_McuChecksum = 0x12;
uint8_t g_PanChecksum = 0x12;
int g_UpgradePacketTotal = 0;
bool g_HandshakeRequest = false;

void resetFirmwareImage()
{
    g_PanImage.clear();
    g_DspImage.clear();
    g_McuImage.clear();
    g_HasPan = g_HasDsp = g_HasMcu = false;
    g_PanStep = g_DspStep = g_McuStep = 0;
    g_DspAddress = 0;
    g_McuChecksum = g_PanChecksum = 0x12;
    g_UpgradePacketTotal = 0;
    g_HandshakeRequest = false;
}
