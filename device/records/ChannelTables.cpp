/*
 * Holds the output channel types, kept as bytes in g_CurSys.b from kSysChannelType + output, along
 * with the fixed tables keyed by type code and the mutable left/right pair and link tables.
 * Default setters read an output's type and write crossover or mix values into g_CurData; a type
 * code of kChannelTypeCount or above leaves the record unchanged. findLRPairs rebuilds g_LRPairs:
 * it clears every pair, pairs each output with a later free output of its partner type, then
 * orders each pair left first. Most operations take g_ModelMutex, and several call one another
 * while holding it (findLRPairs calls addLRPair, hasLRPairs and, through isRightType,
 * channelType), so the mutex has to allow the same thread to lock it again.
 */
#include "records/ChannelTables.h"

#include <QMutexLocker>
#include <algorithm>
#include <array>

// One UTF-8 name per type code, in code order; index 0 belongs to kChNone.
const char *const g_ChTypeSourceNames[kChannelTypeCount] = {
    "空",
    "前左高频", "前左中频", "前左低频", "前左中高", "前左中低", "前左全频",
    "前右高频", "前右中频", "前右低频", "前右中高", "前右中低", "前右全频",
    "后左高频", "后左低频", "后左全频",
    "后右高频", "后右低频", "后右全频",
    "中置高频", "中置低频", "中置全频",
    "左超低", "右超低", "超低",
};

static QStringList sourceTypeNames()
{
    QStringList names;
    for (const char *n : g_ChTypeSourceNames)
        names << QString::fromUtf8(n);
    return names;
}

// Built from the untranslated names during static initialization, so all 25 entries exist before
// any translation is applied.
QStringList g_ChTypeNames = sourceTypeNames();

// Each entry links a left type code with its right partner, e.g. {3, 9} links kFrontLeftLow with
// kFrontRightLow; centre types and kSub appear in no pair.
const TypePair g_LRTypePairs[kLRTypePairCount] = {
    {1, 7}, {2, 8}, {3, 9}, {4, 10}, {5, 11}, {6, 12}, {13, 16}, {14, 17}, {15, 18}, {22, 23},
};

// List i begins with code i, followed by the codes related to it, e.g. list 4 holds 4, 1, 2, 5, 6.
const QVector<QVector<int>> g_ChannelRelated = {
    {0},
    {1, 4, 6}, {2, 4, 5, 6}, {3, 5, 6}, {4, 1, 2, 5, 6}, {5, 2, 3, 4, 6}, {6, 1, 2, 3, 4, 5},
    {7, 10, 12}, {8, 10, 11, 12}, {9, 11, 12}, {10, 7, 8, 11, 12}, {11, 8, 9, 10, 12}, {12, 7, 8, 9, 10, 11},
    {13, 15}, {14, 15}, {15, 13, 14},
    {16, 18}, {17, 18}, {18, 16, 17},
    {19, 21}, {20, 21}, {21, 19, 20},
    {22, 24}, {23, 24}, {24, 22, 23},
};

const QVector<QVector<int>> g_DelayGroups = {
    {1, 4, 13}, {2, 3, 5, 6, 14, 15}, {7, 10, 16}, {8, 9, 11, 12, 17, 18}, {19, 20, 21}, {22}, {23}, {24},
};

const QVector<QVector<int>> g_ChannelFamilies = {
    {6, 12, 21, 15, 18}, {19, 1, 7, 13, 16}, {3, 9, 20, 14, 17}, {2, 8, 25, 26},
    {4, 10}, {5, 11}, {22, 23, 24}, {27, 28},
};

// Zero-initialized as globals, so every pair starts with valid 0.
LinkPair g_LRPairs[kLRPairCount];

int g_LinkGroup[kOutputCount] = {0, 1, 2, 3, 4, 5};
int g_LRLinkGroup[kOutputCount];
int g_LRLinkMode = 0;
int g_DelayLinkGroup[kOutputCount];
int g_GainLinkGroup[kOutputCount];
bool g_Solo[kOutputCount];
int g_MusicLinkGroup = 0;
bool g_TypeButtonsLocked = false;

namespace {

bool validOutput(int output) { return output >= 0 && output < kOutputCount; }

struct CrossoverDefault { uint16_t hp; uint16_t lp; };

// The fallback {20, 20000} covers kChNone and any code outside the listed types.
CrossoverDefault crossoverForType(int type)
{
    switch (type) {
    case kFrontLeftHigh: case kFrontRightHigh: case kRearLeftHigh: case kRearRightHigh: case kCentreHigh:
        return {3400, 20000};
    case kFrontLeftMid: case kFrontRightMid:
        return {600, 1900};
    case kFrontLeftLow: case kFrontRightLow: case kRearLeftLow: case kRearRightLow: case kCentreLow:
        return {70, 320};
    case kFrontLeftMidHigh: case kFrontRightMidHigh:
        return {600, 20000};
    case kFrontLeftMidLow: case kFrontRightMidLow:
        return {70, 1900};
    case kFrontLeftFull: case kFrontRightFull: case kRearLeftFull: case kRearRightFull: case kCentreFull:
        return {70, 20000};
    case kLeftSub: case kRightSub: case kSub:
        return {27, 55};
    default:
        return {20, 20000};
    }
}

// Levels of inputs 1..8 for a type.
std::array<uint8_t, 8> mixForType(int type)
{
    // These range tests rely on each group's codes being contiguous in ChannelType, e.g. front
    // left is 1..6; a type in a range gets 100 on its two inputs.
    if (type >= kFrontLeftHigh && type <= kFrontLeftFull)
        return {100, 0, 0, 0, 0, 0, 100, 0};
    if (type >= kFrontRightHigh && type <= kFrontRightFull)
        return {0, 100, 0, 0, 0, 0, 0, 100};
    if (type >= kRearLeftHigh && type <= kRearLeftFull)
        return {0, 0, 100, 0, 0, 0, 100, 0};
    if (type >= kRearRightHigh && type <= kRearRightFull)
        return {0, 0, 0, 100, 0, 0, 0, 100};
    if (type >= kCentreHigh && type <= kCentreFull)
        return {50, 50, 0, 0, 0, 0, 50, 50};
    switch (type) {
    case kLeftSub: return {100, 0, 0, 0, 0, 0, 100, 0};
    case kRightSub: return {0, 100, 0, 0, 0, 0, 0, 100};
    case kSub: return {100, 100, 0, 0, 0, 0, 100, 100};
    default: return {0, 0, 0, 0, 0, 0, 0, 0};
    }
}

// Reads g_LRPairs without locking; its callers hold g_ModelMutex.
bool isPaired(int output)
{
    for (const LinkPair &p : g_LRPairs)
        if (p.valid && (p.first == output || p.second == output))
            return true;
    return false;
}

} // namespace

int channelType(int output)
{
    if (!validOutput(output))
        return 0;
    QMutexLocker lock(&g_ModelMutex);
    return g_CurSys.b[kSysChannelType + output];
}

// Returns at the first table entry that holds the type, e.g. 9 gives 3 and 19 gives -1.
int partnerType(int type)
{
    for (const TypePair &p : g_LRTypePairs) {
        if (p.left == type)
            return p.right;
        if (p.right == type)
            return p.left;
    }
    return -1;
}

void setDefaultChannelTypes()
{
    // Twelve codes are written from kSysChannelType, placing each left type next to its right
    // partner: outputs 0 and 1 get 1 and 7, outputs 10 and 11 get 22 and 23.
    static const uint8_t types[12] = {1, 7, 2, 8, 13, 16, 3, 9, 14, 17, 22, 23};
    QMutexLocker lock(&g_ModelMutex);
    std::memcpy(g_CurSys.b + kSysChannelType, types, sizeof types);
}

void setDefaultCrossover(int output)
{
    if (!validOutput(output))
        return;
    QMutexLocker lock(&g_ModelMutex);
    const int type = g_CurSys.b[kSysChannelType + output];
    if (type >= kChannelTypeCount)
        return;
    const CrossoverDefault d = crossoverForType(type);
    CrossoverItem &x = g_CurData.out[output].crossover;
    x.setHpFreq(d.hp);
    // The filter family and slope are fixed at 2 and 1 on both sides; only the frequencies depend
    // on the type.
    x.hpFamily = 2;
    x.hpSlope = 1;
    x.setLpFreq(d.lp);
    x.lpFamily = 2;
    x.lpSlope = 1;
}

void setDefaultMix(int output)
{
    if (!validOutput(output))
        return;
    QMutexLocker lock(&g_ModelMutex);
    const int type = g_CurSys.b[kSysChannelType + output];
    if (type >= kChannelTypeCount)
        return;
    const std::array<uint8_t, 8> levels = mixForType(type);
    OutputRecord &o = g_CurData.out[output];
    std::copy(levels.begin(), levels.end(), o.mixA.level);
    // Only mixA follows the type; mixB is cleared entirely.
    std::memset(o.mixB.level, 0, sizeof o.mixB.level);
}

void setDefaultRearMix()
{
    QMutexLocker lock(&g_ModelMutex);
    // The first four mixA levels of every output from 2 upward are cleared; levels 4..7 keep their
    // values.
    for (int out = 2; out < kOutputCount; ++out)
        std::memset(g_CurData.out[out].mixA.level, 0, 4);
    // Each of outputs 2..5 then takes one input at 100: output 2 input 3, output 3 input 4, output
    // 4 input 1 and output 5 input 2, counting inputs from 1.
    g_CurData.out[2].mixA.level[2] = 100;
    g_CurData.out[3].mixA.level[3] = 100;
    g_CurData.out[4].mixA.level[0] = 100;
    g_CurData.out[5].mixA.level[1] = 100;
}

void addLRPair(int partner, int output)
{
    if (!validOutput(output))
        return;
    QMutexLocker lock(&g_ModelMutex);
    // An output belongs to one pair at most: outputs already paired are skipped.
    if (isPaired(output))
        return;
    // Only later outputs are searched, so a scan in output order pairs each match once. Types {1,
    // 7, 1, 7} give the pairs 0–1 and 2–3, since output 1 is already paired when its own turn
    // comes.
    for (int other = output + 1; other < kOutputCount; ++other) {
        if (g_CurSys.b[kSysChannelType + other] != partner || isPaired(other))
            continue;
        // With all three slots in use, the match is dropped without notice.
        for (LinkPair &p : g_LRPairs) {
            if (!p.valid) {
                p.first = output;
                p.second = other;
                p.valid = 1;
                break;
            }
        }
        return;
    }
}

bool findLRPairs()
{
    QMutexLocker lock(&g_ModelMutex);
    for (LinkPair &p : g_LRPairs)
        p = LinkPair();
    for (int out = 0; out < kOutputCount; ++out) {
        const int partner = partnerType(g_CurSys.b[kSysChannelType + out]);
        if (partner >= 0)
            addLRPair(partner, out);
    }
    if (!hasLRPairs())
        return false;
    // Pairs are found from whichever output comes first, so a right-type output that precedes its
    // partner is swapped to second.
    for (LinkPair &p : g_LRPairs)
        if (p.valid && isRightType(p.first))
            std::swap(p.first, p.second);
    return true;
}

bool isRightType(int output)
{
    const int type = channelType(output);
    for (const TypePair &p : g_LRTypePairs) {
        if (p.left == type)
            return false;
        if (p.right == type)
            return true;
    }
    return false;
}

bool hasLRPair()
{
    QMutexLocker lock(&g_ModelMutex);
    // With every output at kChNone, no pair can exist.
    if (!anyOutputTypeSet())
        return false;
    const uint8_t *types = g_CurSys.b + kSysChannelType;
    for (const TypePair &p : g_LRTypePairs) {
        // Both sides of a pair are counted together, so two outputs of type 1 with no type 7 also
        // return true, although findLRPairs would pair neither.
        int found = 0;
        for (int out = 0; out < kOutputCount; ++out)
            if (types[out] == p.left || types[out] == p.right)
                ++found;
        if (found >= 2)
            return true;
    }
    return false;
}

bool hasLRPairs()
{
    QMutexLocker lock(&g_ModelMutex);
    for (const LinkPair &p : g_LRPairs)
        if (p.valid)
            return true;
    return false;
}

bool anyOutputTypeSet()
{
    QMutexLocker lock(&g_ModelMutex);
    for (int out = 0; out < kOutputCount; ++out)
        if (g_CurSys.b[kSysChannelType + out] != kChNone)
            return true;
    return false;
}

bool sameFamily(int typeA, int typeB)
{
    // True only when both codes share a list; a code that is in no list is false even against
    // itself.
    for (const QVector<int> &family : g_ChannelFamilies)
        if (family.contains(typeA) && family.contains(typeB))
            return true;
    return false;
}

void copyOutputBands(int from, int to)
{
    // Invalid indices or a copy onto itself change nothing.
    if (!validOutput(from) || !validOutput(to) || from == to)
        return;
    QMutexLocker lock(&g_ModelMutex);
    std::memcpy(g_CurData.out[to].band, g_CurData.out[from].band, sizeof g_CurData.out[to].band);
}

// Restores every link table to its starting state, with each output in its own EQ group and no
// other links; g_LRLinkMode and g_TypeButtonsLocked are left as they are.
void resetLinkState()
{
    QMutexLocker lock(&g_ModelMutex);
    g_MusicLinkGroup = 0;
    for (int i = 0; i < kOutputCount; ++i) {
        g_LRLinkGroup[i] = 0;
        g_LinkGroup[i] = i;
        g_DelayLinkGroup[i] = 0;
        g_GainLinkGroup[i] = 0;
        g_Solo[i] = false;
    }
}

// Unlike resetLinkState, this keeps the delay, gain, solo and music links.
void resetLinkGroups()
{
    QMutexLocker lock(&g_ModelMutex);
    for (int i = 0; i < kOutputCount; ++i) {
        g_LRLinkGroup[i] = 0;
        g_LinkGroup[i] = i;
    }
}

void clearLinkFlag()
{
    QMutexLocker lock(&g_ModelMutex);
    g_MusicLinkGroup = 0;
}
