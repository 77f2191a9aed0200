#pragma once
// What a new processor holds, written from the device's side: its records
// are byte arrays addressed by item (8 bytes each) and byte within the item,
// filled from a table of their own. Nothing here uses the program's record
// structs or default tables, so that a layout or defaults error on either
// side shows when the program reads a fresh simulated device.

#include <cstdint>

constexpr int kSimItemBytes = 8;
constexpr int kSimOutputs = 6;
constexpr int kSimStoredPresets = 6;
constexpr int kSimOutputItems = 37;
constexpr int kSimMusicItems = 14;
constexpr int kSimOutputBytes = kSimOutputItems * kSimItemBytes;   // 296
constexpr int kSimMusicBytes = kSimMusicItems * kSimItemBytes;     // 112
constexpr int kSimNameBytes = 16;
constexpr int kSimSysBytes = 88;

// Output items with a meaning of their own (items 0..30 are EQ bands).
constexpr int kSimOutMain = 31;         // sound on, polarity, gain, delay
constexpr int kSimOutCrossover = 32;
constexpr int kSimOutMixA = 33;         // inputs 1..8
constexpr int kSimOutMixB = 34;         // inputs 9..16
constexpr int kSimOutXoverOff = 35;
constexpr int kSimOutLock = 36;         // marker, carried byte, six password bytes

constexpr uint8_t kSimUnlocked = 0x20;
constexpr uint8_t kSimLocked = 0x21;

// System bytes the device changes by itself or reports.
constexpr int kSimSysSource = 0;
constexpr int kSimSysVolumeFirst = 2;   // bytes 2..7
constexpr int kSimSysVolumeLast = 7;
constexpr int kSimSysSoundOn = 14;
constexpr int kSimSysPresetNo = 24;
constexpr int kSimSysInfo = 40;         // bytes 40..87: device information
constexpr int kSimSysInfoBytes = kSimSysBytes - kSimSysInfo;
constexpr int kSimSysSerial = 48;

// One sound setting as the device keeps it.
struct SimSetting {
    uint8_t name[kSimNameBytes];
    uint8_t music[kSimMusicBytes];
    uint8_t out[kSimOutputs][kSimOutputBytes];
};

// The current data of a new device: name empty, music record and outputs
// as the factory left them (outputs 1..4 front, 5 and 6 rear, each with
// the input mix of its factory channel type).
void simFactorySetting(SimSetting &s);
// The system items of a new device (kSimSysBytes bytes), its serial number
// in the device information.
void simFactorySys(uint8_t *sys);
