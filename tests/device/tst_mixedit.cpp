// The edit path of the mixer cells and of the delay link groups.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"

#include <cstring>

#include "tst_main.h"
#include "tst_modelfixture.h"

using namespace ModelEdit;

// Qt Test case for setMixLevel and for the delay link-group calls. Each slot starts from the state
// that init() restores.
class TestMixEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void mixLevelWritesOneByte_data();
    void mixLevelWritesOneByte();
    void mixLevelRefusals();
    void delayGroupsJoinLeaveAndClear();
};

void TestMixEdit::init()
{
    // Each case starts from the fixture state, so link tables, delays and g_Locked set by one case
    // do not carry into the next.
    ModelFixture::reset();
}

void TestMixEdit::mixLevelWritesOneByte_data()
{
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("stored");
    QTest::newRow("input 1") << 0 << 40 << 40;
    // Inputs 0 to 7 land in mixA.level[input]; from input 8 on, the byte is mixB.level[input - 8].
    // This row and the next cover both sides of that split.
    QTest::newRow("input 8, last of item 33") << 7 << 100 << 100;
    QTest::newRow("input 9, item 34") << 8 << 7 << 7;
    // Levels are clamped to 0..100: 250 stores 100 and -3 stores 0.
    QTest::newRow("above 100") << 3 << 250 << 100;
    QTest::newRow("below 0") << 6 << -3 << 0;
}

void TestMixEdit::mixLevelWritesOneByte()
{
    QFETCH(int, input);
    QFETCH(int, level);
    QFETCH(int, stored);
    // Linked in every table: the mix still follows none of them.
    for (int j = 0; j < kOutputCount; ++j)
        g_LinkGroup[j] = g_LRLinkGroup[j] = g_DelayLinkGroup[j] = g_GainLinkGroup[j] = 1;
    // Every mix byte is set to 55, which differs from each row's stored value (40, 100, 7, 100,
    // 0). That way each row writes exactly one byte, and the diff count below is 1 rather than 0.
    for (int j = 0; j < kOutputCount; ++j) {
        std::memset(&g_CurData.out[j].mixA, 55, sizeof(MixItem));
        std::memset(&g_CurData.out[j].mixB, 55, sizeof(MixItem));
    }
    PresetData before;
    // A raw byte copy of the whole preset, compared byte by byte after the edit.
    std::memcpy(&before, &g_CurData, sizeof before);

    const int output = 2;
    Result r = setMixLevel(output, input, level);
    QVERIFY(!r.refused);
    QVERIFY(r.changed);
    QCOMPARE(r.value, stored);
    QVERIFY(r.linked.isEmpty());
    const uint8_t *mix = g_CurData.out[output].mixA.level;
    QCOMPARE(int(input < 8 ? mix[input] : g_CurData.out[output].mixB.level[input - 8]), stored);

    // Exactly one byte of the whole data differs.
    const auto *a = reinterpret_cast<const uint8_t *>(&before);
    const auto *b = reinterpret_cast<const uint8_t *>(&g_CurData);
    int differing = 0;
    for (size_t i = 0; i < sizeof before; ++i)
        differing += a[i] != b[i];
    // Only one changed byte proves two things: no linked output took the level despite the groups
    // set above, and no other field was touched.
    QCOMPARE(differing, 1);

    // The same level again is no change.
    QVERIFY(!setMixLevel(output, input, level).changed);
}

void TestMixEdit::mixLevelRefusals()
{
    QVERIFY(setMixLevel(-1, 0, 1).refused);
    QVERIFY(setMixLevel(kOutputCount, 0, 1).refused);
    QVERIFY(setMixLevel(0, -1, 1).refused);
    QVERIFY(setMixLevel(0, kMixInputCount, 1).refused);
    // While g_Locked is set, both the mix edit and the delay group edit are refused, and neither
    // the level byte nor the group entry moves.
    g_Locked = true;
    const uint8_t old = g_CurData.out[0].mixA.level[1];
    QVERIFY(setMixLevel(0, 1, old + 1).refused);
    QVERIFY(setDelayLinkGroup(0, 1).refused);
    QCOMPARE(g_CurData.out[0].mixA.level[1], old);
    QCOMPARE(g_DelayLinkGroup[0], 0);
    g_Locked = false;
}

void TestMixEdit::delayGroupsJoinLeaveAndClear()
{
    g_CurData.out[1].main.setDelay(100);
    g_CurData.out[3].main.setDelay(240);
    QVERIFY(!setDelayLinkGroup(1, 2).refused);
    // Output 3 joins output 1 in group 2. The result reports output 1 as linked, and its value is
    // the group number.
    Result r = setDelayLinkGroup(3, 2);
    QCOMPARE(r.value, 2);
    QCOMPARE(r.linked, QVector<int>({1}));
    QVERIFY(!r.changed);                        // joining moves no delay
    QCOMPARE(int(g_CurData.out[3].main.delay()), 240);
    // Groups 7 and -1 are out of range, so both are refused and output 3 stays in group 2.
    QVERIFY(setDelayLinkGroup(3, 7).refused);
    QVERIFY(setDelayLinkGroup(3, -1).refused);
    QCOMPARE(g_DelayLinkGroup[3], 2);
    // The link menu's groups 5 and 6 link like the others.
    setDelayLinkGroup(3, 6);
    QCOMPARE(setDelayLinkGroup(4, 6).linked, QVector<int>({3}));
    setDelayLinkGroup(4, 0);
    setDelayLinkGroup(3, 2);

    // Linked delays move together until one reaches a limit.
    setDelay(1, 110);
    QCOMPARE(int(g_CurData.out[3].main.delay()), kDelayMax);
    setDelay(1, 100);
    QCOMPARE(int(g_CurData.out[3].main.delay()), 234);

    // Clearing sets every entry of g_DelayLinkGroup to 0, which links nothing.
    QVERIFY(!clearDelayLinkGroups().refused);
    for (int j = 0; j < kOutputCount; ++j)
        QCOMPARE(g_DelayLinkGroup[j], 0);
}

VX_TEST_MAIN(TestMixEdit, testmain::guiless())
#include "tst_mixedit.moc"
