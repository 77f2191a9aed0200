// One link cycle at a time, against a scripted device handle: for each kind
// of head (none, a read, a write, the version read, a frame too long for
// the reports) and each kind of reply or device fault, what the cycle
// writes, what it leaves in the queue, what it reports and how long it
// pauses; and the detector's step, which waits for its own signals.

#include "tst_simutil.h"
#include "tst_linksupport.h"

#include "protocol/BufDataProce.h"
#include "link/LinkCycle.h"
#include "link/LinkReports.h"
#include "link/UpgradeCycle.h"

#include <functional>
#include <utility>

namespace {

// Builds a whole reply frame as the device sends it: hostHeader gets the payload's length so that
// header and payload agree, and assembleFrame joins them. An empty payload gives a header-only
// reply, as the pending and acknowledging rows use.
QByteArray reply(int type, int devClass, int channel, int dataId, int value,
                 const QByteArray &payload = QByteArray())
{
    return assembleFrame(hostHeader(type, devClass, channel, dataId, value, payload.size()), payload);
}

// A device whose input is scripted: the reports of the reply frames given,
// then dry (a failed or closed device). Records what is written to it.
class ScriptedDevice final : public HidHandle
{
public:
    // Reports still to be read, in order. Once this is empty, every read returns dry.
    QList<QByteArray> input;
    // What a read returns after the scripted reports run out: Failed by default, Closed in the
    // "closed" row.
    HidIo dry = HidIo::Failed;
    // When this is not Ok, every write returns it and nothing is recorded, so written stays empty.
    HidIo writeResult = HidIo::Ok;
    std::function<void()> beforeFirstRead; // runs as the first report is read
    // Each report accepted by write, as given, leading byte included.
    QList<QByteArray> written;

    // Frames are split into reports and appended, so several replies come back to back in the
    // order given.
    void answer(const QList<QByteArray> &frames)
    {
        for (const QByteArray &f : frames)
            input += frameToReports(f);
    }
    // The frames written, as frame keys (a frame starts a report).
    QStringList writtenKeys() const
    {
        // Rebuilds frames from the written reports: the first byte of each report is dropped, the
        // header in the first report gives the frame's length, and reports are joined until that
        // many bytes are collected.
        QStringList keys;
        for (int i = 0; i < written.size();) {
            const QByteArray first = written.at(i).mid(1);
            // Example: a header whose length field is 8 gives total = kFrameHeaderSize + 10, the
            // header plus 8 payload bytes plus 2 trailing bytes.
            const int total = kFrameHeaderSize + headerOf(first).length() + 2;
            QByteArray frame;
            while (frame.size() < total && i < written.size())
                frame += written.at(i++).mid(1);
            // left(total) cuts off the padding of the frame's last report before the key is made.
            keys << frameKey(frame.left(total));
        }
        return keys;
    }

    // The report is recorded only on success, so a failed write leaves no trace in written.
    HidIo write(const QByteArray &report, int) override
    {
        if (writeResult != HidIo::Ok)
            return writeResult;
        written << report;
        return HidIo::Ok;
    }
    HidIo read(QByteArray &report, int) override
    {
        // std::exchange clears the hook before calling it, so it runs at most once even if later
        // reads follow.
        if (beforeFirstRead)
            std::exchange(beforeFirstRead, nullptr)();
        if (input.isEmpty())
            return dry;
        report = input.takeFirst();
        return HidIo::Ok;
    }
    void purge() override {}
    // After close, isOpen reports false; reopenDevice in Reports never reopens it.
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString path() const override { return QStringLiteral("/dev/scripted"); }

private:
    bool m_open = true;
};

// What the cycle reports, in order; stopping as the link's own: its queue
// stopped.
class Reports final : public LinkReports
{
public:
    // Holds a reference only, so the queue must outlive this object. CycleParts declares queue
    // before reports, which gives that order.
    explicit Reports(const SendQueue &queue) : m_queue(queue) {}

    // Names of the announcements in call order; totals and progress steps carry their number, as
    // in "total 17" or "progress 5".
    QStringList heard;
    // Pauses are recorded, not slept, so a cycle returns at once and oneCycle can check the single
    // pause it asked for.
    QList<int> pauses;
    // Callbacks handed over by behindDetectorSignals, kept until the test calls one. Calling it
    // stands for the GUI thread having handled the detector's signals.
    QList<std::function<void()>> behind;

    bool stopping() const override { return m_queue.isStopped(); }
    void pause(int ms) override { pauses << ms; }
    void linkLost() override { heard << QStringLiteral("lost"); }
    void setProgressTotal(int total) override { heard << QStringLiteral("total %1").arg(total); }
    int countReply() override { return 0; }
    void progressStep(int n) override { heard << QStringLiteral("progress %1").arg(n); }
    void fullReadQueued() override { heard << QStringLiteral("full read"); }
    void statusStored() override { heard << QStringLiteral("status"); }
    void dataReplaced() override { heard << QStringLiteral("data"); }
    void allPresetsRead() override { heard << QStringLiteral("all presets"); }
    void upgradeText(const QString &) override {}
    void upgradeDone() override {}
    // A reopen always fails here.
    bool reopenDevice() override { return false; }
    void behindDetectorSignals(std::function<void()> done) override { behind << done; }

private:
    const SendQueue &m_queue;
};

// A link's parts around its cycle, on the scripted device.
struct CycleParts {
    // Members are built in declaration order: each part after the ones it is given. io is set on
    // the device in the constructor, before any cycle runs.
    SendQueue queue;
    Reports reports{queue};
    BufDataProce proc;
    LinkDevice device;
    UpgradeCycle upgrade{reports, queue, proc, device};
    LinkCycle cycle{reports, queue, proc, device, upgrade};
    std::shared_ptr<ScriptedDevice> io = std::make_shared<ScriptedDevice>();

    CycleParts()
    {
        device.io = io;
        // Every row starts from an empty send queue, so queueKeys shows only what the row and its
        // cycle put there.
        clearSendQueue();
    }
    ~CycleParts() { queue.detach(); }
};

// Reads the global send queue under its mutex, as frame keys comparable with the rows'
// expectations.
QStringList queueKeys()
{
    QMutexLocker q(&g_SendQueueMutex);
    return frameKeys(g_SendQueue);
}

// Copies one output record under the model mutex. Index 2 is the third output, the one the column
// comment calls output 3 and that readOut asks for.
QByteArray outputBytes(int o)
{
    QMutexLocker lock(&g_ModelMutex);
    return QByteArray(reinterpret_cast<const char *>(&g_CurData.out[o]), kOutputRecordLength);
}

} // namespace

class TestLinkCycle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneCycle_data();
    void oneCycle();
    void detectorWaitsForItsSignals();
};

void TestLinkCycle::init()
{
    // An empty request set and a model that is entirely sent give a cycle with nothing queued
    // nothing to send, so it polls the status.
    ModelFixture::reset(ModelFixture::ClearRequests);
    ModelFixture::build().allSent();
    // Marks a device as open; only the "no device" row clears it.
    g_UsbOpen = true;
}

void TestLinkCycle::cleanup()
{
    // Cleared again so the open flag does not carry over into the next test.
    g_UsbOpen = false;
    LinkStateFixture::reset();
}

void TestLinkCycle::oneCycle_data()
{
    QTest::addColumn<QByteArray>("head");        // empty: nothing queued
    QTest::addColumn<QByteArrayList>("replies"); // the device's frames
    // The fault to stage: empty for none, or "write fails", "closed", "no device" or "stopped".
    QTest::addColumn<QString>("event");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("queued"); // the queue after the cycle
    QTest::addColumn<QStringList>("heard");
    // The only pause expected; oneCycle compares the whole pause list with this single value.
    QTest::addColumn<int>("pause");
    QTest::addColumn<bool>("stored"); // output 3 holds the reply

    const int S = kReplyData, Q = kReplyAck, R = kReplyPending, w = kWholeChannel;
    // A read of the whole record of output index 2, the record outputBytes(2) watches.
    const QByteArray readOut = readFrame(kClassOutput, 2, w);
    const QByteArray writeBand = writeFrame(kClassOutput, 2, 5, 0, pattern(8, 1));
    // Data reply for the same output carrying a full record; stored rows compare output 2 with its
    // payload.
    const QByteArray outReply = reply(S, kClassOutput, 2, w, 0, pattern(kOutputRecordLength, 2));
    const QByteArray version = readFrame(kClassSys, kSysVersion);
    const QStringList readOutKey = {frameKey(readOut)};
    const QStringList none;
    // oneCycle gives every head but the version read the progress value 5, so a consumed head is
    // heard as "progress 5".
    const QStringList progress = {QStringLiteral("progress 5")};

    QTest::newRow("read, answered")
        << readOut << QByteArrayList{outReply} << "" << readOutKey << none << progress << 5 << true;
    // A pending reply does not end the read: the cycle reads again, stores the data that follows
    // and still pauses once.
    QTest::newRow("read, answered after a pending reply")
        << readOut << QByteArrayList{reply(R, kClassOutput, 2, w, 0), outReply} << "" << readOutKey
        << none << progress << 5 << true;
    QTest::newRow("read, acknowledged without data")
        << readOut << QByteArrayList{reply(Q, kClassOutput, 2, w, 0)} << "" << readOutKey << none
        << progress << 5 << false;
    QTest::newRow("write, acknowledged")
        << writeBand << QByteArrayList{reply(Q, kClassOutput, 2, 5, 0)} << ""
        << QStringList{frameKey(writeBand)} << none << progress << 5 << false;
    QTest::newRow("write, answered by its echo")
        << writeBand << QByteArrayList{reply(S, kClassOutput, 2, 5, 0, pattern(8, 1))} << ""
        << QStringList{frameKey(writeBand)} << none << progress << 5 << false;
    // A reply for output index 3 does not answer the head, so the head stays queued; the input
    // then runs dry with Failed and the link is reported lost.
    QTest::newRow("read, the reply of another output, then the device fails")
        << readOut
        << QByteArrayList{reply(S, kClassOutput, 3, w, 0, pattern(kOutputRecordLength, 2))} << ""
        << readOutKey << readOutKey << QStringList{"lost"} << 5 << false;
    // An unknown reply type leaves the head queued but, unlike a dry read, reports nothing.
    QTest::newRow("read, a reply of an unknown type")
        << readOut << QByteArrayList{reply(0x33, kClassOutput, 2, w, 0)} << "" << readOutKey
        << readOutKey << none << 5 << false;
    // The version read's progress is 0, so nothing is heard for it; the matching version replaces
    // the queue with the full read and announces its total of 17.
    QTest::newRow("version read, the expected version")
        << version
        << QByteArrayList{reply(S, kClassSys, kSysVersion, 0, 0, QByteArray("VEDA-RI1.00\0", 12))}
        << "" << QStringList{frameKey(version)} << frameKeys(FrameBatches::readAll().frames)
        << QStringList{"total 17", "full read"} << 5 << false;
    // A different version empties the queue and reports the link lost.
    QTest::newRow("version read, another version")
        << version
        << QByteArrayList{reply(S, kClassSys, kSysVersion, 0, 0, QByteArray("VEDA-XX1.00\0", 12))}
        << "" << QStringList{frameKey(version)} << none << QStringList{"lost"} << 5 << false;
    // Nothing reaches the device; the head stays queued and the link is reported lost.
    QTest::newRow("the write fails") << readOut << QByteArrayList{outReply} << "write fails" << none
                                     << readOutKey << QStringList{"lost"} << 5 << false;
    // A Closed read leaves the head queued but, unlike Failed, reports nothing.
    QTest::newRow("the device closed during the read")
        << readOut << QByteArrayList{} << "closed" << readOutKey << readOutKey << none << 5
        << false;
    // The queue stops between the write and the reply, and a newer queue puts its version read on
    // the global queue. The reply is then neither stored nor announced.
    QTest::newRow("the link stopped as the reply came, a newer link queued its version read")
        << readOut << QByteArrayList{outReply} << "stopped" << readOutKey
        << QStringList{frameKey(version)} << none << 5 << false;
    // One byte longer than the chunk buffer: nothing is written, the frame is gone from the queue
    // and nothing is heard.
    QTest::newRow("a frame too long for the reports")
        << QByteArray(kChunkBufferSize + 1, '\x6b') << QByteArrayList{outReply} << "" << none
        << none << none << 5 << false;
    // With no device open the head stays queued and the cycle waits the idle time instead of the
    // cycle pause.
    QTest::newRow("no device open") << readOut << QByteArrayList{outReply} << "no device" << none
                                    << readOutKey << none << LinkCycle::kIdleWaitMs << false;
    // The poll writes the status read and stores the reply, announced as "status", then pauses
    // twice the cycle pause.
    QTest::newRow("nothing queued, nothing changed: the status poll")
        << QByteArray()
        << QByteArrayList{reply(S, kClassSys, kSysLamp, 0, 0,
                                QByteArray(kLampSize, char(kSourceBluetooth)))}
        << "" << QStringList{frameKey(readFrame(kClassSys, kSysLamp))} << none
        << QStringList{"status"} << 2 * LinkCycle::kCyclePauseMs << false;
}

void TestLinkCycle::oneCycle()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArrayList, replies);
    QFETCH(QString, event);
    QFETCH(QStringList, written);
    QFETCH(QStringList, queued);
    QFETCH(QStringList, heard);
    QFETCH(int, pause);
    QFETCH(bool, stored);

    CycleParts parts;
    // An empty head means nothing is queued before the cycle.
    if (!head.isEmpty()) {
        FrameBatch b;
        b.frames = {head};
        // The version read gets progress 0, every other head gets 5, matching the heard column.
        b.progress = {head == readFrame(kClassSys, kSysVersion) ? 0 : 5};
        QVERIFY(parts.queue.append(b));
    }
    parts.io->answer(replies);
    // A second queue standing for a newer link; it is detached at the end of the row.
    SendQueue newer;
    if (event == QLatin1String("write fails"))
        parts.io->writeResult = HidIo::Failed;
    else if (event == QLatin1String("closed"))
        parts.io->dry = HidIo::Closed;
    else if (event == QLatin1String("no device"))
        g_UsbOpen = false;
    else if (event == QLatin1String("stopped"))
        parts.io->beforeFirstRead = [&] {
            parts.queue.stop();
            newer.restartWith(readFrame(kClassSys, kSysVersion));
        };
    // Snapshot for rows that must leave output 2 untouched.
    const QByteArray before = outputBytes(2);

    parts.cycle.run();

    QCOMPARE(parts.io->writtenKeys(), written);
    QCOMPARE(queueKeys(), queued);
    QCOMPARE(parts.reports.heard, heard);
    QCOMPARE(parts.reports.pauses, QList<int>{pause});
    // Compared with the last reply's payload, since a pending reply may come first.
    if (stored)
        QCOMPARE(outputBytes(2), payloadOf(replies.last()));
    else
        QCOMPARE(outputBytes(2), before);
    newer.detach();
}

// A detector run that found something leaves the sending to the GUI thread's
// slots; until its signals have been handled there, the cycles neither run
// it again nor poll the status.
void TestLinkCycle::detectorWaitsForItsSignals()
{
    CycleParts parts;
    // Catches the detector's request to send output data, which it leaves to the GUI thread.
    QSignalSpy sent(&parts.proc, &BufDataProce::sendOutputData);
    // A gain edit on band 3 of output 0 gives the detector something to find.
    ModelFixture::build().output(0).band(3).gain(650);
    parts.cycle.run();
    QCOMPARE(sent.count(), 1);
    // The signal names output 0 and band 3, the edit made above.
    QCOMPARE(sent.at(0), QVariantList({0, 3}));
    // One deferred callback means the cycle is now waiting for the GUI thread.
    QCOMPARE(parts.reports.behind.size(), 1);
    QCOMPARE(parts.reports.pauses, QList<int>{LinkCycle::kCyclePauseMs});

    // Its signal not handled yet: a cycle does nothing but pause.
    parts.cycle.run();
    parts.cycle.run();
    QCOMPARE(sent.count(), 1);
    QCOMPARE(parts.io->written.size(), 0);
    QCOMPARE(queueKeys(), QStringList());
    QCOMPARE(parts.reports.pauses.size(), 3);

    // Handled: the next run finds nothing more and polls the status.
    parts.reports.behind.takeFirst()();
    parts.io->answer({reply(kReplyData, kClassSys, kSysLamp, 0, 0, QByteArray(kLampSize, 0))});
    parts.cycle.run();
    QCOMPARE(sent.count(), 1);
    QCOMPARE(parts.io->writtenKeys(), QStringList{frameKey(readFrame(kClassSys, kSysLamp))});
    // Twice the cycle pause marks a status poll, as in the oneCycle status row.
    QCOMPARE(parts.reports.pauses.last(), 2 * LinkCycle::kCyclePauseMs);
}

VX_TEST_MAIN(TestLinkCycle, linkStart())

#include "tst_linkcycle.moc"
