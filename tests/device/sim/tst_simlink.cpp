// The simulated processor under the program's own link: a fresh device reads
// as the program's defaults, and the two switches from the environment (a
// locked device, the frame log) work as a user at the window sees them.
#include "tst_linksupport.h"
#include "sim/HidSimulatorLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace {

// Sets an environment variable for the life of a scope and unsets it on destruction, so a value
// given to one test row is gone before the next. The variable is removed, not restored to an
// earlier value. Only the name pointer is kept, so the name must outlive the object; the string
// literals used here do.
class EnvVar
{
public:
    EnvVar(const char *name, const QByteArray &value) : m_name(name) { qputenv(name, value); }
    ~EnvVar() { qunsetenv(m_name); }

private:
    const char *m_name;
};

// A new simulator, made now (so that it reads the environment as it is),
// installed as the backend; fresh model, empty queue.
SimDevice *freshSimulator()
{
    // The simulator reads the environment when it is constructed, so any EnvVar must already be in
    // scope before this call. The tests check that resetWorld's result is non-null.
    HidBackend::setInstance(std::make_unique<HidSimulator>());
    return resetWorld();
}

// Turns a byte offset in PresetData into a readable place, for failure messages. Offsets from out
// onward name an output record, an item and a byte. Offsets from music up to out name a music
// item. Below music, the first 16 bytes are the name and the rest are the head, counted from 0.
// For example, kOutputsAt + kOutputRecordLength + 2 * kItemSize + 3 gives "output 2 item 2 byte
// 3", and offset 20 gives "head byte 4".
QString describeOffset(int at)
{
    const int kOutputsAt = int(offsetof(PresetData, out));
    const int kMusicAt = int(offsetof(PresetData, music));
    if (at >= kOutputsAt) {
        const int o = (at - kOutputsAt) / kOutputRecordLength;
        const int r = (at - kOutputsAt) % kOutputRecordLength;
        return QStringLiteral("output %1 item %2 byte %3").arg(o + 1).arg(r / kItemSize).arg(r % kItemSize);
    }
    if (at >= kMusicAt)
        return QStringLiteral("music item %1 byte %2").arg((at - kMusicAt) / kItemSize).arg((at - kMusicAt) % kItemSize);
    return QStringLiteral("%1 byte %2").arg(at < 16 ? "name" : "head").arg(at < 16 ? at : at - 16);
}

// Where two records first differ ("" when they are equal).
QString firstDifference(const void *got, const void *want, int size,
                        const std::function<QString(int)> &where)
{
    // Walks both buffers byte by byte and stops at the first mismatch, reporting the place from
    // where() together with both values. Returning an empty string when the buffers are equal lets
    // QCOMPARE against QString() print the exact place on failure.
    const auto *g = static_cast<const uint8_t *>(got);
    const auto *w = static_cast<const uint8_t *>(want);
    for (int i = 0; i < size; ++i) {
        if (g[i] != w[i])
            return QStringLiteral("%1: %2, expected %3").arg(where(i)).arg(g[i]).arg(w[i]);
    }
    return QString();
}

QString dataDifference(const PresetData &got, const PresetData &want)
{
    // Covers the whole PresetData, byte for byte, with places named by describeOffset.
    return firstDifference(&got, &want, sizeof got, describeOffset);
}

QString sysDifference(const SysData &got, const SysData &want)
{
    // System bytes have no named layout here, so places are given by index alone.
    return firstDifference(got.b, want.b, sizeof got.b,
                           [](int i) { return QStringLiteral("system byte %1").arg(i); });
}

// One parsed frame-log line: its time stamp, whether the simulator received the frame (a "recv"
// line), and the frame bytes decoded from hex.
struct LogLine {
    QDateTime time;
    bool received = false;
    QByteArray frame;
};

// Returns an empty list if the file cannot be opened. Each non-empty line matching "<time>
// recv|send <hex pairs>" is parsed. Any other non-empty line is appended verbatim to *other, which
// must not be null. Empty lines, such as the one after a final newline, are skipped. A time that
// fails ISO-with-milliseconds parsing gives an invalid QDateTime, which frameLog rejects.
QList<LogLine> readLog(const QString &path, QStringList *other)
{
    QList<LogLine> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    // Static, so it is compiled once. It is anchored at both ends and accepts only lowercase
    // two-digit hex bytes separated by single spaces.
    static const QRegularExpression re(QStringLiteral("^(\\S+) (recv|send) ([0-9a-f]{2}(?: [0-9a-f]{2})*)$"));
    for (const QByteArray &raw : f.readAll().split('\n')) {
        if (raw.isEmpty())
            continue;
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(raw));
        if (!m.hasMatch()) {
            *other << QString::fromLatin1(raw);
            continue;
        }
        lines.append({QDateTime::fromString(m.captured(1), Qt::ISODateWithMs), m.captured(2) == "recv",
                      QByteArray::fromHex(m.captured(3).toLatin1())});
    }
    return lines;
}

// A read request for the system class on the lamp channel. frameLog counts these apart from other
// received frames and compares their number with statusPollCount.
bool isStatusPoll(const QByteArray &frame)
{
    const FrameHeader &h = headerOf(frame);
    return h.type == kFrameRead && h.devClass == kClassSys && h.channel == kSysLamp;
}

// Warnings caught by keepWarnings while it is installed. frameLogFails clears it before installing
// the handler.
QStringList s_warnings;

// Keeps only warning messages. Every other type is dropped, not passed on to the previous handler.
void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &msg)
{
    if (type == QtWarningMsg)
        s_warnings << msg;
}

} // namespace

class TestSimLink : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function, so each starts with a new simulator and model. Tests that
    // set environment variables make another simulator afterwards, because this one was built
    // without them.
    void init()
    {
        QVERIFY(freshSimulator());
    }

    // The simulator's defaults are its own table; the program's come from
    // initDeviceData. A fresh device read in full must give the latter.
    void fullReadGivesProgramDefaults()
    {
        {
            // Spoil what the full read brings, so that every byte of it counts.
            QMutexLocker lock(&g_ModelMutex);
            std::memset(g_CurData.name, 0xA5, kNameSentBytes);
            std::memset(g_CurData.out, 0xA5, sizeof g_CurData.out);
            std::memset(g_CurSys.b, 0xA5, 16);          // items 2 and 5
            std::memset(g_CurSys.b + 24, 0xA5, 16);     // items 52 and 8
        }
        // The full read must overwrite every spoiled byte; any byte it leaves shows up as a
        // difference below.
        LinkRun run;
        QVERIFY(run.startAndRead());
        QMutexLocker lock(&g_ModelMutex);
        // The comparisons hold g_ModelMutex, as the spoiling did.
        QCOMPARE(dataDifference(g_CurData, g_DefaultData), QString());
        QCOMPARE(sysDifference(g_CurSys, g_DefaultSys), QString());
        QVERIFY(!isDataLocked());
    }

    // Only exactly six letters or digits lock the device. An empty value leaves it unlocked
    // without a warning. Any other length or character is refused with a warning, and the device
    // stays unlocked.
    void lockedFromEnvironment_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letters and digits") << QByteArray("Ab12Cd") << true << false;
        QTest::newRow("empty: not locked") << QByteArray() << false << false;
        QTest::newRow("five characters") << QByteArray("Ab12C") << false << true;
        QTest::newRow("seven characters") << QByteArray("Ab12Cde") << false << true;
        QTest::newRow("not only letters and digits") << QByteArray("Ab-2Cd") << false << true;
    }

    void lockedFromEnvironment()
    {
        QFETCH(QByteArray, password);
        QFETCH(bool, locked);
        QFETCH(bool, refused);
        // Set before freshSimulator so the new simulator sees it.
        EnvVar env("VORNEXA_SIM_LOCKED", password);
        // Registered before the simulator is made, because that is when the warning is emitted.
        // QTest fails the test if an ignored message never arrives.
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("VORNEXA_SIM_LOCKED must be six"));
        SimDevice *dev = freshSimulator();
        QVERIFY(dev);

        LinkRun run;
        QVERIFY(run.startAndRead());
        // In a locked device every output's lock item carries the locked mark, but the six
        // password bytes appear only in output 0.
        PresetData expected = g_DefaultData;
        if (locked) {
            for (OutputRecord &o : expected.out)
                o.lock.marker = g_LockedMark;
            std::memcpy(expected.out[0].lock.password, password.constData(), 6);
        }
        {
            QMutexLocker lock(&g_ModelMutex);
            QCOMPARE(isDataLocked(), locked);
            QCOMPARE(dataDifference(g_CurData, expected), QString());
        }
        // A device made new again holds the same lock.
        run.stop();
        // After a reset the device must still report the lock taken from the environment. The lock
        // byte of output 5's lock item is checked against the locked or unlocked mark.
        HidSimulator::active()->resetAll();
        QCOMPARE(uint8_t(dev->output(0, 5).at(kOutLock * kItemSize)), locked ? g_LockedMark : g_UnlockedMark);
    }

    void frameLog()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("frames.log");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A line written beforehand proves the simulator appends to an existing log instead of
            // replacing it.
            f.write("earlier line\n");
        }
        // Readable by all, as a file made with a common umask.
        const auto owner = QFile::ReadOwner | QFile::WriteOwner;
        // Group and other get read access here, so the later checks show that the simulator
        // narrowed the mode.
        QVERIFY(QFile::setPermissions(path, owner | QFile::ReadGroup | QFile::ReadOther));
        EnvVar env("VORNEXA_SIM_LOG", path.toLocal8Bit());
        SimDevice *dev = freshSimulator();
        QVERIFY(dev);
        // One millisecond earlier, so a stamp written in the same millisecond still counts as
        // after the start.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        {
            // Inner scope, so the run is over before the log is read.
            LinkRun run;
            QVERIFY(run.startAndRead());
            run.stop();
        }

        QStringList other;
        const QList<LogLine> log = readLog(path, &other);
        QCOMPARE(other, QStringList{"earlier line"});              // appended, not replaced
        // Requests and answers come in pairs, so the line count is at least twice 18.
        QVERIFY(log.size() >= 2 * 18);

        QList<QByteArray> received;
        int polls = 0;
        // Each line must have a valid time inside the run and a valid frame. Each received request
        // must be followed at once by a sent reply with the same class, channel and value. A reply
        // to an output request must carry that output's current record. Status polls are counted;
        // every other request is kept in order.
        for (int i = 0; i < log.size(); ++i) {
            const LogLine &l = log[i];
            QVERIFY2(l.time.isValid() && l.time >= before && l.time <= QDateTime::currentDateTime(),
                     qPrintable(QString::number(i)));
            QVERIFY(isValidFrame(l.frame));
            if (!l.received)
                continue;
            // Each request is followed by its answer.
            QVERIFY(i + 1 < log.size() && !log[i + 1].received);
            const FrameHeader &req = headerOf(l.frame);
            const FrameHeader &ans = headerOf(log[i + 1].frame);
            QCOMPARE(ans.type, uint8_t(kReplyData));
            QCOMPARE(ans.devClass, req.devClass);
            QCOMPARE(ans.channel, req.channel);
            QCOMPARE(ans.value, req.value);
            if (req.devClass == kClassOutput)
                QCOMPARE(payloadOf(log[i + 1].frame), dev->output(0, req.channel));
            if (isStatusPoll(l.frame))
                ++polls;
            else
                received << l.frame;
        }
        // The host frames logged must match the device's own record, in order, and so must the
        // poll count.
        QCOMPARE(received, dev->hostFrames());
        QCOMPARE(polls, dev->statusPollCount());
        QCOMPARE(frameKeys(received).mid(0, 6),
                 QStringList({"R9/4/0v0", "R9/2/0v0", "R9/5/0v0", "R9/52/0v0", "R9/8/0v0", "R9/0/0v0"}));

        // A log is the user's alone, whether the simulator created it or it
        // was there: lock items carry the password.
        const QString created = dir.filePath("created.log");
        // Opening a log path that does not yet exist creates the file. The file must then give no
        // permission bits to group or others.
        QVERIFY(SimFrameLog::open(created));
        QVERIFY(QFileInfo::exists(created));
        const auto others = QFile::ReadOther | QFile::ReadGroup | QFile::WriteOther | QFile::WriteGroup;
        QCOMPARE(QFileInfo(created).permissions() & others, QFile::Permissions());
        // The existing log, made readable to all above, has also lost its group and other bits,
        // while the owner's read and write bits remain.
        QCOMPARE(QFileInfo(path).permissions() & others, QFile::Permissions());
        QCOMPARE(QFileInfo(path).permissions() & owner, owner);
    }

    // A log that cannot be opened or written is reported once; the device
    // answers as before.
    void frameLogFails_data()
    {
        // Rows cover a missing folder and a path that is a folder. The disk-full row is added only
        // where /dev/full exists.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder missing") << "no-such-folder/frames.log" << "cannot open the frame log";
        QTest::newRow("a folder") << "." << "cannot open the frame log";
        if (QFileInfo::exists("/dev/full"))
            QTest::newRow("disk full") << "/dev/full" << "writing the frame log /dev/full failed";
    }

    void frameLogFails()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A relative path resolves inside the temporary folder; "." is that folder itself.
        const QString target = QDir(dir.path()).absoluteFilePath(path);
        // What is not a regular file keeps its mode (a device is everyone's).
        const QFile::Permissions mode = QFileInfo(target).permissions();
        EnvVar env("VORNEXA_SIM_LOG", target.toLocal8Bit());
        s_warnings.clear();
        // Swapped in so warnings can be counted, and restored once the run's scope has closed.
        QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
        bool read = false;
        {
            SimDevice *dev = freshSimulator();
            HidSimulator::active()->addDevice();
            if (dev) {
                LinkRun run;
                read = run.startAndRead();
            }
        }
        qInstallMessageHandler(previous);
        // The read still succeeds, and exactly one warning mentions the failure, even though every
        // frame exchange tries to log.
        QVERIFY(read);
        QCOMPARE(s_warnings.size(), 1);
        QVERIFY2(s_warnings.first().contains(message), qPrintable(s_warnings.first()));
        // No folder is created for a log path whose folder is missing.
        QVERIFY(!QFileInfo::exists(dir.filePath("no-such-folder")));
        QCOMPARE(QFileInfo(target).permissions(), mode);
    }
};

VX_TEST_MAIN(TestSimLink, linkStart())
#include "tst_simlink.moc"
