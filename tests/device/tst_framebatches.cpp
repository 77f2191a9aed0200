// The frame batches of the link's operations, byte for byte, from a known
// model state: no thread, no queue, no simulator.
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "protocol/FrameBatches.h"
#include "records/RequestFlags.h"

#include <QCryptographicHash>
#include <QMutexLocker>
#include <QtTest>
#include <cstring>
#include <functional>

namespace {

// Byte i gets i * 7 + seed * 13 + 1, cut to eight bits, so records with different seeds differ in
// their bytes.
void fillBytes(void *p, int n, int seed)
{
    auto *b = static_cast<uint8_t *>(p);
    for (int i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + seed * 13 + 1);
}

// Every record a batch may take bytes from holds its own pattern, so that a
// frame carrying the wrong output, preset or item shows in its bytes.
void knownModel(int presetNo)
{
    // Each call rebuilds the same bytes for the same presetNo, so a data function and its test
    // function can both call it and see equal model state.
    initDeviceData();
    QMutexLocker lock(&g_ModelMutex);
    clearRequestFlags();
    for (int o = 0; o < kOutputCount; ++o)
        fillBytes(&g_SentData.out[o], int(sizeof(OutputRecord)), o);
    fillBytes(&g_SentData.music, int(sizeof(MusicRecord)), 6);
    for (int v = 0; v < kStoredPresetCount; ++v) {
        for (int o = 0; o < kOutputCount; ++o)
            fillBytes(&g_StoredPresets[v].out[o], int(sizeof(OutputRecord)), 10 + 6 * v + o);
        // Music, names, system bytes and the current name get seeds of their own.
        fillBytes(&g_StoredPresets[v].music, int(sizeof(MusicRecord)), 50 + v);
        fillBytes(g_StoredPresets[v].name, 16, 60 + v);
    }
    fillBytes(g_SentSys.b, int(sizeof g_SentSys.b), 70);
    fillBytes(g_CurData.name, 16, 80);
    // The preset a store or recall batch works on: the rows refuse a store at 0 but recall the
    // current data there, and refuse a recall at 7.
    g_DevicePresetNo = presetNo;
}

// Sets a request flag under g_ModelMutex so that download() finds it raised.
void raise(bool *flag)
{
    QMutexLocker lock(&g_ModelMutex);
    *flag = true;
}

using BatchFn = std::function<FrameBatch()>;

// Inclusive: numbered(1, 8) is 1 through 8, the progress of an eight-frame batch.
QList<int> numbered(int from, int to)
{
    QList<int> v;
    for (int i = from; i <= to; ++i)
        v << i;
    return v;
}

QByteArray bytes(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

// A frame written out from the frame layout: 14 header bytes, the payload,
// the XOR of bytes 4 .. 13+n and the end byte 0xAA.
QByteArray laidOut(const char *headerHex, const QByteArray &payload)
{
    // Bytes 0 to 3 stay out of the XOR, which starts at index 4 and runs through the payload.
    QByteArray f = QByteArray::fromHex(headerHex) + payload;
    uint8_t x = 0;
    for (int i = 4; i < f.size(); ++i)
        x ^= uint8_t(f.at(i));
    return f + char(x) + char(0xAA);
}

} // namespace

// Lets a batch-building lambda sit in a QTest data column.
Q_DECLARE_METATYPE(BatchFn)

class TstFrameBatches : public QObject
{
    Q_OBJECT

private slots:
    // Each batch against the frames the link has always sent for it (the
    // digest covers every byte of every frame, in order).
    void goldenFrames_data();
    void goldenFrames();
    // A few frames against the frame layout itself.
    void frameLayout_data();
    void frameLayout();
};

void TstFrameBatches::goldenFrames_data()
{
    QTest::addColumn<int>("presetNo");
    QTest::addColumn<BatchFn>("batch");
    QTest::addColumn<QList<int>>("progress");
    QTest::addColumn<int>("total");
    QTest::addColumn<QByteArray>("sha256");

    using namespace FrameBatches;
    // The digest the rows expect for a refused batch, one with no frames, no progress and a total
    // of 0.
    const QByteArray none = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    auto row = [](const char *name, int presetNo, BatchFn fn, QList<int> progress, int total,
                  const QByteArray &sha) {
        QTest::newRow(name) << presetNo << fn << progress << total << sha;
    };
    // Single writes and reads expect progress {0} and total 0; multi-frame batches number their
    // frames 1 to n with total n.
    row("output item write", 3, [] { return itemWrite(kClassOutput, 2, 5, 0, false, 0); }, {0}, 0,
        "4dcd2655e6ac42c4caaa0725c442e107618d41db43f21ddc7fc211c726530f99");
    row("music item write", 3, [] { return itemWrite(kClassMusic, 0, 11, 0, false, 0); }, {0}, 0,
        "8debfc3f06253924826de793094013adc486b3b84d460d839f3796666633886b");
    row("system item write", 3, [] { return itemWrite(kClassSys, kSysMixer, 0, 0, false, 0); },
        {0}, 0, "6a9afaa35bdbc90c41903303f7fadcff4e4e0a6bc9f3be631002eab2a3211db1");
    row("name write of preset 4 (delete)", 3,
        [] { return itemWrite(kClassSys, kSysName, 0, 4, false, 0); }, {0}, 0,
        "a04fc8a9a7b2e8681cb20bd7d4b7c220397b95eb04f63320cec3aad9a6a7f91c");
    row("current name write", 3, [] { return itemWrite(kClassSys, kSysName, 0, 0, false, 0); },
        {0}, 0, "e33480b494a4fb86548e0636cc517d1aeabe1af6eca9a72d49980378b1e9318b");
    // Rows named refused expect an empty batch: digest none, no progress, total 0.
    row("output 6 refused", 3, [] { return itemWrite(kClassOutput, 6, 5, 0, false, 0); }, {}, 0,
        none);
    row("preset 7 refused", 3, [] { return itemWrite(kClassOutput, 1, 5, 7, false, 0); }, {}, 0,
        none);
    row("status read", 3, [] { return itemRead(kClassSys, kSysLamp, 0, 0, 0); }, {0}, 0,
        "c4d5cbd2d8de39d5b6d3661ae1bd3f70f2ef63ef3b0c551c7ab84b748e0e44df");
    row("version read", 3, [] { return itemRead(kClassSys, kSysVersion, 0, 0, 0); }, {0}, 0,
        "7d7a4297fb4ed926e6b801248becd9b27174ffa3995fe6d885d8756a46acb4ab");
    // One frame, progress {1} and total 1.
    row("mute on", 3, [] { return bulkMute(1, 1); }, {1}, 1,
        "2ee44c081ab82f6dcf01eea5d08ade90f71d47ec6c2cc48f04dc9343ed13d205");
    // With no request raised, download builds no frames.
    row("download nobody asked for", 3, [] { return download(); }, {}, 0, none);
    row("download of the current data", 3,
        [] {
            raise(&g_SendCurrentRequest);
            return download();
        },
        numbered(1, 8), 8, "31dd19296d9c7cd398c23963eff4238ddf3c920881b52285c29b07bfcf70a506");
    row("download of all presets", 3,
        [] {
            raise(&g_SendAllPresetsRequest);
            return download();
        },
        numbered(1, 54), 54, "8bfd93b70cb7a7d29eb7cde5e301c6a7e2f28a75af04073b161075aef3a8083a");
    row("download of both", 3,
        [] {
            raise(&g_SendCurrentRequest);
            raise(&g_SendAllPresetsRequest);
            return download();
        },
        numbered(1, 60), 60, "0b449d4aba6a9b294cdd1538cfce7519560a3d741af9f50be14f83ebad602245");
    row("channel types, mix mode", 3, [] { return channelTypes(3); }, numbered(1, 23), 23,
        "574089816b2cd49a3b13b6bab0d73693c3feb8b99605d8426c005fc1bc2c74fc");
    row("channel types, output mode", 3, [] { return channelTypes(4); }, numbered(1, 10), 10,
        "965882a6cac9d2cc0c5c72f18764c3cda7d3c01ebf310df021a16c406005fdfe");
    row("store preset 3 with the name", 3, [] { return storePreset(true); }, numbered(1, 8), 8,
        "3a0f5e5dd9d1aa1a933497ad7bac7deb502745bbd80e368778bf11cd77da554c");
    row("store preset 3 muted", 3, [] { return storePreset(false); }, numbered(1, 9), 9,
        "4def4057d9a5c0fd6f63686639ee202106d69e8c3171ccc079e7b283eddd1500");
    row("store preset 0 refused", 0, [] { return storePreset(true); }, {}, 0, none);
    row("recall preset 3", 3, [] { return recallPreset(); }, numbered(1, 9), 9,
        "de2b47623a3b02bb361104fe8a8948bcc44c40004117470109ddd5516fc1ab9f");
    // With preset 0 a recall works on the current data and builds 6 frames.
    row("recall of the current data", 0, [] { return recallPreset(); }, numbered(1, 6), 6,
        "28204fb178461c68d43d0fff28951ee2a5047895946df0ba203884725f85d37b");
    row("recall preset 7 refused", 7, [] { return recallPreset(); }, {}, 0, none);
    row("read all presets", 3, [] { return readAllPresets(); }, numbered(1, 36), 36,
        "f761d14e8f7ed024e6a5c4e9adb630a44d2e240e7dd91ff5a2e1cb25a62d2c33");
    row("full read", 3, [] { return readAll(); }, numbered(1, 17), 17,
        "6faadcb941bd6c3577c7bfe8de690e74da6af0f75037aab7b7f377e917192efb");
}

void TstFrameBatches::goldenFrames()
{
    QFETCH(int, presetNo);
    QFETCH(BatchFn, batch);
    QFETCH(QList<int>, progress);
    QFETCH(int, total);
    QFETCH(QByteArray, sha256);

    // The model is reset before building, so each row hashes frames made from the same bytes.
    knownModel(presetNo);
    const FrameBatch b = batch();

    QByteArray all;
    QStringList keys;
    for (const QByteArray &f : b.frames) {
        // Each frame must pass isValidFrame before its bytes join the hashed stream.
        QVERIFY(isValidFrame(f));
        all += f;
        // The headers in hex only feed the failure message, so a mismatch shows which frames were
        // built.
        keys << QString::fromLatin1(f.left(kFrameHeaderSize).toHex());
    }
    QVERIFY2(QCryptographicHash::hash(all, QCryptographicHash::Sha256).toHex() == sha256,
             qPrintable(keys.join(QLatin1Char(' '))));
    QCOMPARE(b.progress, progress);
    QCOMPARE(b.total, total);

    // Held while the request flags and g_TxHeader are read.
    QMutexLocker lock(&g_ModelMutex);
    // A download takes its requests down with it.
    QVERIFY(!g_SendCurrentRequest && !g_SendAllPresetsRequest);
    // The last frame built is the template of the next one.
    if (!b.isEmpty())
        QCOMPARE(bytes(&g_TxHeader, kFrameHeaderSize), b.frames.last().left(kFrameHeaderSize));
}

void TstFrameBatches::frameLayout_data()
{
    QTest::addColumn<BatchFn>("batch");
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("expected");

    using namespace FrameBatches;
    // The expected payloads are read from the model here, so knownModel runs first; frameLayout
    // runs it again before building, and the same seeds give the same bytes.
    knownModel(3);
    // Held while g_SentData, g_SentSys and g_StoredPresets are read for the expected frames.
    QMutexLocker lock(&g_ModelMutex);
    // The header is given as hex; the payload is the 8 bytes at item 5 of output 2 in g_SentData.
    QTest::newRow("item 5 of output 2: its 8 last-sent bytes")
        << BatchFn([] { return itemWrite(kClassOutput, 2, 5, 0, false, 0); }) << 0
        << laidOut("6b6b6beea1010004020500000800", bytes(g_SentData.out[2].item(5), 8));
    QTest::newRow("status read: 8 zeros")
        << BatchFn([] { return itemRead(kClassSys, kSysLamp, 0, 0, 0); }) << 0
        << laidOut("6b6b6beea2010009030000000800", QByteArray(8, '\0'));
    // System bytes 8 to 15 as last sent, with the one at kSysSoundOn zeroed; the row name puts it
    // at byte 14.
    QByteArray misc = bytes(g_SentSys.b + 8, 8);
    misc[kSysSoundOn - 8] = 0;
    QTest::newRow("mute off: last-sent system bytes 8..15, byte 14 forced")
        << BatchFn([] { return channelTypes(4); }) << 0
        << laidOut("6b6b6beea1010009050000000800", misc);
    // Preset 4 reads g_StoredPresets[3], since preset numbers start at 1 and the array at 0; 15
    // name bytes go out, then a zero.
    QTest::newRow("name of preset 4: 15 name bytes and a zero")
        << BatchFn([] { return itemWrite(kClassSys, kSysName, 0, 4, false, 0); }) << 0
        << laidOut("6b6b6beea1010409000000001000", bytes(g_StoredPresets[3].name, 15) + '\0');
    // Frame index 7, the eighth of the store batch, carries output 5 of g_StoredPresets[2], preset
    // 3.
    QTest::newRow("store: output 5 of preset 3 whole")
        << BatchFn([] { return storePreset(true); }) << 7
        << laidOut("6b6b6beea1010304050000002801",
                   bytes(&g_StoredPresets[2].out[5], int(sizeof(OutputRecord))));
    // Index 1, the frame after the batch's first.
    QTest::newRow("download: output 0 of the current data whole")
        << BatchFn([] {
               raise(&g_SendCurrentRequest);
               return download();
           })
        << 1
        << laidOut("6b6b6beea1010004000000002801",
                   bytes(&g_SentData.out[0], int(sizeof(OutputRecord))));
    // Frame index 3 of the recall reads output 2 with an 8-byte zero payload.
    QTest::newRow("recall preset 3: read of output 2 with data id 0")
        << BatchFn([] { return recallPreset(); }) << 3
        << laidOut("6b6b6beea2010304020000000800", QByteArray(8, '\0'));
}

void TstFrameBatches::frameLayout()
{
    QFETCH(BatchFn, batch);
    QFETCH(int, index);
    QFETCH(QByteArray, expected);

    knownModel(3);
    const FrameBatch b = batch();
    // Keeps at() from running past a batch shorter than the row expects.
    QVERIFY(index < b.frames.size());
    // Compared as hex so that a failure prints readable bytes.
    QCOMPARE(b.frames.at(index).toHex(), expected.toHex());
}

QTEST_GUILESS_MAIN(TstFrameBatches)
#include "tst_framebatches.moc"
