#include "sim/SimProcessorDefaults.h"

#include <cstring>

namespace {

constexpr uint16_t kFlat = 600;         // band gain of 0 dB

void put16(uint8_t *p, uint16_t v)
{
    p[0] = uint8_t(v & 0xFF);
    p[1] = uint8_t(v >> 8);
}

uint8_t *item(uint8_t *record, int id)
{
    return record + id * kSimItemBytes;
}

// An EQ band item: u16 Hz, u16 gain, u16 bandwidth index, carried byte, type.
void band(uint8_t *record, int id, uint16_t hz, uint16_t bandwidth)
{
    uint8_t *p = item(record, id);
    std::memset(p, 0, kSimItemBytes);
    put16(p, hz);
    put16(p + 2, kFlat);
    put16(p + 4, bandwidth);
}

void bytes8(uint8_t *record, int id, const uint8_t (&v)[kSimItemBytes])
{
    std::memcpy(item(record, id), v, kSimItemBytes);
}

// ---- the music record (input side) ---------------------------------------------

void factoryMusic(uint8_t *m)
{
    std::memset(m, 0, kSimMusicBytes);
    static const uint16_t hz[10] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    for (int i = 0; i < 10; ++i)
        band(m, i, hz[i], 52);
    bytes8(m, 10, {1, 0, 400 & 0xFF, 400 >> 8, 0, 0, 0, 0});
    // Item 11, the input crossover: 20 Hz and 20000 Hz, all codes 0.
    bytes8(m, 11, {20, 0, 0, 0, 20000 & 0xFF, 20000 >> 8, 0, 0});
    bytes8(m, 12, {0, 0, 0, 0, 0, 0, 0, 0});
    bytes8(m, 13, {' ', ' ', ' ', ' ', ' ', ' ', ' ', 0});
}

// ---- the output records --------------------------------------------------------

struct OutputFactory {
    uint16_t hz[10];            // bands 1..10
    uint16_t bandwidth[10];
    uint8_t mainLast;           // last byte of item 31
    uint16_t highPass, lowPass;  // item 32, families and slopes 1
};

const OutputFactory kFront = {
    {80, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 20000},
    {28, 28, 28, 28, 28, 28, 28, 28, 28, 28},
    6, 70, 20000};

const OutputFactory kRear = {
    {20, 25, 31, 40, 50, 63, 80, 100, 1000, 2000},
    {28, 28, 28, 28, 28, 28, 60, 60, 60, 60},
    22, 27, 55};

// Bands 11..31 of every output.
const uint16_t kUpperBands[21] = {200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000,
                                  2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Inputs 1..8 of each output. The factory channel types of outputs 1..6 are
// front-left tweeter, front-right tweeter, front-left and front-right
// midrange, rear-left and rear-right tweeter; each type takes its own mix,
// and then outputs 3..6 are fed from inputs 3, 4, 1 and 2 in place of
// inputs 1..4. Inputs 9..16 stay silent.
const uint8_t kFactoryMix[kSimOutputs][8] = {
    {100, 0, 0, 0, 0, 0, 100, 0},
    {0, 100, 0, 0, 0, 0, 0, 100},
    {0, 0, 100, 0, 0, 0, 100, 0},
    {0, 0, 0, 100, 0, 0, 0, 100},
    {100, 0, 0, 0, 0, 0, 100, 0},
    {0, 100, 0, 0, 0, 0, 0, 100},
};

void factoryOutput(uint8_t *o, int output)
{
    const OutputFactory &f = output < 4 ? kFront : kRear;
    std::memset(o, 0, kSimOutputBytes);
    for (int i = 0; i < 10; ++i)
        band(o, i, f.hz[i], f.bandwidth[i]);
    for (int i = 0; i < 21; ++i)
        band(o, 10 + i, kUpperBands[i], 60);

    // Sounding, normal polarity, gain 600 (0 dB), no delay, EQ mode 0.
    bytes8(o, kSimOutMain, {1, 0, kFlat & 0xFF, kFlat >> 8, 0, 0, 0, f.mainLast});

    uint8_t *x = item(o, kSimOutCrossover);
    put16(x, f.highPass);
    x[2] = 1;
    x[3] = 1;
    put16(x + 4, f.lowPass);
    x[6] = 1;
    x[7] = 1;

    std::memcpy(item(o, kSimOutMixA), kFactoryMix[output], 8);
    std::memset(item(o, kSimOutMixB), 0, 8);

    // Saved frequencies 420 and 56, carried 100 and 0, both sides on.
    bytes8(o, kSimOutXoverOff, {420 & 0xFF, 420 >> 8, 56, 0, 100, 0, 0, 0});
    bytes8(o, kSimOutLock, {kSimUnlocked, 0, 0, 0, 0, 0, 0, 0});
}

} // namespace

void simFactorySetting(SimSetting &s)
{
    std::memset(s.name, 0, sizeof s.name);
    factoryMusic(s.music);
    for (int o = 0; o < kSimOutputs; ++o)
        factoryOutput(s.out[o], o);
}

void simFactorySys(uint8_t *sys)
{
    static const uint8_t kFirst[40] = {
        // item 2: source high level, carried, master volumes 60 (0 dB)
        1, 0, 60, 60, 60, 60, 60, 60,
        // item 5: u16 60, carried, noise gate 55, carried, sound on, amplifier off
        60, 0, 0, 55, 0, 0, 1, 0,
        // item 6: channel types of outputs 1..6, two carried bytes
        1, 7, 2, 8, 13, 16, 3, 9,
        // item 52: current preset byte, carried
        14, 17, 22, 23, 0, 0, 0, 0,
        // item 8: carried, default source high level, carried, mixer off,
        // mixer start, main-source attenuation, mix delay open
        0, 1, 0, 0, 255, 1, 0, 2,
    };
    std::memcpy(sys, kFirst, sizeof kFirst);
    std::memset(sys + kSimSysInfo, 0xFF, kSimSysInfoBytes);
    static const char serial[] = "SIM-0000001";
    std::memcpy(sys + kSimSysSerial, serial, sizeof serial);
}
