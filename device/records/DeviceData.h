#pragma once
// The process-wide device-state model: fixed-layout byte records that are also
// the wire layout of the device items and the byte layout of preset files.
// Every u16 field is little-endian; use the rd16/wr16 helpers (or the accessor
// members) rather than reinterpreting bytes.

#include <QRecursiveMutex>
#include <cstdint>
#include <cstring>

// ---- little-endian helpers -------------------------------------------------
inline uint16_t rd16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
inline void wr16(uint8_t *p, uint16_t v) { p[0] = uint8_t(v & 0xFF); p[1] = uint8_t(v >> 8); }

constexpr int kItemSize = 8;
constexpr int kOutputCount = 6;
constexpr int kBandCount = 31;          // bands per output record
constexpr int kMusicBandCount = 10;     // input EQ bands
constexpr int kOutputItemCount = 37;    // items per output record
constexpr int kMusicItemCount = 14;     // items per music record
constexpr int kStoredPresetCount = 6;
// Number of a stored preset, 1..6; 0 names the current data.
constexpr bool isStoredPresetNumber(int v) { return v >= 1 && v <= kStoredPresetCount; }
constexpr int kLampSize = 30;

// ---- value ranges and codes of the record fields --------------------------
constexpr uint8_t kBandTypePeak = 0;        // EqBand::type of a peaking band
constexpr uint8_t kBandTypeAllPass = 3;     // the band carries the bass phase
constexpr int kGainZero = 600;              // stored gain of 0 dB (bands and outputs)
constexpr int kBandGainMin = 480;           // -12 dB
constexpr int kBandGainMax = 720;           // +12 dB
constexpr int kOutputGainMin = 0;           // shown as "off"
constexpr int kOutputGainMax = 600;         // 0 dB
constexpr int kBandwidthMax = 295;          // last bandwidth index
constexpr int kBassPhaseOff = 20;           // raw bass phase: 20 off, 21..200 = 2..360 degrees
constexpr int kBassPhaseMax = 200;
constexpr int kBassPhaseBandwidth = 249;    // bandwidth index of a band carrying the phase
constexpr int kDelayMax = 244;              // output delay in samples at 48 kHz
constexpr int kFreqMin = 20;                // band and crossover frequencies, Hz
constexpr int kFreqMax = 20000;
constexpr int kSlopeCount = 4;              // crossover slope codes 0..3 (6..24 dB/Oct)
constexpr int kFamilyCount = 3;             // crossover family codes 0..2

// Output record item ids.
enum OutputItemId {
    kOutMain = 31,
    kOutCrossover = 32,
    kOutMixA = 33,
    kOutMixB = 34,
    kOutFlags = 35,
    kOutLock = 36,
};

// Music record item ids.
enum MusicItemId {
    kMusicItem10 = 10,
    kMusicCrossover = 11,
    kMusicItem12 = 12,
    kMusicItem13 = 13,
};

#pragma pack(push, 1)

struct EqBand {                 // 8 bytes
    uint8_t freq[2];            // u16 Hz, 20..20000 (bass-phase band: phase value)
    uint8_t gain[2];            // u16 dB*10+600
    uint8_t bw[2];              // u16 bandwidth index 0..295
    uint8_t carried;
    uint8_t type;               // kBandTypePeak, kBandTypeAllPass (bass phase) ...
    uint16_t frequency() const { return rd16(freq); }
    void setFrequency(uint16_t v) { wr16(freq, v); }
    uint16_t gainValue() const { return rd16(gain); }
    void setGainValue(uint16_t v) { wr16(gain, v); }
    uint16_t bandwidth() const { return rd16(bw); }
    void setBandwidth(uint16_t v) { wr16(bw, v); }
};

struct OutputMainItem {         // item 31
    uint8_t soundOn;            // 1 sounding, 0 muted
    uint8_t polarity;           // 0 normal, 1 inverted
    uint8_t gain_[2];           // u16 0..600, 600 = 0 dB
    uint8_t delay_[2];          // u16 samples at 48 kHz
    uint8_t eqMode;
    uint8_t carried;
    uint16_t gain() const { return rd16(gain_); }
    void setGain(uint16_t v) { wr16(gain_, v); }
    uint16_t delay() const { return rd16(delay_); }
    void setDelay(uint16_t v) { wr16(delay_, v); }
};

struct CrossoverItem {          // output item 32, music item 11
    uint8_t hpFreq_[2];
    uint8_t hpFamily;
    uint8_t hpSlope;
    uint8_t lpFreq_[2];
    uint8_t lpFamily;
    uint8_t lpSlope;
    uint16_t hpFreq() const { return rd16(hpFreq_); }
    void setHpFreq(uint16_t v) { wr16(hpFreq_, v); }
    uint16_t lpFreq() const { return rd16(lpFreq_); }
    void setLpFreq(uint16_t v) { wr16(lpFreq_, v); }
};

struct MixItem {                // items 33, 34: one level byte per input, 0..100
    uint8_t level[8];
};

struct CrossoverOffItem {       // item 35
    uint8_t hpSaved_[2];
    uint8_t lpSaved_[2];
    uint8_t carried[2];
    uint8_t hpOff;              // 1 = off
    uint8_t lpOff;
    uint16_t hpSaved() const { return rd16(hpSaved_); }
    void setHpSaved(uint16_t v) { wr16(hpSaved_, v); }
    uint16_t lpSaved() const { return rd16(lpSaved_); }
    void setLpSaved(uint16_t v) { wr16(lpSaved_, v); }
};

struct LockItem {               // item 36
    uint8_t marker;             // g_UnlockedMark / g_LockedMark
    uint8_t carried;
    uint8_t password[6];        // output 1 only
};

struct OutputRecord {           // 296 bytes, device class 4
    EqBand band[kBandCount];
    OutputMainItem main;
    CrossoverItem crossover;
    MixItem mixA;
    MixItem mixB;
    CrossoverOffItem xoverOff;
    LockItem lock;
    uint8_t *item(int id) { return reinterpret_cast<uint8_t *>(this) + id * kItemSize; }
    const uint8_t *item(int id) const { return reinterpret_cast<const uint8_t *>(this) + id * kItemSize; }
};

struct MusicRecord {            // 112 bytes, device class 3
    EqBand band[kMusicBandCount];
    uint8_t item10[8];
    CrossoverItem crossover;    // item 11
    uint8_t item12[8];
    uint8_t item13[8];
    uint8_t *item(int id) { return reinterpret_cast<uint8_t *>(this) + id * kItemSize; }
    const uint8_t *item(int id) const { return reinterpret_cast<const uint8_t *>(this) + id * kItemSize; }
};

struct PresetData {             // 2184 bytes: one complete sound setting
    uint8_t name[16];           // GBK text, zero padded
    uint8_t head[280];          // reserved head, carried in memory only
    MusicRecord music;
    OutputRecord out[kOutputCount];
};

struct SysData {                // 88 bytes, device class 9 (items of 8 bytes)
    uint8_t b[88];
    uint8_t *item(int firstByte) { return b + firstByte; }
};

#pragma pack(pop)

static_assert(sizeof(EqBand) == 8, "EqBand layout");
static_assert(sizeof(OutputMainItem) == 8, "OutputMainItem layout");
static_assert(sizeof(CrossoverItem) == 8, "CrossoverItem layout");
static_assert(sizeof(CrossoverOffItem) == 8, "CrossoverOffItem layout");
static_assert(sizeof(LockItem) == 8, "LockItem layout");
static_assert(sizeof(OutputRecord) == 296, "OutputRecord layout");
static_assert(sizeof(MusicRecord) == 112, "MusicRecord layout");
static_assert(sizeof(PresetData) == 2184, "PresetData layout");
static_assert(sizeof(SysData) == 88, "SysData layout");

// System byte offsets (SysData::b).
enum SysByte {
    kSysSource = 0,             // input source (SourceId)
    kSysMasterVolume = 2,       // bytes 2..7: master volume of source (index - 2)
    kSysNoiseGate = 11,
    kSysSoundOn = 14,
    kSysAmpSwitch = 15,
    kSysChannelType = 16,       // bytes 16..21
    kSysPresetNo = 24,
    kSysDefaultSource = 33,
    kSysMixSource = 36,
    kSysMixStart = 37,
    kSysMainAtten = 38,
    kSysMixDelayOpen = 39,
    kSysInfo = 40,              // bytes 40..87
    kSysSerial = 48,            // bytes 48..87
};

// Input source codes.
enum SourceId {
    kSourceOptical = 0,
    kSourceHighLevel = 1,
    kSourceBluetooth = 2,
    kSourceLowLevel = 3,
    kSourcePlayer = 5,
    kSourceOff = 255,
};

constexpr uint8_t g_UnlockedMark = 0x20;
constexpr uint8_t g_LockedMark = 0x21;

// ---- instances -------------------------------------------------------------
// All of them are read and written by the GUI thread and by the link thread:
// guarded by g_ModelMutex (below).
extern PresetData g_CurData;        // live data, edited by the windows
extern PresetData g_SentData;       // last-sent image
extern PresetData g_DefaultData;    // defaults snapshot
extern PresetData g_EqBypassData;   // gains saved by the whole-EQ bypass
extern PresetData g_BandBypassData; // gains saved by the per-band bypass
extern PresetData g_StoredPresets[kStoredPresetCount];
extern SysData g_CurSys;
extern SysData g_SentSys;
extern SysData g_DefaultSys;
extern int g_LampData[kLampSize];   // last status report
// The tuning data are locked by password: set from the lock marker by the
// GUI thread's refresh; the edit path refuses every edit while it is set.
extern bool g_Locked;
extern char g_PasswordCopy[6];      // password of the locked data, never shown or logged
// While set, the device's status reports are not applied (a user has just
// changed what they report). GUI thread only.
extern bool g_LampHold;

// Default tables, one value per record byte (built once at program start).
extern const MusicRecord g_MusicDefaults;
extern const OutputRecord g_OutputDefaultsFront;   // outputs 1..4
extern const OutputRecord g_OutputDefaultsRear;    // outputs 5..6
// Fills a system record with the system defaults.
void setDefaultSys(SysData &sys);
// Fills the reserved head of a preset with its defaults.
void setDefaultHead(PresetData &data);

// The model lock: guards the records above, g_LampData, the link tables and
// the request flags. Recursive, so a guarded helper may call another one.
// Never hold it during device I/O or while emitting a blocking signal.
// The windows never take it themselves: they read through ModelRead.h and
// write through the edit path (device/edit).
extern QRecursiveMutex g_ModelMutex;

// ---- selection state (see ChannelTables.h for the link tables) --------------
// Written by the GUI thread only; read under g_ModelMutex where the link
// thread needs them.
extern int g_CurOutput;
extern int g_CurBand;
extern bool g_CurveVisible[kOutputCount];

// ---- operations ------------------------------------------------------------
// Sets the model to its start state under the model lock. The rooms above the
// records that keep start state of their own (the protocol's frame template)
// add their step with addDeviceDataInitStep() while the program loads; the
// steps run, in the order added, after the system defaults.
void initDeviceData();
void addDeviceDataInitStep(void (*step)());
bool isEqModified(int output, int devClass);
bool isSavedEqModified(int output, int devClass);
bool isDataLocked();
void setLockMarker(bool locked);
int phaseBandIndex(int output);
