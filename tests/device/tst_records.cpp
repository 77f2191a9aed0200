// Device records: layout, defaults after initDeviceData and the record helpers.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "protocol/DeviceFrames.h"

#include <cstddef>
#include <vector>

#include "tst_main.h"

// Registering the vector type lets data-driven rows carry whole byte lists as one column and lets
// QFETCH take them back out.
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

// Each byte is widened to an int, so a comparison against a list such as {0xE8, 0x03} checks
// numbers (232, 3) rather than chars, and a failure prints readable values.
std::vector<int> bytesOf(const uint8_t *p, int n)
{
    return std::vector<int>(p, p + n);
}

} // namespace

// Every slot runs after initDeviceData has been called again, so each test and each data row
// starts from the defaults, and edits made by one row do not carry into the next.
class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void init() { initDeviceData(); }

    void layoutOffsets_data();
    void layoutOffsets();
    void copiesAfterInit();
    void reservedHead();
    void storedPresetNames();
    void sysDefaults_data();
    void sysDefaults();
    void musicDefaults();
    void outputItems_data();
    void outputItems();
    void outputBands_data();
    void outputBands();
    void defaultTables_data();
    void defaultTables();
    void selectionAndLinkState();
    void eqModified_data();
    void eqModified();
    void savedEqModified();
    void lockMarker();
    void phaseBand_data();
    void phaseBand();
    void processStrings();
};

// Each row pairs an offsetof value with the position the record layout must have. In PresetData
// the 16 name bytes come first, then the 280-byte head (16 to 296), the 112-byte music record (296
// to 408), and then the outputs. Item offsets are an item index times kItemSize.
void TestRecords::layoutOffsets_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("expected");
    QTest::newRow("head") << int(offsetof(PresetData, head)) << 16;
    QTest::newRow("music") << int(offsetof(PresetData, music)) << 296;
    QTest::newRow("output 1") << int(offsetof(PresetData, out)) << 408;
    // 88 is item 11 times 8 bytes.
    QTest::newRow("music item 11") << int(offsetof(MusicRecord, crossover)) << 88;
    QTest::newRow("output main") << int(offsetof(OutputRecord, main)) << kOutMain * kItemSize;
    QTest::newRow("output crossover") << int(offsetof(OutputRecord, crossover)) << kOutCrossover * kItemSize;
    QTest::newRow("output mix A") << int(offsetof(OutputRecord, mixA)) << kOutMixA * kItemSize;
    QTest::newRow("output mix B") << int(offsetof(OutputRecord, mixB)) << kOutMixB * kItemSize;
    QTest::newRow("output flags") << int(offsetof(OutputRecord, xoverOff)) << kOutFlags * kItemSize;
    QTest::newRow("output lock") << int(offsetof(OutputRecord, lock)) << kOutLock * kItemSize;
    QTest::newRow("off flags") << int(offsetof(CrossoverOffItem, hpOff)) << 6;
}

void TestRecords::layoutOffsets()
{
    QFETCH(int, offset);
    QFETCH(int, expected);
    QCOMPARE(offset, expected);
}

// After init, the current, sent, default and both bypass copies of the preset data are byte-equal.
// The sent system record stays all zero, so it differs from the current one, whose byte 0 defaults
// to 1.
void TestRecords::copiesAfterInit()
{
    QVERIFY(std::memcmp(&g_SentData, &g_CurData, sizeof(PresetData)) == 0);
    QVERIFY(std::memcmp(&g_DefaultData, &g_CurData, sizeof(PresetData)) == 0);
    QVERIFY(std::memcmp(&g_EqBypassData, &g_CurData, sizeof(PresetData)) == 0);
    QVERIFY(std::memcmp(&g_BandBypassData, &g_CurData, sizeof(PresetData)) == 0);
    QVERIFY(std::memcmp(&g_DefaultSys, &g_CurSys, sizeof(SysData)) == 0);
    const SysData zero{};
    QVERIFY(std::memcmp(&g_SentSys, &zero, sizeof(SysData)) == 0);
    QVERIFY(std::memcmp(&g_SentSys, &g_CurSys, sizeof(SysData)) != 0);

    // A second init after edits brings everything back.
    g_CurData.out[3].band[7].setGainValue(650);
    g_CurSys.b[kSysSource] = kSourcePlayer;
    g_LampData[4] = 9;
    g_SentSys.b[0] = 3;
    initDeviceData();
    QVERIFY(std::memcmp(&g_CurData, &g_DefaultData, sizeof(PresetData)) == 0);
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourceHighLevel));
    QCOMPARE(g_LampData[4], 0);
    QCOMPARE(int(g_SentSys.b[0]), 0);

    // The frame template carries its fixed bytes.
    QCOMPARE(int(g_TxHeader.start), 0xEE);
}

// The head holds two runs of 8-byte groups, each storing 1000 and 600 as little-endian 16-bit
// values. Head bytes 16–79 hold eight groups and bytes 168–239 hold nine. Every other head byte,
// and all 16 name bytes, are zero.
void TestRecords::reservedHead()
{
    QCOMPARE(bytesOf(g_CurData.name, 16), std::vector<int>(16, 0));
    for (int i = 0; i < 280; ++i) {
        const bool inGroups = (i >= 16 && i < 80) || (i >= 168 && i < 240);
        int expected = 0;
        if (inGroups) {
            // The position within a group is counted from the start of its run. For example, i =
            // 170 gives (170 − 168) % 8 = 2, which expects 0x58.
            const int pos = (i - (i < 80 ? 16 : 168)) % 8;
            static const int group[8] = {0xE8, 0x03, 0x58, 0x02, 0, 0, 0, 0};   // 1000, 600
            expected = group[pos];
        }
        // Checking one byte at a time lets the failure report the first wrong head byte by index
        // instead of dumping 280 values.
        if (g_CurData.head[i] != expected)
            QFAIL(qPrintable(QString("head byte %1 is %2, expected %3").arg(i).arg(g_CurData.head[i]).arg(expected)));
    }
}

// Each stored preset name is 15 spaces and a terminating zero.
void TestRecords::storedPresetNames()
{
    std::vector<int> expected(15, 0x20);
    expected.push_back(0);
    for (const PresetData &p : g_StoredPresets) {
        QCOMPARE(bytesOf(p.name, 16), expected);
        QCOMPARE(int(p.head[16]), 0);           // only the name is set
        // Here the first output's main item starts at zero, while in g_CurData it starts with 1.
        QCOMPARE(int(p.out[0].main.soundOn), 0);
    }
}

// Each row gives a start index into g_CurSys.b and the bytes expected from there. The rows run
// back to back and cover bytes 0 to 87, the last 48 being 0xFF.
void TestRecords::sysDefaults_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<std::vector<int>>("expected");
    QTest::newRow("source") << 0 << std::vector<int>{1, 0};
    QTest::newRow("master volumes") << 2 << std::vector<int>{60, 60, 60, 60, 60, 60};
    QTest::newRow("item 5") << 8 << std::vector<int>{60, 0, 0, 55, 0, 0, 1, 0};
    QTest::newRow("channel types") << 16 << std::vector<int>{1, 7, 2, 8, 13, 16, 3, 9};
    QTest::newRow("item 52") << 24 << std::vector<int>{14, 17, 22, 23, 0, 0, 0, 0};
    QTest::newRow("item 8") << 32 << std::vector<int>{0, 1, 0, 0, 255, 1, 0, 2};
    QTest::newRow("device information") << 40 << std::vector<int>(48, 0xFF);
}

// The slice length comes from the size of the expected list, so each row checks exactly its own
// span.
void TestRecords::sysDefaults()
{
    QFETCH(int, first);
    QFETCH(std::vector<int>, expected);
    QCOMPARE(bytesOf(g_CurSys.b + first, int(expected.size())), expected);
}

// The ten music bands run from 31 Hz to 16 kHz with gain value 600 and bandwidth 52. Items 10–13
// follow them and are checked as raw bytes: 0x0190 is 400 and 0x4E20 is 20000, both little-endian.
// Ten bands plus four items of 8 bytes make the 112-byte record.
void TestRecords::musicDefaults()
{
    static const int freqs[10] = {31, 65, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
    const MusicRecord &m = g_CurData.music;
    for (int i = 0; i < kMusicBandCount; ++i) {
        QCOMPARE(int(m.band[i].frequency()), freqs[i]);
        QCOMPARE(int(m.band[i].gainValue()), 600);
        QCOMPARE(int(m.band[i].bandwidth()), 52);
        QCOMPARE(int(m.band[i].carried), 0);
        QCOMPARE(int(m.band[i].type), 0);
    }
    QCOMPARE(bytesOf(m.item(10), 8), (std::vector<int>{1, 0, 0x90, 0x01, 0, 0, 0, 0}));
    QCOMPARE(bytesOf(m.item(11), 8), (std::vector<int>{20, 0, 0, 0, 0x20, 0x4E, 0, 0}));
    QCOMPARE(bytesOf(m.item(12), 8), std::vector<int>(8, 0));
    QCOMPARE(bytesOf(m.item(13), 8), (std::vector<int>{32, 32, 32, 32, 32, 32, 32, 0}));
}

void TestRecords::outputItems_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("item");
    QTest::addColumn<std::vector<int>>("expected");
    // Bytes 0x58, 0x02 are 600 little-endian. The front and rear main items differ only in their
    // last byte, 6 against 22.
    const std::vector<int> frontMain{1, 0, 0x58, 0x02, 0, 0, 0, 6};
    const std::vector<int> rearMain{1, 0, 0x58, 0x02, 0, 0, 0, 22};
    // 0x4E20 is 20000 little-endian.
    const std::vector<int> frontX{70, 0, 1, 1, 0x20, 0x4E, 1, 1};
    const std::vector<int> rearX{27, 0, 1, 1, 55, 0, 1, 1};
    // 0xA4, 0x01 is 420 little-endian.
    const std::vector<int> flags{0xA4, 0x01, 56, 0, 100, 0, 0, 0};
    // 0x20 is the marker value lockMarker expects when the data is unlocked.
    const std::vector<int> lock{0x20, 0, 0, 0, 0, 0, 0, 0};
    // Mixes after the defaults by type (1, 7, 2, 8, 13, 16) and the rear mix.
    const std::vector<int> mixes[6] = {
        {100, 0, 0, 0, 0, 0, 100, 0}, {0, 100, 0, 0, 0, 0, 0, 100},
        {0, 0, 100, 0, 0, 0, 100, 0}, {0, 0, 0, 100, 0, 0, 0, 100},
        {100, 0, 0, 0, 0, 0, 100, 0}, {0, 100, 0, 0, 0, 0, 0, 100},
    };
    // Outputs 1–4 (o = 0..3) take the front defaults and outputs 5–6 the rear ones.
    for (int o = 0; o < kOutputCount; ++o) {
        const bool front = o < 4;
        const QByteArray tag = "output " + QByteArray::number(o + 1);
        QTest::newRow(tag + " main") << o << int(kOutMain) << (front ? frontMain : rearMain);
        QTest::newRow(tag + " crossover") << o << int(kOutCrossover) << (front ? frontX : rearX);
        QTest::newRow(tag + " mix A") << o << int(kOutMixA) << mixes[o];
        // Mix B is zero on every output after init, even though both default tables hold nonzero
        // mix B bytes.
        QTest::newRow(tag + " mix B") << o << int(kOutMixB) << std::vector<int>(8, 0);
        QTest::newRow(tag + " flags") << o << int(kOutFlags) << flags;
        QTest::newRow(tag + " lock") << o << int(kOutLock) << lock;
    }
}

void TestRecords::outputItems()
{
    QFETCH(int, output);
    QFETCH(int, item);
    QFETCH(std::vector<int>, expected);
    QCOMPARE(bytesOf(g_CurData.out[output].item(item), kItemSize), expected);
}

// Each output has 31 bands. The front and rear lists differ only in their first ten frequencies,
// and both then share the 21 values from 200 Hz to 20 kHz.
void TestRecords::outputBands_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<std::vector<int>>("freqs");
    QTest::addColumn<std::vector<int>>("bandwidths");
    const std::vector<int> upper{200, 250, 315, 400, 500, 630, 800, 1000, 1250, 1600, 2000,
                                 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    std::vector<int> front{80, 125, 250, 500, 1000, 2000, 4000, 8000, 16000, 20000};
    std::vector<int> rear{20, 25, 31, 40, 50, 63, 80, 100, 1000, 2000};
    front.insert(front.end(), upper.begin(), upper.end());
    rear.insert(rear.end(), upper.begin(), upper.end());
    // Front bands use bandwidth 28 for the first ten and 60 after that. Rear bands switch to 60
    // earlier, from the seventh band (80 Hz).
    std::vector<int> frontBw(10, 28), rearBw{28, 28, 28, 28, 28, 28, 60, 60, 60, 60};
    // Padding with 60 brings each list to 31 entries, e.g. front becomes ten 28s followed by
    // twenty-one 60s.
    frontBw.resize(31, 60);
    rearBw.resize(31, 60);
    for (int o = 0; o < kOutputCount; ++o)
        QTest::newRow(qPrintable(QString("output %1").arg(o + 1))) << o << (o < 4 ? front : rear)
                                                                  << (o < 4 ? frontBw : rearBw);
}

void TestRecords::outputBands()
{
    QFETCH(int, output);
    QFETCH(std::vector<int>, freqs);
    QFETCH(std::vector<int>, bandwidths);
    std::vector<int> gotFreq, gotBw;
    for (const EqBand &b : g_CurData.out[output].band) {
        gotFreq.push_back(b.frequency());
        gotBw.push_back(b.bandwidth());
        QCOMPARE(int(b.gainValue()), 600);
        QCOMPARE(int(b.carried), 0);
        QCOMPARE(int(b.type), 0);
    }
    QCOMPARE(gotFreq, freqs);
    QCOMPARE(gotBw, bandwidths);
    // Stored little-endian: first band's frequency and gain bytes.
    const uint8_t *raw = g_CurData.out[output].item(0);
    // The first band's frequency is rebuilt from two bytes, low byte first. For example, front 80
    // is stored as 0x50, 0x00.
    QCOMPARE(int(raw[0] | raw[1] << 8), freqs[0]);
    QCOMPARE(bytesOf(raw + 2, 2), (std::vector<int>{0x58, 0x02}));
}

void TestRecords::defaultTables_data()
{
    // The tables as written, before the mixes by type replace items 33 and 34.
    QTest::addColumn<int>("table");     // 0 front, 1 rear
    QTest::addColumn<int>("item");
    QTest::addColumn<std::vector<int>>("expected");
    // Front mix A here equals what output 1 ends up with after init. Mix B differs, because init
    // leaves it zero.
    QTest::newRow("front mix A") << 0 << int(kOutMixA) << std::vector<int>{100, 0, 0, 0, 0, 0, 100, 0};
    QTest::newRow("front mix B") << 0 << int(kOutMixB) << std::vector<int>{0, 0, 0, 0, 100, 0, 100, 0};
    QTest::newRow("rear mix A") << 1 << int(kOutMixA) << std::vector<int>{0, 0, 0, 0, 100, 0, 0, 0};
    QTest::newRow("rear mix B") << 1 << int(kOutMixB) << std::vector<int>{0, 0, 0, 0, 100, 0, 100, 0};
    QTest::newRow("front crossover") << 0 << int(kOutCrossover) << std::vector<int>{70, 0, 1, 1, 0x20, 0x4E, 1, 1};
    QTest::newRow("rear crossover") << 1 << int(kOutCrossover) << std::vector<int>{27, 0, 1, 1, 55, 0, 1, 1};
}

void TestRecords::defaultTables()
{
    QFETCH(int, table);
    QFETCH(int, item);
    QFETCH(std::vector<int>, expected);
    const OutputRecord &r = table == 0 ? g_OutputDefaultsFront : g_OutputDefaultsRear;
    QCOMPARE(bytesOf(r.item(item), kItemSize), expected);
    // The current music record must equal the music default table in every row, not only in one.
    QVERIFY(std::memcmp(&g_CurData.music, &g_MusicDefaults, sizeof(MusicRecord)) == 0);
}

// Every selection, link, solo and curve setting is moved off its default first. After
// initDeviceData, each output's EQ link group equals its own index, and every other group and flag
// is back to zero or false.
void TestRecords::selectionAndLinkState()
{
    g_CurOutput = 4;
    g_CurBand = 7;
    g_LRLinkMode = 2;
    g_TypeButtonsLocked = true;
    g_LinkGroup[3] = 0;
    g_LRLinkGroup[1] = 1;
    g_DelayLinkGroup[2] = 3;
    g_GainLinkGroup[5] = 2;
    g_Solo[0] = true;
    g_MusicLinkGroup = 4;
    g_CurveVisible[2] = true;
    initDeviceData();
    QCOMPARE(g_CurOutput, 0);
    QCOMPARE(g_CurBand, 0);
    QCOMPARE(g_LRLinkMode, 0);
    QCOMPARE(g_TypeButtonsLocked, false);
    QCOMPARE(g_MusicLinkGroup, 0);
    for (int i = 0; i < kOutputCount; ++i) {
        QCOMPARE(g_LinkGroup[i], i);
        QCOMPARE(g_LRLinkGroup[i], 0);
        QCOMPARE(g_DelayLinkGroup[i], 0);
        QCOMPARE(g_GainLinkGroup[i], 0);
        QCOMPARE(g_Solo[i], false);
        QCOMPARE(g_CurveVisible[i], false);
    }
}

// editOutput −2 makes no edit at all. askClass 3 asks about the music record and 4 about the given
// output. Another class (9) is also answered from the music record. Output indexes outside 0–5
// give false.
void TestRecords::eqModified_data()
{
    QTest::addColumn<int>("editOutput");    // -1: music record
    QTest::addColumn<int>("editBand");
    QTest::addColumn<int>("askOutput");
    QTest::addColumn<int>("askClass");
    QTest::addColumn<bool>("expected");
    QTest::newRow("defaults, output") << -2 << 0 << 0 << 4 << false;
    QTest::newRow("defaults, music") << -2 << 0 << 0 << 3 << false;
    QTest::newRow("shown band") << 2 << 0 << 2 << 4 << true;
    QTest::newRow("hidden band 31") << 5 << 30 << 5 << 4 << true;
    QTest::newRow("other output") << 1 << 3 << 0 << 4 << false;
    QTest::newRow("output index out of range") << 1 << 3 << 6 << 4 << false;
    QTest::newRow("negative output") << 0 << 0 << -1 << 4 << false;
    QTest::newRow("music band") << -1 << 9 << 0 << 3 << true;
    QTest::newRow("music asked with any index") << -1 << 4 << 5 << 3 << true;
    QTest::newRow("music ignores outputs") << 0 << 0 << 0 << 3 << false;
    QTest::newRow("other class reads music") << -1 << 0 << 3 << 9 << true;
}

void TestRecords::eqModified()
{
    QFETCH(int, editOutput);
    QFETCH(int, editBand);
    QFETCH(int, askOutput);
    QFETCH(int, askClass);
    QFETCH(bool, expected);
    // With −2 neither branch runs, so the defaults stay untouched.
    if (editOutput == -1)
        g_CurData.music.band[editBand].setGainValue(601);
    else if (editOutput >= 0)
        g_CurData.out[editOutput].band[editBand].setGainValue(480);
    QCOMPARE(isEqModified(askOutput, askClass), expected);
    // Only g_CurData is edited here, so the check on the saved copy stays false in every row.
    QCOMPARE(isSavedEqModified(askOutput, askClass), false);
}

// Editing only g_EqBypassData makes the saved check true while the current check stays false, so
// the two functions read different records.
void TestRecords::savedEqModified()
{
    g_EqBypassData.out[3].band[12].setGainValue(720);
    QVERIFY(isSavedEqModified(3, 4));
    QVERIFY(!isSavedEqModified(2, 4));
    QVERIFY(!isEqModified(3, 4));
    g_EqBypassData.music.band[0].setGainValue(599);
    QVERIFY(isSavedEqModified(0, 3));
}

// One output's marker set to the lock mark is enough to report the data as locked. setLockMarker
// writes 0x21 (locked) or 0x20 (unlocked) into every output and leaves the first password byte at
// zero.
void TestRecords::lockMarker()
{
    QVERIFY(!isDataLocked());
    g_CurData.out[4].lock.marker = g_LockedMark;
    QVERIFY(isDataLocked());
    setLockMarker(false);
    QVERIFY(!isDataLocked());
    setLockMarker(true);
    for (const OutputRecord &o : g_CurData.out) {
        QCOMPARE(int(o.lock.marker), 0x21);
        QCOMPARE(int(o.lock.password[0]), 0);
    }
    QVERIFY(isDataLocked());
    setLockMarker(false);
    for (const OutputRecord &o : g_CurData.out)
        QCOMPARE(int(o.lock.marker), 0x20);
}

// The rows take both ends of each half (outputs 1, 4, 5 and 6), so the step from band 9 to band 5
// between outputs 4 and 5 is covered.
void TestRecords::phaseBand_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("band");
    QTest::newRow("1") << 0 << 9;
    QTest::newRow("4") << 3 << 9;
    QTest::newRow("5") << 4 << 5;
    QTest::newRow("6") << 5 << 5;
}

void TestRecords::phaseBand()
{
    QFETCH(int, output);
    QFETCH(int, band);
    QCOMPARE(phaseBandIndex(output), band);
}

// These strings are fixed. The device version is still empty after initDeviceData.
void TestRecords::processStrings()
{
    QCOMPARE(g_OrgName, QString("ZQ VORNEXA"));
    QCOMPARE(g_SingleFileFilter, QString("Config Files (*.ezqg)"));
    QCOMPARE(g_AllFileFilter, QString("Config Files (*.ezqf)"));
    QCOMPARE(g_CustomName, QString("Custom"));
    QVERIFY(g_DeviceVersion.isEmpty());
}

VX_TEST_MAIN(TestRecords, testmain::guiless())
#include "tst_records.moc"
