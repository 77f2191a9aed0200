// The edit path: link tables, relative moves with their ranges, the bass
// phase and crossover-off rules, refusal while the data are locked, and the
// change each edit publishes.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"
#include "edit/PresetEdit.h"

#include <cstring>
#include <functional>

#include "tst_main.h"
#include "tst_modelchange.h"
#include "tst_modelfixture.h"

using namespace ModelEdit;

namespace {

// These helpers return references into g_CurData, so a test can set or read one output's fields
// directly, bypassing the edit functions and their ranges and links.
OutputMainItem &mainOf(int o) { return g_CurData.out[o].main; }
EqBand &bandOf(int o, int b) { return g_CurData.out[o].band[b]; }
CrossoverItem &xoOf(int o) { return g_CurData.out[o].crossover; }
CrossoverOffItem &offOf(int o) { return g_CurData.out[o].xoverOff; }

using Edit = std::function<Result()>;
using Action = std::function<void()>;

} // namespace

// Registering both std::function types lets them serve as QTest data columns. Each row's lambda
// can then be called while locked and again while unlocked.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(Action)

class TestModelEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void linkTables();
    void lockedRefusesEveryEdit_data();
    void lockedRefusesEveryEdit();
    void invalidArgumentsAreRefused_data();
    void invalidArgumentsAreRefused();

    void bandGainIsRelativeAndClamped();
    void bandFrequencyCancelsBassPhase();
    void bandBandwidthOnPhaseBand();
    void bandBypassSavesAndRestores();
    void resetAndWholeBypass();

    void crossoverTypedFrequencyBounds_data();
    void crossoverTypedFrequencyBounds();
    void crossoverLinkedOutputsStayInRange();
    void crossoverOffAndOn();
    void crossoverFamilyFollowsLink();

    void outputGainUnmutesAndClamps();
    void outputGainByRouteFollowsTheRoutesGroup();
    void polarityAndMuteFollowLeftRight();
    void soloSequence();
    void bassPhaseOnAndOff();
    void delayIsRelativeWithinRange();
    void eqModeFollowsLeftRight();
    void channelTypesClearedOrDefault();

    void editPublishesWhatChanged_data();
    void editPublishesWhatChanged();
    void changesOfOneTurnAreDeliveredOnce();
    void originNamesTheControl();
    void dragBandGivesTheGroupItsFrequency();
};

// Flushing after the reset drops any change the reset itself queued. Without it, the first
// delivered change of a case would include fixture edits.
void TestModelEdit::init()
{
    ModelFixture::reset();
    ModelEvents::flush();   // nothing left over from the last case
}

void TestModelEdit::linkTables()
{
    // EQ groups: equal ids, 0 an id like any other.
    g_LinkGroup[0] = 0;
    g_LinkGroup[3] = 0;
    // Only outputs 0 and 3 share id 0 here; output 1 reports no partner. The EQ table is the one
    // where 0 is a real group id.
    QCOMPARE(linkedOutputs(0, Link::Eq), QVector<int>({3}));
    QCOMPARE(linkedOutputs(1, Link::Eq), QVector<int>());
    // The other tables: equal non-zero ids; 0 links nothing.
    g_LRLinkGroup[1] = 2;
    g_LRLinkGroup[4] = 2;
    QCOMPARE(linkedOutputs(4, Link::LeftRight), QVector<int>({1}));
    QCOMPARE(linkedOutputs(0, Link::LeftRight), QVector<int>());
    g_DelayLinkGroup[2] = 3;
    g_DelayLinkGroup[5] = 3;
    QCOMPARE(linkedOutputs(2, Link::Delay), QVector<int>({5}));
    // Link::None links nothing even when the delay table would.
    QCOMPARE(linkedOutputs(2, Link::None), QVector<int>());
    // Output 6 lies past the last output; it yields an empty list rather than a refusal.
    QCOMPARE(linkedOutputs(6, Link::Eq), QVector<int>());
}

// There is one row per edit entry point. Each lambda is run twice, so every edit is checked both
// for refusal while locked and for acceptance once unlocked.
void TestModelEdit::lockedRefusesEveryEdit_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("band frequency") << Edit([] { return setBandFrequency(0, 2, 1234); });
    QTest::newRow("band gain") << Edit([] { return setBandGain(0, 2, 700); });
    QTest::newRow("band bandwidth") << Edit([] { return setBandBandwidth(0, 2, 10); });
    QTest::newRow("band bypass") << Edit([] { return toggleBandBypass(0, 2); });
    QTest::newRow("reset eq") << Edit([] { return resetEq(0); });
    QTest::newRow("eq bypass") << Edit([] { return applyEqBypass(0, false); });
    QTest::newRow("crossover frequency")
        << Edit([] { return setCrossoverFrequency(0, Side::HighPass, 500); });
    QTest::newRow("crossover drag") << Edit([] { return dragCrossoverFrequency(0, Side::LowPass, 900); });
    QTest::newRow("crossover slope") << Edit([] { return setCrossoverSlope(0, Side::HighPass, 4); });
    QTest::newRow("crossover family") << Edit([] { return setCrossoverFamily(0, Side::HighPass, 2); });
    QTest::newRow("gain") << Edit([] { return setOutputGain(0, 300); });
    QTest::newRow("gain by route") << Edit([] { return setOutputGainByRoute(0, 300, 0); });
    QTest::newRow("mute") << Edit([] { return setMuted(0, true); });
    QTest::newRow("polarity") << Edit([] { return togglePolarity(0); });
    QTest::newRow("solo") << Edit([] { return toggleSolo(0); });
    QTest::newRow("bass phase") << Edit([] { return setBassPhase(0, 100); });
    QTest::newRow("delay") << Edit([] { return setDelay(0, 100); });
    QTest::newRow("eq mode") << Edit([] { return setEqMode(0, true); });
    QTest::newRow("listening delays") << Edit([] {
        const int d[4] = {10, 20, 30, 40};
        return setFrontRearDelays(d);
    });
}

void TestModelEdit::lockedRefusesEveryEdit()
{
    QFETCH(Edit, edit);
    // Band 2 a little off 0 dB, so that a bypass would write.
    bandOf(0, 2).setGainValue(650);
    // The current data and the per-band bypass store are both snapshotted, since a bypass edit
    // writes into g_BandBypassData as well.
    const PresetData before = g_CurData;
    const PresetData bypassBefore = g_BandBypassData;
    // The lock is held only around the first call, so the retry at the end runs unlocked.
    g_Locked = true;
    const Result r = edit();
    g_Locked = false;
    QVERIFY(r.refused);
    QVERIFY(!r.changed);
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
    QVERIFY(std::memcmp(&bypassBefore, &g_BandBypassData, sizeof bypassBefore) == 0);
    // A refused solo must not set the solo flag either; that flag sits outside g_CurData.
    QVERIFY(!g_Solo[0]);
    // Unlocked, the same edit goes through.
    QVERIFY(!edit().refused);
}

void TestModelEdit::invalidArgumentsAreRefused_data()
{
    QTest::addColumn<Edit>("edit");
    // Each row breaks a single argument. Output 6, band 31, slope 5, family 3 and route 6 are past
    // their ranges, while slope 4, family 2 and route -1 are accepted elsewhere in this file.
    QTest::newRow("output -1") << Edit([] { return setOutputGain(-1, 300); });
    QTest::newRow("output 6") << Edit([] { return setDelay(6, 3); });
    QTest::newRow("band 31") << Edit([] { return setBandGain(0, 31, 700); });
    QTest::newRow("band -1") << Edit([] { return toggleBandBypass(0, -1); });
    QTest::newRow("slope 5") << Edit([] { return setCrossoverSlope(0, Side::LowPass, 5); });
    QTest::newRow("family 3") << Edit([] { return setCrossoverFamily(0, Side::LowPass, 3); });
    QTest::newRow("route 6") << Edit([] { return setOutputGainByRoute(0, 300, 6); });
}

void TestModelEdit::invalidArgumentsAreRefused()
{
    QFETCH(Edit, edit);
    const PresetData before = g_CurData;
    const Result r = edit();
    QVERIFY(r.refused);
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
}

void TestModelEdit::bandGainIsRelativeAndClamped()
{
    // Outputs 1 and 2 join output 0's EQ group. Band gain then moves them by output 0's step
    // rather than to its value.
    g_LinkGroup[1] = g_LinkGroup[0];
    g_LinkGroup[2] = g_LinkGroup[0];
    bandOf(0, 4).setGainValue(600);
    bandOf(1, 4).setGainValue(710);     // +11 dB
    bandOf(2, 4).setGainValue(500);
    // Output 0 goes 600 to 630, a step of +30. Output 1 would reach 740 and is held at 720; output
    // 2 goes 500 to 530.
    Result r = setBandGain(0, 4, 630);  // +3 dB
    QVERIFY(r.changed);
    QCOMPARE(r.linked, QVector<int>({1, 2}));
    QCOMPARE(int(bandOf(0, 4).gainValue()), 630);
    QCOMPARE(int(bandOf(1, 4).gainValue()), 720);   // limited, no remainder kept
    QCOMPARE(int(bandOf(2, 4).gainValue()), 530);
    // The same value again changes nothing; out of range is limited.
    QVERIFY(!setBandGain(0, 4, 630).changed);
    // 9999 is clamped to 720 for output 0, a step of +90 from 630. Output 2 goes 530 to 620, while
    // output 1 stays at 720.
    r = setBandGain(0, 4, 9999);
    QCOMPARE(r.value, 720);
    QCOMPARE(int(bandOf(2, 4).gainValue()), 620);
    // Outputs outside the group are untouched.
    QCOMPARE(int(bandOf(3, 4).gainValue()), int(g_DefaultData.out[3].band[4].gainValue()));
}

void TestModelEdit::bandFrequencyCancelsBassPhase()
{
    // Output 0 (phase band 9) and output 4 (phase band 5) share an EQ group.
    g_LinkGroup[4] = g_LinkGroup[0];
    // The bass phase uses the all-pass type on each output's own phase band (9 on output 0, 5 on
    // output 4), and a linked output takes it too.
    QVERIFY(setBassPhase(0, 120).changed);
    QCOMPARE(int(bandOf(0, 9).type), int(kBandTypeAllPass));
    QCOMPARE(int(bandOf(4, 5).type), int(kBandTypeAllPass));
    // The phase band shows its default frequency; typing it again does nothing.
    const int shown = shownBandFrequency(0, 9);
    QCOMPARE(shown, int(g_DefaultData.out[0].band[9].frequency()));
    QVERIFY(!setBandFrequency(0, 9, shown).changed);
    QCOMPARE(int(bandOf(0, 9).type), int(kBandTypeAllPass));
    // A new frequency on band 9 cancels output 0's phase; output 4's phase
    // band is 5, so its band 9 only takes the frequency.
    const Result r = setBandFrequency(0, 9, 3000);
    QVERIFY(r.changed);
    QCOMPARE(int(bandOf(0, 9).type), int(kBandTypePeak));
    QCOMPARE(int(bandOf(0, 9).frequency()), 3000);
    QCOMPARE(int(bandOf(4, 9).frequency()), 3000);
    QCOMPARE(int(bandOf(4, 5).type), int(kBandTypeAllPass));
    // Band 5 moved on output 0 cancels output 4's phase.
    setBandFrequency(0, 5, 400);
    QCOMPARE(int(bandOf(4, 5).type), int(kBandTypePeak));
    QCOMPARE(int(bandOf(4, 5).frequency()), 400);
    // Frequencies are kept within 20..20000.
    QCOMPARE(setBandFrequency(0, 3, 5).value, 20);
    QCOMPARE(setBandFrequency(0, 3, 90000).value, 20000);
}

void TestModelEdit::bandBandwidthOnPhaseBand()
{
    g_LinkGroup[1] = g_LinkGroup[0];
    setBassPhase(0, 60);
    // The linked output 1 also took the phase on its band 9, including the fixed phase bandwidth.
    QCOMPARE(int(bandOf(1, 9).bandwidth()), kBassPhaseBandwidth);
    // The same index still turns the own phase band back into a peaking
    // band at its default frequency.
    Result r = setBandBandwidth(0, 9, kBassPhaseBandwidth);
    QVERIFY(r.changed);
    QCOMPARE(int(bandOf(0, 9).type), int(kBandTypePeak));
    QCOMPARE(int(bandOf(0, 9).frequency()), int(g_DefaultData.out[0].band[9].frequency()));
    // Output 1's band already holds this bandwidth, so it keeps its phase. Only output 0, where
    // the edit was made, goes back to a peaking band.
    QCOMPARE(int(bandOf(1, 9).type), int(kBandTypeAllPass));
    // A new index reaches the linked output and cancels its phase too.
    r = setBandBandwidth(0, 9, 40);
    QCOMPARE(int(bandOf(1, 9).type), int(kBandTypePeak));
    QCOMPARE(int(bandOf(1, 9).bandwidth()), 40);
    QCOMPARE(int(bandOf(1, 9).frequency()), int(g_DefaultData.out[0].band[9].frequency()));
    // Bandwidth is clamped at kBandwidthMax.
    QCOMPARE(setBandBandwidth(0, 9, 1000).value, kBandwidthMax);
}

void TestModelEdit::bandBypassSavesAndRestores()
{
    g_LinkGroup[2] = g_LinkGroup[0];
    bandOf(0, 1).setGainValue(660);
    bandOf(2, 1).setGainValue(560);
    // Bypassing a band with a gain saves each linked output's gain in g_BandBypassData and sets
    // the band to kGainZero. Output 2's 560 is saved next to output 0's 660.
    Result r = toggleBandBypass(0, 1);
    QCOMPARE(r.value, kGainZero);
    QCOMPARE(int(bandOf(2, 1).gainValue()), kGainZero);
    QCOMPARE(int(g_BandBypassData.out[2].band[1].gainValue()), 560);
    // The second toggle restores each output's own saved gain, not output 0's.
    r = toggleBandBypass(0, 1);
    QCOMPARE(r.value, 660);
    QCOMPARE(int(bandOf(2, 1).gainValue()), 560);
    // A band at 0 dB takes its saved gain: the default until a bypass saved another.
    bandOf(0, 7).setGainValue(kGainZero);
    g_BandBypassData.out[0].band[7].setGainValue(9999);     // untrusted saved value
    // The saved 9999 is clamped on restore, so the band comes back at kBandGainMax.
    QCOMPARE(toggleBandBypass(0, 7).value, kBandGainMax);
}

void TestModelEdit::resetAndWholeBypass()
{
    g_LinkGroup[1] = g_LinkGroup[0];
    bandOf(0, 3).setGainValue(700);
    bandOf(1, 3).setGainValue(500);
    // Bypassing the whole EQ stores the default gains on output 0 and on its linked output 1. The
    // gains they had are saved in g_EqBypassData.
    QVERIFY(applyEqBypass(0, false).changed);
    QCOMPARE(int(bandOf(1, 3).gainValue()), int(g_DefaultData.out[1].band[3].gainValue()));
    // A second bypass keeps the saved gains.
    QVERIFY(!applyEqBypass(0, false).changed);
    QCOMPARE(int(g_EqBypassData.out[0].band[3].gainValue()), 700);
    // Un-bypassing restores the saved gains on both outputs of the group: 700 and 500.
    applyEqBypass(0, true);
    QCOMPARE(int(bandOf(0, 3).gainValue()), 700);
    QCOMPARE(int(bandOf(1, 3).gainValue()), 500);
    // Before the reset, output 0 gets a bass phase and a moved frequency. The reset must clear
    // both, not only the gains, for the band arrays to equal the defaults byte for byte.
    setBassPhase(0, 80);
    bandOf(0, 3).setFrequency(777);
    QVERIFY(resetEq(0).changed);
    QVERIFY(std::memcmp(g_CurData.out[0].band, g_DefaultData.out[0].band, sizeof g_CurData.out[0].band) == 0);
    QVERIFY(std::memcmp(g_CurData.out[1].band, g_DefaultData.out[1].band, sizeof g_CurData.out[1].band) == 0);
}

void TestModelEdit::crossoverTypedFrequencyBounds_data()
{
    // Column side picks the crossover side, and hpOff turns the high-pass off first. Typed is the
    // entered frequency and stored is what must be kept after the bounds.
    QTest::addColumn<int>("side");      // 0 high-pass, 1 low-pass
    QTest::addColumn<bool>("hpOff");
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("stored");
    // High-pass 100, low-pass 5000 (saved high-pass 300 while it is off).
    QTest::newRow("hp below lp") << 0 << false << 2000 << 2000;
    QTest::newRow("hp above lp takes lp") << 0 << false << 8000 << 5000;
    QTest::newRow("lp above hp") << 1 << false << 150 << 150;
    QTest::newRow("lp below hp takes hp") << 1 << false << 50 << 100;
    // With the high-pass off its stored frequency is 20, but the low-pass bound uses the saved
    // 300, so 200 becomes 300.
    QTest::newRow("lp below saved hp of an off side") << 1 << true << 200 << 300;
    QTest::newRow("lp out of range") << 1 << false << 50000 << 20000;
}

void TestModelEdit::crossoverTypedFrequencyBounds()
{
    QFETCH(int, side);
    QFETCH(bool, hpOff);
    QFETCH(int, typed);
    QFETCH(int, stored);
    xoOf(0).setHpFreq(100);
    xoOf(0).setLpFreq(5000);
    // hpFreq is set to 300 before the slope goes off. That is the value saved for the off side,
    // while the stored frequency drops to 20.
    if (hpOff) {
        xoOf(0).setHpFreq(300);
        setCrossoverSlope(0, Side::HighPass, kSlopeOffIndex);
        QCOMPARE(int(xoOf(0).hpFreq()), 20);
    }
    const Side s = side == 0 ? Side::HighPass : Side::LowPass;
    const Result r = setCrossoverFrequency(0, s, typed);
    QCOMPARE(r.value, stored);
    QCOMPARE(int(s == Side::HighPass ? xoOf(0).hpFreq() : xoOf(0).lpFreq()), stored);
}

void TestModelEdit::crossoverLinkedOutputsStayInRange()
{
    for (int o : {0, 1, 2})
        g_LRLinkGroup[o] = 1;
    // All three outputs share a left/right group. Crossover frequency moves them by output 0's
    // step, each held within 20..20000 and on its own side of its other crossover frequency.
    xoOf(0).setHpFreq(1000);
    xoOf(0).setLpFreq(8000);
    xoOf(1).setHpFreq(500);         // would fall below 20
    xoOf(1).setLpFreq(9000);
    xoOf(2).setHpFreq(1500);
    xoOf(2).setLpFreq(1600);
    // With a step of -700, output 1 would reach -200 and is held at 20; output 2 goes 1500 to 800.
    Result r = setCrossoverFrequency(0, Side::HighPass, 300);   // -700
    QCOMPARE(r.linked, QVector<int>({1, 2}));
    QCOMPARE(int(xoOf(1).hpFreq()), 20);
    QCOMPARE(int(xoOf(2).hpFreq()), 800);
    // With a step of +1000, output 1 goes 20 to 1020, since the earlier clamp kept no remainder.
    // Output 2 would reach 1800 and stops at its low-pass of 1600.
    r = setCrossoverFrequency(0, Side::HighPass, 1300);         // +1000
    QCOMPARE(int(xoOf(1).hpFreq()), 1020);
    QCOMPARE(int(xoOf(2).hpFreq()), 1600);                       // stops at its low-pass
    // A drag stores its value as given (within range) and moves the others.
    r = dragCrossoverFrequency(0, Side::LowPass, 7000);         // -1000
    QCOMPARE(int(xoOf(0).lpFreq()), 7000);
    QCOMPARE(int(xoOf(1).lpFreq()), 8000);
    QCOMPARE(int(xoOf(2).lpFreq()), 1600);                       // stops at its high-pass
    // A linked side that is off keeps its end stop; its saved frequency moves.
    offOf(1).lpOff = 1;
    xoOf(1).setLpFreq(20000);
    offOf(1).setLpSaved(8000);
    // The step of +500 from 7000 moves the off side's saved 8000 to 8500, while the stored 20000
    // end stop stays.
    dragCrossoverFrequency(0, Side::LowPass, 7500);             // +500
    QCOMPARE(int(xoOf(1).lpFreq()), 20000);
    QCOMPARE(int(offOf(1).lpSaved()), 8500);
    offOf(1).lpOff = 0;
    // An untrusted stored bound out of range does not carry a linked side out.
    xoOf(1).setLpFreq(60000);
    // A step of +30000 with output 1's low-pass stored at 60000: the high-pass bound must still
    // keep output 1 at or below 20000.
    dragCrossoverFrequency(0, Side::HighPass, 1300 + 30000);
    QVERIFY(xoOf(1).hpFreq() <= 20000);
}

void TestModelEdit::crossoverOffAndOn()
{
    g_LRLinkGroup[0] = g_LRLinkGroup[3] = 2;
    xoOf(0).setHpFreq(400);
    xoOf(0).hpSlope = 2;
    xoOf(3).setHpFreq(700);
    // Turning a side off stores 20 as its frequency and saves 400 in the off record. The linked
    // output 3 is turned off too and saves its own 700.
    QVERIFY(setCrossoverSlope(0, Side::HighPass, kSlopeOffIndex).changed);
    QCOMPARE(int(offOf(0).hpOff), 1);
    QCOMPARE(int(xoOf(0).hpFreq()), 20);
    QCOMPARE(int(offOf(0).hpSaved()), 400);
    QCOMPARE(int(xoOf(0).hpSlope), 2);          // the slope byte is kept
    QCOMPARE(int(offOf(3).hpSaved()), 700);
    // Off twice keeps the first saved frequency.
    QVERIFY(!setCrossoverSlope(0, Side::HighPass, kSlopeOffIndex).changed);
    QCOMPARE(int(offOf(0).hpSaved()), 400);
    // On again: the saved frequency, bounded by the low-pass.
    xoOf(3).setLpFreq(600);
    // Slope 1 turns the side back on and is stored. Output 0 gets its saved 400 back. Output 3's
    // saved 700 lies above its low-pass of 600, so it returns at 600.
    setCrossoverSlope(0, Side::HighPass, 1);
    QCOMPARE(int(offOf(0).hpOff), 0);
    QCOMPARE(int(xoOf(0).hpFreq()), 400);
    QCOMPARE(int(xoOf(0).hpSlope), 1);
    QCOMPARE(int(xoOf(3).hpFreq()), 600);
    // The low-pass goes to 20000 when off and comes back at or above the high-pass.
    xoOf(0).setLpFreq(300);
    setCrossoverSlope(0, Side::LowPass, kSlopeOffIndex);
    QCOMPARE(int(xoOf(0).lpFreq()), 20000);
    setCrossoverSlope(0, Side::LowPass, 0);
    QCOMPARE(int(xoOf(0).lpFreq()), 400);
}

void TestModelEdit::crossoverFamilyFollowsLink()
{
    g_LRLinkGroup[1] = g_LRLinkGroup[5] = 3;
    xoOf(1).lpFamily = 0;
    xoOf(5).lpFamily = 1;
    // Only the chosen side's family follows the link. The same family again is no change.
    Result r = setCrossoverFamily(1, Side::LowPass, 2);
    QVERIFY(r.changed);
    QCOMPARE(int(xoOf(5).lpFamily), 2);
    QCOMPARE(int(xoOf(1).hpFamily), int(g_DefaultData.out[1].crossover.hpFamily));
    QVERIFY(!setCrossoverFamily(1, Side::LowPass, 2).changed);
}

void TestModelEdit::outputGainUnmutesAndClamps()
{
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    mainOf(0).setGain(500);
    mainOf(0).soundOn = 0;
    mainOf(1).setGain(550);
    mainOf(1).soundOn = 0;
    // Output 0 goes 500 to 600, a step of +100. Output 1 would reach 650 and is held at 600. The
    // gain edit also sets soundOn on both outputs.
    Result r = setOutputGain(0, 600);           // +100
    QCOMPARE(r.linked, QVector<int>({1}));
    QCOMPARE(int(mainOf(1).gain()), 600);       // limited, no remainder
    QCOMPARE(int(mainOf(0).soundOn), 1);
    QCOMPARE(int(mainOf(1).soundOn), 1);
    // The step of -100 takes output 1 from 600 to 500, one full step, since the clamp above kept
    // no remainder.
    setOutputGain(0, 500);                      // -100
    QCOMPARE(int(mainOf(1).gain()), 500);
    QCOMPARE(setOutputGain(0, -5).value, 0);
    // A linked output is reached even when its gain cannot move.
    mainOf(1).setGain(0);
    // Output 0 already sits at 0 after the -5 clamp, and output 1 was set to 0, so nothing can
    // move.
    r = setOutputGain(0, 0);
    QVERIFY(!r.changed);
}

void TestModelEdit::outputGainByRouteFollowsTheRoutesGroup()
{
    // Output 0 is edited while output 3 is the route: the route's group
    // (3 and 4) follows, output 0's own group (0 and 1) does not.
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    g_LRLinkGroup[3] = g_LRLinkGroup[4] = 2;
    for (int o = 0; o < kOutputCount; ++o) {
        mainOf(o).setGain(500);
        mainOf(o).soundOn = 0;
    }
    mainOf(4).setGain(580);
    // Output 0 goes 500 to 550, a step of +50, and the route's group takes the same step. Output 3
    // goes 500 to 550; output 4 would reach 630 and is held at 600.
    Result r = setOutputGainByRoute(0, 550, 3);
    QCOMPARE(r.linked, QVector<int>({3, 4}));
    QCOMPARE(int(mainOf(0).gain()), 550);
    QCOMPARE(int(mainOf(1).gain()), 500);
    QCOMPARE(int(mainOf(3).gain()), 550);
    QCOMPARE(int(mainOf(4).gain()), 600);       // limited
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(int(mainOf(o).soundOn), 0);    // no mute changes
    // A route without a group, or none at all, reaches no other output.
    r = setOutputGainByRoute(0, 520, 2);
    QVERIFY(r.changed && r.linked.isEmpty());
    r = setOutputGainByRoute(0, 510, -1);
    QVERIFY(r.changed && r.linked.isEmpty());
    QCOMPARE(int(mainOf(3).gain()), 550);
    // Output 0 is already at 510, so the group of route 3 is not moved either.
    QVERIFY(!setOutputGainByRoute(0, 510, 3).changed);
}

void TestModelEdit::polarityAndMuteFollowLeftRight()
{
    g_LRLinkGroup[2] = g_LRLinkGroup[3] = 4;
    mainOf(2).polarity = 0;
    mainOf(3).polarity = 1;
    // Polarity is inverted on each linked output, not copied. Outputs 2 and 3 therefore keep
    // opposite values.
    togglePolarity(2);
    QCOMPARE(int(mainOf(2).polarity), 1);
    QCOMPARE(int(mainOf(3).polarity), 0);       // both inverted: the difference stays
    // The delay rows' polarity follows the delay groups instead.
    g_DelayLinkGroup[2] = g_DelayLinkGroup[5] = 1;
    // Passing Link::Delay makes the delay groups decide which outputs follow, so output 5 flips
    // and output 3 does not.
    const Result r = togglePolarity(2, Link::Delay);
    QCOMPARE(r.linked, QVector<int>({5}));
    QCOMPARE(int(mainOf(5).polarity), 1);
    QCOMPARE(int(mainOf(3).polarity), 0);
    // Mute: every linked output ends with the same state.
    mainOf(3).soundOn = 0;
    setMuted(2, false);
    QCOMPARE(int(mainOf(2).soundOn), 1);
    QCOMPARE(int(mainOf(3).soundOn), 1);
    setMuted(2, true);
    QCOMPARE(int(mainOf(3).soundOn), 0);
    // Without a link only the output itself changes.
    const Result alone = setMuted(2, false, Link::None);
    QVERIFY(alone.linked.isEmpty());
    QCOMPARE(int(mainOf(2).soundOn), 1);
    QCOMPARE(int(mainOf(3).soundOn), 0);
}

void TestModelEdit::soloSequence()
{
    auto sounding = [] {
        QVector<int> s;
        for (int o = 0; o < kOutputCount; ++o)
            if (mainOf(o).soundOn)
                s.append(o);
        return s;
    };
    // The first solo returns 1 and leaves only the soloed output sounding.
    QCOMPARE(toggleSolo(1).value, 1);
    QCOMPARE(sounding(), QVector<int>({1}));
    toggleSolo(2);
    QCOMPARE(sounding(), QVector<int>({1, 2}));
    toggleSolo(1);                              // others still soloed: 1 falls silent
    QCOMPARE(sounding(), QVector<int>({2}));
    // Turning off the last solo returns 0 and makes every output sound again, including outputs 0,
    // 3, 4 and 5, which were silent.
    const Result r = toggleSolo(2);             // the last solo off: all sound
    QCOMPARE(r.value, 0);
    QCOMPARE(sounding(), QVector<int>({0, 1, 2, 3, 4, 5}));
}

void TestModelEdit::bassPhaseOnAndOff()
{
    g_LinkGroup[5] = g_LinkGroup[1];
    // The phase value is stored as the frequency of each output's own phase band: band 9 on output
    // 1 and band 5 on the linked output 5. Both get kBassPhaseBandwidth.
    Result r = setBassPhase(1, 110);
    QCOMPARE(r.linked, QVector<int>({5}));
    QCOMPARE(int(bandOf(1, 9).frequency()), 110);
    QCOMPARE(int(bandOf(5, 5).frequency()), 110);
    QCOMPARE(int(bandOf(5, 5).bandwidth()), kBassPhaseBandwidth);
    // Phase values are clamped at kBassPhaseMax.
    QCOMPARE(setBassPhase(1, 999).value, kBassPhaseMax);
    // kBassPhaseOff turns each phase band back into a peaking band at its default frequency.
    setBassPhase(1, kBassPhaseOff);
    QCOMPARE(int(bandOf(1, 9).type), int(kBandTypePeak));
    QCOMPARE(int(bandOf(1, 9).frequency()), int(g_DefaultData.out[1].band[9].frequency()));
    QCOMPARE(int(bandOf(5, 5).frequency()), int(g_DefaultData.out[5].band[5].frequency()));
}

void TestModelEdit::delayIsRelativeWithinRange()
{
    g_DelayLinkGroup[0] = g_DelayLinkGroup[1] = g_DelayLinkGroup[4] = 2;
    mainOf(0).setDelay(10);
    mainOf(1).setDelay(200);
    mainOf(4).setDelay(5);
    // Output 0 goes 10 to 60, a step of +50. Output 1 would reach 250 and is held at kDelayMax;
    // output 4 goes 5 to 55.
    Result r = setDelay(0, 60);                 // +50
    QCOMPARE(r.linked, QVector<int>({1, 4}));
    QCOMPARE(int(mainOf(1).delay()), kDelayMax);
    QCOMPARE(int(mainOf(4).delay()), 55);
    // With a step of -60, output 1 drops from kDelayMax to 184, and output 4 would reach -5 and is
    // held at 0.
    setDelay(0, 0);                             // -60
    QCOMPARE(int(mainOf(1).delay()), 184);
    QCOMPARE(int(mainOf(4).delay()), 0);
    QCOMPARE(setDelay(0, 500).value, kDelayMax);
    const int rear = mainOf(4).delay();
    // The four values go to outputs 0 to 3 with the same clamp: 300 becomes kDelayMax and -4
    // becomes 0.
    const int d[4] = {1, 2, 300, -4};
    setFrontRearDelays(d);
    QCOMPARE(int(mainOf(2).delay()), kDelayMax);
    QCOMPARE(int(mainOf(3).delay()), 0);
    QCOMPARE(int(mainOf(4).delay()), rear);     // outputs 5 and 6 untouched
}

void TestModelEdit::eqModeFollowsLeftRight()
{
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    g_BandBypassData.out[1].band[3].setGainValue(700);
    g_BandBypassData.out[2].band[3].setGainValue(700);
    // The EQ mode edit sets the mode on the left/right group (outputs 0 and 1) and resets their
    // saved band-bypass gains to kGainZero. Output 2 keeps both its mode and its saved 700.
    QVERIFY(setEqMode(0, true).changed);
    QCOMPARE(int(mainOf(0).eqMode), 1);
    QCOMPARE(int(mainOf(1).eqMode), 1);
    QCOMPARE(int(mainOf(2).eqMode), 0);
    QCOMPARE(int(g_BandBypassData.out[1].band[3].gainValue()), kGainZero);
    QCOMPARE(int(g_BandBypassData.out[2].band[3].gainValue()), 700);
    // Editing from output 1 reaches output 0 through the same group.
    setEqMode(1, false);
    QCOMPARE(int(mainOf(0).eqMode), 0);
}

void TestModelEdit::channelTypesClearedOrDefault()
{
    g_CurData.out[2].crossover.setHpFreq(4321);
    // Passing true sets every output's channel type to kChNone.
    QVERIFY(!resetChannelTypes(true).refused);
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(channelType(o), int(kChNone));
    // Passing false takes each output's type from the default system bytes at kSysChannelType + o.
    // It also rewrites output 2's crossover, which was set to 4321.
    resetChannelTypes(false);
    SysData defaults;
    setDefaultSys(defaults);
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(channelType(o), int(defaults.b[kSysChannelType + o]));
    QVERIFY(g_CurData.out[2].crossover.hpFreq() != 4321);
    // While locked the reset is refused, and the defaults stay in place.
    g_Locked = true;
    QVERIFY(resetChannelTypes(true).refused);
    QCOMPARE(channelType(0), int(defaults.b[kSysChannelType]));
    g_Locked = false;
}

void TestModelEdit::editPublishesWhatChanged_data()
{
    QTest::addColumn<Action>("edit");
    QTest::addColumn<QString>("change");
    // Each row may set links before its edit, because init() restores the fixture before every
    // row.
    auto linkEq = [] { g_LinkGroup[1] = g_LinkGroup[0]; };
    auto linkLR = [] { g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1; };
    QTest::newRow("band gain, EQ group")
        << Action([=] { linkEq(); setBandGain(0, 4, 630); }) << "o0:b4 o1:b4";
    // Setting a band to its current gain publishes an empty change.
    QTest::newRow("band gain unchanged")
        << Action([] { setBandGain(0, 4, bandOf(0, 4).gainValue()); }) << "";
    QTest::newRow("bass phase on the phase band")
        << Action([] { setBassPhase(4, 100); }) << "o4:b5";
    // Only output 1 is named, since output 0's bands already hold their defaults and the reset
    // rewrites nothing there.
    QTest::newRow("reset eq, EQ group") << Action([=] {
        linkEq();
        bandOf(1, 0).setGainValue(700);
        resetEq(0);
    }) << "o1:b0";
    QTest::newRow("crossover, left/right")
        << Action([=] { linkLR(); setCrossoverFrequency(1, Side::HighPass, 300); }) << "o0:X o1:X";
    // The change for setOutputGain is expected to name only output 2's M entry.
    QTest::newRow("gain un-mutes")
        << Action([] { setMuted(2, true); setOutputGain(2, 300); }) << "o2:M";
    QTest::newRow("delay") << Action([] { setDelay(3, 40); }) << "o3:D";
    QTest::newRow("listening position") << Action([] {
        const int d[4] = {1, 0, 3, 0};
        setFrontRearDelays(d);
    }) << "o0:D o2:D";
    QTest::newRow("mix level") << Action([] { setMixLevel(5, 9, 55); }) << "o5:I";
    QTest::newRow("channel type") << Action([] { setChannelType(2, 7); }) << "o2:X,I s18";
    // Soloing output 0 silences outputs 1 to 5 and sets the solo table. Output 0 already sounded,
    // so it is not named.
    QTest::newRow("solo") << Action([] { toggleSolo(0); }) << "o1:M o2:M o3:M o4:M o5:M t:SO";
    QTest::newRow("left/right link") << Action([] { chooseLRLink(0, kLinkDefault); }) << "t:LR";
    QTest::newRow("delay link group") << Action([] { setDelayLinkGroup(4, 2); }) << "t:DL";
    QTest::newRow("EQ pairs") << Action([] { linkEqPairs(); }) << "t:EQ";
    QTest::newRow("type buttons") << Action([] { setTypeButtonsLocked(true); }) << "t:TL";
    QTest::newRow("input source") << Action([] { setInputSource(kSourcePlayer); }) << "s0";
    // The deliveredChange() call in the middle takes the muting's change, so the expected string
    // covers setMasterVolume alone.
    QTest::newRow("master volume, muted") << Action([] {
        setMasterSoundOn(false);
        deliveredChange();
        setMasterVolume(30);
    }) << "s3 s14";
    QTest::newRow("default source")
        << Action([] { setDefaultSource(kSourcePlayer); }) << "s33";
    QTest::newRow("noise gate") << Action([] { setNoiseGate(12); }) << "s11";
    QTest::newRow("refused while locked") << Action([] {
        g_Locked = true;
        setOutputGain(0, 100);
        g_Locked = false;
    }) << "";
    // Links and a solo are set, and their change is taken first. The clear therefore publishes
    // only the two tables it empties.
    QTest::newRow("links cleared after new data") << Action([=] {
        linkLR();
        toggleSolo(3);
        deliveredChange();
        PresetEdit::clearSoloAndLinks();
    }) << "t:LR,SO";
    QTest::newRow("data named") << Action([] { PresetEdit::nameCurrentData("abc"); }) << "names";
}

void TestModelEdit::editPublishesWhatChanged()
{
    QFETCH(Action, edit);
    QFETCH(QString, change);
    edit();
    // The change delivered after the row's edit is compared, as described text, with the row's
    // expected string.
    QCOMPARE(deliveredChange(), change);
}

void TestModelEdit::changesOfOneTurnAreDeliveredOnce()
{
    // The spy counts the hub's changed signals, which arrive only once the event loop turns.
    QSignalSpy spy(ModelEvents::hub(), &ModelEvents::Hub::changed);
    // A drag's worth of steps and a whole replacement before the loop turns.
    for (int gain = 500; gain < 700; gain += 10)
        setBandGain(1, 3, gain);
    setDelay(0, 9);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(describeChange(spy.at(0).at(0).value<ModelChange>()), QStringLiteral("o0:D o1:b3"));
    // Running the loop again must not deliver a second signal for the same edits.
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);
    // A recall replaces the data: everything.
    QVERIFY(PresetEdit::recallPreset(2, false));
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<ModelChange>(), ModelChange::everything());
}

void TestModelEdit::originNamesTheControl()
{
    QObject field, other;
    QSignalSpy spy(ModelEvents::hub(), &ModelEvents::Hub::changed);
    {
        // Origin marks edits made inside its scope as coming from a control. The Result's change
        // carries it at once, and the change delivered at flush keeps it.
        ModelEvents::Origin origin(&field);
        QCOMPARE(setDelay(0, 5).change.origin, &field);
    }
    ModelEvents::flush();
    QCOMPARE(spy.takeFirst().at(0).value<ModelChange>().origin, &field);
    // Edits of two controls in one turn: neither is the origin.
    {
        // Two scopes with different controls in one turn merge into one change whose origin is
        // nullptr. Outside any scope, current() is nullptr.
        ModelEvents::Origin origin(&field);
        setDelay(0, 6);
    }
    {
        ModelEvents::Origin origin(&other);
        setDelay(1, 6);
    }
    ModelEvents::flush();
    QCOMPARE(spy.takeFirst().at(0).value<ModelChange>().origin, nullptr);
    QCOMPARE(ModelEvents::Origin::current(), nullptr);
}

void TestModelEdit::dragBandGivesTheGroupItsFrequency()
{
    // Outputs 0, 1 and 4 share EQ edits; band 5 is output 4's phase band.
    g_LinkGroup[1] = g_LinkGroup[4] = g_LinkGroup[0];
    bandOf(0, 5).setFrequency(400);
    bandOf(1, 5).setFrequency(900);
    bandOf(1, 5).setGainValue(610);
    setBassPhase(4, 80);
    const int phaseDefault = g_DefaultData.out[4].band[5].frequency();
    // A drag step that keeps output 0's frequency: the group still takes it.
    Result r = dragBand(0, 5, 400, 650);
    QVERIFY(r.changed);
    QCOMPARE(int(bandOf(1, 5).frequency()), 400);
    QCOMPARE(int(bandOf(1, 5).gainValue()), 660);
    QCOMPARE(int(bandOf(0, 5).gainValue()), 650);
    // Output 4's band carries its phase: the frequency differs from the one
    // it shows, so the phase is cancelled...
    QCOMPARE(int(bandOf(4, 5).type), int(kBandTypePeak));
    QCOMPARE(int(bandOf(4, 5).frequency()), 400);
    // ...but a step at the frequency it shows keeps the phase value.
    setBassPhase(4, 80);
    bandOf(0, 5).setFrequency(uint16_t(phaseDefault));
    r = dragBand(0, 5, phaseDefault, 660);
    QCOMPARE(int(bandOf(4, 5).type), int(kBandTypeAllPass));
    QCOMPARE(int(bandOf(4, 5).frequency()), 80);
    QCOMPARE(int(bandOf(1, 5).frequency()), phaseDefault);
    // One edit: one change naming the band of all three.
    QCOMPARE(describeChange(r.change), QStringLiteral("o0:b5 o1:b5 o4:b5"));
}

VX_TEST_MAIN(TestModelEdit, testmain::guiless())
#include "tst_modeledit.moc"
