// The edit path of the channel-gain rows and the advanced settings: gains
// that move a gain link group by the same difference within 0..600 and
// un-mute what they reach, mutes that invert along the left/right links,
// the gain link groups, the advanced system bytes with their ranges, and no
// edit of locked data.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"

#include <functional>

#include "tst_main.h"
#include "tst_modelfixture.h"

using namespace ModelEdit;

// QTest data columns need registered metatypes, so both std::function signatures are declared
// here.
Q_DECLARE_METATYPE(std::function<Result()>)
Q_DECLARE_METATYPE(std::function<Result(int)>)

namespace {
// These helpers read and write the main block of each output in the current data.
int gainOf(int o) { return g_CurData.out[o].main.gain(); }
int soundOf(int o) { return g_CurData.out[o].main.soundOn; }
void setGain(int o, int gain) { g_CurData.out[o].main.setGain(uint16_t(gain)); }
} // namespace

class TestGainEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void gainGroupMovesRelativeAndHeld();
    void gainGroupUnmutesWhatItReaches();
    void muteInvertsAlongLeftRightLinks();
    void gainGroups();
    void advancedBytes_data();
    void advancedBytes();
    void lockedRefusesEveryEdit_data();
    void lockedRefusesEveryEdit();
};

// Every output starts at gain 300 and sounding, so any move or unmute a test makes is visible
// against this baseline.
void TestGainEdit::init()
{
    ModelFixture::reset();
    for (int o = 0; o < kOutputCount; ++o) {
        setGain(o, 300);
        g_CurData.out[o].main.soundOn = 1;
    }
}

void TestGainEdit::gainGroupMovesRelativeAndHeld()
{
    // Outputs 0 and 3 share gain group 1. Output 1 is alone in group 2.
    g_GainLinkGroup[0] = g_GainLinkGroup[3] = 1;
    g_GainLinkGroup[1] = 2;
    g_LRLinkGroup[0] = g_LRLinkGroup[2] = 1;    // the strips' link: not followed here
    setGain(0, 100);
    setGain(3, 590);
    // Moving output 0 from 100 to 120 is +20, so output 3 goes from 590 to 610 and is limited to
    // 600. r.linked lists only the other outputs moved.
    Result r = setOutputGain(0, 120, Link::Gain);
    QVERIFY(r.changed);
    QCOMPARE(r.value, 120);
    QCOMPARE(r.linked, QVector<int>({3}));
    QCOMPARE(gainOf(3), 600);                   // held at the top, no remainder kept
    QCOMPARE(gainOf(1), 300);
    QCOMPARE(gainOf(2), 300);
    // Going back to 100 is -20, and output 3 drops from 600 to 580. The 10 cut off by the limit is
    // not restored.
    r = setOutputGain(0, 100, Link::Gain);
    QCOMPARE(gainOf(0), 100);
    QCOMPARE(gainOf(3), 580);
    // Down to the bottom: the linked output stops at 0.
    setOutputGain(3, 0, Link::Gain);
    QCOMPARE(gainOf(0), 0);
    // Beyond the range: limited.
    r = setOutputGain(1, 900, Link::Gain);
    QCOMPARE(r.value, kOutputGainMax);
    QCOMPARE(gainOf(1), kOutputGainMax);
}

void TestGainEdit::gainGroupUnmutesWhatItReaches()
{
    // Outputs 2 and 4 form a group. Output 5 is muted but not in any group.
    g_GainLinkGroup[2] = g_GainLinkGroup[4] = 2;
    for (int o : {2, 4, 5})
        g_CurData.out[o].main.soundOn = 0;
    // The gain it already has: nothing changes, the mute stays.
    Result r = setOutputGain(2, 300, Link::Gain);
    QVERIFY(!r.changed && !r.refused);
    QCOMPARE(soundOf(2), 0);
    QCOMPARE(soundOf(4), 0);
    // A real change un-mutes both the edited output and its group partner.
    r = setOutputGain(2, 310, Link::Gain);
    QCOMPARE(soundOf(2), 1);
    QCOMPARE(soundOf(4), 1);
    QCOMPARE(soundOf(5), 0);
    QCOMPARE(gainOf(4), 310);
}

void TestGainEdit::muteInvertsAlongLeftRightLinks()
{
    // Outputs 0 and 1 share left/right link group 2.
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 2;
    g_GainLinkGroup[0] = g_GainLinkGroup[2] = 1;    // gain groups do not mute together
    g_CurData.out[1].main.soundOn = 0;
    // Output 0 goes from sounding to muted and r.value is 1. In the second toggle, output 1 also
    // ends muted with value 1.
    Result r = toggleMuted(0);
    QVERIFY(r.changed);
    QCOMPARE(r.value, 1);
    QCOMPARE(r.linked, QVector<int>({1}));
    QCOMPARE(soundOf(0), 0);
    QCOMPARE(soundOf(1), 1);                    // both inverted: they keep differing
    QCOMPARE(soundOf(2), 1);
    // Any non-zero sound-on byte counts as sounding.
    g_CurData.out[1].main.soundOn = 7;
    r = toggleMuted(1);
    QCOMPARE(r.value, 1);
    QCOMPARE(soundOf(1), 0);
    QCOMPARE(soundOf(0), 1);
}

void TestGainEdit::gainGroups()
{
    // The value returns the group number. When output 4 joins, r.linked lists the member already
    // in the group.
    QCOMPARE(setGainLinkGroup(1, 1).value, 1);
    const Result r = setGainLinkGroup(4, 1);
    QCOMPARE(r.linked, QVector<int>({1}));
    QVERIFY(!r.changed);                         // no gain moved
    QCOMPARE(linkedOutputs(1, Link::Gain), QVector<int>({4}));
    // Group 3, a negative group and output 6 are all refused. A refused call leaves output 4 in
    // group 1.
    QVERIFY(setGainLinkGroup(4, 3).refused);
    QVERIFY(setGainLinkGroup(4, -1).refused);
    QVERIFY(setGainLinkGroup(6, 1).refused);
    QCOMPARE(g_GainLinkGroup[4], 1);
    // Group 0 takes output 4 out of linking, leaving output 1 with no partners.
    QCOMPARE(setGainLinkGroup(4, 0).value, 0);
    QVERIFY(linkedOutputs(1, Link::Gain).isEmpty());
    setGainLinkGroup(0, 2);
    clearGainLinkGroups();
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(g_GainLinkGroup[o], 0);
}

// Each row gives an edit function, its byte index in g_CurSys.b and the allowed range.
void TestGainEdit::advancedBytes_data()
{
    QTest::addColumn<std::function<Result(int)>>("edit");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    using F = std::function<Result(int)>;
    // The bool wrapper turns any non-zero value into 1, so the out-of-range checks are skipped for
    // this byte.
    QTest::newRow("amplifier switch") << F([](int v) { return setAmpSwitch(v != 0); })
                                      << int(kSysAmpSwitch) << 0 << 1;
    QTest::newRow("noise gate") << F(setNoiseGate) << int(kSysNoiseGate) << 0 << kNoiseGateMax;
    QTest::newRow("mixer start") << F(setMixStartLevel) << int(kSysMixStart) << kMixStartMin
                                 << kMixStartMax;
    QTest::newRow("main attenuation") << F(setMainAttenuation) << int(kSysMainAtten) << 0
                                      << kMainAttenMax;
    QTest::newRow("mixer release") << F(setMixReleaseTime) << int(kSysMixDelayOpen)
                                   << kMixReleaseMin << kMixReleaseMax;
}

void TestGainEdit::advancedBytes()
{
    QFETCH(std::function<Result(int)>, edit);
    QFETCH(int, byte);
    QFETCH(int, min);
    QFETCH(int, max);
    const SysData before = g_CurSys;
    for (int v : {min, max}) {
        // The byte is first set to the other end of the range, so each write is a change: min is
        // written over max, then max over min.
        g_CurSys.b[byte] = uint8_t(v == min ? max : min);
        const Result r = edit(v);
        QVERIFY(r.changed && !r.refused);
        QCOMPARE(int(g_CurSys.b[byte]), v);
        QVERIFY(!edit(v).changed);              // the same value again
    }
    // Only that byte was written.
    SysData after = g_CurSys;
    after.b[byte] = before.b[byte];
    QVERIFY(std::memcmp(after.b, before.b, sizeof after.b) == 0);
    if (byte != kSysAmpSwitch) {
        // After the loop the byte holds max. Each out-of-range value, including 255 and -255, must
        // be refused and leave max in place.
        for (int v : {min - 1, max + 1, 255, -255}) {
            QVERIFY(edit(v).refused);
            QCOMPARE(int(g_CurSys.b[byte]), max);
        }
    }
}

void TestGainEdit::lockedRefusesEveryEdit_data()
{
    QTest::addColumn<std::function<Result()>>("edit");
    using F = std::function<Result()>;
    QTest::newRow("linked gain") << F([] { return setOutputGain(0, 100, Link::Gain); });
    QTest::newRow("mute toggle") << F([] { return toggleMuted(0); });
    QTest::newRow("gain group") << F([] { return setGainLinkGroup(0, 2); });
    QTest::newRow("gain groups cleared") << F(clearGainLinkGroups);
    QTest::newRow("amplifier switch") << F([] { return setAmpSwitch(false); });
    QTest::newRow("noise gate") << F([] { return setNoiseGate(0); });
    QTest::newRow("mixer start") << F([] { return setMixStartLevel(3); });
    QTest::newRow("main attenuation") << F([] { return setMainAttenuation(0); });
    QTest::newRow("mixer release") << F([] { return setMixReleaseTime(30); });
}

void TestGainEdit::lockedRefusesEveryEdit()
{
    QFETCH(std::function<Result()>, edit);
    // Links and non-default system bytes ensure every edit in the table would change something if
    // the lock let it through. For example, the noise gate goes from 55 to 0.
    g_GainLinkGroup[0] = g_GainLinkGroup[1] = 1;
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    g_CurSys.b[kSysAmpSwitch] = 1;
    g_CurSys.b[kSysNoiseGate] = 55;
    g_CurSys.b[kSysMixStart] = 1;
    g_CurSys.b[kSysMainAtten] = 30;
    g_CurSys.b[kSysMixDelayOpen] = 5;
    const PresetData data = g_CurData;
    const SysData sys = g_CurSys;
    int groups[kOutputCount];
    std::memcpy(groups, g_GainLinkGroup, sizeof groups);
    g_Locked = true;
    const Result r = edit();
    // The lock is cleared before any check, so a failing QVERIFY, which returns early, cannot
    // leave g_Locked set for the next test.
    g_Locked = false;
    QVERIFY(r.refused);
    QVERIFY(!r.changed);
    // The whole preset, the system bytes and the gain groups must match byte for byte.
    QVERIFY(std::memcmp(&data, &g_CurData, sizeof data) == 0);
    QVERIFY(std::memcmp(sys.b, g_CurSys.b, sizeof sys.b) == 0);
    QVERIFY(std::memcmp(groups, g_GainLinkGroup, sizeof groups) == 0);
}

VX_TEST_MAIN(TestGainEdit, testmain::appless())
#include "tst_gainedit.moc"
