// Preset files: round trips of both kinds, the document as written, the
// on-disk scramble, paths and failing saves.

#include "tst_presetfilesupport.h"
#include "tst_failingfolder.h"
#include "records/ProductStrings.h"
#include "records/RequestFlags.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tst_main.h"
#include "tst_modelfixture.h"

// All tests share one QTemporaryDir for the whole run, so each test builds its own file names
// inside it.
class TestPresetFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void roundTrip_data();
    void roundTrip();
    void sceneOpenLeavesSystemAndPresets();
    void documentLayout_data();
    void documentLayout();
    void headerDefaults();
    void uploadTimePattern();
    void savedTwiceDiffersOnlyInUploadTime();
    void scrambleTransform_data();
    void scrambleTransform();
    void fileOnDiskIsScrambledText();
    void nonAsciiPath();
    void openMissingOrEmptyFile();
    void openRefusesWhatIsNotAFile_data();
    void openRefusesWhatIsNotAFile();
    void saveOverFileSizeLimitFails();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void lockedDataKeepPassword();

private:
    // The folder is removed, with the files left in it, when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestPresetFile::initTestCase()
{
    // The program runs with a UTF-8 locale codec (file names included).
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // Every path below is built inside m_dir.
    QVERIFY(m_dir.isValid());
}

void TestPresetFile::init()
{
    // The model is reset before each test, and tests then fill it through fillModel with their own
    // argument.
    ModelFixture::reset(ModelFixture::ClearRequests);
}

void TestPresetFile::roundTrip_data()
{
    // single selects the scene kind (.ezqg, "single") or the whole-machine kind (.ezqf,
    // "complete").
    QTest::addColumn<bool>("single");
    QTest::newRow("scene") << true;
    QTest::newRow("whole machine") << false;
}

// What was saved comes back byte for byte; the reserved heads, the system
// bytes beyond 47 and the request flags stay as they were before the open.
void TestPresetFile::roundTrip()
{
    QFETCH(bool, single);
    const QString path = m_dir.filePath(single ? "rt.ezqg" : "rt.ezqf");

    // The model is filled and saved, then filled differently before the open, so the test can tell
    // what came from the file from what stayed.
    fillModel(1);
    const ModelSnapshot saved = ModelSnapshot::take();
    PresetFile pf;
    QVERIFY(pf.save(path, single));

    fillModel(2);
    const ModelSnapshot before = ModelSnapshot::take();
    // g_BulkRequest is set before the open and must still be set after it, while both send
    // requests stay clear.
    g_BulkRequest = true;
    QVERIFY(pf.open(path, single));
    QCOMPARE(pf.fileType, single ? QString("single") : QString("complete"));
    QVERIFY(g_BulkRequest);
    QVERIFY(!g_SendCurrentRequest && !g_SendAllPresetsRequest);

    const ModelSnapshot after = ModelSnapshot::take();
    // Only the name, the music and the outputs are compared here. The head is checked on its own
    // because the open keeps it as it was.
    auto sameContent = [](const PresetData &a, const PresetData &b) {
        return std::memcmp(a.name, b.name, sizeof a.name) == 0
            && std::memcmp(&a.music, &b.music, sizeof a.music) == 0
            && std::memcmp(a.out, b.out, sizeof a.out) == 0;
    };
    QVERIFY(sameContent(after.cur, saved.cur));
    QVERIFY(std::memcmp(after.cur.head, before.cur.head, sizeof after.cur.head) == 0);
    // After the open, the sent image equals the current one byte for byte.
    QVERIFY(std::memcmp(&after.sent, &after.cur, sizeof after.cur) == 0);

    for (int i = 0; i < kStoredPresetCount; ++i) {
        // A scene file carries only the current data, so the stored presets keep their earlier
        // state. A whole-machine file brings back all of them.
        const PresetData &expected = single ? before.stored[i] : saved.stored[i];
        QVERIFY2(sameContent(after.stored[i], expected), qPrintable(QString("preset %1").arg(i + 1)));
        QVERIFY(std::memcmp(after.stored[i].head, before.stored[i].head, sizeof after.stored[i].head) == 0);
    }

    if (single) {
        QVERIFY(std::memcmp(&after.sys, &before.sys, sizeof after.sys) == 0);
        QVERIFY(std::memcmp(&after.sentSys, &before.sentSys, sizeof after.sentSys) == 0);
    } else {
        // A whole-machine open restores only system bytes 0 to 47. Bytes 48 to 87 keep the values
        // from before the open.
        QVERIFY(std::memcmp(after.sys.b, saved.sys.b, 48) == 0);
        QVERIFY(std::memcmp(after.sys.b + 48, before.sys.b + 48, 40) == 0);
        QVERIFY(std::memcmp(&after.sentSys, &after.sys, sizeof after.sys) == 0);
    }
}

void TestPresetFile::sceneOpenLeavesSystemAndPresets()
{
    PresetFile pf;
    fillModel(3);
    // This is the same round trip without the disk: saveToBytes and openFromBytes work on the
    // scrambled bytes directly.
    const QByteArray file = pf.saveToBytes(true);
    fillModel(4);
    const ModelSnapshot before = ModelSnapshot::take();
    QVERIFY(pf.openFromBytes(file, true));
    const ModelSnapshot after = ModelSnapshot::take();
    // A scene open must leave the stored presets and both system images exactly as they were.
    QVERIFY(std::memcmp(after.stored, before.stored, sizeof after.stored) == 0);
    QVERIFY(std::memcmp(&after.sys, &before.sys, sizeof after.sys) == 0);
    QVERIFY(std::memcmp(&after.sentSys, &before.sentSys, sizeof after.sentSys) == 0);
}

void TestPresetFile::documentLayout_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("scene") << true;
    QTest::newRow("whole machine") << false;
}

// Top-level members, array sizes, compact text with sorted keys, UTF-8.
void TestPresetFile::documentLayout()
{
    QFETCH(bool, single);
    fillModel(5);
    PresetFile pf;
    // saveToBytes returns scrambled bytes. Applying scramble again restores the text, since the
    // XOR key of each position cancels out, as scrambleTransform checks.
    const QByteArray text = PresetFile::scramble(pf.saveToBytes(single));

    // Compact, keys ascending at every level, non-ASCII as raw UTF-8.
    QVERIFY(text.startsWith("{\"client\":{\"company_brand\":\"16\",\"company_briefing_en\":"));
    QVERIFY(text.endsWith("\"company_weixin\":\"WEIXIN\"}}"));
    QVERIFY(text.contains(QString("\"data_eff_briefing\":\"木吉他\"").toUtf8()));
    QVERIFY(!text.contains('\0'));
    QVERIFY(!text.contains('\n'));
    QVERIFY(!text.contains(", "));
    QVERIFY(!text.contains("\": "));
    // These are the top-level keys in written order. nullptr skips "system" for a scene, which
    // carries none.
    const char *order[] = {"\"client\":", "\"data\":", "\"data_info\":", "\"fileType\":",
                           single ? nullptr : "\"system\":", "\"yux\":"};
    int last = -1;
    for (const char *key : order) {
        if (!key)
            continue;
        const int at = text.indexOf(key);
        // Each key must appear after the previous one, which confirms the ascending key order at
        // the top level.
        QVERIFY2(at > last, key);
        last = at;
    }

    const QJsonObject doc = QJsonDocument::fromJson(text).object();
    QStringList keys = {"client", "data", "data_info", "fileType", "yux"};
    if (!single)
        keys.insert(4, "system");
    QCOMPARE(doc.keys(), keys);
    QCOMPARE(doc.value("fileType").toString(), single ? QString("single") : QString("complete"));
    QCOMPARE(doc.value("yux").toObject().size(), 9);
    QCOMPARE(doc.value("client").toObject().keys(), doc.value("yux").toObject().keys());
    QCOMPARE(doc.value("data_info").toObject().size(), 19);

    QJsonArray groups;
    // A scene writes "data" as one object for the current data. A whole-machine file writes an
    // array of seven groups and a 48-entry system array.
    if (single) {
        QVERIFY(doc.value("data").isObject());
        groups.append(doc.value("data"));
    } else {
        groups = doc.value("data").toArray();
        QCOMPARE(groups.size(), 7);
        const QJsonArray sys = doc.value("system").toArray();
        QCOMPARE(sys.size(), 48);
        for (int i = 0; i < 48; ++i)
            QCOMPARE(sys.at(i).toInt(-1), int(g_CurSys.b[i]));
    }
    for (int g = 0; g < groups.size(); ++g) {
        // Group 0 is the current data, and group g holds stored preset g-1.
        const PresetData &p = g == 0 ? g_CurData : g_StoredPresets[g - 1];
        const QJsonObject group = groups.at(g).toObject();
        QCOMPARE(group.keys(), QStringList({"group_name", "music", "output"}));
        const QJsonArray name = group.value("group_name").toArray();
        QCOMPARE(name.size(), 16);
        for (int i = 0; i < 16; ++i)
            QCOMPARE(name.at(i).toInt(-1), int(p.name[i]));
        // The music is nested as music.music: an array holding one array of 112 values, the raw
        // bytes of p.music.
        const QJsonArray music = group.value("music").toObject().value("music").toArray();
        QCOMPARE(music.size(), 1);
        const QJsonArray m0 = music.at(0).toArray();
        QCOMPARE(m0.size(), 112);
        const auto *mb = reinterpret_cast<const uint8_t *>(&p.music);
        for (int i = 0; i < 112; ++i)
            QCOMPARE(m0.at(i).toInt(-1), int(mb[i]));
        const QJsonArray outs = group.value("output").toObject().value("output").toArray();
        QCOMPARE(outs.size(), 6);
        for (int o = 0; o < 6; ++o) {
            const QJsonArray a = outs.at(o).toArray();
            // Each output is written as 296 values, the raw bytes of its record in order.
            QCOMPARE(a.size(), 296);
            const auto *ob = reinterpret_cast<const uint8_t *>(&p.out[o]);
            for (int i = 0; i < 296; ++i)
                QCOMPARE(a.at(i).toInt(-1), int(ob[i]));
        }
    }
}

void TestPresetFile::headerDefaults()
{
    PresetFile pf;
    // A fresh PresetFile is of the "single" type and has a positive block length equal to
    // kBlockLength.
    QCOMPARE(pf.fileType, QString("single"));
    QCOMPARE(pf.blockLength, PresetFile::kBlockLength);
    QVERIFY(pf.blockLength > 0);

    const QJsonObject doc = documentOf(pf.saveToBytes(true));
    const QJsonObject yux = doc.value("yux").toObject();
    QCOMPARE(yux.value("company_brand").toString(), QString("YUX"));
    // Every yux value must be a string, whatever its key.
    for (const QString &key : yux.keys())
        QVERIFY2(yux.value(key).isString(), qPrintable(key));

    const QJsonObject client = doc.value("client").toObject();
    const QList<QPair<QString, QString>> clientValues = {
        {"company_brand", "16"}, {"company_contacts", "020-XXXXXXXX"}, {"company_name", "ZQ"},
        {"company_qq", "QQ"}, {"company_tel", "020-XXXXXXXX"}, {"company_weixin", "WEIXIN"},
        {"company_web", g_MakerUrl}};
    for (const auto &kv : clientValues)
        QCOMPARE(client.value(kv.first).toString(), kv.second);
    // The two briefings carry the same value.
    QCOMPARE(client.value("company_briefing_zh"), client.value("company_briefing_en"));

    const QJsonObject info = doc.value("data_info").toObject();
    const QList<QPair<QString, QString>> infoText = {
        {"data_android_version", "(Beta V1.02)"}, {"data_car_brand", "2016-02-30"},
        {"data_eff_briefing", "木吉他"}, {"data_encryption_bool", "0"},
        {"data_group_name", "Share"}, {"data_ios_version", "IOS-HL-"},
        {"data_json_version", "JsonV1.00"}, {"data_machine_type", "VORNEXA"},
        {"data_mcu_version", "VEDA-RI1.00"}, {"data_pc_version", "VAZO-RE1.01"},
        {"data_user_info", "MC"}, {"data_user_mailbox", ""}};
    for (const auto &kv : infoText)
        QCOMPARE(info.value(kv.first).toString(QStringLiteral("<missing>")), kv.second);
    // These four keys only need to be present as strings, since their contents are not fixed here.
    for (const char *key : {"data_car_type", "data_user_name", "data_user_tel", "data_upload_time"})
        QVERIFY2(info.value(key).isString(), key);
    // These three members are numbers, not strings.
    QCOMPARE(info.value("data_encryption_byte"), QJsonValue(0));
    QCOMPARE(info.value("data_group_num"), QJsonValue(0));
    QCOMPARE(info.value("data_head_data"), QJsonValue(94));
    // The field itself stays empty; only the document carries the time.
    QCOMPARE(pf.dataInfo.uploadTime, QString());
}

void TestPresetFile::uploadTimePattern()
{
    PresetFile pf;
    const QDateTime start = QDateTime::currentDateTime();
    const QString stamp = documentOf(pf.saveToBytes(false)).value("data_info").toObject()
                              .value("data_upload_time").toString();
    // The stamp is "yyyy.MM.dd hh:mm:ss.zzz", then a space and a day name: 23 characters of date
    // and time first.
    const QRegularExpression re("^(\\d{4})\\.(\\d{2})\\.(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2})\\.(\\d{3}) (.+)$");
    const QRegularExpressionMatch m = re.match(stamp);
    QVERIFY2(m.hasMatch(), qPrintable(stamp));
    const QDateTime t = QDateTime::fromString(stamp.left(23), "yyyy.MM.dd hh:mm:ss.zzz");
    QVERIFY(t.isValid());
    // The parsed time must lie within a minute of the moment the save began.
    QVERIFY(qAbs(t.msecsTo(start)) < 60000);
    // The day name is the short form from the system locale for the stamp's own date.
    QCOMPARE(m.captured(8), QLocale::system().dayName(t.date().dayOfWeek(), QLocale::ShortFormat));
}

void TestPresetFile::savedTwiceDiffersOnlyInUploadTime()
{
    fillModel(6);
    PresetFile pf;
    QJsonObject a = documentOf(pf.saveToBytes(false));
    // The upload time counts milliseconds: one has passed.
    const QDateTime afterFirst = QDateTime::currentDateTime();
    // QTRY_VERIFY waits until the clock has passed afterFirst, so the second stamp differs at
    // least in its milliseconds.
    QTRY_VERIFY(QDateTime::currentDateTime() > afterFirst);
    QJsonObject b = documentOf(pf.saveToBytes(false));
    auto dropTime = [](QJsonObject &doc) {
        QJsonObject info = doc.value("data_info").toObject();
        info.remove("data_upload_time");
        doc.insert("data_info", info);
    };
    // The two documents must differ, and after dropping the time they must be equal.
    QVERIFY(a != b);
    dropTime(a);
    dropTime(b);
    QCOMPARE(a, b);
}

void TestPresetFile::scrambleTransform_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("blockLength");
    // The rows cover an empty input, a part block, an exact block, several blocks with a
    // remainder, a block length that is not a power of two, and a block of one.
    QTest::newRow("empty") << 0 << 1024;
    QTest::newRow("shorter than a block") << 10 << 1024;
    QTest::newRow("exactly one block") << 1024 << 1024;
    QTest::newRow("three blocks and a bit") << 3 * 1024 + 7 << 1024;
    QTest::newRow("block of 300") << 1000 << 300;
    QTest::newRow("block of 1") << 20 << 1;
}

void TestPresetFile::scrambleTransform()
{
    QFETCH(int, length);
    QFETCH(int, blockLength);
    QByteArray in(length, '\0');
    fillPattern(in.data(), size_t(length), 7);
    const QByteArray out = PresetFile::scramble(in, blockLength);
    QCOMPARE(out.size(), in.size());
    for (int i = 0; i < length; ++i) {
        // The key is the position within the block, masked to a byte. With blocks of 300, byte 299
        // gets 299 & 0xFF = 43 and byte 300 gets 0; with blocks of 1, every key is 0.
        const uint8_t key = uint8_t((i % blockLength) & 0xFF);
        QCOMPARE(uint8_t(out[i]), uint8_t(uint8_t(in[i]) ^ key));
    }
    // Scrambling twice gives back the input, because each byte is XORed with the same key again.
    QCOMPARE(PresetFile::scramble(out, blockLength), in);
}

void TestPresetFile::fileOnDiskIsScrambledText()
{
    const QString path = m_dir.filePath("disk.ezqf");
    PresetFile pf;
    QVERIFY(pf.save(path, false));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    // The file must be longer than two blocks, so a second block start exists to check.
    QVERIFY(raw.size() > 2 * PresetFile::kBlockLength);
    // Block-relative key: byte 0 of every block is stored as is.
    QCOMPARE(raw.at(0), '{');
    // Byte 1 has key 1, so a '"' is stored XORed with 1.
    QCOMPARE(uint8_t(raw.at(1)), uint8_t('"' ^ 1));
    // The byte at kBlockLength has key 0, so scrambling leaves it unchanged.
    QCOMPARE(raw.at(PresetFile::kBlockLength),
             PresetFile::scramble(raw).at(PresetFile::kBlockLength));
    const QByteArray text = PresetFile::scramble(raw);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    QCOMPARE(err.error, QJsonParseError::NoError);
    QCOMPARE(doc.object().value("fileType").toString(), QString("complete"));
    // The size on disk equals the text size, since scrambling keeps the length.
    QCOMPARE(QFileInfo(path).size(), qint64(text.size()));
}

void TestPresetFile::nonAsciiPath()
{
    // The folder and file names hold non-ASCII characters and a space. They pass through the UTF-8
    // locale codec set in initTestCase.
    const QString folder = m_dir.filePath("预设 Ünïcode");
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath("场景一.ezqg");
    fillModel(8);
    const ModelSnapshot saved = ModelSnapshot::take();
    PresetFile pf;
    QVERIFY(pf.save(path, true));
    QVERIFY(QFileInfo(path).isFile());
    // Listing the folder by its decoded name shows the file was created under the intended name.
    QVERIFY(QDir(folder).entryList(QDir::Files).contains("场景一.ezqg"));
    fillModel(9);
    QVERIFY(pf.open(path, true));
    QVERIFY(std::memcmp(g_CurData.out, saved.cur.out, sizeof g_CurData.out) == 0);
}

void TestPresetFile::openMissingOrEmptyFile()
{
    fillModel(10);
    const ModelSnapshot before = ModelSnapshot::take();
    PresetFile pf;
    // Missing paths, empty paths, folders and zero-length files are refused for both kinds, and
    // the model snapshot stays equal throughout.
    QVERIFY(!pf.open(m_dir.filePath("does-not-exist.ezqf"), false));
    QVERIFY(!pf.open(QString(), false));
    QVERIFY(!pf.open(m_dir.path(), true));     // a folder
    const QString empty = m_dir.filePath("empty.ezqg");
    QFile f(empty);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(!pf.open(empty, true));
    QVERIFY(!pf.open(empty, false));
    QVERIFY(ModelSnapshot::take() == before);
}

void TestPresetFile::openRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("FIFO without a writer") << "fifo";
    QTest::newRow("endless device") << "/dev/zero";
    QTest::newRow("empty device") << "/dev/null";
}

// A FIFO would block the open until some writer came; a watchdog plays that
// writer after 2 s so that a failing open does not hang the suite.
void TestPresetFile::openRefusesWhatIsNotAFile()
{
    QFETCH(QString, what);
    // The device rows use their path as given. The fifo row makes a FIFO inside m_dir.
    QString path = what;
    if (what == "fifo") {
        path = m_dir.filePath("preset.fifo");
        // A leftover path is removed first so that mkfifo is not refused.
        QFile::remove(path);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    fillModel(13);
    const ModelSnapshot before = ModelSnapshot::take();

    std::atomic<bool> done{false}, rescued{false};
    const QByteArray native = QFile::encodeName(path);
    std::thread watchdog([&] {
        // The watchdog waits up to 200 × 10 ms = 2 s and stops early once done is set.
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done || what != "fifo")
            return;
        // On a FIFO, a write-only non-blocking open succeeds only while a reader has it open.
        // Success means pf.open was waiting on it.
        const int fd = ::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            rescued = true;
            ::close(fd);
        }
    });
    QElapsedTimer t;
    t.start();
    PresetFile pf;
    // The open must fail for all three rows within a second: no FIFO writer, the endless /dev/zero
    // and the empty /dev/null.
    const bool opened = pf.open(path, false);
    done = true;
    watchdog.join();
    QVERIFY(!opened);
    QVERIFY2(!rescued, "the open waited for a writer");
    QVERIFY(t.elapsed() < 1000);
    QVERIFY(ModelSnapshot::take() == before);
}

namespace {
// Caps the size of files this process writes (a full disk, also for root).
// SIGXFSZ keeps its default action: the save itself must keep the program
// alive.
struct FileSizeCap {
    // The previous limits are kept here, and the destructor restores them.
    rlimit old{};
    explicit FileSizeCap(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit cap = old;
        // Only the soft limit changes. The hard limit stays as it was.
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() { setrlimit(RLIMIT_FSIZE, &old); }
};

bool fileSizeSignalIsDefault()
{
    struct sigaction now {};
    // Returns true only when SIGXFSZ has its default action, under which a write past the limit
    // ends the process.
    return sigaction(SIGXFSZ, nullptr, &now) == 0 && now.sa_handler == SIG_DFL;
}
} // namespace

// A save beyond the file-size limit fails, the program goes on and the
// signal's default action is back afterwards. The save runs in a child
// process, so that a fault ends the child, not the suite.
void TestPresetFile::saveOverFileSizeLimitFails()
{
    // The test starts from the signal's default action, so the child's check after the save means
    // something.
    QVERIFY(fileSizeSignalIsDefault());
    const QString path = m_dir.filePath("capped.ezqf");
    fillModel(14);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // The exit codes are 0 for a failed save with the default action back, 2 for a save
        // reported as done, and 3 for an action left changed.
        int code;
        {
            FileSizeCap cap(4096);
            PresetFile pf;
            const bool saved = pf.save(path, false);
            code = saved ? 2 : (fileSizeSignalIsDefault() ? 0 : 3);
        }
        // _exit ends the child without running exit handlers or the test framework's teardown,
        // which it shares with the parent.
        _exit(code);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(!WIFSIGNALED(status),
             qPrintable(QStringLiteral("the save ended the program with signal %1").arg(WTERMSIG(status))));
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);       // 2: reported as saved, 3: signal left ignored
    // After the refused save, no file, not even a partial one, exists at the path.
    QVERIFY(!QFileInfo::exists(path));
}

void TestPresetFile::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("single");
    // Tests run as root, where permission bits stop no write: besides the
    // folders of FailingFolder, failures are forced by a parent that is a
    // regular file and a folder of /proc. A scene file is small enough to
    // stay in the write buffer until the save ends, a whole-machine file
    // is not: both kinds are tried.
    QTest::newRow("parent is a regular file") << "notadir" << true;
    QTest::newRow("folder in /proc") << "proc" << false;
    for (const bool single : {true, false}) {
        const char *kind = single ? "scene" : "whole machine";
        QTest::addRow("%s, disk full", kind) << "full" << single;
        QTest::addRow("%s, file-size limit", kind) << "limit" << single;
        QTest::addRow("%s, read-only folder", kind) << "readonly" << single;
    }
}

void TestPresetFile::failedSaveKeepsOldFile()
{
    QFETCH(QString, how);
    QFETCH(bool, single);
    PresetFile pf;

    if (how == "notadir") {
        const QString plain = m_dir.filePath("plain-file");
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write("x") == 1);
        f.close();
        // A path below a regular file cannot be created. The plain file still holds its single
        // byte afterwards.
        QVERIFY(!pf.save(plain + "/scene.ezqg", single));
        QCOMPARE(QFileInfo(plain).size(), qint64(1));
        return;
    }
    if (how == "proc") {
        // A new file cannot be created in /proc, so the save must fail and leave nothing there.
        QVERIFY(!pf.save("/proc/vornexa-test.ezqf", single));
        QVERIFY(!QFileInfo::exists("/proc/vornexa-test.ezqf"));
        return;
    }

    // The folder is named after the data tag with spaces replaced, so each row works in its own
    // folder.
    const QString folderPath = m_dir.filePath(QString(QTest::currentDataTag()).replace(' ', '_'));
    FailingFolder folder(folderPath);
    const QString path = QDir(folderPath).filePath(single ? "scene.ezqg" : "machine.ezqf");
    fillModel(11);
    // The first save runs before the folder is armed, which leaves an old file to protect.
    QVERIFY(pf.save(path, single));
    QFile oldFile(path);
    QVERIFY(oldFile.open(QIODevice::ReadOnly));
    const QByteArray old = oldFile.readAll();
    oldFile.close();
    // The old file is larger than kFileSizeLimit, so a rewrite under that limit cannot fit.
    QVERIFY(old.size() > qint64(FailingFolder::kFileSizeLimit));
    fillModel(12);

    const FailingFolder::Kind kind = how == "full"    ? FailingFolder::Full
                                     : how == "limit" ? FailingFolder::FileSizeLimit
                                                      : FailingFolder::ReadOnly;
    // arm returns false when none of its ways to force the failure can be set up, and the row is
    // then skipped.
    if (!folder.arm(kind))
        QSKIP("root ignores folder permissions and no file system could be mounted");
    const bool saved = pf.save(path, single);
    // The folder is disarmed before the checks, so reading the old file back is not affected.
    folder.disarm();
    QVERIFY(!saved);
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    QCOMPARE(again.readAll(), old);
    // The folder holds only the target file afterwards, with no temporary or partial files left
    // beside it.
    QCOMPARE(folder.files(), QStringList({QFileInfo(path).fileName()}));
}

// The lock marker and the password travel inside output 1 as the device
// holds them.
void TestPresetFile::lockedDataKeepPassword()
{
    // The lock marker is set and a six-character password is written into output 0 before saving.
    setLockMarker(true);
    std::memcpy(g_CurData.out[0].lock.password, "a1b2c3", 6);
    PresetFile pf;
    const QByteArray file = pf.saveToBytes(true);
    const QJsonArray out0 = documentOf(file).value("data").toObject().value("output").toObject()
                                .value("output").toArray().at(0).toArray();
    // In output 0's byte list, index 288 holds the marker, and 290 to 295 hold the password from
    // 'a' to '3'.
    QCOMPARE(out0.at(288).toInt(), int(g_LockedMark));
    QCOMPARE(out0.at(290).toInt(), int('a'));
    QCOMPARE(out0.at(295).toInt(), int('3'));
    // A full reset before reopening means the lock and the password can only come back from the
    // file's bytes.
    ModelFixture::reset();
    QVERIFY(pf.openFromBytes(file, true));
    QVERIFY(isDataLocked());
    QVERIFY(std::memcmp(g_CurData.out[0].lock.password, "a1b2c3", 6) == 0);
}

VX_TEST_MAIN(TestPresetFile, testmain::guiless())
#include "tst_presetfile.moc"
