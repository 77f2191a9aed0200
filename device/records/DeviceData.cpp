/*
 * Defines the model records and builds their start state. The default music record and the front
 * and rear output records are built once during static initialisation by small builders.
 * initDeviceData, under g_ModelMutex, clears the live data and the stored presets, sets the system
 * defaults and runs the registered init steps. It then copies the default records into the live
 * data, applies the default mixes and copies the result into the defaults, sent and bypass images.
 * The query helpers read g_CurData or g_EqBypassData under the same lock.
 */
#include "records/DeviceData.h"
#include "records/ChannelTables.h"

#include <QMutexLocker>

// ---- instances -------------------------------------------------------------
PresetData g_CurData;
PresetData g_SentData;
PresetData g_DefaultData;
PresetData g_EqBypassData;
PresetData g_BandBypassData;
PresetData g_StoredPresets[kStoredPresetCount];
SysData g_CurSys;
SysData g_SentSys;
SysData g_DefaultSys;
int g_LampData[kLampSize];
bool g_Locked = false;
char g_PasswordCopy[6];
bool g_LampHold = false;

QRecursiveMutex g_ModelMutex;

// ---- selection state -------------------------------------------------------
int g_CurOutput = 0;
int g_CurBand = 0;
bool g_CurveVisible[kOutputCount];

namespace {

constexpr int kClassOutputRecord = 4;   // device class of an output record
// Same stored value as kGainZero; band and output gains both use it for 0 dB.
constexpr uint16_t kFlatGain = 600;     // 0 dB

// Zeroing first leaves carried and type at 0, so every default band is a peaking band
// (kBandTypePeak).
void setBand(EqBand &b, uint16_t freq, uint16_t bw)
{
    std::memset(&b, 0, sizeof b);
    b.setFrequency(freq);
    b.setGainValue(kFlatGain);
    b.setBandwidth(bw);
}

// Levels are stored in order from input 0; inputs not listed keep the zero from the memset.
void setMix(MixItem &m, std::initializer_list<uint8_t> levels)
{
    std::memset(&m, 0, sizeof m);
    int i = 0;
    for (uint8_t v : levels)
        m.level[i++] = v;
}

MusicRecord makeMusicDefaults()
{
    MusicRecord r;
    std::memset(&r, 0, sizeof r);
    static const uint16_t freqs[kMusicBandCount] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    // Bandwidth index 52 gives N = 0.05 + 0.01 * 52 = 0.57 octaves by the g_QTable rule.
    for (int i = 0; i < kMusicBandCount; ++i)
        setBand(r.band[i], freqs[i], 52);
    // item 10: byte 1, byte 0, u16 400, u16 0, byte 0, byte 0
    r.item10[0] = 1;
    // Writes the u16 at bytes 2..3; the other bytes of item 10 stay zero except byte 0.
    wr16(r.item10 + 2, 400);
    // The crossover spans kFreqMin..kFreqMax, with family and slope codes left at 0.
    r.crossover.setHpFreq(20);
    r.crossover.setLpFreq(20000);
    // item 12 all zero; item 13: seven blanks and a zero
    std::memset(r.item13, 0x20, 7);
    return r;
}

void setCommonOutputDefaults(OutputRecord &r)
{
    // Bands 10..30 of every output get these 21 frequencies; the builders set bands 0..9
    // themselves.
    static const uint16_t freqs[21] = {200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000,
                                       2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (int i = 0; i < 21; ++i)
        setBand(r.band[10 + i], freqs[i], 60);
    r.main.soundOn = 1;
    r.main.polarity = 0;
    r.main.setGain(kFlatGain);
    r.main.setDelay(0);
    r.main.eqMode = 0;
    r.xoverOff.setHpSaved(420);
    r.xoverOff.setLpSaved(56);
    r.xoverOff.carried[0] = 100;
    r.xoverOff.carried[1] = 0;
    r.xoverOff.hpOff = 0;
    r.xoverOff.lpOff = 0;
    // Every default output starts unlocked, so isDataLocked is false on fresh data.
    r.lock.marker = g_UnlockedMark;
}

// Both sides get family code 1 and slope code 1.
void setCrossover(CrossoverItem &x, uint16_t hp, uint16_t lp)
{
    x.setHpFreq(hp);
    x.hpFamily = 1;
    x.hpSlope = 1;
    x.setLpFreq(lp);
    x.lpFamily = 1;
    x.lpSlope = 1;
}

OutputRecord makeFrontDefaults()
{
    OutputRecord r;
    std::memset(&r, 0, sizeof r);
    static const uint16_t freqs[10] = {80, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 20000};
    for (int i = 0; i < 10; ++i)
        setBand(r.band[i], freqs[i], 28);
    setCommonOutputDefaults(r);
    r.main.carried = 6;
    setCrossover(r.crossover, 70, 20000);
    setMix(r.mixA, {100, 0, 0, 0, 0, 0, 100, 0});
    setMix(r.mixB, {0, 0, 0, 0, 100, 0, 100, 0});
    return r;
}

OutputRecord makeRearDefaults()
{
    OutputRecord r;
    std::memset(&r, 0, sizeof r);
    static const uint16_t freqs[10] = {20, 25, 31, 40, 50, 63, 80, 100, 1000, 2000};
    for (int i = 0; i < 10; ++i)
        setBand(r.band[i], freqs[i], i < 6 ? 28 : 60);
    setCommonOutputDefaults(r);
    r.main.carried = 22;
    setCrossover(r.crossover, 27, 55);
    setMix(r.mixA, {0, 0, 0, 0, 100, 0, 0, 0});
    setMix(r.mixB, {0, 0, 0, 0, 100, 0, 100, 0});
    return r;
}

// Returns true at the first band whose gain is not 0 dB; a count of 0 gives false.
bool anyGainOff(const EqBand *bands, int count)
{
    for (int i = 0; i < count; ++i)
        if (bands[i].gainValue() != kFlatGain)
            return true;
    return false;
}

bool eqModifiedIn(const PresetData &data, int output, int devClass)
{
    if (devClass == kClassOutputRecord) {
        // An output index out of range reports "not modified" instead of reading outside out[].
        if (output < 0 || output >= kOutputCount)
            return false;
        return anyGainOff(data.out[output].band, kBandCount);
    }
    // There is a single music record, whatever index is asked for.
    return anyGainOff(data.music.band, kMusicBandCount);
}

} // namespace

// Built during static initialisation, before initDeviceData copies them.
const MusicRecord g_MusicDefaults = makeMusicDefaults();
const OutputRecord g_OutputDefaultsFront = makeFrontDefaults();
const OutputRecord g_OutputDefaultsRear = makeRearDefaults();

void setDefaultHead(PresetData &data)
{
    std::memset(data.head, 0, sizeof data.head);
    auto fillGroups = [&data](int headOffset, int groups) {
        for (int g = 0; g < groups; ++g) {
            uint8_t *p = data.head + headOffset + g * 8;
            // Each 8-byte group holds u16 1000, u16 600 and four zero bytes. For example, the
            // third group of the first call starts at 16 + 2 * 8 = 32.
            wr16(p, 1000);
            wr16(p + 2, 600);
            std::memset(p + 4, 0, 4);
        }
    };
    fillGroups(16, 8);      // head bytes 16..79
    fillGroups(168, 9);     // head bytes 168..239
}

void setDefaultSys(SysData &sys)
{
    uint8_t *b = sys.b;
    std::memset(b, 0, sizeof sys.b);
    b[kSysSource] = kSourceHighLevel;
    for (int i = 2; i <= 7; ++i)
        b[i] = 60;
    wr16(b + 8, 60);
    b[kSysNoiseGate] = 55;
    b[kSysSoundOn] = 1;
    b[kSysAmpSwitch] = 0;
    static const uint8_t types[12] = {1, 7, 2, 8, 13, 16, 3, 9, 14, 17, 22, 23};
    std::memcpy(b + kSysChannelType, types, sizeof types);   // bytes 16..27
    b[kSysDefaultSource] = kSourceHighLevel;
    b[kSysMixSource] = kSourceOff;
    b[kSysMixStart] = 1;
    b[kSysMainAtten] = 0;
    b[kSysMixDelayOpen] = 2;
    // Fills 88 - 40 = 48 bytes.
    std::memset(b + kSysInfo, 0xFF, sizeof sys.b - kSysInfo);   // bytes 40..87
}

namespace {
// Filled before main by static registrars: constant-initialised storage, so
// it is ready whatever the order of the program's static constructors.
constexpr int kMaxInitSteps = 4;
void (*s_initSteps[kMaxInitSteps])() = {};
int s_initStepCount = 0;

void runInitSteps()
{
    for (int i = 0; i < s_initStepCount; ++i)
        s_initSteps[i]();
}
} // namespace

void addDeviceDataInitStep(void (*step)())
{
    if (!step)
        return;
    // A step already registered is ignored, so a registrar that runs twice adds it once.
    for (int i = 0; i < s_initStepCount; ++i)
        if (s_initSteps[i] == step)
            return;
    // Beyond four steps, a debug build asserts and a release build drops the step.
    Q_ASSERT(s_initStepCount < kMaxInitSteps);
    if (s_initStepCount < kMaxInitSteps)
        s_initSteps[s_initStepCount++] = step;
}

void initDeviceData()
{
    QMutexLocker lock(&g_ModelMutex);

    std::memset(&g_CurData, 0, sizeof g_CurData);
    setDefaultHead(g_CurData);

    for (PresetData &p : g_StoredPresets) {
        std::memset(&p, 0, sizeof p);
        // Stored preset names start as 15 blanks and a zero. Their heads stay zero, unlike the
        // live data.
        std::memset(p.name, 0x20, 15);
        p.name[15] = 0;
    }

    std::memset(g_LampData, 0, sizeof g_LampData);

    g_CurOutput = 0;
    g_CurBand = 0;
    g_LRLinkMode = 0;
    g_TypeButtonsLocked = false;
    resetLinkState();

    setDefaultSys(g_CurSys);

    // The steps run before the music and output records are filled, so anything a step writes
    // there is overwritten below.
    runInitSteps();

    g_CurData.music = g_MusicDefaults;
    for (int i = 0; i < kOutputCount; ++i)
        g_CurData.out[i] = i < 4 ? g_OutputDefaultsFront : g_OutputDefaultsRear;

    // The mix defaults are applied after the record copies; otherwise the copies would overwrite
    // them.
    for (int i = 0; i < kOutputCount; ++i) {
        setDefaultMix(i);
        g_CurveVisible[i] = false;
    }
    setDefaultRearMix();

    // The snapshots are taken last, so each one starts equal to the finished live data.
    g_DefaultData = g_CurData;
    g_SentData = g_CurData;
    g_EqBypassData = g_CurData;
    g_BandBypassData = g_CurData;
    g_DefaultSys = g_CurSys;
    // The sent system image starts zeroed, unlike g_SentData, which starts equal to the live data.
    std::memset(&g_SentSys, 0, sizeof g_SentSys);

    g_Locked = false;
    g_LampHold = false;
    std::memset(g_PasswordCopy, 0, sizeof g_PasswordCopy);
}

bool isEqModified(int output, int devClass)
{
    QMutexLocker lock(&g_ModelMutex);
    return eqModifiedIn(g_CurData, output, devClass);
}

bool isSavedEqModified(int output, int devClass)
{
    QMutexLocker lock(&g_ModelMutex);
    return eqModifiedIn(g_EqBypassData, output, devClass);
}

bool isDataLocked()
{
    QMutexLocker lock(&g_ModelMutex);
    // Any one output carrying the locked mark counts as locked.
    for (const OutputRecord &o : g_CurData.out)
        if (o.lock.marker == g_LockedMark)
            return true;
    return false;
}

void setLockMarker(bool locked)
{
    QMutexLocker lock(&g_ModelMutex);
    // Writes all six outputs so that they agree.
    for (OutputRecord &o : g_CurData.out)
        o.lock.marker = locked ? g_LockedMark : g_UnlockedMark;
}

int phaseBandIndex(int output)
{
    // Rear outputs 4 and 5 use band 5 (63 Hz in the rear defaults); every other index, negative
    // ones included, uses band 9 (20 kHz in the front defaults).
    return output >= 4 ? 5 : 9;
}
