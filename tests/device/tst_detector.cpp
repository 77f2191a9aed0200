// Change detector: request flags, comparison order and copy granularity.
#include "protocol/BufDataProce.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "records/RequestFlags.h"
#include <QtTest>
#include <QThread>
#include <atomic>
#include <cstring>

#include "tst_main.h"

namespace {

// One edit of the live data: where 's' system byte, 'm' music item byte,
// 'o' output item byte, 'n' name byte.
struct Edit {
    char where;
    // Output index, used only by 'o' edits.
    int output;
    // Item number, used by 'm' and 'o' edits.
    int item;
    // Byte index into the item, or into the system bytes or the name for 's' and 'n' edits.
    int byte;
    // Stored truncated to uint8_t.
    int value;
};

// Each helper fills only the fields its target uses and leaves the rest 0.
Edit sysByte(int b, int v) { return {'s', 0, 0, b, v}; }
Edit music(int item, int b, int v) { return {'m', 0, item, b, v}; }
Edit out(int o, int item, int b, int v) { return {'o', o, item, b, v}; }

void apply(const Edit &e)
{
    // Writes under g_ModelMutex, the lock these tests treat as guarding the live model; an unknown
    // where code changes nothing.
    QMutexLocker lock(&g_ModelMutex);
    switch (e.where) {
    case 's': g_CurSys.b[e.byte] = uint8_t(e.value); break;
    case 'm': g_CurData.music.item(e.item)[e.byte] = uint8_t(e.value); break;
    case 'o': g_CurData.out[e.output].item(e.item)[e.byte] = uint8_t(e.value); break;
    case 'n': g_CurData.name[e.byte] = uint8_t(e.value); break;
    }
}

// Hex text of one item's eight bytes.
QByteArray hex(const uint8_t *p) { return QByteArray(reinterpret_cast<const char *>(p), 8).toHex(); }

// Records the detector's signals as text; item signals carry the last-sent
// bytes of that item as the frame builder would read them, and "+" when the
// run set g_DataEdited.
class Recorder : public QObject
{
public:
    explicit Recorder(BufDataProce &p)
    {
        connect(&p, &BufDataProce::sendSYSData, this, [this](int item) {
            QString s = QStringLiteral("sys %1").arg(item);
            // Sys items that carry data map to the first of their eight bytes in g_SentSys: item 2
            // starts at byte 0, 5 at byte 8, 52 at 24 and 8 at 32. Other sys items, such as the
            // status poll 3, log only their number.
            static const QMap<int, int> first{{2, 0}, {5, 8}, {52, 24}, {8, 32}};
            if (first.contains(item))
                s += QLatin1Char(' ') + QString::fromLatin1(hex(g_SentSys.b + first[item]));
            log(s);
        });
        connect(&p, &BufDataProce::sendMusicData, this, [this](int ch, int item) {
            log(QStringLiteral("music %1 %2 %3").arg(ch).arg(item)
                    .arg(QString::fromLatin1(hex(g_SentData.music.item(item)))) + edited());
        });
        connect(&p, &BufDataProce::sendOutputData, this, [this](int o, int item) {
            log(QStringLiteral("out %1 %2 %3").arg(o).arg(item)
                    .arg(QString::fromLatin1(hex(g_SentData.out[o].item(item)))) + edited());
        });
        connect(&p, &BufDataProce::delPGGroup, this, [this](int n) { log(QStringLiteral("delete %1").arg(n)); });
        connect(&p, &BufDataProce::sendPresetFile, this, [this] { log(QStringLiteral("presetFile")); });
        connect(&p, &BufDataProce::getAllUserProgrom, this, [this] { log(QStringLiteral("readAll")); });
        connect(&p, &BufDataProce::setConfigFlg, this, [this](int m) { log(QStringLiteral("config %1").arg(m)); });
        connect(&p, &BufDataProce::setDownMCUPreset, this, [this] { log(QStringLiteral("store")); });
        connect(&p, &BufDataProce::setUpMCUPreset, this, [this] { log(QStringLiteral("recall")); });
    }
    // Signals of the current run, in emission order.
    QStringList run;
    // Called after every logged signal while that signal is still being delivered.
    std::function<void()> onSignal;

private:
    // Reads g_DataEdited at the moment of the signal.
    QString edited() const { return g_DataEdited ? QStringLiteral(" +") : QStringLiteral(" -"); }
    void log(const QString &s)
    {
        run.append(s);
        if (onSignal)
            onSignal();
    }
};

// One detector run: its signals joined by ", ".
QString runOnce(BufDataProce &p, Recorder &r)
{
    r.run.clear();
    // g_DataEdited is cleared first, so the " +" or " -" marker reflects this run alone.
    g_DataEdited = false;
    p.detectChange();
    return r.run.join(QStringLiteral(", "));
}

// Runs until the detector only polls the status; the idle run is not listed.
QStringList runUntilIdle(BufDataProce &p, Recorder &r)
{
    QStringList runs;
    // The 400-run cap stops a detector that never settles; "never idle" is then appended so that
    // the comparison fails visibly.
    for (int i = 0; i < 400; ++i) {
        const QString s = runOnce(p, r);
        // A run whose only signal is the status poll counts as idle.
        if (s == QLatin1String("sys 3"))
            return runs;
        runs.append(s);
    }
    runs.append(QStringLiteral("never idle"));
    return runs;
}

} // namespace

// Lets QVector<Edit> be used as a test data column.
Q_DECLARE_METATYPE(QVector<Edit>)

class TstDetector : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void edits_data();
    void edits();
    void lockMarkerAfterPassword();
    void bulkRequestHoldsBackEdits();
    void requests_data();
    void requests();
    void idleRunLeftToTheCaller_data();
    void idleRunLeftToTheCaller();
    void signalsEmittedWithoutModelLock();
    void editsRacingTheDetectorGoOutWhole();
};

void TstDetector::init()
{
    // Current and sent copies are zeroed alike and all request flags are cleared, so each test
    // starts with nothing to send.
    QMutexLocker lock(&g_ModelMutex);
    std::memset(&g_CurData, 0, sizeof g_CurData);
    std::memset(&g_SentData, 0, sizeof g_SentData);
    std::memset(&g_CurSys, 0, sizeof g_CurSys);
    std::memset(&g_SentSys, 0, sizeof g_SentSys);
    clearRequestFlags();
}

void TstDetector::edits_data()
{
    QTest::addColumn<QVector<Edit>>("edits");
    QTest::addColumn<QStringList>("runs");

    using E = QVector<Edit>;
    using S = QStringList;
    QTest::newRow("nothing changed") << E{} << S{};
    // Each row's edits are applied before the first run, and each expected entry is one run; in
    // these rows every run sends a single item, shown with the bytes the sent copy holds at that
    // moment.
    QTest::newRow("source") << E{sysByte(0, 3)} << S{"sys 2 0300000000000000"};
    // Both volumes sit in sys item 2, which is copied whole, so one frame carries both.
    QTest::newRow("two volumes, one frame") << E{sysByte(2, 10), sysByte(5, 20)} << S{"sys 2 00000a0000140000"};
    QTest::newRow("master mute") << E{sysByte(14, 1)} << S{"sys 5 0000000000000100"};
    QTest::newRow("channel types and device info never compared")
        << E{sysByte(16, 7), sysByte(21, 9), sysByte(23, 1), sysByte(40, 1), sysByte(87, 1)} << S{};
    // Sys item 52 is copied one byte per run: the first frame carries only byte 24, the second
    // adds byte 26.
    QTest::newRow("preset bytes one at a time")
        << E{sysByte(24, 3), sysByte(26, 9)}
        << S{"sys 52 0300000000000000", "sys 52 0300090000000000"};
    QTest::newRow("mixer item whole") << E{sysByte(36, 255), sysByte(39, 2)} << S{"sys 8 00000000ff000002"};
    QTest::newRow("music band") << E{music(3, 2, 0x58)} << S{"music 0 3 0000580000000000 +"};
    QTest::newRow("music band type byte") << E{music(9, 7, 3)} << S{"music 0 9 0000000000000003 +"};
    // " -" means the run left g_DataEdited unset: music items 10 and 13 are sent, but they do not
    // count as edits.
    QTest::newRow("music item 10 not an edit") << E{music(10, 0, 1)} << S{"music 0 10 0100000000000000 -"};
    QTest::newRow("music crossover") << E{music(11, 0, 20)} << S{"music 0 11 1400000000000000 +"};
    QTest::newRow("music item 12") << E{music(12, 4, 1)} << S{"music 0 12 0000000001000000 +"};
    QTest::newRow("music item 13 one byte at a time")
        << E{music(13, 0, 0x20), music(13, 6, 0x20)}
        << S{"music 0 13 2000000000000000 -", "music 0 13 2000000000002000 -"};
    // The same band changed on outputs 3, 1 and 0 goes out in output order, 0 first.
    QTest::newRow("linked band, lowest output first")
        << E{out(3, 3, 2, 0x62), out(1, 3, 2, 0x62), out(0, 3, 2, 0x62)}
        << S{"out 0 3 0000620000000000 +", "out 1 3 0000620000000000 +", "out 3 3 0000620000000000 +"};
    QTest::newRow("band copied whole") << E{out(2, 30, 0, 1), out(2, 30, 7, 3)} << S{"out 2 30 0100000000000003 +"};
    // The main item 31 is copied whole but does not count as an edit.
    QTest::newRow("main item not an edit") << E{out(0, 31, 0, 1), out(0, 31, 6, 1)} << S{"out 0 31 0100000000000100 -"};
    QTest::newRow("crossover") << E{out(2, 32, 0, 80)} << S{"out 2 32 5000000000000000 +"};
    // Item 33 goes out one byte per frame, so two changed levels take two runs.
    QTest::newRow("two mix levels, two frames")
        << E{out(0, 33, 1, 50), out(0, 33, 2, 60)}
        << S{"out 0 33 0032000000000000 +", "out 0 33 00323c0000000000 +"};
    // Items 33, 34 and 36 go out one byte per frame, ordered by byte position across the three
    // items instead of item by item, and byte 0 of item 36 goes last, after every other byte. Only
    // item 36 does not count as an edit.
    QTest::newRow("mix and lock bytes interleaved")
        << E{out(0, 33, 2, 5), out(0, 34, 0, 20), out(0, 33, 0, 10), out(0, 36, 0, 0x21), out(0, 36, 3, 0x32),
             out(0, 36, 2, 0x31), out(0, 34, 7, 1)}
        << S{"out 0 33 0a00000000000000 +", "out 0 34 1400000000000000 +", "out 0 33 0a00050000000000 +",
             "out 0 36 0000310000000000 -", "out 0 36 0000313200000000 -", "out 0 34 1400000000000001 +",
             "out 0 36 2100313200000000 -"};
    QTest::newRow("crossover-off item whole") << E{out(3, 35, 0, 0x14), out(3, 35, 6, 1)}
                                              << S{"out 3 35 1400000000000100 +"};
    // Output 0's items go out in item order before output 1 is looked at.
    QTest::newRow("items of one output before the next output")
        << E{out(1, 31, 0, 1), out(0, 35, 7, 1), out(0, 33, 0, 1)}
        << S{"out 0 33 0100000000000000 +", "out 0 35 0000000000000001 +", "out 1 31 0100000000000000 -"};
    // System items 2, 5, 52 and 8 come first, then music, then outputs; out 5 30 comes before out
    // 0 31, so the bands of every output are compared before output 0's later items.
    QTest::newRow("fixed order over the records")
        << E{out(0, 31, 0, 1), out(5, 30, 1, 2), music(0, 0, 1), sysByte(33, 5), sysByte(24, 1), sysByte(8, 1),
             sysByte(0, 1)}
        << S{"sys 2 0100000000000000", "sys 5 0100000000000000", "sys 52 0100000000000000",
             "sys 8 0005000000000000", "music 0 0 0100000000000000 +", "out 5 30 0002000000000000 +",
             "out 0 31 0100000000000000 -"};
    QTest::newRow("name edits are not compared") << E{{'n', 0, 0, 0, 'A'}} << S{};
}

void TstDetector::edits()
{
    QFETCH(QVector<Edit>, edits);
    QFETCH(QStringList, runs);

    BufDataProce p;
    Recorder r(p);
    for (const Edit &e : edits)
        apply(e);
    QCOMPARE(runUntilIdle(p, r), runs);
    // After the idle run the sent outputs and music equal the live ones: every edit was copied.
    QCOMPARE(std::memcmp(g_SentData.out, g_CurData.out, sizeof g_CurData.out), 0);
    QCOMPARE(std::memcmp(&g_SentData.music, &g_CurData.music, sizeof g_CurData.music), 0);
}

void TstDetector::lockMarkerAfterPassword()
{
    // Locking: password of output 1 then the marker of every output; the
    // password reaches the device before any marker.
    BufDataProce p;
    Recorder r(p);
    {
        QMutexLocker lock(&g_ModelMutex);
        for (int i = 0; i < 6; ++i)
            g_CurData.out[0].lock.password[i] = uint8_t('1' + i);
    }
    setLockMarker(true);
    const QStringList runs = runUntilIdle(p, r);
    // The six password bytes go one per run (runs 0 to 5), then output 0's marker, then the
    // markers of outputs 1 to 5: twelve runs in all.
    QCOMPARE(runs.size(), 12);
    QCOMPARE(runs.at(5), QStringLiteral("out 0 36 0000313233343536 -"));
    QCOMPARE(runs.at(6), QStringLiteral("out 0 36 2100313233343536 -"));
    for (int o = 1; o < 6; ++o)
        QCOMPARE(runs.at(6 + o), QStringLiteral("out %1 36 2100000000000000 -").arg(o));
}

void TstDetector::bulkRequestHoldsBackEdits()
{
    BufDataProce p;
    Recorder r(p);
    apply(sysByte(0, 3));
    apply(out(2, 4, 0, 7));
    g_BulkRequest = true;
    // While only the bulk flag is up, each run is just the status poll, and neither edit reaches
    // the sent copy.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(runOnce(p, r), QStringLiteral("sys 3"));
    QVERIFY(g_BulkRequest);
    QCOMPARE(g_SentSys.b[0], uint8_t(0));
    QCOMPARE(g_SentData.out[2].band[4].freq[0], uint8_t(0));

    // The sub-request arrives: the download is asked for once, and the bulk
    // request no longer holds back the comparison.
    g_SendCurrentRequest = true;
    QCOMPARE(runOnce(p, r), QStringLiteral("presetFile"));
    QVERIFY(!g_BulkRequest);
    QVERIFY(g_SendCurrentRequest);       // cleared by the download slot
    // Clearing it here lets the held-back edits go out in the following runs.
    g_SendCurrentRequest = false;
    QCOMPARE(runUntilIdle(p, r), (QStringList{"sys 2 0300000000000000", "out 2 4 0700000000000000 +"}));
}

void TstDetector::requests_data()
{
    QTest::addColumn<QStringList>("raise");
    QTest::addColumn<QStringList>("runs");      // until the first idle run
    QTest::addColumn<QStringList>("stillSet");  // flags left raised afterwards

    using S = QStringList;
    // The download is asked for while the current and all-presets flags stay raised; the detector
    // does not clear them.
    QTest::newRow("send current") << S{"bulk", "current"} << S{"presetFile"} << S{"current"};
    QTest::newRow("send all presets") << S{"bulk", "all"} << S{"presetFile"} << S{"all"};
    QTest::newRow("both downloads") << S{"bulk", "all", "current"} << S{"presetFile"} << S{"all", "current"};
    // Mix config uses up the bulk request; after config 3 the next run is idle and output config
    // and store stay raised, waiting as store does without a bulk request.
    QTest::newRow("mix config first") << S{"bulk", "mixcfg", "outcfg", "store"} << S{"config 3"}
                                      << S{"outcfg", "store"};
    // The output config and the status read share one run.
    QTest::newRow("output config") << S{"bulk", "outcfg"} << S{"config 4, sys 3"} << S{};
    QTest::newRow("store and recall in one run") << S{"bulk", "recall", "store"} << S{"store, recall, sys 3"} << S{};
    QTest::newRow("store without bulk waits") << S{"store"} << S{} << S{"store"};
    QTest::newRow("read all presets") << S{"readall"} << S{"readAll"} << S{};
    QTest::newRow("delete") << S{"delete"} << S{"delete 4"} << S{};
    QTest::newRow("name") << S{"name"} << S{"sys 0"} << S{};
    // The requests are raised in one order but served in a fixed one, one per run: read all, sys
    // 96, sys 28, delete, name.
    QTest::newRow("one request per run, in order")
        << S{"name", "delete", "sys28", "sys96", "readall"}
        << S{"readAll", "sys 96", "sys 28", "delete 4", "sys 0"} << S{};
    // Pending requests are served before changed data is compared.
    QTest::newRow("requests before data") << S{"name", "edit"} << S{"sys 0", "sys 2 0100000000000000"} << S{};
}

namespace {
struct FlagRef {
    const char *name;
    bool *flag;
};
// Maps row names to request flags; delete and edit are set separately in requests() because delete
// carries a preset number and edit changes the data.
const FlagRef kFlags[] = {
    {"bulk", &g_BulkRequest},          {"current", &g_SendCurrentRequest}, {"all", &g_SendAllPresetsRequest},
    {"store", &g_StorePresetRequest},  {"recall", &g_RecallPresetRequest}, {"readall", &g_ReadAllPresetsRequest},
    {"name", &g_SendNameRequest},      {"mixcfg", &g_TypeMixConfigRequest},
    {"outcfg", &g_TypeOutputConfigRequest}, {"sys28", &g_SendSys28Request}, {"sys96", &g_SendSys96Request},
};
} // namespace

void TstDetector::requests()
{
    QFETCH(QStringList, raise);
    QFETCH(QStringList, runs);
    QFETCH(QStringList, stillSet);

    BufDataProce p;
    Recorder r(p);
    {
        QMutexLocker lock(&g_ModelMutex);
        // The device preset number is checked afterwards to show that no request changes it.
        g_DevicePresetNo = 2;
        for (const QString &f : raise) {
            if (f == QLatin1String("delete"))
                g_DeletePresetRequest = 4;
            else if (f == QLatin1String("edit"))
                g_CurSys.b[0] = 1;
            for (const FlagRef &ref : kFlags)
                if (f == QLatin1String(ref.name))
                    *ref.flag = true;
        }
    }
    QCOMPARE(runUntilIdle(p, r), runs);
    QStringList set;
    for (const FlagRef &ref : kFlags)
        if (*ref.flag)
            set.append(QString::fromLatin1(ref.name));
    // Both lists are sorted, so the flag order in a row does not matter.
    set.sort();
    stillSet.sort();
    QCOMPARE(set, stillSet);
    // The delete request is consumed back to 0 once it has been sent.
    QCOMPARE(g_DeletePresetRequest, 0);
    QCOMPARE(g_DevicePresetNo, 2);
}

void TstDetector::idleRunLeftToTheCaller_data()
{
    QTest::addColumn<QStringList>("raise");
    QTest::addColumn<bool>("idle");
    QTest::addColumn<QString>("emitted");

    using S = QStringList;
    QTest::newRow("nothing to send") << S{} << true << QString();
    QTest::newRow("bulk request waiting for its sub-request") << S{"bulk"} << true << QString();
    QTest::newRow("an edit") << S{"edit"} << false << QStringLiteral("sys 2 0100000000000000");
    QTest::newRow("store and recall, then the status")
        << S{"bulk", "store", "recall"} << false << QStringLiteral("store, recall, sys 3");
    QTest::newRow("output config, then the status")
        << S{"bulk", "outcfg"} << false << QStringLiteral("config 4, sys 3");
}

void TstDetector::idleRunLeftToTheCaller()
{
    // The link's form of a run: when it finds nothing but the status poll
    // it emits nothing and says so; any other run emits what detectChange
    // emits, the status read included.
    QFETCH(QStringList, raise);
    QFETCH(bool, idle);
    QFETCH(QString, emitted);

    BufDataProce p;
    Recorder r(p);
    {
        QMutexLocker lock(&g_ModelMutex);
        g_CurSys.b[0] = raise.contains(QLatin1String("edit")) ? 1 : 0;
        g_BulkRequest = raise.contains(QLatin1String("bulk"));
        g_StorePresetRequest = raise.contains(QLatin1String("store"));
        g_RecallPresetRequest = raise.contains(QLatin1String("recall"));
        g_TypeOutputConfigRequest = raise.contains(QLatin1String("outcfg"));
    }
    // Returns true and emits nothing when the run would only poll the status.
    QCOMPARE(p.detectChangeUnlessIdle(), idle);
    QCOMPARE(r.run.join(QStringLiteral(", ")), emitted);
    // Only a lone bulk request survives; when store, recall or output config is served with it,
    // the bulk flag is cleared.
    QCOMPARE(g_BulkRequest, raise == QStringList{"bulk"});
}

void TstDetector::signalsEmittedWithoutModelLock()
{
    // A slot in another thread must be able to take the model lock while the
    // detector's signal is being delivered.
    BufDataProce p;
    Recorder r(p);
    std::atomic<int> free{0}, calls{0};
    r.onSignal = [&] {
        ++calls;
        // The lock is tried from a fresh thread, so the result shows whether the emitting thread
        // holds it.
        QThread *t = QThread::create([&] {
            if (g_ModelMutex.try_lock()) {
                ++free;
                g_ModelMutex.unlock();
            }
        });
        t->start();
        t->wait();
        delete t;
    };
    apply(out(1, 33, 0, 1));
    g_BulkRequest = true;
    g_StorePresetRequest = true;
    runOnce(p, r);      // store + status read
    runOnce(p, r);      // the mix level
    runOnce(p, r);      // idle
    // Store and the status read in the first run, the mix level in the second and the poll in the
    // idle third make four signals, and in each of them the other thread got the lock.
    QCOMPARE(calls.load(), 4);
    QCOMPARE(free.load(), 4);
}

void TstDetector::editsRacingTheDetectorGoOutWhole()
{
    // The GUI thread edits whole bands under the model lock while the link
    // thread runs the detector: every band that is sent is one edit, never
    // half of one, and at the end nothing is left unsent.
    BufDataProce p;
    std::atomic<int> torn{0}, sent{0};
    // The direct connection runs the slot in the link thread during detectChange, where it checks
    // the sent item under the model lock.
    QObject::connect(&p, &BufDataProce::sendOutputData, &p, [&](int o, int item) {
        QMutexLocker lock(&g_ModelMutex);
        const uint8_t *b = g_SentData.out[o].item(item);
        for (int i = 1; i < 8; ++i)
            if (b[i] != b[0])
                ++torn;
        ++sent;
    }, Qt::DirectConnection);
    std::atomic<bool> stop{false};
    QThread *link = QThread::create([&] {
        while (!stop)
            p.detectChange();
    });
    link->start();
    for (int n = 1; n <= 3000; ++n) {
        QMutexLocker lock(&g_ModelMutex);
        // n % 31 keeps to items 0 to 30, and every edit fills all eight bytes with one value, so
        // any unequal byte in a sent item shows a copy that mixed two edits.
        std::memset(g_CurData.out[n % 6].item(n % 31), n & 0xFF, 8);
    }
    stop = true;
    link->wait();
    delete link;
    // After the race, runs continue until one emits a single sys signal, taken as the idle status
    // poll, with at most 1000 tries.
    for (int i = 0; i < 1000; ++i) {
        QSignalSpy idle(&p, &BufDataProce::sendSYSData);
        p.detectChange();
        if (idle.count() == 1)
            break;
    }
    QCOMPARE(torn.load(), 0);
    QVERIFY(sent.load() > 0);
    // Nothing is left unsent: the sent outputs equal the live ones.
    QCOMPARE(std::memcmp(g_SentData.out, g_CurData.out, sizeof g_CurData.out), 0);
}

// The test class is declared in this source file, so its moc output is included after the entry
// macro.
VX_TEST_MAIN(TstDetector, testmain::guiless())
#include "tst_detector.moc"
