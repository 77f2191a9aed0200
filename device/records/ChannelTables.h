#pragma once
// Output channel types (the speaker role of each output), the static tables
// built on them, left/right pairing, defaults by type and the link tables
// that make an edit on one output apply to others.

#include "records/DeviceData.h"

#include <QStringList>
#include <QVector>

enum ChannelType : uint8_t {
    kChNone = 0,
    kFrontLeftHigh = 1,
    kFrontLeftMid = 2,
    kFrontLeftLow = 3,
    kFrontLeftMidHigh = 4,
    kFrontLeftMidLow = 5,
    kFrontLeftFull = 6,
    kFrontRightHigh = 7,
    kFrontRightMid = 8,
    kFrontRightLow = 9,
    kFrontRightMidHigh = 10,
    kFrontRightMidLow = 11,
    kFrontRightFull = 12,
    kRearLeftHigh = 13,
    kRearLeftLow = 14,
    kRearLeftFull = 15,
    kRearRightHigh = 16,
    kRearRightLow = 17,
    kRearRightFull = 18,
    kCentreHigh = 19,
    kCentreLow = 20,
    kCentreFull = 21,
    kLeftSub = 22,
    kRightSub = 23,
    kSub = 24,
};
constexpr int kChannelTypeCount = 25;   // codes above 24 are invalid

// Untranslated display names in code order ("空", "前左高频", ...), UTF-8.
extern const char *const g_ChTypeSourceNames[kChannelTypeCount];
// Translated display names in code order; the main window refills it at start
// and after a language change. Starts with the untranslated names, so it
// always holds 25 entries.
extern QStringList g_ChTypeNames;

// ---- static channel tables --------------------------------------------------
struct TypePair { int left; int right; };
constexpr int kLRTypePairCount = 10;
extern const TypePair g_LRTypePairs[kLRTypePairCount];
extern const QVector<QVector<int>> g_ChannelRelated;    // 25 lists, list i starts with i
extern const QVector<QVector<int>> g_DelayGroups;       // 8 lists
extern const QVector<QVector<int>> g_ChannelFamilies;   // 8 lists

// ---- left/right pairs --------------------------------------------------------
struct LinkPair {
    int first = 0;      // output index (the left-type output after findLRPairs)
    int second = 0;     // its right-type partner
    int valid = 0;      // 0 or 1
};
constexpr int kLRPairCount = 3;
extern LinkPair g_LRPairs[kLRPairCount];   // guarded by g_ModelMutex

// ---- link tables (one entry per output) -------------------------------------
// Written by the GUI thread; guarded by g_ModelMutex, which the edit path
// holds while it follows them.
extern int g_LinkGroup[kOutputCount];       // equal ids share EQ edits; initially own index
extern int g_LRLinkGroup[kOutputCount];     // 0 none; equal non-zero ids share polarity, mute, gain, crossover
extern int g_LRLinkMode;                    // 0 none, 1 chosen groups, 2 all pairs
extern int g_DelayLinkGroup[kOutputCount];  // 0 none, 1..4 = A..D, 5..6 further groups
extern int g_GainLinkGroup[kOutputCount];   // 0 none, 1 A, 2 B
extern bool g_Solo[kOutputCount];
extern int g_MusicLinkGroup;                // link group of the music record
extern bool g_TypeButtonsLocked;

// ---- operations --------------------------------------------------------------
// Channel type of an output (system byte 16 + output); 0 for an index out of range.
int channelType(int output);
// Partner type of a left or right type, -1 when the type has none.
int partnerType(int type);

void setDefaultChannelTypes();
void setDefaultCrossover(int output);
void setDefaultMix(int output);
void setDefaultRearMix();

bool findLRPairs();
void addLRPair(int partnerType, int output);
bool isRightType(int output);
bool hasLRPair();
bool hasLRPairs();
bool anyOutputTypeSet();
bool sameFamily(int typeA, int typeB);

void copyOutputBands(int from, int to);

void resetLinkState();
void resetLinkGroups();
void clearLinkFlag();
