// The simulated processor: its answers, its memory of what was written, and
// every fault switch, through the backend interface a link uses.

#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "tst_simutil.h"
#include "sim/HidSimulator.h"
#include "hid/UdevMonitor.h"
#include "tst_waits.h"

#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <thread>

#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

// Builds a byte array from small integers, keeping only the low 8 bits of each; bytes({44, 0, 0,
// 0}) gives the four bytes 44, 0, 0, 0.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// Fills n bytes with (i * 7 + seed) & 0xFF, so pattern(4, 1) is 1, 8, 15, 22. Different seeds give
// records that tell apart, and the same call always gives the same bytes to compare against.
QByteArray pattern(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + seed) & 0xFF);
    return b;
}

QString text(const QByteArray &payload)
{
    // Reads the payload as Latin-1 and stops at the first NUL, so zero padding after the text
    // never enters a comparison; qstrnlen is bounded by the size, so a payload without a NUL is
    // taken whole.
    return QString::fromLatin1(payload.constData(), int(qstrnlen(payload.constData(), uint(payload.size()))));
}

} // namespace

// Each test starts from a reset simulator and an open handle made in init; cleanup closes whatever
// handle the test left in m_h.
class TestHidSim : public QObject
{
    Q_OBJECT

private:
    // Installed once in initTestCase and kept for all tests; resetAll in init brings its state
    // back between tests.
    HidSimulator *m_sim = nullptr;
    // Fetched again after every resetAll, because tests work on the device the simulator holds at
    // that moment.
    SimDevice *m_dev = nullptr;
    // Tests may replace this handle, after a vanish or a restart, or close it; cleanup works on
    // the current one.
    HidHandlePtr m_h;

    HidHandlePtr openDevice()
    {
        // Reads the path anew on each call, because a device that returns under another path is
        // opened there. exclusiveOpenAndIds shows that other ids, another path or a second open
        // while one is held are refused.
        return m_sim->open(m_dev->path(), 0x0483, 0x5750, 0x0200);
    }

    QByteArray handshakeReport()
    {
        // Byte 0 stays zero and the 64 bytes after it hold 32 copies of the pair 0x43, 0x11, which
        // the simulator takes as the bootloader handshake.
        QByteArray hs(65, '\0');
        for (int i = 0; i < 32; ++i) {
            hs[1 + 2 * i] = char(0x43);
            hs[2 + 2 * i] = char(0x11);
        }
        return hs;
    }

    // The command's reply channel, or -1 without a reply.
    int answer(int command, const QByteArray &payload)
    {
        // Sends the command as the channel of a system-class write and waits for at most one reply
        // for 100 ms. The bootloader answers with the command as channel and a refusal with 0, so
        // 0 means refused and -1 means nothing came.
        const SimExchange ex = simExchange(m_h, writeFrame(kClassSys, command, 0, 0, payload), 1, 100);
        return ex.replies.isEmpty() ? -1 : ex.replies.first().header.channel;
    }

private slots:
    void initTestCase()
    {
        // Resets the shared model before the backend is installed, then checks that
        // HidBackend::instance() now returns this simulator, so code going through the backend
        // reaches it.
        ModelFixture::reset();
        m_sim = HidSimulator::install();
        QVERIFY(m_sim);
        QCOMPARE(HidBackend::instance(), static_cast<HidBackend *>(m_sim));
    }

    void init()
    {
        // Every test starts from a reset device; a failed open stops the test before any exchange.
        m_sim->resetAll();
        m_dev = m_sim->device();
        m_h = openDevice();
        QVERIFY(m_h);
    }

    void cleanup()
    {
        // Closing gives up the exclusive hold, which the next init's open needs; m_h may already
        // be null or closed after a vanish.
        if (m_h)
            m_h->close();
        m_h.reset();
    }

    void versionRead()
    {
        // A version read gets one data reply on the system class whose channel is the version
        // channel; text() cuts the NUL padding before the compare.
        SimExchange ex = simExchange(m_h, readFrame(kClassSys, kSysVersion));
        QCOMPARE(ex.replies.size(), 1);
        const SimReply &r = ex.replies.first();
        QCOMPARE(r.header.type, uint8_t(kReplyData));
        QCOMPARE(r.header.devClass, uint8_t(kClassSys));
        QCOMPARE(r.header.channel, uint8_t(kSysVersion));
        QCOMPARE(text(r.payload), g_ExpectedDeviceVersion);

        // The new text shows on the next read without reopening the handle.
        m_dev->setVersionText("VEDA-RI1.07");
        ex = simExchange(m_h, readFrame(kClassSys, kSysVersion));
        // value(0) gives an empty reply when nothing came, so the compare fails instead of reading
        // past the list.
        QCOMPARE(text(ex.replies.value(0).payload), QString("VEDA-RI1.07"));
    }

    void writeThenReadBack_data()
    {
        // The fourth argument of writeFrame and readFrame is the stored preset, 0 being the
        // current data; offset is where the written bytes sit in the whole-channel reply.
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<int>("offset");        // where the written bytes show in the reply
        QTest::addColumn<QByteArray>("expected");

        // Items are 8 bytes, so item k of a channel shows at k * 8: item 5 of output 3 at 40.
        const QByteArray item = pattern(8, 3);
        const QByteArray record = pattern(kOutputRecordLength, 5);
        const QByteArray musicRec = pattern(kMusicRecordLength, 9);
        QTest::newRow("output item, current data")
            << writeFrame(kClassOutput, 3, 5, 0, item) << readFrame(kClassOutput, 3, kWholeChannel, 0)
            << 5 * 8 << item;
        QTest::newRow("lock item of output 1")
            << writeFrame(kClassOutput, 0, kOutLock, 0, item) << readFrame(kClassOutput, 0, kWholeChannel, 0)
            << kOutLock * 8 << item;
        QTest::newRow("whole output, current data")
            << writeFrame(kClassOutput, 5, 0, 0, record) << readFrame(kClassOutput, 5, kWholeChannel, 0)
            << 0 << record;
        // The second report of this frame begins with the bootloader's
        // handshake bytes: it is still part of the frame.
        QByteArray handshakeLike = record;
        // The first report holds the frame header and kReportDataSize - kFrameHeaderSize payload
        // bytes, so this index is the first payload byte of the second report; the simulator must
        // keep reading it as part of the frame and not as a handshake.
        handshakeLike[kReportDataSize - kFrameHeaderSize] = char(0x43);
        handshakeLike[kReportDataSize - kFrameHeaderSize + 1] = char(0x11);
        QTest::newRow("whole output, a report looks like the handshake")
            << writeFrame(kClassOutput, 1, 0, 0, handshakeLike) << readFrame(kClassOutput, 1, kWholeChannel, 0)
            << 0 << handshakeLike;
        // Written to stored preset 4 and read back from preset 4; storedPresetsStaySeparate checks
        // that the current data stays as it was.
        QTest::newRow("whole output, stored preset 4")
            << writeFrame(kClassOutput, 2, 0, 4, record) << readFrame(kClassOutput, 2, kWholeChannel, 4)
            << 0 << record;
        // Music item 11 shows at 11 * 8 = 88 in the whole music record.
        QTest::newRow("music item")
            << writeFrame(kClassMusic, 0, 11, 0, item) << readFrame(kClassMusic, 0, kWholeChannel, 0)
            << 11 * 8 << item;
        QTest::newRow("whole music, stored preset 6")
            << writeFrame(kClassMusic, 0, 0, 6, musicRec) << readFrame(kClassMusic, 0, kWholeChannel, 6)
            << 0 << musicRec;
        // System items are read by their own channel, so the written bytes begin the reply at
        // offset 0.
        QTest::newRow("system item 2") << writeFrame(kClassSys, kSysMain, 0, 0, item)
                                       << readFrame(kClassSys, kSysMain) << 0 << item;
        QTest::newRow("system item 5") << writeFrame(kClassSys, kSysMisc, 0, 0, item)
                                       << readFrame(kClassSys, kSysMisc) << 0 << item;
        QTest::newRow("system item 52") << writeFrame(kClassSys, kSysPreset, 0, 0, item)
                                        << readFrame(kClassSys, kSysPreset) << 0 << item;
        QTest::newRow("system item 8") << writeFrame(kClassSys, kSysMixer, 0, 0, item)
                                       << readFrame(kClassSys, kSysMixer) << 0 << item;
        // The name goes out as 16 bytes but comes back as 13, so "Custom" is expected with 7 zeros
        // after it.
        QTest::newRow("current name")
            << writeFrame(kClassSys, kSysName, 0, 0, QByteArray("Custom").leftJustified(16, '\0'))
            << readFrame(kClassSys, kSysName, 0, 0) << 0 << QByteArray("Custom").leftJustified(13, '\0');
        // Fifteen letters are written and only the first 13, "ABCDEFGHIJKLM", come back.
        QTest::newRow("name of stored preset 3, cut to 13 bytes")
            << writeFrame(kClassSys, kSysName, 0, 3, QByteArray("ABCDEFGHIJKLMNO").leftJustified(16, '\0'))
            << readFrame(kClassSys, kSysName, 0, 3) << 0 << QByteArray("ABCDEFGHIJKLM");
    }

    void writeThenReadBack()
    {
        QFETCH(QByteArray, write);
        QFETCH(QByteArray, read);
        QFETCH(int, offset);
        QFETCH(QByteArray, expected);

        // Every write gets exactly one acknowledgement before the read.
        SimExchange ack = simExchange(m_h, write);
        QCOMPARE(ack.replies.size(), 1);
        QCOMPARE(ack.replies[0].header.type, uint8_t(kReplyAck));
        // The ack must echo bytes 8 and 6 of the frame just written; taking them from the frame
        // lets each row check its own channel and preset.
        QCOMPARE(ack.replies[0].header.channel, uint8_t(write[8]));
        QCOMPARE(ack.replies[0].header.value, uint8_t(write[6]));

        SimExchange ex = simExchange(m_h, read);
        QCOMPARE(ex.replies.size(), 1);
        QCOMPARE(ex.replies[0].header.type, uint8_t(kReplyData));
        // Only the written span is compared, e.g. bytes 40 to 47 for item 5; the rest of the
        // record may hold anything.
        QCOMPARE(ex.replies[0].payload.mid(offset, expected.size()), expected);
    }

    void storedPresetsStaySeparate()
    {
        // output(preset, output): preset 0 is the current data; preset 4 of output 2 is the one
        // written.
        const QByteArray before = m_dev->output(0, 2);
        QCOMPARE(simExchange(m_h, writeFrame(kClassOutput, 2, 0, 4, pattern(296, 1))).replies.size(), 1);
        // Current data stays as it was.
        QCOMPARE(m_dev->output(0, 2), before);            // the current data did not move
        // Stored preset 4 of output 2 holds the written bytes.
        QCOMPARE(m_dev->output(4, 2), pattern(296, 1));
        // Preset 5 keeps what it held before.
        QCOMPARE(m_dev->output(5, 2), before);            // other presets neither
    }

    void recallAndDelete()
    {
        // setOutput takes the preset first and the output second, so this fills output 4 of stored
        // preset 2.
        m_dev->setOutput(2, 4, pattern(296, 11));
        m_dev->setName(2, "Club");
        // A recall read (data id 0, value v) answers the preset's output and
        // loads it into the current data.
        SimExchange ex = simExchange(m_h, readFrame(kClassOutput, 4, 0, 2));
        // A recall read returns one reply.
        QCOMPARE(ex.replies.size(), 1);
        // The reply's payload is the stored preset's output record.
        QCOMPARE(ex.replies[0].payload, pattern(296, 11));
        // The reply carries the recalled preset number as its value.
        QCOMPARE(ex.replies[0].header.value, uint8_t(2));
        // The reply's data id is 0, as in the recall request.
        QCOMPARE(ex.replies[0].header.dataId, uint8_t(0));
        // The recall also copies the preset into the current data of output 4.
        QCOMPARE(m_dev->output(0, 4), pattern(296, 11));
        // The current-preset system byte is set to the recalled number.
        QCOMPARE(uint8_t(m_dev->sys()[kSysPresetNo]), uint8_t(2));

        // An all-zero name deletes the preset.
        QCOMPARE(simExchange(m_h, writeFrame(kClassSys, kSysName, 0, 2, QByteArray(16, '\0'))).replies.size(), 1);
        // Reading the deleted name gives 13 zero bytes.
        ex = simExchange(m_h, readFrame(kClassSys, kSysName, 0, 2));
        // Thirteen zero bytes is how a deleted name reads back.
        QCOMPARE(ex.replies.value(0).payload, QByteArray(13, '\0'));
    }

    void outOfRangeRequestsGetAnAck()
    {
        // Nothing to read there: 'Q' without payload, and nothing stored.
        const QByteArray sysBefore = m_dev->sys();
        // Each frame names an output, preset or name slot past what the simulator holds: output 6,
        // output preset 7, name 9, output 9 and name 8. Each must still get exactly one
        // acknowledgement with no payload.
        for (const QByteArray &f : {readFrame(kClassOutput, 6, kWholeChannel, 0),
                                    readFrame(kClassOutput, 1, kWholeChannel, 7),
                                    readFrame(kClassSys, kSysName, 0, 9),
                                    writeFrame(kClassOutput, 9, 3, 0, pattern(8, 0)),
                                    writeFrame(kClassSys, kSysName, 0, 8, QByteArray(16, 'x'))}) {
            SimExchange ex = simExchange(m_h, f);
            QCOMPARE(ex.replies.size(), 1);
            QCOMPARE(ex.replies[0].header.type, uint8_t(kReplyAck));
            QCOMPARE(ex.replies[0].payload.size(), 0);
        }
        // The refused name write to preset 8 left the system bytes as they were.
        QCOMPARE(m_dev->sys(), sysBefore);
    }

    void statusReportFollowsOwnControls()
    {
        // Sets three controls directly on the device, bypassing the link, so the status reply must
        // come from the device's own state.
        m_dev->setSysByte(kSysSource, kSourceBluetooth);
        m_dev->setSysByte(kSysMasterVolume + 2, 33);
        m_dev->setSysByte(kSysSoundOn, 0);
        SimExchange ex = simExchange(m_h, readFrame(kClassSys, kSysLamp));
        QCOMPARE(ex.replies.size(), 1);
        const QByteArray s = ex.replies[0].payload;
        // The status reply is 30 bytes: the source is byte 0, the byte at kSysMasterVolume + 2
        // shows at 4, and the sound switch at 14.
        QCOMPARE(s.size(), 30);
        QCOMPARE(int(s[0]), int(kSourceBluetooth));
        QCOMPARE(int(s[4]), 33);
        QCOMPARE(int(s[14]), 0);
        // Status polls are counted, not logged.
        QCOMPARE(m_dev->statusPollCount(), 1);
        // The poll is counted but not written to the host frame log.
        QVERIFY(m_dev->hostFrames().isEmpty());
    }

    void hostFramesAreLogged()
    {
        const QByteArray f1 = readFrame(kClassSys, kSysVersion);
        // A 296-byte write goes out as five reports but is logged as one frame, equal to the bytes
        // built here.
        const QByteArray f2 = writeFrame(kClassOutput, 0, 0, 0, pattern(296, 2));  // five reports
        simExchange(m_h, f1);
        simExchange(m_h, f2);
        // The log keeps frames in the order they were sent.
        QCOMPARE(m_dev->hostFrames(), QList<QByteArray>({f1, f2}));
        m_dev->clearLog();
        QVERIFY(m_dev->hostFrames().isEmpty());
    }

    // ---- fault switches --------------------------------------------------

    void noReply()
    {
        // times(1) limits the fault to one request; waiting 200 ms for one reply ends with
        // Timeout.
        m_dev->addFault(SimFaultRule(SimFault::NoReply).times(1));
        SimExchange ex = simExchange(m_h, readFrame(kClassSys, kSysVersion), 1, 200);
        QCOMPARE(ex.replies.size(), 0);
        QCOMPARE(ex.last, HidIo::Timeout);
        // Only once: the same request again is answered.
        ex = simExchange(m_h, readFrame(kClassSys, kSysVersion));
        QCOMPARE(ex.replies.size(), 1);
    }

    void pendingThenAnswer()
    {
        // Two pending replies 5 ms apart precede the answer, so three replies are awaited.
        m_dev->setPendingCount(2);
        m_dev->setPendingIntervalMs(5);
        m_dev->setFault(SimFault::PendingFirst, 1);
        SimExchange ex = simExchange(m_h, readFrame(kClassSys, kSysMain), 3);
        QCOMPARE(ex.replies.size(), 3);
        QCOMPARE(ex.replies[0].header.type, uint8_t(kReplyPending));
        QCOMPARE(ex.replies[1].header.type, uint8_t(kReplyPending));
        // A pending reply names the channel of the request it stands for.
        QCOMPARE(ex.replies[1].header.channel, uint8_t(kSysMain));
        QCOMPARE(ex.replies[2].header.type, uint8_t(kReplyData));
        // The answer itself is the 8-byte system item.
        QCOMPARE(ex.replies[2].payload.size(), 8);
    }

    void pendingForever()
    {
        // At 5 ms apart, twenty pending replies come well within the 2000 ms wait.
        m_dev->setPendingIntervalMs(5);
        m_dev->setFault(SimFault::PendingForever, 1);
        SimExchange ex = simExchange(m_h, readFrame(kClassSys, kSysMain), 20, 2000);
        QCOMPARE(ex.replies.size(), 20);
        for (const SimReply &r : ex.replies)
            QCOMPARE(r.header.type, uint8_t(kReplyPending));
        // The next request ends it.
        ex = simExchange(m_h, readFrame(kClassSys, kSysMain), 1);
        // Pending-forever stops at the next request, which gets its data reply.
        QCOMPARE(ex.replies.value(0).header.type, uint8_t(kReplyData));
    }

    void splitReply()
    {
        // Reads raw reports to see where the reply is split.
        m_dev->setFault(SimFault::SplitReply, 1);
        sendFrame(m_h, readFrame(kClassSys, kSysVersion));
        QByteArray first;
        QCOMPARE(m_h->read(first, 500), HidIo::Ok);
        // The test pins these two bytes of the first report: 0xEE at index 64 and 0x6B at index
        // 61.
        QCOMPARE(uint8_t(first[64]), uint8_t(0xEE));      // 0xEE ends the first report
        QCOMPARE(uint8_t(first[61]), uint8_t(0x6B));
        FrameReceiver rx;
        // The receiver is fed the 64 data bytes after byte 0; the first report alone does not
        // complete a frame.
        QVERIFY(!rx.assembleBytes(reinterpret_cast<const uint8_t *>(first.constData()) + 1, 64));
        QByteArray second;
        QCOMPARE(m_h->read(second, 500), HidIo::Ok);
        // The second report completes the frame, and the joined payload is the whole version text.
        QVERIFY(rx.assembleBytes(reinterpret_cast<const uint8_t *>(second.constData()) + 1, 64));
        QCOMPARE(text(rx.payload()), g_ExpectedDeviceVersion);

        // A long reply split the same way still arrives whole.
        m_dev->setFault(SimFault::SplitReply, 1);
        SimExchange ex = simExchange(m_h, readFrame(kClassOutput, 1, kWholeChannel, 0));
        QCOMPARE(ex.replies.size(), 1);
        // ex.reports counts the raw reports read for the reply: six for this split output record.
        QCOMPARE(ex.reports, 6);
        // The joined payload equals the device's output record.
        QCOMPARE(ex.replies[0].payload, m_dev->output(0, 1));
    }

    void badChecksum_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("accepted");
        QTest::newRow("bad only") << int(SimFault::BadChecksum) << 0;
        QTest::newRow("bad, then good") << int(SimFault::BadChecksumThenGood) << 1;
    }

    void badChecksum()
    {
        QFETCH(int, fault);
        QFETCH(int, accepted);
        // The bad reply is dropped, counted in ex.dropped and not returned.
        m_dev->setPendingIntervalMs(5);
        m_dev->setFault(SimFault(fault), 1);
        // With only the bad reply there is nothing to accept in 300 ms; the other fault sends a
        // good copy after it.
        SimExchange ex = simExchange(m_h, readFrame(kClassSys, kSysVersion), 1, 300);
        QCOMPARE(ex.dropped, 1);
        QCOMPARE(ex.replies.size(), accepted);
    }

    void wrongVersion()
    {
        // Set without a count, so the version read below still sees it.
        m_dev->setFault(SimFault::WrongVersion);
        // Other reads are not touched by it.
        QCOMPARE(simExchange(m_h, readFrame(kClassSys, kSysMain)).replies.value(0).payload.size(), 8);
        const QString v = text(simExchange(m_h, readFrame(kClassSys, kSysVersion)).replies.value(0).payload);
        QVERIFY(!v.isEmpty());
        // Only the first nine characters are compared, so any reply that differs there counts as a
        // wrong version.
        QVERIFY(v.left(9) != g_ExpectedDeviceVersion.left(9));
    }

    void vanishMidTransfer()
    {
        // Counts removals reported to listeners; atomic because the callback may run on another
        // thread.
        std::atomic<int> removals{0};
        const int id = m_sim->addListener([&](const QString &, bool arrived) {
            if (!arrived)
                ++removals;
        });
        // The second output read of a full read makes the device leave.
        m_dev->addFault(SimFaultRule(SimFault::Vanish).onClass(kClassOutput).after(1).times(1));
        // after(1) lets the first output read through.
        QCOMPARE(simExchange(m_h, readFrame(kClassOutput, 0, kWholeChannel, 0)).replies.size(), 1);
        SimExchange ex = simExchange(m_h, readFrame(kClassOutput, 1, kWholeChannel, 0));
        QCOMPARE(ex.replies.size(), 0);
        // The second read gets nothing, and the link sees Failed, not Timeout.
        QCOMPARE(ex.last, HidIo::Failed);
        QCOMPARE(removals.load(), 1);
        // After a vanish the handle is closed and its writes fail.
        QVERIFY(!m_h->isOpen());
        QByteArray r(65, '\0');
        QCOMPARE(m_h->write(r, 20), HidIo::Failed);
        // The device is gone from the enumeration, so an open is refused.
        QVERIFY(m_sim->enumerate().isEmpty());
        QVERIFY(!openDevice());

        // After reattach the device is listed again and answers on a new handle.
        m_dev->reattach();
        QCOMPARE(m_sim->enumerate().size(), 1);
        m_h = openDevice();
        QVERIFY(m_h);
        QCOMPARE(simExchange(m_h, readFrame(kClassSys, kSysVersion)).replies.size(), 1);
        m_sim->removeListener(id);
    }

    void vanishWithinAFrame()
    {
        // A whole record goes out in five reports; the device leaves after two.
        m_dev->setVanishAfterReports(2);
        // A 296-byte record takes five reports; the vanish comes after the second, so the third
        // write fails.
        const QList<QByteArray> reports = frameToReports(writeFrame(kClassOutput, 0, 0, 0, pattern(296, 6)));
        QCOMPARE(reports.size(), 5);
        QCOMPARE(m_h->write(reports[0], 20), HidIo::Ok);
        QCOMPARE(m_h->write(reports[1], 20), HidIo::Ok);
        QCOMPARE(m_h->write(reports[2], 20), HidIo::Failed);
        QVERIFY(m_sim->enumerate().isEmpty());
        // Since the frame never arrived whole, nothing is logged or stored.
        QVERIFY(m_dev->hostFrames().isEmpty());         // the frame never arrived whole
        QVERIFY(m_dev->output(0, 0) != pattern(296, 6));
    }

    void echoWrites()
    {
        m_dev->setFault(SimFault::EchoWrites);
        const QByteArray item = pattern(8, 4);
        // With echo on, a write is answered with a data reply that repeats its data id and payload
        // instead of an ack.
        SimExchange ex = simExchange(m_h, writeFrame(kClassOutput, 2, 7, 0, item));
        QCOMPARE(ex.replies.size(), 1);
        QCOMPARE(ex.replies[0].header.type, uint8_t(kReplyData));
        QCOMPARE(ex.replies[0].header.dataId, uint8_t(7));
        QCOMPARE(ex.replies[0].payload, item);
        // Reads are answered as always.
        ex = simExchange(m_h, readFrame(kClassOutput, 2, kWholeChannel, 0));
        // The write was still stored: item 7 shows at 56 in the whole-output read.
        QCOMPARE(ex.replies.value(0).payload.mid(7 * 8, 8), item);
    }

    void faultFilters()
    {
        // Only reads of output 3 go unanswered; skip lets the first pass.
        m_dev->addFault(SimFaultRule(SimFault::NoReply).onType(kFrameRead).onClass(kClassOutput)
                            .onChannel(3).after(1));
        QCOMPARE(simExchange(m_h, readFrame(kClassOutput, 3, kWholeChannel, 0)).replies.size(), 1);
        // The filtered rule has no count, so every later read of output 3 goes unanswered until
        // clearFaults.
        QCOMPARE(simExchange(m_h, readFrame(kClassOutput, 3, kWholeChannel, 0), 1, 150).replies.size(), 0);
        // Output 2 and the write to output 3 do not match the filters and are answered.
        QCOMPARE(simExchange(m_h, readFrame(kClassOutput, 2, kWholeChannel, 0)).replies.size(), 1);
        QCOMPARE(simExchange(m_h, writeFrame(kClassOutput, 3, 1, 0, pattern(8, 1))).replies.size(), 1);
        m_dev->clearFaults();
        QCOMPARE(simExchange(m_h, readFrame(kClassOutput, 3, kWholeChannel, 0)).replies.size(), 1);
    }

    void replyDelay()
    {
        // With a 150 ms delay, a 50 ms read times out and a longer one gets the reply.
        m_dev->setReplyDelayMs(150);
        sendFrame(m_h, readFrame(kClassSys, kSysVersion));
        QByteArray r;
        QCOMPARE(m_h->read(r, 50), HidIo::Timeout);
        QCOMPARE(m_h->read(r, 1000), HidIo::Ok);
    }

    // ---- the transport -----------------------------------------------------

    void exclusiveOpenAndIds()
    {
        // Held by m_h, so a second open is refused.
        QVERIFY(!openDevice());                             // held by m_h
        // A wrong last id is refused even while the device is held.
        QVERIFY(!m_sim->open(m_dev->path(), 0x0483, 0x5750, 0x0201));
        // After the close, opens with another id or an unknown path are still refused; only the
        // right ids and path succeed.
        m_h->close();
        QVERIFY(!m_sim->open(m_dev->path(), 0x0483, 0x5751, 0x0200));
        QVERIFY(!m_sim->open("simulator:7", 0x0483, 0x5750, 0x0200));
        m_h = openDevice();
        QVERIFY(m_h);
    }

    void closeWakesBlockedRead()
    {
        std::atomic<int> result{-1};
        QElapsedTimer t;
        t.start();
        std::thread reader([&] {
            QByteArray r;
            // Waits up to 5000 ms on its own thread; the close must end it early with Closed.
            result = int(m_h->read(r, 5000));
        });
        // The read is blocked by now; nothing shows it, and a close before
        // the read only tests less.
        QTest::qWait(50);
        m_h->close();
        reader.join();
        // Well under the 5000 ms read timeout, so the close and not the timeout ended the read.
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(result.load(), int(HidIo::Closed));
        // A new open is a new handle; the old one stays closed.
        HidHandlePtr old = m_h;
        m_h = openDevice();
        QVERIFY(m_h);
        // Reopening gives a new handle; the old one stays closed and reads return Closed.
        QVERIFY(!old->isOpen());
        QByteArray r;
        QCOMPARE(old->read(r, 10), HidIo::Closed);
    }

    void purgeDropsArrivedInput()
    {
        sendFrame(m_h, readFrame(kClassSys, kSysVersion));
        // The simulator's reply is already queued when the write returns, so purge drops it and
        // the read times out.
        m_h->purge();           // the reply arrived with the write
        QByteArray r;
        QCOMPARE(m_h->read(r, 50), HidIo::Timeout);
    }

    void bootloader()
    {
        m_dev->setRestartMs(150);
        // Not listening before the handshake; the firmware answers as usual.
        QCOMPARE(answer(58, QByteArray(16, '\0')), -1);
        QCOMPARE(simExchange(m_h, readFrame(kClassSys, kSysVersion)).replies.size(), 1);

        // The handshake reports are taken without an answer.
        QCOMPARE(m_h->write(handshakeReport(), 20), HidIo::Ok);
        QCOMPARE(m_h->write(handshakeReport(), 20), HidIo::Ok);
        QCOMPARE(m_dev->handshakeReports(), 2);
        QVERIFY(m_dev->inBootloader());
        QByteArray r;
        QCOMPARE(m_h->read(r, 50), HidIo::Timeout);
        // Now only upgrade commands are answered, with the command as channel.
        QVERIFY(simExchange(m_h, readFrame(kClassSys, kSysVersion), 1, 100).replies.isEmpty());
        SimExchange ex = simExchange(m_h, writeFrame(kClassSys, 58, 0, 0, QByteArray(16, '\0')));
        QCOMPARE(ex.replies.value(0).header.channel, uint8_t(58));
        QCOMPARE(ex.replies.value(0).header.type, uint8_t(kReplyAck));

        // 54: the answer comes, then the device restarts and announces its
        // return by itself.
        QStringList seen;
        QMutex seenMutex;
        // Records removals as "-path" and arrivals as "+path"; the mutex guards against the
        // callback running on another thread.
        const int id = m_sim->addListener([&](const QString &path, bool arrived) {
            QMutexLocker l(&seenMutex);
            seen << (arrived ? "+" : "-") + path;
        });
        // Command 54 is answered first; the device then leaves, so the next read on the old handle
        // fails.
        QCOMPARE(answer(54, QByteArray(16, '\0')), 54);
        QCOMPARE(m_h->read(r, 20), HidIo::Failed);
        // Waits for both the removal and the return that the restart reports.
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, kWaitLimitMs);
        m_sim->removeListener(id);
        QCOMPARE(seen, QStringList({"-" + m_dev->path(), "+" + m_dev->path()}));
        m_h = openDevice();
        QVERIFY(m_h);
        // Still the bootloader; an accepted 57 starts the new firmware.
        QCOMPARE(answer(57, bytes({0x12})), 57);
        QVERIFY(!m_dev->inBootloader());
        // The log keeps every upgrade command in order, including the 58 sent before the
        // handshake.
        QCOMPARE(m_dev->upgradeCommands(), QList<int>({58, 58, 54, 57}));
    }

    // What the bootloader checks; a refusal names command 0.
    void bootloaderChecks_data()
    {
        QTest::addColumn<QList<int>>("commands");
        QTest::addColumn<QList<QByteArray>>("payloads");
        QTest::addColumn<bool>("refuseChecksums");
        QTest::addColumn<int>("lastReply");
        const QByteArray block = pattern(48, 3);
        // 47 pattern bytes plus one 0xFF padding byte make a 48-byte block; x is 0x12 XORed with
        // each of its bytes.
        QByteArray padded = pattern(47, 3) + bytes({0xFF});
        uint8_t x = 0x12;
        for (char c : padded)
            x ^= uint8_t(c);
        const QByteArray address0 = QByteArray(4, '\0') + pattern(44, 1);
        const QByteArray address44 = bytes({44, 0, 0, 0}) + pattern(44, 1);
        // Command 57's checksum x covers the padding byte and is accepted, so the last reply is
        // 57.
        QTest::newRow("checksum of the blocks")
            << QList<int>({55, 56, 57}) << QList<QByteArray>({pattern(4, 1), padded, bytes({x})})
            << false << 57;
        // x ^ 0xFF removes the padding byte from the XOR; this checksum is also accepted.
        QTest::newRow("checksum without one padding byte")
            << QList<int>({55, 56, 57})
            << QList<QByteArray>({pattern(4, 1), padded, bytes({uint8_t(x ^ 0xFF)})}) << false << 57;
        // A bare 0x12 as checksum for the 48-byte block is refused with 0.
        QTest::newRow("wrong checksum")
            << QList<int>({49, 50, 51}) << QList<QByteArray>({pattern(4, 1), block, bytes({0x12})})
            << false << 0;
        // With checksums refused, even a lone 57 gets 0.
        QTest::newRow("checksums refused") << QList<int>({57}) << QList<QByteArray>({bytes({0x12})})
                                           << true << 0;
        // Each DSP block is a four-byte little-endian address and 44 data bytes, so after address
        // 0 the next block must begin at 44.
        QTest::newRow("dsp blocks in order")
            << QList<int>({58, 59, 59}) << QList<QByteArray>({QByteArray(16, '\0'), address0, address44})
            << false << 59;
        // Starting at address 44 right after command 58 skips a block and is refused.
        QTest::newRow("dsp block out of order")
            << QList<int>({58, 59}) << QList<QByteArray>({QByteArray(16, '\0'), address44}) << false << 0;
        // A DSP block before command 58 is refused.
        QTest::newRow("dsp block before the erase")
            << QList<int>({59}) << QList<QByteArray>({address0}) << false << 0;
    }

    void bootloaderChecks()
    {
        QFETCH(QList<int>, commands);
        QFETCH(QList<QByteArray>, payloads);
        QFETCH(bool, refuseChecksums);
        QFETCH(int, lastReply);
        m_dev->setRefuseChecksums(refuseChecksums);
        // One handshake report is enough to enter the bootloader here.
        QCOMPARE(m_h->write(handshakeReport(), 20), HidIo::Ok);
        // Every command before the last must be answered with its own channel; only the last is
        // compared to the row's expected reply.
        for (int i = 0; i < commands.size() - 1; ++i)
            QCOMPARE(answer(commands[i], payloads[i]), commands[i]);
        QCOMPARE(answer(commands.last(), payloads.last()), lastReply);
    }

    // After the restart the device may stay away, or come back under
    // another path.
    void restartFaults_data()
    {
        QTest::addColumn<int>("restart");
        QTest::newRow("never back") << int(SimRestart::NeverReturns);
        QTest::newRow("new node") << int(SimRestart::ReturnsMoved);
    }

    void restartFaults()
    {
        // A 50 ms restart time, so waiting 200 ms below covers four restarts.
        m_dev->setRestartMs(50);
        QFETCH(int, restart);
        m_dev->setRestart(SimRestart(restart));
        const QString before = m_dev->path();
        QCOMPARE(m_h->write(handshakeReport(), 20), HidIo::Ok);
        QCOMPARE(answer(54, QByteArray(16, '\0')), 54);
        if (SimRestart(restart) == SimRestart::NeverReturns) {
            // Four restart times: a device that comes back is back by then.
            QTest::qWait(200);
            QVERIFY(m_sim->enumerate().isEmpty());
            return;
        }
        // A moved device comes back under a new path, and its old path can no longer be opened.
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim->enumerate().isEmpty(), kWaitLimitMs);
        const QList<HidDeviceInfo> present = m_sim->enumerate();
        QCOMPARE(present.size(), 1);
        QVERIFY(present.first().path != before);
        QCOMPARE(m_dev->path(), present.first().path);
        QVERIFY(!m_sim->open(before, 0x0483, 0x5750, 0x0200));
        m_h = openDevice();
        QVERIFY(m_h);
        // The returned device is still in the bootloader and accepts 57.
        QCOMPARE(answer(57, bytes({0x12})), 57);
    }

    void monitorRelaysPresence()
    {
        UdevMonitor monitor;
        // The monitor reports the simulator's removals and arrivals as signals carrying the device
        // path.
        QVERIFY(monitor.start());
        QSignalSpy removed(&monitor, &UdevMonitor::deviceRemoved);
        QSignalSpy arrived(&monitor, &UdevMonitor::deviceArrived);
        m_dev->vanish();
        QVERIFY(removed.wait(kWaitLimitMs));
        QCOMPARE(removed.first().first().toString(), m_dev->path());
        m_dev->reattach();
        QVERIFY(arrived.wait(kWaitLimitMs));
        QCOMPARE(arrived.first().first().toString(), m_dev->path());
    }

    void monitorGoneWhileDeviceChanges()
    {
        // Monitors come and go (main windows) while another thread keeps
        // changing the device's presence: no call reaches a deleted monitor.
        std::atomic<bool> done{false};
        // Toggles presence as fast as it can until done is set, so the monitors below keep getting
        // events during their short lives.
        std::thread toggler([&] {
            while (!done) {
                m_dev->vanish();
                m_dev->reattach();
            }
        });
        // A number of monitors in any case, and more until one of them has
        // seen a removal (a slow machine may take a while to deliver one).
        constexpr int kMonitors = 5000;
        QElapsedTimer t;
        t.start();
        int seen = 0;
        // Makes at least 5000 monitors, and keeps going while no removal has been seen, but never
        // beyond kWaitLimitMs.
        for (int made = 0; (made < kMonitors || seen == 0) && t.elapsed() < kWaitLimitMs; ++made) {
            auto *monitor = new UdevMonitor;
            QVERIFY(monitor->start());
            connect(monitor, &UdevMonitor::deviceRemoved, this, [&seen] { ++seen; });
            // Delivers queued signals before the delete, so some of them reach a live monitor and
            // raise seen.
            QCoreApplication::processEvents();
            delete monitor;
        }
        done = true;
        toggler.join();
        // Delivers what is still queued after the toggler has stopped; nothing in it may reach a
        // deleted monitor.
        QCoreApplication::processEvents();
        QVERIFY(seen > 0);
    }
};

// Runs the class through the program's test main with the guiless option.
VX_TEST_MAIN(TestHidSim, testmain::guiless())
#include "tst_hidsim.moc"
