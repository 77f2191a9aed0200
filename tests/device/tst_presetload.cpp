// Opening a preset file and having it sent, the use case behind the preset-
// file menu's open entries and the factory reset: for each file kind, with
// and without a link, a file that opens and files that are refused, what the
// model holds, which requests stand, what was published and the result.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "edit/PresetEdit.h"
#include "files/PresetFile.h"
#include "records/ProductStrings.h"
#include "records/RequestFlags.h"

#include <cstring>

#include "tst_main.h"
#include "tst_modelchange.h"
#include "tst_modelfixture.h"

using namespace PresetEdit;

namespace {

enum class Outcome { Opens, DoesNotParse, OtherKind, Missing };

const QString kFileName = QStringLiteral("FileName"); // the name inside the files
const QString kBefore = QStringLiteral("Before");     // the name of the data before

QByteArray bytesOf(const void *p, size_t n)
{
    return QByteArray(static_cast<const char *>(p), int(n));
}

void fillBytes(void *p, size_t n, uint32_t seed)
{
    auto *b = static_cast<uint8_t *>(p);
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        b[i] = uint8_t(seed >> 16);
    }
}

// Every record and table an open or what follows it may change.
struct Model {
    PresetData cur, sent, stored[kStoredPresetCount];
    SysData sys, sentSys;
    int eq[kOutputCount], lr[kOutputCount], delay[kOutputCount], gain[kOutputCount];
    bool solo[kOutputCount], typeLock;

    static Model take()
    {
        QMutexLocker lock(&g_ModelMutex);
        Model m;
        std::memset(&m, 0, sizeof m);
        m.cur = g_CurData;
        m.sent = g_SentData;
        std::copy(g_StoredPresets, g_StoredPresets + kStoredPresetCount, m.stored);
        m.sys = g_CurSys;
        m.sentSys = g_SentSys;
        for (int o = 0; o < kOutputCount; ++o) {
            m.eq[o] = g_LinkGroup[o];
            m.lr[o] = g_LRLinkGroup[o];
            m.delay[o] = g_DelayLinkGroup[o];
            m.gain[o] = g_GainLinkGroup[o];
            m.solo[o] = g_Solo[o];
        }
        m.typeLock = g_TypeButtonsLocked;
        return m;
    }
    bool operator==(const Model &o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// What a file carries of a group: its name field, its music record and its
// six outputs (not the reserved head).
QByteArray carriedOf(const PresetData &d)
{
    return bytesOf(d.name, kNameBytes) + bytesOf(&d.music, sizeof d.music)
        + bytesOf(d.out, sizeof d.out);
}

QByteArray soundOf(const PresetData &d)
{
    return carriedOf(d).mid(kNameBytes);
}

QString nameOf(const PresetData &d)
{
    return nameFromBytes(d.name, kNameBytes);
}

} // namespace

Q_DECLARE_METATYPE(FileKind)
Q_DECLARE_METATYPE(LoadNaming)
Q_DECLARE_METATYPE(LoadResult)
Q_DECLARE_METATYPE(Outcome)

class TestPresetLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void openAndSend_data();
    void openAndSend();

private:
    // The model the files hold, and the files.
    PresetData m_fileCur;
    PresetData m_fileStored[kStoredPresetCount];
    SysData m_fileSys;
    QTemporaryDir m_dir;
    QString m_scene, m_whole, m_broken;
};

void TestPresetLoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    ModelFixture::reset();
    fillBytes(&g_CurData, sizeof g_CurData, 1);
    for (int i = 0; i < kStoredPresetCount; ++i)
        fillBytes(&g_StoredPresets[i], sizeof(PresetData), 10 + uint32_t(i));
    fillBytes(&g_CurSys, sizeof g_CurSys, 20);
    storeName(g_CurData.name, kNameBytes, kFileName);
    g_CurSys.b[kSysPresetNo] = 3;
    // Output 3 is muted in the files; the solo that ends with the load
    // makes it sound again.
    g_CurData.out[2].main.soundOn = 0;
    m_fileCur = g_CurData;
    std::copy(g_StoredPresets, g_StoredPresets + kStoredPresetCount, m_fileStored);
    m_fileSys = g_CurSys;

    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    PresetFile file;
    m_scene = m_dir.filePath(QStringLiteral("Bass Boost.ezqg"));
    m_whole = m_dir.filePath(QStringLiteral("Bass Boost.ezqf"));
    m_broken = m_dir.filePath(QStringLiteral("Broken.ezqf"));
    QVERIFY(write(m_scene, file.saveToBytes(true)));
    QVERIFY(write(m_whole, file.saveToBytes(false)));
    QVERIFY(write(m_broken, PresetFile::scramble("{\"fileType\": \"single\", \"data\": [1, 2")));
}

void TestPresetLoad::init()
{
    // Other data before the load: named, edited since the last rename, with
    // solo on output 3, every kind of link and the type buttons locked.
    ModelFixture::reset(ModelFixture::ClearRequests);
    fillBytes(&g_CurData, sizeof g_CurData, 101);
    g_SentData = g_CurData;
    for (int i = 0; i < kStoredPresetCount; ++i)
        fillBytes(&g_StoredPresets[i], sizeof(PresetData), 110 + uint32_t(i));
    fillBytes(&g_CurSys, sizeof g_CurSys, 120);
    g_SentSys = g_CurSys;
    storeName(g_CurData.name, kNameBytes, kBefore);
    g_CurSys.b[kSysPresetNo] = 5;
    g_DataEdited = true;
    g_Solo[2] = true;
    g_LinkGroup[1] = 0;
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    g_DelayLinkGroup[3] = g_DelayLinkGroup[4] = 2;
    g_GainLinkGroup[0] = g_GainLinkGroup[5] = 1;
    g_TypeButtonsLocked = true;
    deliveredChange();
}

void TestPresetLoad::openAndSend_data()
{
    QTest::addColumn<FileKind>("kind");
    QTest::addColumn<bool>("linked");
    QTest::addColumn<LoadNaming>("naming");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<LoadResult>("result");

    const struct {
        const char *name;
        Outcome outcome;
    } outcomes[] = {{"opens", Outcome::Opens},
                    {"does not parse", Outcome::DoesNotParse},
                    {"of the other kind", Outcome::OtherKind}};
    for (FileKind kind : {FileKind::Scene, FileKind::WholeMachine}) {
        for (bool linked : {true, false}) {
            for (const auto &o : outcomes) {
                const LoadResult result = o.outcome != Outcome::Opens ? LoadResult::Refused
                    : linked                                          ? LoadResult::Sent
                                                                      : LoadResult::OpenedUnlinked;
                QTest::addRow("%s, %s, %s", kind == FileKind::Scene ? "scene" : "whole machine",
                              linked ? "linked" : "unlinked", o.name)
                    << kind << linked << LoadNaming::FromFile << o.outcome << false << result;
            }
        }
    }
    // The factory reset: named "Custom"; an older copy may be missing.
    QTest::newRow("whole machine as Custom, opens")
        << FileKind::WholeMachine << true << LoadNaming::Custom << Outcome::Opens << false
        << LoadResult::Sent;
    QTest::newRow("whole machine as Custom, missing")
        << FileKind::WholeMachine << true << LoadNaming::Custom << Outcome::Missing << false
        << LoadResult::Refused;
    // Locked data refuse no open: the file brings data of its own.
    QTest::newRow("scene, linked, locked data") << FileKind::Scene << true << LoadNaming::FromFile
                                                << Outcome::Opens << true << LoadResult::Sent;
    QTest::newRow("whole machine as Custom, locked data")
        << FileKind::WholeMachine << true << LoadNaming::Custom << Outcome::Opens << true
        << LoadResult::Sent;
}

void TestPresetLoad::openAndSend()
{
    QFETCH(FileKind, kind);
    QFETCH(bool, linked);
    QFETCH(LoadNaming, naming);
    QFETCH(Outcome, outcome);
    QFETCH(bool, locked);
    QFETCH(LoadResult, result);
    const bool scene = kind == FileKind::Scene;
    g_Locked = locked;
    const Model before = Model::take();

    FileLoad load;
    load.kind = kind;
    load.linked = linked;
    load.naming = naming;
    switch (outcome) {
    case Outcome::Opens:
        load.path = scene ? m_scene : m_whole;
        break;
    case Outcome::DoesNotParse:
        load.path = m_broken;
        break;
    case Outcome::OtherKind:
        load.path = scene ? m_whole : m_scene;
        break;
    case Outcome::Missing:
        load.path = m_dir.filePath(QStringLiteral("gone.ezqf"));
        break;
    }
    int holds = 0;
    load.holdStatusReports = [&] { ++holds; };
    // What stood while the file was read, and what the read published.
    bool bulkDuringOpen = false;
    int holdsBeforeOpen = -1;
    QString openPublished;
    PresetFile file;
    load.open = [&](const QString &path, bool single) {
        bulkDuringOpen = g_BulkRequest;
        holdsBeforeOpen = holds;
        const bool ok = file.open(path, single);
        openPublished = deliveredChange();
        return ok;
    };

    QCOMPARE(loadPresetFile(load), result);

    // The reports are held before a linked whole machine is read, also when
    // the file is then refused; the detector compares nothing meanwhile.
    const int expectedHolds = linked && !scene ? 1 : 0;
    QCOMPARE(holdsBeforeOpen, expectedHolds);
    QCOMPARE(holds, expectedHolds);
    QCOMPARE(bulkDuringOpen, linked);

    const bool sent = result == LoadResult::Sent;
    QCOMPARE(g_BulkRequest, sent);
    QCOMPARE(g_SendCurrentRequest, sent && scene);
    QCOMPARE(g_SendAllPresetsRequest, sent && !scene);
    QCOMPARE(g_SendNameRequest, sent);
    QCOMPARE(g_DataEdited, !(sent && naming == LoadNaming::Custom));
    QVERIFY(!g_ReadAllPresetsRequest && !g_StorePresetRequest && !g_RecallPresetRequest);
    QCOMPARE(g_Locked, locked);

    if (result == LoadResult::Refused) {
        QCOMPARE(openPublished, QString());
        QCOMPARE(deliveredChange(), QString());
        QVERIFY(Model::take() == before);
        return;
    }

    // The file's sound is the live and the last-sent data, but for the
    // soloed output, which sounds again in the live data only.
    QCOMPARE(openPublished, describeChange(ModelChange::everything()));
    PresetData expected = m_fileCur;
    QCOMPARE(soundOf(g_SentData), soundOf(expected));
    expected.out[2].main.soundOn = 1;
    QCOMPARE(soundOf(g_CurData), soundOf(expected));
    for (int i = 0; i < kStoredPresetCount; ++i) {
        const PresetData &want = scene ? before.stored[i] : m_fileStored[i];
        QCOMPARE(carriedOf(g_StoredPresets[i]), carriedOf(want));
    }
    // A whole machine brings the first 48 system bytes; "Custom" is preset 0.
    const bool custom = sent && naming == LoadNaming::Custom;
    for (int b = 0; b < int(sizeof g_CurSys.b); ++b) {
        const SysData &from = !scene && b < 48 ? m_fileSys : before.sys;
        QCOMPARE(int(g_CurSys.b[b]), custom && b == kSysPresetNo ? 0 : int(from.b[b]));
    }
    const QString name = !sent ? kFileName : custom ? g_CustomName : QStringLiteral("Bass Boost");
    QCOMPARE(nameOf(g_CurData), name);

    // Solo and every link end, and so does the type lock.
    for (int o = 0; o < kOutputCount; ++o) {
        QCOMPARE(g_LinkGroup[o], o);
        QCOMPARE(g_LRLinkGroup[o], 0);
        QCOMPARE(g_DelayLinkGroup[o], 0);
        QCOMPARE(g_GainLinkGroup[o], 0);
        QVERIFY(!g_Solo[o]);
    }
    QVERIFY(!g_TypeButtonsLocked);

    // After the open: the naming, and the end of solo and the links.
    QString after = QStringLiteral("o2:M ");
    if (custom && (scene ? before.sys : m_fileSys).b[kSysPresetNo] != 0)
        after += QStringLiteral("s24 ");
    after += QStringLiteral("t:EQ,LR,DL,GL,SO,TL");
    if (sent)
        after += QStringLiteral(" names");
    QCOMPARE(deliveredChange(), after);
}

VX_TEST_MAIN(TestPresetLoad, testmain::guiless())
#include "tst_presetload.moc"
