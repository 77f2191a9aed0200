// Channel types: static tables, left/right pairing, defaults by type, link tables.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"

#include <vector>

#include "tst_main.h"
#include "tst_modelfixture.h"

// Registered so that std::vector<int> can serve as a QTest data column.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Writes a type for every output. Outputs beyond the given list get type 0, so {7, 1} leaves
// outputs 2 and up at none.
void setTypes(const std::vector<int> &types)
{
    for (int o = 0; o < kOutputCount; ++o)
        g_CurSys.b[kSysChannelType + o] = uint8_t(o < int(types.size()) ? types[o] : 0);
}

// Valid pairs as a flat list: first, second, first, second, ...
std::vector<int> validPairs()
{
    // Pairs are taken in the order of g_LRPairs, and only those marked valid.
    std::vector<int> out;
    for (const LinkPair &p : g_LRPairs)
        if (p.valid) {
            out.push_back(p.first);
            out.push_back(p.second);
        }
    return out;
}

} // namespace

class TestChannelTables : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts from the fixture's model, with its own copies of the globals reset.
    void init() { ModelFixture::reset(); }

    void typeNames();
    void relatedTables();
    void typePairs();
    void pairing_data();
    void pairing();
    void rightType_data();
    void rightType();
    void hasPair_data();
    void hasPair();
    void defaultCrossover_data();
    void defaultCrossover();
    void crossoverLeftAlone_data();
    void crossoverLeftAlone();
    void defaultMix_data();
    void defaultMix();
    void rearMix();
    void defaultChannelTypes();
    void families();
    void copyBands();
    void resets();
};

void TestChannelTables::typeNames()
{
    // Exactly one name per type code, indexed by the code.
    QCOMPARE(g_ChTypeNames.size(), kChannelTypeCount);
    QCOMPARE(g_ChTypeNames.at(kChNone), QString::fromUtf8("空"));
    QCOMPARE(g_ChTypeNames.at(kFrontLeftMidHigh), QString::fromUtf8("前左中高"));
    QCOMPARE(g_ChTypeNames.at(kRearRightFull), QString::fromUtf8("后右全频"));
    QCOMPARE(g_ChTypeNames.at(kSub), QString::fromUtf8("超低"));
}

void TestChannelTables::relatedTables()
{
    // Each related list starts with the type itself, holds only valid codes, and is mutual: if
    // type i lists j, then j lists i.
    QCOMPARE(g_ChannelRelated.size(), kChannelTypeCount);
    for (int i = 0; i < kChannelTypeCount; ++i) {
        const QVector<int> &list = g_ChannelRelated.at(i);
        QCOMPARE(list.first(), i);
        // Overlap is mutual: if i lists j, j lists i.
        for (int j : list) {
            QVERIFY(j >= 0 && j < kChannelTypeCount);
            QVERIFY2(g_ChannelRelated.at(j).contains(i), qPrintable(QString("%1 <-> %2").arg(i).arg(j)));
        }
    }
    QCOMPARE(g_ChannelRelated.at(kFrontLeftMidHigh), (QVector<int>{4, 1, 2, 5, 6}));
    QCOMPARE(g_DelayGroups.size(), 8);
    QCOMPARE(g_DelayGroups.at(1), (QVector<int>{2, 3, 5, 6, 14, 15}));
}

void TestChannelTables::typePairs()
{
    // partnerType is symmetric over every left/right type pair. Types with no partner, and codes
    // out of range such as 99, give -1.
    for (const TypePair &p : g_LRTypePairs) {
        QCOMPARE(partnerType(p.left), p.right);
        QCOMPARE(partnerType(p.right), p.left);
    }
    QCOMPARE(partnerType(kChNone), -1);
    QCOMPARE(partnerType(kCentreFull), -1);
    QCOMPARE(partnerType(kSub), -1);
    QCOMPARE(partnerType(99), -1);
}

// Each pair is written left output first. In "right first", {7, 1}, the left type 1 is on output
// 1, so the pair is {1, 0}. In "all slots", type 13 on output 3 pairs with type 16 on output 2,
// giving 3, 2. In "alternating", the outputs pair up in order, and none is reused.
void TestChannelTables::pairing_data()
{
    QTest::addColumn<std::vector<int>>("types");
    QTest::addColumn<bool>("found");
    QTest::addColumn<std::vector<int>>("pairs");
    QTest::newRow("defaults") << std::vector<int>{1, 7, 2, 8, 13, 16} << true
                              << std::vector<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("right first") << std::vector<int>{7, 1} << true << std::vector<int>{1, 0};
    QTest::newRow("second right unpaired") << std::vector<int>{1, 7, 7} << true << std::vector<int>{0, 1};
    QTest::newRow("apart") << std::vector<int>{0, 14, 19, 0, 0, 17} << true << std::vector<int>{1, 5};
    QTest::newRow("subs, right first") << std::vector<int>{0, 0, 0, 0, 23, 22} << true << std::vector<int>{5, 4};
    QTest::newRow("none") << std::vector<int>{0, 0, 0, 0, 0, 0} << false << std::vector<int>{};
    QTest::newRow("no partners") << std::vector<int>{19, 20, 21, 24, 24, 1} << false << std::vector<int>{};
    QTest::newRow("same side only") << std::vector<int>{1, 1, 2, 2} << false << std::vector<int>{};
    // An output is in one pair at most.
    QTest::newRow("alternating") << std::vector<int>{1, 7, 1, 7} << true << std::vector<int>{0, 1, 2, 3};
    QTest::newRow("one left, two rights") << std::vector<int>{7, 1, 7} << true << std::vector<int>{1, 0};
    QTest::newRow("all slots") << std::vector<int>{9, 3, 16, 13, 10, 4} << true
                               << std::vector<int>{1, 0, 3, 2, 5, 4};
}

void TestChannelTables::pairing()
{
    QFETCH(std::vector<int>, types);
    QFETCH(bool, found);
    QFETCH(std::vector<int>, pairs);
    setTypes(types);
    // findLRPairs fills g_LRPairs and reports whether any pair was found. hasLRPairs must then
    // agree with it.
    QCOMPARE(findLRPairs(), found);
    QCOMPARE(validPairs(), pairs);
    QCOMPARE(hasLRPairs(), found);
}

void TestChannelTables::rightType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("right");
    QTest::newRow("none") << 0 << false;
    QTest::newRow("FL tweeter") << 1 << false;
    QTest::newRow("FR tweeter") << 7 << true;
    QTest::newRow("FR full") << 12 << true;
    QTest::newRow("RL full") << 15 << false;
    QTest::newRow("RR woofer") << 17 << true;
    QTest::newRow("centre") << 20 << false;
    QTest::newRow("left sub") << 22 << false;
    QTest::newRow("right sub") << 23 << true;
    QTest::newRow("sub") << 24 << false;
}

// Only output 3 is written. Outputs -1 and 6, on either side of it, read as not right whatever the
// type.
void TestChannelTables::rightType()
{
    QFETCH(int, type);
    QFETCH(bool, right);
    g_CurSys.b[kSysChannelType + 3] = uint8_t(type);
    QCOMPARE(isRightType(3), right);
    QCOMPARE(isRightType(-1), false);
    QCOMPARE(isRightType(6), false);
}

// A pair needs two outputs whose types form one left/right pair. The same member twice counts, as
// with {1, 0, 0, 1}, and so does left with right, as with 8 and 2. Types of different pairs do not
// count, nor do the types 19 and 24, nor a single right sub.
void TestChannelTables::hasPair_data()
{
    QTest::addColumn<std::vector<int>>("types");
    QTest::addColumn<bool>("expected");
    QTest::newRow("all none") << std::vector<int>{0, 0, 0, 0, 0, 0} << false;
    QTest::newRow("two of one member") << std::vector<int>{1, 0, 0, 1} << true;
    QTest::newRow("left and right") << std::vector<int>{0, 8, 0, 0, 2} << true;
    QTest::newRow("different pairs") << std::vector<int>{1, 2, 3} << false;
    QTest::newRow("centres") << std::vector<int>{19, 19, 24, 24} << false;
    QTest::newRow("single") << std::vector<int>{0, 0, 0, 0, 0, 23} << false;
}

void TestChannelTables::hasPair()
{
    QFETCH(std::vector<int>, types);
    QFETCH(bool, expected);
    setTypes(types);
    QCOMPARE(hasLRPair(), expected);
}

// Types that share crossover defaults are grouped, and each type becomes its own row named by its
// code.
void TestChannelTables::defaultCrossover_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("hp");
    QTest::addColumn<int>("lp");
    const struct { std::vector<int> types; int hp; int lp; } rows[] = {
        {{0}, 20, 20000},
        {{1, 7, 13, 16, 19}, 3400, 20000},
        {{2, 8}, 600, 1900},
        {{3, 9, 14, 17, 20}, 70, 320},
        {{4, 10}, 600, 20000},
        {{5, 11}, 70, 1900},
        {{6, 12, 15, 18, 21}, 70, 20000},
        {{22, 23, 24}, 27, 55},
    };
    for (const auto &r : rows)
        for (int t : r.types)
            QTest::newRow(qPrintable(QString("type %1").arg(t))) << t << r.hp << r.lp;
}

void TestChannelTables::defaultCrossover()
{
    QFETCH(int, type);
    QFETCH(int, hp);
    QFETCH(int, lp);
    // Spreads the rows over the outputs by type % kOutputCount, so the defaults do not depend on
    // which output is set.
    const int output = type % kOutputCount;
    g_CurSys.b[kSysChannelType + output] = uint8_t(type);
    const OutputRecord before = g_CurData.out[output];
    setDefaultCrossover(output);
    const CrossoverItem &x = g_CurData.out[output].crossover;
    QCOMPARE(int(x.hpFreq()), hp);
    QCOMPARE(int(x.lpFreq()), lp);
    // Every type gets the same family and slope on both sides.
    QCOMPARE(int(x.hpFamily), 2);
    QCOMPARE(int(x.hpSlope), 1);
    QCOMPARE(int(x.lpFamily), 2);
    QCOMPARE(int(x.lpSlope), 1);
    // Nothing but item 32 changes.
    OutputRecord after = g_CurData.out[output];
    after.crossover = before.crossover;
    QVERIFY(std::memcmp(&after, &before, sizeof after) == 0);
}

void TestChannelTables::crossoverLeftAlone_data()
{
    QTest::addColumn<int>("type");
    // Codes past the type table leave the output record untouched, for the crossover and the mix
    // alike.
    QTest::newRow("25") << 25;
    QTest::newRow("30") << 30;
    QTest::newRow("255") << 255;
}

void TestChannelTables::crossoverLeftAlone()
{
    QFETCH(int, type);
    g_CurSys.b[kSysChannelType + 1] = uint8_t(type);
    const OutputRecord before = g_CurData.out[1];
    setDefaultCrossover(1);
    setDefaultMix(1);
    QVERIFY(std::memcmp(&g_CurData.out[1], &before, sizeof before) == 0);
    // Out-of-range outputs are ignored.
    const PresetData all = g_CurData;
    // Outputs -1 and 6, on either side of the valid range, are ignored by every call, including as
    // the source or target of a band copy.
    setDefaultCrossover(6);
    setDefaultMix(-1);
    copyOutputBands(0, 6);
    copyOutputBands(-1, 0);
    QVERIFY(std::memcmp(&g_CurData, &all, sizeof all) == 0);
}

void TestChannelTables::defaultMix_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<std::vector<int>>("levels");
    // Expected mixA levels per range of types, with inputs 1 and 7 for left types and inputs 2 and
    // 8 for right types. mixB is cleared for every type.
    const std::vector<int> left{100, 0, 0, 0, 0, 0, 100, 0};
    const std::vector<int> right{0, 100, 0, 0, 0, 0, 0, 100};
    const struct { int from; int to; std::vector<int> levels; } rows[] = {
        {0, 0, std::vector<int>(8, 0)},
        {1, 6, left},
        {7, 12, right},
        {13, 15, {0, 0, 100, 0, 0, 0, 100, 0}},
        {16, 18, {0, 0, 0, 100, 0, 0, 0, 100}},
        {19, 21, {50, 50, 0, 0, 0, 0, 50, 50}},
        {22, 22, left},
        {23, 23, right},
        {24, 24, {100, 100, 0, 0, 0, 0, 100, 100}},
    };
    for (const auto &r : rows)
        for (int t = r.from; t <= r.to; ++t)
            QTest::newRow(qPrintable(QString("type %1").arg(t))) << t << r.levels;
}

void TestChannelTables::defaultMix()
{
    QFETCH(int, type);
    QFETCH(std::vector<int>, levels);
    g_CurSys.b[kSysChannelType + 0] = uint8_t(type);
    // Both mixes are prefilled with 7, so a level the default fails to write shows up.
    std::memset(g_CurData.out[0].mixA.level, 7, 8);
    std::memset(g_CurData.out[0].mixB.level, 7, 8);
    setDefaultMix(0);
    const MixItem &a = g_CurData.out[0].mixA;
    QCOMPARE(std::vector<int>(a.level, a.level + 8), levels);
    QCOMPARE(std::vector<int>(g_CurData.out[0].mixB.level, g_CurData.out[0].mixB.level + 8), std::vector<int>(8, 0));
}

void TestChannelTables::rearMix()
{
    // With every level prefilled with 9, the rear defaults rewrite only the first four levels of
    // outputs 2 to 5. Outputs 0 and 1 and levels 4 to 7 keep their 9s.
    for (OutputRecord &o : g_CurData.out)
        std::memset(o.mixA.level, 9, 8);
    setDefaultRearMix();
    const std::vector<int> expected[6] = {
        {9, 9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9, 9},
        {0, 0, 100, 0, 9, 9, 9, 9}, {0, 0, 0, 100, 9, 9, 9, 9},
        {100, 0, 0, 0, 9, 9, 9, 9}, {0, 100, 0, 0, 9, 9, 9, 9},
    };
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(std::vector<int>(g_CurData.out[o].mixA.level, g_CurData.out[o].mixA.level + 8), expected[o]);
}

void TestChannelTables::defaultChannelTypes()
{
    // setDefaultChannelTypes writes the 12 bytes from index 16. The marker at index 28 checks that
    // nothing past them is written.
    std::memset(g_CurSys.b + 16, 0, 12);
    g_CurSys.b[28] = 0x55;
    setDefaultChannelTypes();
    QCOMPARE(std::vector<int>(g_CurSys.b + 16, g_CurSys.b + 29),
             (std::vector<int>{1, 7, 2, 8, 13, 16, 3, 9, 14, 17, 22, 23, 0x55}));
    // A type choice as the type menu makes it: type 4 on output 1.
    g_CurSys.b[kSysChannelType] = kFrontLeftMidHigh;
    setDefaultCrossover(0);
    setDefaultMix(0);
    const OutputRecord &o = g_CurData.out[0];
    // The raw bytes of the crossover item are compared, so the stored layout is covered as well as
    // the decoded values.
    QCOMPARE(std::vector<int>(o.item(kOutCrossover), o.item(kOutCrossover) + 8),
             (std::vector<int>{0x58, 0x02, 2, 1, 0x20, 0x4E, 2, 1}));
    QCOMPARE(std::vector<int>(o.mixA.level, o.mixA.level + 8), (std::vector<int>{100, 0, 0, 0, 0, 0, 100, 0}));
}

void TestChannelTables::families()
{
    // Type 0 shares no family, even with itself.
    QVERIFY(sameFamily(6, 18));
    QVERIFY(sameFamily(22, 24));
    QVERIFY(!sameFamily(1, 2));
    QVERIFY(!sameFamily(0, 0));
    setTypes({0, 0, 0, 0, 0, 0});
    QVERIFY(!anyOutputTypeSet());
    g_CurSys.b[kSysChannelType + 5] = 3;
    QVERIFY(anyOutputTypeSet());
}

void TestChannelTables::copyBands()
{
    // Band 30's gain and band 9's fields are changed, so the copy is visible in output 4.
    g_CurData.out[0].band[30].setGainValue(700);
    g_CurData.out[0].band[9].type = 3;
    g_CurData.out[0].band[9].carried = 5;
    const OutputRecord rear = g_CurData.out[4];
    copyOutputBands(0, 4);
    QVERIFY(std::memcmp(g_CurData.out[4].band, g_CurData.out[0].band, sizeof rear.band) == 0);
    // Only the bands are copied.
    QVERIFY(std::memcmp(&g_CurData.out[4].main, &rear.main, sizeof(OutputRecord) - sizeof rear.band) == 0);
}

void TestChannelTables::resets()
{
    // Every link table and solo flag is filled with non-default values, so each reset shows which
    // of them it clears.
    for (int i = 0; i < kOutputCount; ++i) {
        g_LinkGroup[i] = 0;
        g_LRLinkGroup[i] = 1;
        g_DelayLinkGroup[i] = 2;
        g_GainLinkGroup[i] = 1;
        g_Solo[i] = true;
    }
    g_MusicLinkGroup = 3;
    // resetLinkGroups sets each output's link group to its own index and clears the left/right
    // groups. It leaves the delay groups and the solo flags as they were.
    resetLinkGroups();
    for (int i = 0; i < kOutputCount; ++i) {
        QCOMPARE(g_LinkGroup[i], i);
        QCOMPARE(g_LRLinkGroup[i], 0);
        QCOMPARE(g_DelayLinkGroup[i], 2);
        QCOMPARE(g_Solo[i], true);
    }
    clearLinkFlag();
    QCOMPARE(g_MusicLinkGroup, 0);
    g_MusicLinkGroup = 3;
    // resetLinkState clears the music, delay and gain groups and all solo flags.
    resetLinkState();
    QCOMPARE(g_MusicLinkGroup, 0);
    for (int i = 0; i < kOutputCount; ++i) {
        QCOMPARE(g_DelayLinkGroup[i], 0);
        QCOMPARE(g_GainLinkGroup[i], 0);
        QCOMPARE(g_Solo[i], false);
    }
}

VX_TEST_MAIN(TestChannelTables, testmain::guiless())
#include "tst_channeltables.moc"
