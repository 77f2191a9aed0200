// The windows' reads of the model: each returns what the model holds (the
// defaults where a locked pane shows them, zero out of range), and a read
// taken while the link thread stores a record returns it whole, never half
// made.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "edit/ModelRead.h"
#include "records/ProductStrings.h"
#include "edit/ShellEdit.h"

#include <QDeadlineTimer>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "tst_main.h"
#include "tst_modelfixture.h"

using ModelEdit::Link;

namespace {

// Copies the object's raw representation, padding included, so a comparison covers every byte the
// record holds and not only its named fields.
template <typename T>
QByteArray bytes(const T &v)
{
    return QByteArray(reinterpret_cast<const char *>(&v), int(sizeof v));
}

// Writes one number followed by a comma, so several reads join into a single list such as
// "11,77,0," that compares as one byte array.
QByteArray num(int v)
{
    return QByteArray::number(v) + ',';
}

// Renders every entry of the table as comma-terminated numbers; for example, six delays 5, 15, 25,
// 35, 45 and 55 become "5,15,25,35,45,55,".
QByteArray table(const ModelRead::OutputTable &t)
{
    QByteArray out;
    for (int v : t)
        out += num(v);
    return out;
}

// Takes exactly kOutputCount ints from a raw global table and renders them like an OutputTable, so
// a global and ModelRead's copy print the same. The pointer must reach at least kOutputCount ints.
QByteArray table(const int *t)
{
    ModelRead::OutputTable copy{};
    std::copy(t, t + kOutputCount, copy.begin());
    return table(copy);
}

using Arrange = std::function<void()>;
using Read = std::function<QByteArray()>;
using Values = std::function<QVector<int>()>;

// Every byte of a record, as values.
template <typename T>
QVector<int> values(const T &v)
{
    // Each char is widened through uint8_t, so a byte of 0xFF counts as 255 and never as -1. The
    // snapshot test then needs every entry to equal the first.
    QVector<int> out;
    for (char c : bytes(v))
        out << uint8_t(c);
    return out;
}

QVector<int> values(const ModelRead::OutputTable &t)
{
    // Table entries stay whole numbers and are not split into bytes, because the storer writes the
    // same round value into each group entry.
    return QVector<int>(t.begin(), t.end());
}

// Stores whole output records and link tables, byte by byte under the model
// lock and letting other threads run on the way, as a store that is half
// done would show to a reader that does not hold the lock.
class Storer
{
public:
    // The thread starts in the member initializer. m_thread is declared after m_stop and m_rounds,
    // so both atomics are already initialised when run() begins.
    Storer() : m_thread([this] { run(); }) {}
    ~Storer()
    {
        // QFAIL returns early from a test slot, and this destructor still stops and joins the
        // thread. A failed row therefore does not leave it writing into the globals during the
        // next row.
        m_stop = true;
        m_thread.join();
    }
    // This counts finished rounds and is read from the test thread without the model lock.
    int rounds() const { return m_rounds; }

private:
    void run()
    {
        int v = 0;
        while (!m_stop) {
            // v runs 1, 2, …, 100, 1, …, so each round's value differs from the one before. A
            // reader that mixed two rounds sees two different values.
            v = v % 100 + 1;
            {
                // The lock is held for the whole round, so a reader that takes g_ModelMutex sees
                // all of round v or none of it.
                QMutexLocker lock(&g_ModelMutex);
                // Volatile byte writes store the record one byte at a time, so it passes through
                // half-written states while the lock is held.
                volatile uint8_t *p = reinterpret_cast<uint8_t *>(g_CurData.out);
                for (size_t i = 0; i < sizeof g_CurData.out; ++i) {
                    p[i] = uint8_t(v);
                    // Yielding every 256 bytes gives a reader that skips the lock a chance to run
                    // in the middle of the record.
                    if (i % 256 == 0)
                        std::this_thread::yield();
                }
                // g_CurOutput and both link tables get the same v inside the same locked round.
                // The current-output row checks them as one uniform list.
                g_CurOutput = v;
                for (int o = 0; o < kOutputCount; ++o) {
                    g_LinkGroup[o] = v;
                    g_LRLinkGroup[o] = v;
                    std::this_thread::yield();
                }
            }
            // The count rises only after the lock is released, so rounds() >= 1 means at least one
            // whole store is visible.
            ++m_rounds;
            std::this_thread::yield();
        }
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_rounds{0};
    std::thread m_thread;
};

} // namespace

// Registering these types lets the std::function types travel through QTest data columns and
// QFETCH.
Q_DECLARE_METATYPE(Arrange)
Q_DECLARE_METATYPE(Read)
Q_DECLARE_METATYPE(Values)

class TestModelRead : public QObject
{
    Q_OBJECT

private slots:
    // Rows write globals such as g_Locked, g_Solo and the link tables, so each row starts from a
    // reset model with its requests cleared.
    void init() { ModelFixture::reset(ModelFixture::ClearRequests); }
    void cleanup()
    {
        ModelFixture::reset(ModelFixture::ClearRequests);
        // g_DeviceVersion is set by the identity row and is cleared here after every row.
        g_DeviceVersion.clear();
    }

    void readsWhatTheModelHolds_data();
    void readsWhatTheModelHolds();
    void snapshotIsWholeWhileStored_data();
    void snapshotIsWholeWhileStored();
    void lockTakenFromTheData();
};

void TestModelRead::readsWhatTheModelHolds_data()
{
    // Each row gives an arrange step, the ModelRead call and a read of the globals. The test
    // compares the last two as byte arrays.
    QTest::addColumn<Arrange>("arrange");
    QTest::addColumn<Read>("read");
    // What the model holds, read from the globals once arranged.
    QTest::addColumn<Read>("held");

    // Fields are touched in three parts of output 2 (a band, the second mix and the lock), so a
    // read that copied only part of the record would differ.
    QTest::newRow("output record") << Arrange([] {
        g_CurData.out[2].band[4].setGainValue(650);
        g_CurData.out[2].mixB.level[3] = 42;
        g_CurData.out[2].lock.password[5] = 'x';
    }) << Read([] { return bytes(ModelRead::output(2)); })
                                   << Read([] { return bytes(g_CurData.out[2]); });
    // An index equal to kOutputCount is one past the last output. The read must return the bytes
    // of a value-initialised OutputRecord.
    QTest::newRow("output out of range")
        << Arrange([] {}) << Read([] { return bytes(ModelRead::output(kOutputCount)); })
        << Read([] { return bytes(OutputRecord{}); });
    QTest::newRow("crossover and its off sides") << Arrange([] {
        g_CurData.out[1].crossover.setLpFreq(3000);
        g_CurData.out[1].xoverOff.hpOff = 1;
        g_CurData.out[1].xoverOff.setHpSaved(90);
    }) << Read([] {
        const ModelRead::CrossoverState s = ModelRead::crossoverState(1);
        return bytes(s.crossover) + bytes(s.off);
    }) << Read([] { return bytes(g_CurData.out[1].crossover) + bytes(g_CurData.out[1].xoverOff); });
    // Index 0 reads mixA.level[0], which is 11, and index 8 reads mixB.level[0], which is 77.
    // Index 16 is expected to read 0.
    QTest::newRow("mix level of inputs 1, 9 and 17") << Arrange([] {
        g_CurData.out[3].mixA.level[0] = 11;
        g_CurData.out[3].mixB.level[0] = 77;
    }) << Read([] {
        return num(ModelRead::mixLevel(3, 0)) + num(ModelRead::mixLevel(3, 8))
            + num(ModelRead::mixLevel(3, 16));
    }) << Read([] { return QByteArray("11,77,0,"); });
    // Only live records are changed, so the live and default halves differ, and swapping them in
    // AllOutputs would fail the comparison.
    QTest::newRow("all outputs beside their defaults") << Arrange([] {
        g_CurData.out[5].band[0].setGainValue(500);
        g_CurData.out[0].main.setDelay(100);
    }) << Read([] {
        const ModelRead::AllOutputs a = ModelRead::allOutputs();
        return bytes(a.live) + bytes(a.defaults);
    }) << Read([] { return bytes(g_CurData.out) + bytes(g_DefaultData.out); });
    // An all-pass band 9 of output 0 at 150 is expected to show locked 0 and the default band's
    // frequency. The band bytes themselves stay live.
    QTest::newRow("band carrying the bass phase: its default frequency") << Arrange([] {
        g_CurData.out[0].band[9].type = kBandTypeAllPass;
        g_CurData.out[0].band[9].setFrequency(150);
    }) << Read([] {
        const ModelRead::ShownBand s = ModelRead::shownBand(0, 9);
        return num(s.locked) + num(s.frequency) + bytes(s.band);
    }) << Read([] {
        return num(0) + num(g_DefaultData.out[0].band[9].frequency())
            + bytes(g_CurData.out[0].band[9]);
    });
    // With g_Locked set, the shown band is the default one and its frequency, not the edited gain
    // of 700, and locked reads 1.
    QTest::newRow("band while locked: the default band") << Arrange([] {
        g_CurData.out[4].band[3].setGainValue(700);
        g_Locked = true;
    }) << Read([] {
        const ModelRead::ShownBand s = ModelRead::shownBand(4, 3);
        return num(s.locked) + num(s.frequency) + bytes(s.band);
    }) << Read([] {
        const EqBand &def = g_DefaultData.out[4].band[3];
        return num(1) + num(def.frequency()) + bytes(def);
    });
    // The locked, soloed and type-buttons flags all read back as 1. The main item comes from the
    // defaults rather than the live gain of 300.
    QTest::newRow("strip while locked: the default main item") << Arrange([] {
        g_CurData.out[2].main.setGain(300);
        g_Solo[2] = true;
        g_TypeButtonsLocked = true;
        g_Locked = true;
    }) << Read([] {
        const ModelRead::ShownStrip s = ModelRead::shownStrip(2);
        return num(s.locked) + num(s.soloed) + num(s.typeButtonsLocked) + bytes(s.main);
    }) << Read([] { return num(1) + num(1) + num(1) + bytes(g_DefaultData.out[2].main); });
    // Output 4, all-pass at 150, reads 150. Output 1 at 300 reads 20, and output 0, never set,
    // reads 20. Once locked, output 5 reads 20 although it holds 150.
    QTest::newRow("bass phase: on, beyond its range, locked") << Arrange([] {
        for (int o : {1, 4, 5}) {
            EqBand &b = g_CurData.out[o].band[phaseBandIndex(o)];
            b.type = kBandTypeAllPass;
            b.setFrequency(o == 1 ? 300 : 150);
        }
    }) << Read([] {
        QByteArray out = num(ModelRead::shownBassPhase(4)) + num(ModelRead::shownBassPhase(1))
            + num(ModelRead::shownBassPhase(0));
        // g_Locked is set inside the read step, so the first three reads run unlocked and only the
        // last runs locked.
        g_Locked = true;
        return out + num(ModelRead::shownBassPhase(5));
    }) << Read([] { return QByteArray("150,20,20,20,"); });
    // Delays of 10*o+5 give 5 to 55 live. Locked, all six are expected to read 0 from the
    // defaults.
    QTest::newRow("delays, and the defaults' while locked") << Arrange([] {
        for (int o = 0; o < kOutputCount; ++o)
            g_CurData.out[o].main.setDelay(uint16_t(10 * o + 5));
    }) << Read([] {
        const QByteArray live = table(ModelRead::shownDelays());
        g_Locked = true;
        return live + table(ModelRead::shownDelays());
    }) << Read([] { return QByteArray("5,15,25,35,45,55,0,0,0,0,0,0,"); });
    QTest::newRow("system bytes: one, a range cut at the record's end, out of range") << Arrange(
        [] {
            g_CurSys.b[kSysDefaultSource] = 5;
            // sysBytes(80, 20) is cut to the eight bytes 80 to 87, so the record ends at byte 88.
            // That makes sysByte(88) read 0 and sysBytes(88, 1) return nothing.
            g_CurSys.b[87] = 0x42;
        }) << Read([] {
        return num(ModelRead::sysByte(kSysDefaultSource)) + num(ModelRead::sysByte(88))
            + ModelRead::sysBytes(80, 20) + num(ModelRead::sysBytes(88, 1).size());
    }) << Read([] {
        return num(5) + num(0) + QByteArray(reinterpret_cast<const char *>(g_CurSys.b + 80), 8)
            + num(0);
    });
    // Code 22 has an entry in g_ChTypeNames and reads back with its name. Code 30 is expected to
    // read as type 0 with an empty name.
    QTest::newRow("channel type with its name; a code that names none") << Arrange([] {
        g_CurSys.b[kSysChannelType + 1] = 22;
        g_CurSys.b[kSysChannelType + 2] = 30;
    }) << Read([] {
        const ModelRead::ShownChannelType a = ModelRead::shownChannelType(1);
        const ModelRead::ShownChannelType b = ModelRead::shownChannelType(2);
        return num(a.type) + a.name.toUtf8() + ';' + num(b.type) + b.name.toUtf8();
    }) << Read([] { return num(22) + g_ChTypeNames.at(22).toUtf8() + ';' + num(0); });
    // The serial read returns 40 bytes from kSysSerial: the seven written characters and whatever
    // bytes follow them.
    QTest::newRow("device version and serial number") << Arrange([] {
        g_DeviceVersion = QStringLiteral("VEDA-RI1.00");
        std::memcpy(g_CurSys.b + kSysSerial, "SN-0042", 7);
    }) << Read([] {
        const ModelRead::DeviceIdentity d = ModelRead::deviceIdentity();
        return d.version.toLatin1() + ';' + d.serial;
    }) << Read([] {
        return QByteArray("VEDA-RI1.00;")
            + QByteArray(reinterpret_cast<const char *>(g_CurSys.b + kSysSerial), 40);
    });
    // Five bytes are copied, the terminating zero included, so the name reads "Hall" with no
    // trailing bytes left by the reset.
    QTest::newRow("name of the current data")
        << Arrange([] { std::memcpy(g_CurData.name, "Hall", 5); })
        << Read([] { return ModelRead::currentDataName().toUtf8(); })
        << Read([] { return QByteArray("Hall"); });
    // With g_CurOutput at 9 and output 5 in mode 1, currentOutputMode reports output 5 and geq 1.
    // currentOutputWithLRLinks keeps 9 and the left/right groups as stored.
    QTest::newRow("current output: limited with its mode, as it stands with the left/right links")
        << Arrange([] {
               g_CurOutput = 9;
               g_CurData.out[5].main.eqMode = 1;
               const int lr[kOutputCount] = {1, 1, 2, 2, 0, 0};
               std::copy(lr, lr + kOutputCount, g_LRLinkGroup);
           })
        << Read([] {
               const ModelRead::CurrentMode m = ModelRead::currentOutputMode();
               const ModelRead::CurrentLRLinks c = ModelRead::currentOutputWithLRLinks();
               return num(m.output) + num(m.geq) + ';' + num(c.output) + table(c.lrGroups);
           })
        << Read([] { return QByteArray("5,1,;9,1,1,2,2,0,0,"); });
    // One entry is changed in each table. Link::None yields an all-zero table, and a group read
    // for output kOutputCount gives 0.
    QTest::newRow("link tables and groups") << Arrange([] {
        g_LinkGroup[3] = 0;
        g_LRLinkGroup[1] = 2;
        g_DelayLinkGroup[4] = 4;
        g_GainLinkGroup[5] = 1;
    }) << Read([] {
        QByteArray out;
        for (Link l : {Link::Eq, Link::LeftRight, Link::Delay, Link::Gain, Link::None})
            out += table(ModelRead::linkTable(l));
        return out + num(ModelRead::linkGroup(4, Link::Delay))
            + num(ModelRead::linkGroup(kOutputCount, Link::Delay));
    }) << Read([] {
        return table(g_LinkGroup) + table(g_LRLinkGroup) + table(g_DelayLinkGroup)
            + table(g_GainLinkGroup) + table(ModelRead::OutputTable{}) + num(4) + num(0);
    });
}

// held() runs after read(), so it sees any global that the read step changed, such as g_Locked.
void TestModelRead::readsWhatTheModelHolds()
{
    QFETCH(Arrange, arrange);
    QFETCH(Read, read);
    QFETCH(Read, held);
    arrange();
    const QByteArray got = read();
    QCOMPARE(got, held());
}

void TestModelRead::snapshotIsWholeWhileStored_data()
{
    // Each row returns one snapshot as a value list. A snapshot taken while the storer works must
    // hold a single round's value in every entry.
    QTest::addColumn<Values>("read");
    QTest::newRow("output record") << Values([] { return values(ModelRead::output(2)); });
    // live is the whole output array, so this row spans every byte the storer writes into the
    // outputs.
    QTest::newRow("all outputs") << Values([] { return values(ModelRead::allOutputs().live); });
    QTest::newRow("output beside its defaults")
        << Values([] { return values(ModelRead::outputWithDefaults(4).live); });
    QTest::newRow("strip") << Values([] { return values(ModelRead::shownStrip(1).main); });
    QTest::newRow("crossover state") << Values([] {
        const ModelRead::CrossoverState s = ModelRead::crossoverState(3);
        return values(s.crossover) + values(s.off);
    });
    QTest::newRow("link table") << Values([] { return values(ModelRead::linkTable(Link::Eq)); });
    QTest::newRow("current output with the left/right links") << Values([] {
        const ModelRead::CurrentLRLinks c = ModelRead::currentOutputWithLRLinks();
        // c.output comes from g_CurOutput, which the storer sets to the same v as the left/right
        // groups within one locked round.
        return QVector<int>{c.output} + values(c.lrGroups);
    });
}

void TestModelRead::snapshotIsWholeWhileStored()
{
    QFETCH(Values, read);
    // seen collects the round values that the reads met, which shows the reads ran between
    // different stores.
    QSet<int> seen;
    int reads = 0;
    Storer storer;
    // From the first store on, until the reads have met several stores (the
    // deadline only guards a machine that never runs the storer).
    const QDeadlineTimer guard(120000);
    // This waits for one whole store, so the first read never meets the reset model, whose bytes
    // need not be uniform.
    while (storer.rounds() < 1 && !guard.hasExpired())
        std::this_thread::yield();
    // The loop runs until there have been 50 rounds, 3 distinct values and 2000 reads, or until
    // the deadline passes.
    while ((storer.rounds() < 50 || seen.size() < 3 || reads < 2000) && !guard.hasExpired()) {
        const QVector<int> v = read();
        ++reads;
        for (int x : v) {
            // An entry that differs from the first means bytes from two rounds: a copy taken while
            // a store was under way.
            if (x != v.first())
                QFAIL(qPrintable(QStringLiteral("read %1 is half made").arg(reads)));
        }
        seen << v.first();
    }
    // Fewer than three values means the reads never ran alongside stores, so the row fails instead
    // of passing unproven.
    QVERIFY2(seen.size() >= 3, "the reads met no store");
}

void TestModelRead::lockTakenFromTheData()
{
    // The password sits in output 0 while the lock marker sits on output 3. Taking the lock must
    // set g_Locked and copy the six password bytes.
    std::memcpy(g_CurData.out[0].lock.password, "Ab12Cd", 6);
    g_CurData.out[3].lock.marker = g_LockedMark;
    QVERIFY(ShellEdit::takeLockFromData());
    QVERIFY(g_Locked);
    QCOMPARE(QByteArray(g_PasswordCopy, 6), QByteArray("Ab12Cd"));
    // With output 3 marked unlocked again, the call returns false and clears g_Locked.
    g_CurData.out[3].lock.marker = g_UnlockedMark;
    QVERIFY(!ShellEdit::takeLockFromData());
    QVERIFY(!g_Locked);
}

VX_TEST_MAIN(TestModelRead, testmain::guiless())
#include "tst_modelread.moc"
