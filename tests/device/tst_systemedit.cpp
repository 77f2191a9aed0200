// The edit path of the system settings: source codes, master volume per
// source with the master sound, usable while the tuning data are locked, and
// the status report applied to the live record.
#include <QtTest>

#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "tst_main.h"

using namespace ModelEdit;

// Tests the system-settings edits on the global current record `g_CurSys`, with `g_SentSys` and
// `g_LampData` used for the status report. Each source code maps to one master-volume byte, or to
// none. Source edits are either accepted or leave the whole record untouched. A master-volume edit
// writes only the current source's byte and un-mutes the sound. The edits still work while
// `g_Locked` is set. `applyStatusReport` copies differing report entries into both records.
class TestModelEditSystem : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void volumeByteOfEachSource_data();
    void volumeByteOfEachSource();
    void sourceCodes_data();
    void sourceCodes();
    void masterVolumeAndSound_data();
    void masterVolumeAndSound();
    void usableWhileLocked();
    void statusReport();
};

void TestModelEditSystem::init()
{
    // Every row starts from the default current and sent records, unlocked, with a zeroed report,
    // so nothing one row writes reaches the next.
    setDefaultSys(g_CurSys);
    setDefaultSys(g_SentSys);
    g_Locked = false;
    for (int &v : g_LampData)
        v = 0;
}

void TestModelEditSystem::volumeByteOfEachSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("byte");
    QTest::newRow("optical") << int(kSourceOptical) << 2;
    QTest::newRow("high level") << int(kSourceHighLevel) << 3;
    QTest::newRow("bluetooth") << int(kSourceBluetooth) << 4;
    QTest::newRow("low level") << int(kSourceLowLevel) << 5;
    QTest::newRow("4: none") << 4 << -1;
    QTest::newRow("player") << int(kSourcePlayer) << 7;
    QTest::newRow("off: none") << int(kSourceOff) << -1;
}

void TestModelEditSystem::volumeByteOfEachSource()
{
    QFETCH(int, source);
    QFETCH(int, byte);
    QCOMPARE(masterVolumeByte(source), byte);
    g_CurSys.b[kSysSource] = uint8_t(source);
    // Bytes 2 to 7 hold 10 plus their index, so the volume read is 10 + byte: bluetooth reads byte
    // 4 and gives 14, and a source with no byte gives 0.
    for (int i = 2; i < 8; ++i)
        g_CurSys.b[i] = uint8_t(10 + i);
    QCOMPARE(masterVolume(), byte < 0 ? 0 : 10 + byte);
}

void TestModelEditSystem::sourceCodes_data()
{
    QTest::addColumn<bool>("mixer");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("input bluetooth") << false << int(kSourceBluetooth) << true;
    QTest::newRow("input player") << false << int(kSourcePlayer) << true;
    QTest::newRow("input 4") << false << 4 << false;
    QTest::newRow("input off") << false << int(kSourceOff) << false;
    QTest::newRow("input -1") << false << -1 << false;
    QTest::newRow("mixer low level") << true << int(kSourceLowLevel) << true;
    QTest::newRow("mixer off") << true << int(kSourceOff) << true;
    QTest::newRow("mixer 6") << true << 6 << false;
}

void TestModelEditSystem::sourceCodes()
{
    QFETCH(bool, mixer);
    QFETCH(int, source);
    QFETCH(bool, accepted);
    const SysData before = g_CurSys;
    // The input source and the mixer source are checked at their own bytes, with different sets of
    // accepted codes: off is refused as input but accepted for the mixer.
    const int at = mixer ? kSysMixSource : kSysSource;
    const Result r = mixer ? setMixSource(source) : setInputSource(source);
    QCOMPARE(r.refused, !accepted);
    if (accepted) {
        QCOMPARE(int(g_CurSys.b[at]), source);
        // An accepted code counts as a change only when it differs from the stored one.
        QCOMPARE(r.changed, int(before.b[at]) != source);
    } else {
        // A refused code must leave every byte of the record as it was, not only the source byte.
        QVERIFY(std::memcmp(before.b, g_CurSys.b, sizeof before.b) == 0);
    }
}

void TestModelEditSystem::masterVolumeAndSound_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("expectStored");
    QTest::addColumn<bool>("soundOn");      // after the edit, starting muted
    QTest::newRow("new volume un-mutes") << int(kSourceBluetooth) << 30 << 45 << 45 << true;
    QTest::newRow("same volume stays muted") << int(kSourceBluetooth) << 30 << 30 << 30 << false;
    QTest::newRow("0 is stored and un-mutes") << int(kSourcePlayer) << 30 << 0 << 0 << true;
    QTest::newRow("top") << int(kSourceHighLevel) << 60 << 66 << 66 << true;
    QTest::newRow("no byte: 0 does nothing") << 4 << -1 << 0 << -1 << false;
    QTest::newRow("no byte: a value un-mutes") << 4 << -1 << 20 << -1 << true;
}

void TestModelEditSystem::masterVolumeAndSound()
{
    QFETCH(int, source);
    QFETCH(int, stored);
    QFETCH(int, volume);
    QFETCH(int, expectStored);
    QFETCH(bool, soundOn);
    g_CurSys.b[kSysSource] = uint8_t(source);
    // Every source's volume starts at 50 with the sound off, then the current source's byte gets
    // the row's stored value. For example, bluetooth holding 30 and set to 45 ends at 45 with the
    // sound on.
    for (int i = 2; i < 8; ++i)
        g_CurSys.b[i] = 50;
    const int at = masterVolumeByte(source);
    if (at >= 0)
        g_CurSys.b[at] = uint8_t(stored);
    g_CurSys.b[kSysSoundOn] = 0;
    SysData others = g_CurSys;

    const Result r = setMasterVolume(volume);
    QVERIFY(!r.refused);
    QCOMPARE(masterSoundOn(), soundOn);
    QCOMPARE(masterVolume(), at < 0 ? 0 : expectStored);
    // No other source's volume moves.
    for (int i = 2; i < 8; ++i) {
        if (i != at)
            QCOMPARE(g_CurSys.b[i], others.b[i]);
    }
    // The change flag follows the un-mute. Setting the same volume while muted changes nothing,
    // and with no byte, 20 un-mutes without storing a volume.
    QCOMPARE(r.changed, soundOn);
}

void TestModelEditSystem::usableWhileLocked()
{
    g_Locked = true;
    // The lock does not block these edits: bluetooth's volume lands in byte 4.
    QVERIFY(setInputSource(kSourceBluetooth).changed);
    QVERIFY(setMasterVolume(12).changed);
    QCOMPARE(int(g_CurSys.b[4]), 12);
    QVERIFY(setMasterSoundOn(false).changed);
    QCOMPARE(int(g_CurSys.b[kSysSoundOn]), 0);
    // Setting the sound off a second time is not a change.
    QVERIFY(!setMasterSoundOn(false).changed);
    // Out-of-range values are refused all the same.
    QVERIFY(setMasterVolume(67).refused);
    QVERIFY(setMasterVolume(-1).refused);
    QCOMPARE(int(g_CurSys.b[4]), 12);
}

void TestModelEditSystem::statusReport()
{
    g_CurSys.b[kSysSource] = kSourceHighLevel;
    g_SentSys.b[kSysSource] = kSourceHighLevel;
    // The report mirrors the record: entry 0 is the source, entries 2 to 7 are the volumes, and
    // `kSysSoundOn` is the mute.
    for (int i = 2; i < 8; ++i)
        g_LampData[i] = g_CurSys.b[i];
    g_LampData[0] = kSourceHighLevel;
    g_LampData[kSysSoundOn] = g_CurSys.b[kSysSoundOn];

    // Equal values: nothing changes.
    ReportApplied a = applyStatusReport();
    QVERIFY(!a.source && !a.volumes);

    // Only the source differs: both records take it, the volumes stay.
    g_LampData[0] = kSourceBluetooth;
    const SysData before = g_CurSys;
    a = applyStatusReport();
    QVERIFY(a.source && !a.volumes);
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourceBluetooth));
    QCOMPARE(int(g_SentSys.b[kSysSource]), int(kSourceBluetooth));
    // Everything past the first byte stays as it was, so the source change moved no volume.
    QVERIFY(std::memcmp(before.b + 1, g_CurSys.b + 1, sizeof before.b - 1) == 0);

    // A volume and the mute differ: both records take them (the low byte of
    // each entry), so that the processor's own values are not sent back.
    g_LampData[4] = 0x100 + 33;
    g_LampData[kSysSoundOn] = 0;
    a = applyStatusReport();
    QVERIFY(!a.source && a.volumes);
    // The report entry 0x100 + 33 keeps only its low byte, 33.
    QCOMPARE(int(g_CurSys.b[4]), 33);
    QCOMPARE(int(g_CurSys.b[kSysSoundOn]), 0);
    QCOMPARE(int(g_SentSys.b[4]), 33);
    QCOMPARE(int(g_SentSys.b[kSysSoundOn]), 0);
}

VX_TEST_MAIN(TestModelEditSystem, testmain::appless())
#include "tst_systemedit.moc"
