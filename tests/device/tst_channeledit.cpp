// The edit path of the strips' menus: a channel type with its defaults, the
// off sides it keeps off, the type an output already has bringing its
// defaults again; the left/right link
// choices and their cancel rules; both refused while the data are locked.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"

#include <cstring>

#include "tst_main.h"
#include "tst_modelfixture.h"

using namespace ModelEdit;

namespace {

using Groups = QVector<int>;

Groups groups()
{
    return Groups(g_LRLinkGroup, g_LRLinkGroup + kOutputCount);
}

// A step of a link sequence: output and menu choice.
struct Step {
    int output;
    int choice;
};

} // namespace

Q_DECLARE_METATYPE(QVector<Step>)

class TestChannelEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typeBringsItsDefaults();
    void sameTypeBringsItsDefaults();
    void offSidesStayOff();
    void linkChoices_data();
    void linkChoices();
    void lockedRefusesBoth();
};

void TestChannelEdit::init()
{
    ModelFixture::reset();
}

void TestChannelEdit::typeBringsItsDefaults()
{
    // Output 3 becomes a front-right woofer: 70..320 Hz, inputs 2 and 8.
    const OutputRecord before = g_CurData.out[2];
    const Result r = setChannelType(2, kFrontRightLow);
    QVERIFY(r.changed);
    QCOMPARE(int(g_CurSys.b[kSysChannelType + 2]), int(kFrontRightLow));
    const OutputRecord &o = g_CurData.out[2];
    QCOMPARE(int(o.crossover.hpFreq()), 70);
    QCOMPARE(int(o.crossover.lpFreq()), 320);
    QCOMPARE(int(o.mixA.level[1]), 100);
    QCOMPARE(int(o.mixA.level[7]), 100);
    QCOMPARE(int(o.mixA.level[0]), 0);
    // Nothing but the crossover and the two mix items is rewritten.
    QVERIFY(std::memcmp(o.band, before.band, sizeof o.band) == 0);
    QVERIFY(std::memcmp(&o.main, &before.main, sizeof o.main) == 0);
    QVERIFY(std::memcmp(&o.lock, &before.lock, sizeof o.lock) == 0);

    // "空": type 0 with its own defaults, the full range and no input.
    QVERIFY(setChannelType(2, kChNone).changed);
    QCOMPARE(int(g_CurSys.b[kSysChannelType + 2]), 0);
    QCOMPARE(int(o.crossover.hpFreq()), 20);
    QCOMPARE(int(o.crossover.lpFreq()), 20000);
    for (uint8_t level : o.mixA.level)
        QCOMPARE(int(level), 0);
}

void TestChannelEdit::sameTypeBringsItsDefaults()
{
    // An edited crossover and mix of output 1 (type 1) go back to type 1's
    // defaults when type 1 is chosen again; nothing else changes.
    g_CurData.out[0].crossover.setHpFreq(4000);
    g_CurData.out[0].mixA.level[3] = 40;
    g_CurData.out[0].mixB.level[2] = 10;
    PresetData before = g_CurData;
    const SysData sysBefore = g_CurSys;
    const Result r = setChannelType(0, g_CurSys.b[kSysChannelType]);
    QVERIFY(!r.refused);
    QVERIFY(r.changed);
    const OutputRecord &o = g_CurData.out[0];
    QCOMPARE(int(o.crossover.hpFreq()), 3400);
    QCOMPARE(int(o.mixA.level[3]), 0);
    QCOMPARE(int(o.mixA.level[0]), 100);
    QCOMPARE(int(o.mixB.level[2]), 0);
    QVERIFY(std::memcmp(&sysBefore, &g_CurSys, sizeof sysBefore) == 0);
    before.out[0].crossover = o.crossover;
    before.out[0].mixA = o.mixA;
    before.out[0].mixB = o.mixB;
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
    // Once more: the defaults are in place, nothing changes.
    QVERIFY(!setChannelType(0, g_CurSys.b[kSysChannelType]).changed);
    // Codes without a type are refused.
    QVERIFY(setChannelType(0, kChannelTypeCount).refused);
    QVERIFY(setChannelType(-1, 1).refused);
    QVERIFY(setChannelType(kOutputCount, 1).refused);
}

void TestChannelEdit::offSidesStayOff()
{
    // Output 1 with its high-pass switched off at the end stop.
    OutputRecord &o = g_CurData.out[0];
    QVERIFY(setCrossoverSlope(0, Side::HighPass, kSlopeOffIndex).changed);
    QCOMPARE(int(o.crossover.hpFreq()), kFreqMin);
    QVERIFY(setChannelType(0, kFrontLeftMid).changed);
    // Still off at its end stop; the new default (600 Hz) waits as its saved one.
    QCOMPARE(int(o.xoverOff.hpOff), 1);
    QCOMPARE(int(o.crossover.hpFreq()), kFreqMin);
    QCOMPARE(int(o.xoverOff.hpSaved()), 600);
    QCOMPARE(int(o.crossover.lpFreq()), 1900);
    // Switched on again, it takes the new default.
    QVERIFY(setCrossoverSlope(0, Side::HighPass, 1).changed);
    QCOMPARE(int(o.crossover.hpFreq()), 600);

    // The same for an off low-pass.
    QVERIFY(setCrossoverSlope(0, Side::LowPass, kSlopeOffIndex).changed);
    QVERIFY(setChannelType(0, kFrontLeftLow).changed);
    QCOMPARE(int(o.crossover.lpFreq()), kFreqMax);
    QCOMPARE(int(o.xoverOff.lpSaved()), 320);
    QCOMPARE(int(o.crossover.hpFreq()), 70);
}

void TestChannelEdit::linkChoices_data()
{
    QTest::addColumn<QVector<Step>>("steps");
    QTest::addColumn<int>("mode");
    QTest::addColumn<Groups>("expected");

    QTest::newRow("default pairs") << QVector<Step>{{3, kLinkDefault}} << 2
                                   << Groups{1, 1, 2, 2, 3, 3};
    QTest::newRow("default, then group 2 on output 5")
        << QVector<Step>{{0, kLinkDefault}, {4, 3}} << 1 << Groups{1, 1, 2, 2, 2, 3};
    QTest::newRow("cancel after the default clears all")
        << QVector<Step>{{2, kLinkDefault}, {0, kLinkCancel}} << 0 << Groups{0, 0, 0, 0, 0, 0};
    QTest::newRow("cancel one of a chosen group")
        << QVector<Step>{{0, 2}, {1, 2}, {0, kLinkCancel}} << 1 << Groups{0, 1, 0, 0, 0, 0};
    QTest::newRow("cancel the last link")
        << QVector<Step>{{0, 2}, {1, 2}, {0, kLinkCancel}, {1, kLinkCancel}} << 0
        << Groups{0, 0, 0, 0, 0, 0};
    QTest::newRow("groups 1 to 3 side by side")
        << QVector<Step>{{0, 2}, {5, 4}, {2, 3}, {3, 4}} << 1 << Groups{1, 0, 2, 3, 0, 3};
    QTest::newRow("cancel without a link")
        << QVector<Step>{{4, kLinkCancel}} << 0 << Groups{0, 0, 0, 0, 0, 0};
}

void TestChannelEdit::linkChoices()
{
    QFETCH(QVector<Step>, steps);
    QFETCH(int, mode);
    QFETCH(Groups, expected);
    for (const Step &s : steps)
        QVERIFY(!chooseLRLink(s.output, s.choice).refused);
    QCOMPARE(g_LRLinkMode, mode);
    QCOMPARE(groups(), expected);
    // The tables drive the edits: a gain step of output 1 reaches its group.
    const Result r = setOutputGain(1, 500);
    QVector<int> linked;
    for (int j = 0; j < kOutputCount; ++j)
        if (j != 1 && expected[1] != 0 && expected[j] == expected[1])
            linked << j;
    QCOMPARE(r.linked, linked);
}

void TestChannelEdit::lockedRefusesBoth()
{
    const SysData sysBefore = g_CurSys;
    const PresetData before = g_CurData;
    g_Locked = true;
    QVERIFY(setChannelType(0, kSub).refused);
    QVERIFY(chooseLRLink(0, kLinkDefault).refused);
    g_Locked = false;
    QVERIFY(std::memcmp(&sysBefore, &g_CurSys, sizeof sysBefore) == 0);
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
    QCOMPARE(groups(), Groups(kOutputCount, 0));
    QCOMPARE(g_LRLinkMode, 0);
    // Out of the menu's range.
    QVERIFY(chooseLRLink(0, 5).refused);
    QVERIFY(chooseLRLink(6, 1).refused);
}

VX_TEST_MAIN(TestChannelEdit, testmain::guiless())
#include "tst_channeledit.moc"
