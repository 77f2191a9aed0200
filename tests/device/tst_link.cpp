// The link thread against the simulated processor: version check, full read,
// edits, bulk transfers and the device faults the link must survive.
#include "tst_linksupport.h"
#include "records/ProductStrings.h"

#include <QElapsedTimer>
#include <cstring>

namespace {
QByteArray bytes(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}
} // namespace

// A link whose thread only hands one blocking signal to the GUI thread.
class BlockingEmitter : public DataCommunication
{
public:
    std::atomic<int> result{-1};

protected:
    void run() override
    {
        result = announceAndWait([](DataCommunication *d) { emit d->ReOpenUSB(); }) ? 1 : 0;
    }
};

class TestLink : public QObject
{
    Q_OBJECT

private:
    SimDevice *dev = nullptr;

    // Host frames (status polls left out) logged after index `from`.
    QList<QByteArray> framesSince(int from) const
    {
        return dev->hostFrames().mid(from);
    }

    // Waits until the device has seen a frame with this key after `from`.
    bool waitForFrame(const QString &key, int from, int timeoutMs = kWaitLimitMs)
    {
        return QTest::qWaitFor([&] { return frameKeys(framesSince(from)).contains(key); },
                               timeoutMs);
    }

    // Waits until n further status polls went out: the link is idle again.
    void waitIdlePolls(int n)
    {
        const int start = dev->statusPollCount();
        QTRY_VERIFY_WITH_TIMEOUT(dev->statusPollCount() >= start + n, kWaitLimitMs);
    }

private slots:
    void init()
    {
        dev = resetWorld();
    }

    void versionAndFullRead()
    {
        // Device data that differ from the program's defaults.
        const QByteArray out3 = pattern(kOutputRecordLength, 3);
        dev->setOutput(0, 3, out3);
        dev->setName(0, QByteArray("Hall\0", 5) + QByteArray(11, '\0'));
        dev->setName(4, QByteArray("Preset4") + QByteArray(9, '\0'));
        dev->setSysByte(kSysDefaultSource, 3);

        LinkRun run;
        QVERIFY(run.startAndRead());
        waitIdlePolls(2);
        deliverPosted();

        QCOMPARE(intArgs(*run.progress), range(1, 17));
        QCOMPARE(run.dataOver->count(), 1);
        QCOMPARE(run.bar->count(), 1);
        QCOMPARE(run.closed->count(), 0);
        QCOMPARE(run.link->progressTotal(), 17);

        const QStringList expected = {
            "R9/4/0v0",
            "R9/2/0v0", "R9/5/0v0", "R9/52/0v0", "R9/8/0v0",
            "R9/0/0v0", "R9/0/0v1", "R9/0/0v2", "R9/0/0v3", "R9/0/0v4", "R9/0/0v5", "R9/0/0v6",
            "R4/0/119v0", "R4/1/119v0", "R4/2/119v0", "R4/3/119v0", "R4/4/119v0", "R4/5/119v0",
        };
        QCOMPARE(frameKeys(dev->hostFrames()).mid(0, expected.size()), expected);

        QMutexLocker lock(&g_ModelMutex);
        QCOMPARE(g_DeviceVersion, dev->versionText().left(11));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurData.out[3]), kOutputRecordLength), out3);
        QCOMPARE(std::memcmp(&g_SentData.out, &g_CurData.out, sizeof g_CurData.out), 0);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_CurData.name), 5), QByteArray("Hall\0", 5));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(g_StoredPresets[3].name), 8), QByteArray("Preset4\0", 8));
        QCOMPARE(int(g_CurSys.b[kSysDefaultSource]), 3);
        QCOMPARE(std::memcmp(g_SentSys.b, g_CurSys.b, sizeof g_CurSys.b), 0);
    }

    void versionCheck_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("expected") << "VEDA-RI1.00" << true;
        QTest::newRow("last two differ") << "VEDA-RI1.7x" << true;
        QTest::newRow("ninth differs") << "VEDA-RI1,00" << false;
        QTest::newRow("foreign") << "VEDB-RX2.00" << false;
        QTest::newRow("too short") << "VEDA-RI1" << false;
        QTest::newRow("empty") << "" << false;
    }

    void versionCheck()
    {
        QFETCH(QString, version);
        QFETCH(bool, accepted);
        dev->setVersionText(version);
        const QByteArray before(reinterpret_cast<const char *>(&g_CurData), sizeof g_CurData);

        LinkRun run;
        QVERIFY(run.start());
        if (accepted) {
            QVERIFY(waitCount(*run.dataOver));
            QCOMPARE(run.closed->count(), 0);
            QMutexLocker lock(&g_ModelMutex);
            QCOMPARE(g_DeviceVersion, version);
        } else {
            QVERIFY(waitCount(*run.closed));
            deliverPosted();
            QCOMPARE(run.closed->count(), 1);
            QCOMPARE(run.progress->count(), 0);
            QCOMPARE(run.bar->count(), 0);
            QCOMPARE(dev->hostFrames().size(), 1);      // the version read alone
            QMutexLocker lock(&g_ModelMutex);
            QVERIFY(g_DeviceVersion.isEmpty());
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurData), sizeof g_CurData), before);
        }
    }

    void wrongVersionSwitch()
    {
        dev->setFault(SimFault::WrongVersion);
        LinkRun run;
        QVERIFY(run.start());
        QVERIFY(waitCount(*run.closed));
        QCOMPARE(run.dataOver->count(), 0);
    }

    void bandEditThenCustomName()
    {
        dev->setSysByte(kSysPresetNo, 0);   // the rename then changes no preset number
        LinkRun run;
        QVERIFY(run.startAndRead());
        const int from = dev->hostFrames().size();
        {
            QMutexLocker lock(&g_ModelMutex);
            g_CurData.out[2].band[5].setGainValue(g_CurData.out[2].band[5].gainValue() + 35);
        }
        QVERIFY(waitForFrame("W4/2/5v0", from));
        QVERIFY(waitForFrame("W9/0/0v0", from));
        waitIdlePolls(3);

        const QList<QByteArray> sent = framesSince(from);
        QCOMPARE(frameKeys(sent), QStringList({"W4/2/5v0", "W9/0/0v0"}));
        QByteArray band(reinterpret_cast<const char *>(&g_CurData.out[2].band[5]), kItemSize);
        QCOMPARE(payloadOf(sent.at(0)), band);
        QCOMPARE(payloadOf(sent.at(1)).left(7), QByteArray("Custom\0", 7));
        QCOMPARE(dev->output(0, 2).mid(5 * kItemSize, kItemSize), band);
        QCOMPARE(dev->name(0).left(7), QByteArray("Custom\0", 7));
        QVERIFY(run.name->count() >= 1);
        QMutexLocker lock(&g_ModelMutex);
        QVERIFY(!g_DataEdited);
    }

    // While the GUI thread is busy nothing may pile up behind it: the idle
    // link polls the status without it, one poll at a time, and the reports
    // stored meanwhile are announced once. An edit made afterwards is the
    // next thing sent.
    void busyGuiThreadPilesNoPolls()
    {
        dev->setSysByte(kSysPresetNo, 0);
        LinkRun run;
        QVERIFY(run.startAndRead());
        waitIdlePolls(2);
        QCoreApplication::processEvents();
        const int polls = dev->statusPollCount();
        const int announced = run.lamp->count();
        // The GUI thread is busy, running no events, while five polls go out.
        QElapsedTimer busy;
        busy.start();
        while (dev->statusPollCount() < polls + 5 && busy.elapsed() < kWaitLimitMs)
            QThread::msleep(5);
        QVERIFY2(dev->statusPollCount() >= polls + 5, qPrintable(QString::number(dev->statusPollCount() - polls)));
        QCoreApplication::processEvents();          // whatever waited has run now
        QVERIFY2(sendQueueSize() <= 1, qPrintable(QString::number(sendQueueSize())));
        QVERIFY2(run.lamp->count() <= announced + 2, qPrintable(QString::number(run.lamp->count() - announced)));

        const int from = dev->hostFrames().size();
        {
            QMutexLocker lock(&g_ModelMutex);
            g_CurData.out[1].band[2].setGainValue(g_CurData.out[1].band[2].gainValue() + 10);
        }
        QVERIFY(waitForFrame("W9/0/0v0", from));
        QCOMPARE(frameKeys(framesSince(from)), QStringList({"W4/1/2v0", "W9/0/0v0"}));
    }

    // The idle rhythm: the link polls in the cycle of its detector run and
    // then pauses for two cycles, so the device sees no more than one poll
    // per two cycle pauses, however the threads are scheduled.
    void idleLinkPollsEveryOtherCycle()
    {
        LinkRun run;
        QVERIFY(run.startAndRead());
        waitIdlePolls(2);
        QElapsedTimer t;
        t.start();
        const int polls = dev->statusPollCount();
        QTest::qWait(300);      // the time the rhythm is measured over
        QTRY_VERIFY_WITH_TIMEOUT(dev->statusPollCount() > polls, kWaitLimitMs);
        const int n = dev->statusPollCount() - polls;
        const qint64 ms = t.elapsed();
        QVERIFY2(n >= 1 && n <= ms / (2 * DataCommunication::kCyclePauseMs) + 1,
                 qPrintable(QStringLiteral("%1 polls in %2 ms").arg(n).arg(ms)));
    }

    // A status report is announced to the GUI thread only when it would
    // change the live data: the polls of an idle link wake nothing else,
    // and a control turned on the device is announced at its next report.
    void statusAnnouncedOnlyWhenItChangesSomething()
    {
        LinkRun run;
        QVERIFY(run.startAndRead());
        waitIdlePolls(2);
        QCoreApplication::processEvents();
        const int announced = run.lamp->count();
        waitIdlePolls(5);
        QCoreApplication::processEvents();
        QCOMPARE(run.lamp->count(), announced);

        uint8_t volume = 0;
        {
            QMutexLocker lock(&g_ModelMutex);
            volume = g_CurSys.b[kSysMasterVolume];
        }
        dev->setSysByte(kSysMasterVolume, uint8_t(volume == 10 ? 11 : 10));
        QTRY_VERIFY(run.lamp->count() > announced);
    }

    // Which sent items rename the data "Custom": EQ bands, crossovers and
    // mix levels do; the main item, the lock item, music items 10 and 13 and
    // system items do not.
    void sentItemRename_data()
    {
        QTest::addColumn<QString>("where");     // 'o' output item, 'm' music item, 's' system byte
        QTest::addColumn<int>("output");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("output band") << "o" << 3 << 17 << 0 << "W4/3/17v0" << true;
        QTest::newRow("mute item 31") << "o" << 1 << 31 << 0 << "W4/1/31v0" << false;
        QTest::newRow("crossover 32") << "o" << 4 << 32 << 1 << "W4/4/32v0" << true;
        QTest::newRow("mix level 33") << "o" << 0 << 33 << 2 << "W4/0/33v0" << true;
        QTest::newRow("mix level 34") << "o" << 5 << 34 << 7 << "W4/5/34v0" << true;
        QTest::newRow("item 35") << "o" << 2 << 35 << 0 << "W4/2/35v0" << true;
        QTest::newRow("lock item 36") << "o" << 2 << 36 << 3 << "W4/2/36v0" << false;
        QTest::newRow("music band") << "m" << 0 << 4 << 2 << "W3/0/4v0" << true;
        QTest::newRow("music item 10") << "m" << 0 << 10 << 0 << "W3/0/10v0" << false;
        QTest::newRow("music item 11") << "m" << 0 << 11 << 0 << "W3/0/11v0" << true;
        QTest::newRow("music item 12") << "m" << 0 << 12 << 5 << "W3/0/12v0" << true;
        QTest::newRow("music item 13") << "m" << 0 << 13 << 1 << "W3/0/13v0" << false;
        QTest::newRow("master volume") << "s" << 0 << 0 << int(kSysMasterVolume) << "W9/2/0v0" << false;
        QTest::newRow("mixer item") << "s" << 0 << 0 << int(kSysDefaultSource) << "W9/8/0v0" << false;
    }

    void sentItemRename()
    {
        QFETCH(QString, where);
        QFETCH(int, output);
        QFETCH(int, item);
        QFETCH(int, byte);
        QFETCH(QString, frame);
        QFETCH(bool, renamed);
        dev->setSysByte(kSysPresetNo, 0);   // the rename then changes no preset number
        LinkRun run;
        QVERIFY(run.startAndRead());
        const int from = dev->hostFrames().size();
        {
            QMutexLocker lock(&g_ModelMutex);
            uint8_t *p = where == "o" ? g_CurData.out[output].item(item) + byte
                       : where == "m" ? g_CurData.music.item(item) + byte : g_CurSys.b + byte;
            *p ^= 1;
        }
        QVERIFY(waitForFrame(frame, from));
        if (renamed)
            QVERIFY(waitForFrame("W9/0/0v0", from));
        waitIdlePolls(5);
        QCOMPARE(frameKeys(framesSince(from)), renamed ? QStringList({frame, "W9/0/0v0"}) : QStringList({frame}));
        QCOMPARE(run.name->count(), renamed ? 1 : 0);
        if (renamed)
            QCOMPARE(dev->name(0).left(7), QByteArray("Custom\0", 7));
    }

    void editDuringFullRead()
    {
        // Slow replies, so that the edit lands between the replies for
        // output 1 and output 6.
        dev->setReplyDelayMs(30);
        LinkRun run;
        QVERIFY(run.start());
        QTRY_VERIFY_WITH_TIMEOUT(intArgs(*run.progress).contains(12), kWaitLimitMs);
        uint16_t edited = 0;
        {
            QMutexLocker lock(&g_ModelMutex);
            QVERIFY(!g_BulkRequest);
            edited = uint16_t(g_CurData.out[0].band[3].gainValue() + 20);
            g_CurData.out[0].band[3].setGainValue(edited);
            g_CurSys.b[kSysMasterVolume] = uint8_t(g_CurSys.b[kSysMasterVolume] + 1);
        }
        QVERIFY(waitCount(*run.dataOver));
        QTRY_COMPARE_WITH_TIMEOUT(rd16(reinterpret_cast<const uint8_t *>(dev->output(0, 0).constData())
                                       + 3 * kItemSize + 2),
                                  edited, kWaitLimitMs);
        uint8_t volume = 0;
        {
            QMutexLocker lock(&g_ModelMutex);
            volume = g_CurSys.b[kSysMasterVolume];
        }
        QTRY_COMPARE_WITH_TIMEOUT(uint8_t(dev->sys().at(kSysMasterVolume)), volume, kWaitLimitMs);
    }

    void bulkTransfer_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("keys");   // every frame of the transfer, in order

        const QString mute = QStringLiteral("W9/5/0v0");
        auto outputs = [](const char *dir, int dataId, int value) {
            QStringList k;
            for (int o = 0; o < kOutputCount; ++o)
                k << QStringLiteral("%1%2/%3/%4v%5").arg(QLatin1String(dir)).arg(4).arg(o).arg(dataId).arg(value);
            return k;
        };
        QStringList allPresets = QStringList{"W9/2/0v0", "W9/5/0v0", "W9/52/0v0", "W9/8/0v0"} + outputs("W", 0, 0);
        for (int v = 1; v <= kStoredPresetCount; ++v)
            allPresets += QStringList{QStringLiteral("W9/0/0v%1").arg(v)} + outputs("W", 0, v);
        QStringList readAll;
        for (int v = 1; v <= kStoredPresetCount; ++v)
            readAll += outputs("R", kWholeChannel, v);
        QStringList mixItems;
        for (int o = 0; o < kOutputCount; ++o)
            for (int item : {33, 34, 35})
                mixItems << QStringLiteral("W4/%1/%2v0").arg(o).arg(item);

        QTest::newRow("scene file") << "current" << (QStringList{mute} + outputs("W", 0, 0) + QStringList{mute});
        QTest::newRow("whole machine") << "all" << (QStringList{mute} + allPresets + QStringList{mute});
        QTest::newRow("both requests")
            << "both" << (QStringList{mute} + outputs("W", 0, 0) + allPresets + QStringList{mute});
        QTest::newRow("store preset 3") << "store" << (QStringList{"W9/0/0v3", "W9/0/0v0"} + outputs("W", 0, 3));
        QTest::newRow("recall preset 2")
            << "recall2" << (QStringList{mute} + outputs("R", 0, 2) + QStringList{"W9/0/0v0", mute});
        QTest::newRow("recall current") << "recall0" << outputs("R", 0, 0);
        QTest::newRow("read all presets") << "readall" << readAll;
        QTest::newRow("channel types, outputs")
            << "types4" << (QStringList{mute, "W9/2/0v0", "W9/6/0v0"} + outputs("W", 0, 0) + QStringList{mute});
        QTest::newRow("channel types, mix")
            << "types3" << (QStringList{mute, "W9/2/0v0", "W9/6/0v0", "W3/0/0v0"} + mixItems + QStringList{mute});
    }

    void bulkTransfer()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, keys);
        const int frames = keys.size();

        for (int v = 1; v <= kStoredPresetCount; ++v)
            for (int o = 0; o < kOutputCount; ++o)
                dev->setOutput(v, o, pattern(kOutputRecordLength, v * 10 + o));
        LinkRun run;
        QVERIFY(run.startAndRead());
        run.progress->clear();
        const int from = dev->hostFrames().size();
        QByteArray sentSys;
        {
            QMutexLocker lock(&g_ModelMutex);
            for (int v = 0; v < kStoredPresetCount; ++v) {
                std::memcpy(&g_StoredPresets[v].out, pattern(sizeof g_StoredPresets[v].out, 100 + v).constData(),
                            sizeof g_StoredPresets[v].out);
                storeName(g_StoredPresets[v].name, 14, QStringLiteral("P%1").arg(v + 1));
            }
            g_CurData.out[4].band[0].setFrequency(777);
            std::memcpy(&g_SentData.out, &g_CurData.out, sizeof g_CurData.out);
            sentSys = bytes(g_SentSys.b, sizeof g_SentSys.b);
            if (kind == "current" || kind == "both")
                g_SendCurrentRequest = true;
            if (kind == "all" || kind == "both")
                g_SendAllPresetsRequest = true;
            if (kind == "store")
                g_StorePresetRequest = true;
            if (kind.startsWith("recall")) {
                g_RecallPresetRequest = true;
                g_DevicePresetNo = kind.right(1).toInt();
            }
            if (kind == "store")
                g_DevicePresetNo = 3;
            if (kind == "types4")
                g_TypeOutputConfigRequest = true;
            if (kind == "types3")
                g_TypeMixConfigRequest = true;
            if (kind == "readall")
                g_ReadAllPresetsRequest = true;
            else
                g_BulkRequest = true;
        }
        QTRY_VERIFY_WITH_TIMEOUT(run.progress->count() >= frames, kWaitLimitMs);
        waitIdlePolls(3);
        QCOMPARE(intArgs(*run.progress), range(1, frames));
        QCOMPARE(run.link->progressTotal(), frames);
        const QList<QByteArray> sent = framesSince(from).mid(0, frames);
        QCOMPARE(frameKeys(sent), keys);
        // Payloads: items from the last-sent copies as they stood (master
        // sound forced by the mute frames, off for everything in between),
        // whole records and names of the stored presets, the current name.
        for (int i = 0; i < frames; ++i) {
            QMutexLocker model(&g_ModelMutex);
            const FrameHeader &h = headerOf(sent.at(i));
            const int v = h.value;
            QByteArray want;
            if (h.type == kFrameRead) {
                want = QByteArray(kReadPayloadLength, '\0');
            } else if (h.devClass == kClassSys && h.channel == kSysName) {
                want = bytes(v ? g_StoredPresets[v - 1].name : g_CurData.name, 15) + '\0';
            } else if (h.devClass == kClassSys) {
                QByteArray sys = sentSys;
                sys[kSysSoundOn] = char(i == frames - 1 ? 1 : 0);
                const int first = h.channel == kSysMain ? 0 : h.channel == kSysMisc ? 8
                                : h.channel == kSysChTypes ? 16 : h.channel == kSysPreset ? 24 : 32;
                want = sys.mid(first, kItemSize);
            } else if (h.devClass == kClassMusic) {
                want = bytes(&g_SentData.music, kMusicRecordLength);
            } else if (v != 0) {
                want = bytes(&g_StoredPresets[v - 1].out[h.channel], kOutputRecordLength);
            } else if (h.length() == kOutputRecordLength) {
                want = bytes(&g_SentData.out[h.channel], kOutputRecordLength);
            } else {
                want = bytes(g_SentData.out[h.channel].item(h.dataId), kItemSize);
            }
            QVERIFY2(payloadOf(sent.at(i)) == want, qPrintable(QStringLiteral("frame %1 %2").arg(i + 1).arg(keys.at(i))));
        }

        if (kind == "all" || kind == "both") {
            QCOMPARE(run.download->count(), 1);
            QCOMPARE(run.download->at(0).at(0).toBool(), true);
            for (int v = 1; v <= kStoredPresetCount; ++v) {
                QCOMPARE(dev->output(v, 2), QByteArray(reinterpret_cast<const char *>(&g_StoredPresets[v - 1].out[2]),
                                                       kOutputRecordLength));
                QCOMPARE(dev->name(v).left(3), QStringLiteral("P%1").arg(v).toLatin1() + '\0');
            }
        }
        if (kind == "current" || kind == "all" || kind == "both") {
            QCOMPARE(rd16(reinterpret_cast<const uint8_t *>(dev->output(0, 4).constData())), uint16_t(777));
            // The mute frames force byte 14 only: off first, on last.
            QCOMPARE(uint8_t(payloadOf(framesSince(from).first()).at(kSysSoundOn - 8)), uint8_t(0));
            QCOMPARE(uint8_t(payloadOf(framesSince(from).at(frames - 1)).at(kSysSoundOn - 8)), uint8_t(1));
        }
        if (kind == "readall") {
            QVERIFY(waitCount(*run.allData));
            QCOMPARE(run.download->count(), 1);
            QCOMPARE(run.download->at(0).at(0).toBool(), false);
            QMutexLocker lock(&g_ModelMutex);
            for (int v = 1; v <= kStoredPresetCount; ++v)
                for (int o = 0; o < kOutputCount; ++o)
                    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_StoredPresets[v - 1].out[o]),
                                        kOutputRecordLength),
                             pattern(kOutputRecordLength, v * 10 + o));
        }
        if (kind == "recall2") {
            QTRY_COMPARE_WITH_TIMEOUT(run.dataOver->count(), 2, kWaitLimitMs);
            QMutexLocker lock(&g_ModelMutex);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurData.out[5]), kOutputRecordLength),
                     pattern(kOutputRecordLength, 25));
            QCOMPARE(std::memcmp(&g_SentData.out, &g_CurData.out, sizeof g_CurData.out), 0);
        }
        QCOMPARE(run.closed->count(), 0);
    }

    void echoedWritesAreAcknowledgements()
    {
        dev->addFault(SimFaultRule(SimFault::EchoWrites));
        LinkRun run;
        QVERIFY(run.startAndRead());
        const int from = dev->hostFrames().size();
        QByteArray before;
        {
            QMutexLocker lock(&g_ModelMutex);
            g_CurData.out[2].band[7].setFrequency(1234);
            before = QByteArray(reinterpret_cast<const char *>(&g_CurData.out[2]), kOutputRecordLength);
        }
        QVERIFY(waitForFrame("W4/2/7v0", from));
        QVERIFY(waitForFrame("W9/0/0v0", from));
        waitIdlePolls(3);
        QMutexLocker lock(&g_ModelMutex);
        // The echo of an item write must not land at the start of the record.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_CurData.out[2]), kOutputRecordLength), before);
        QCOMPARE(run.closed->count(), 0);
    }

    // Faults: the link recovers within its budget, or ends with USB_Closed
    // well before a hang, and never crashes.
    void faults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("skip");       // matching frames before the fault
        QTest::addColumn<bool>("recovers");
        QTest::newRow("pending then answer") << int(SimFault::PendingFirst) << 3 << true;
        QTest::newRow("split reply") << int(SimFault::SplitReply) << 0 << true;
        QTest::newRow("bad checksum, then good") << int(SimFault::BadChecksumThenGood) << 2 << true;
        QTest::newRow("bad checksum") << int(SimFault::BadChecksum) << 2 << false;
        QTest::newRow("no reply") << int(SimFault::NoReply) << 5 << false;
        QTest::newRow("pending for ever") << int(SimFault::PendingForever) << 5 << false;
        QTest::newRow("vanishes mid-read") << int(SimFault::Vanish) << 6 << false;
    }

    void faults()
    {
        QFETCH(int, fault);
        QFETCH(int, skip);
        QFETCH(bool, recovers);
        dev->setPendingCount(4);
        dev->addFault(SimFaultRule(SimFault(fault)).onType(kFrameRead).after(skip).times(recovers ? -1 : 1));

        LinkRun run;
        QElapsedTimer t;
        t.start();
        QVERIFY(run.start());
        if (recovers) {
            QVERIFY(waitCount(*run.dataOver));
            QCOMPARE(intArgs(*run.progress), range(1, 17));
            QCOMPARE(run.closed->count(), 0);
        } else {
            QVERIFY(waitCount(*run.closed));
            QVERIFY2(t.elapsed() < 7000, qPrintable(QString::number(t.elapsed())));
            QCOMPARE(run.dataOver->count(), 0);
            // The frame in flight stays queued for the next link.
            QVERIFY(sendQueueSize() > 0);
            deliverPosted();
            QCOMPARE(run.closed->count(), 1);
        }
    }

    void stopWakesBlockedRead()
    {
        LinkRun run;
        QVERIFY(run.startAndRead());
        dev->addFault(SimFaultRule(SimFault::NoReply));
        waitIdlePolls(1);                    // a poll is now waiting for its reply
        QElapsedTimer t;
        t.start();
        QVERIFY(run.link->stopLink(2000));
        QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
        QVERIFY(run.link->isFinished());
        QCOMPARE(sendQueueSize(), 0);

        // A newer link's queue is not touched by the stopped one, and its
        // late signals reach nobody.
        {
            QMutexLocker q(&g_SendQueueMutex);
            g_SendQueue.append(QByteArray("marker"));
            g_SendProgress.append(0);
        }
        run.link->SendSYSID(kSysLamp);
        run.link->queueReadAll();
        run.link->requestVersion();
        deliverPosted();
        QCOMPARE(sendQueueSize(), 1);
        QCOMPARE(run.closed->count(), 0);
        clearSendQueue();
    }

    void blockingSignal_data()
    {
        QTest::addColumn<bool>("stopFirst");
        QTest::newRow("delivered") << false;
        QTest::newRow("stopped while waiting") << true;
    }

    void blockingSignal()
    {
        QFETCH(bool, stopFirst);
        BlockingEmitter link;
        bool reopened = false;
        connect(&link, &DataCommunication::ReOpenUSB, this, [&reopened] { reopened = true; });
        link.start();
        if (stopFirst) {
            // The GUI thread waits for the link without running its events:
            // the link must not wait for the GUI thread in turn.
            QElapsedTimer t;
            t.start();
            QVERIFY(link.stopLink(3000));
            QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
            QCOMPARE(link.result.load(), 0);
            deliverPosted();
            QVERIFY(!reopened);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(link.result.load(), 1, kWaitLimitMs);
            QVERIFY(reopened);
        }
    }

    // The idle link polls the device; the poll that finds it gone ends the
    // link by itself, without waiting for the removal notice.
    void vanishWhileIdle()
    {
        LinkRun run;
        QVERIFY(run.startAndRead());
        waitIdlePolls(3);
        dev->vanish();
        QVERIFY(waitCount(*run.closed));
        deliverPosted();
        QCOMPARE(run.closed->count(), 1);
    }

    // The detector hands a scene download to its slot through the GUI
    // thread's event queue. A link stopped in between must not leave the
    // sub-request up, or the next bulk request (here a device-preset store)
    // is served as that download.
    void stopBeforeDownloadSlot_data()
    {
        QTest::addColumn<bool>("slotRunsLate");
        QTest::newRow("link deleted before the slot") << false;
        QTest::newRow("slot runs on the stopped link") << true;
    }

    void stopBeforeDownloadSlot()
    {
        QFETCH(bool, slotRunsLate);
        {
            LinkRun run;
            QVERIFY(run.startAndRead());
            {
                QMutexLocker lock(&g_ModelMutex);
                g_SendCurrentRequest = true;
                g_BulkRequest = true;
            }
            // No events run here, so the slot waits while the detector
            // takes the request.
            QElapsedTimer t;
            t.start();
            for (;;) {
                {
                    QMutexLocker lock(&g_ModelMutex);
                    if (!g_BulkRequest)
                        break;
                }
                QVERIFY(t.elapsed() < kWaitLimitMs);
                QThread::msleep(2);
            }
            QVERIFY(run.link->stopLink(2000));
            run.tool.closeDevice();
            if (slotRunsLate)
                QCoreApplication::processEvents();
            run.link.reset();
            LinkStateFixture::reset();
            QMutexLocker lock(&g_ModelMutex);
            QVERIFY(!g_SendCurrentRequest && !g_SendAllPresetsRequest);
        }

        dev->clearLog();
        LinkRun next;
        QVERIFY(next.startAndRead());
        const int from = dev->hostFrames().size();
        {
            QMutexLocker lock(&g_ModelMutex);
            g_DevicePresetNo = 3;
            g_StorePresetRequest = true;
            g_BulkRequest = true;
        }
        QVERIFY(waitForFrame("W4/5/0v3", from));
        waitIdlePolls(3);
        QStringList store{"W9/0/0v3", "W9/0/0v0"};
        for (int o = 0; o < kOutputCount; ++o)
            store << QStringLiteral("W4/%1/0v3").arg(o);
        QCOMPARE(frameKeys(framesSince(from)), store);
        QMutexLocker lock(&g_ModelMutex);
        QVERIFY(!g_StorePresetRequest && !g_BulkRequest);
    }

    // The reply budget of a cycle is 5.0 s from its start: a reply just
    // inside it is taken, one just outside ends the link.
    void replyBudget_data()
    {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("taken");
        QTest::newRow("reply at 4.9 s") << 4900 << true;
        QTest::newRow("no reply by 5.1 s") << 5100 << false;
    }

    void replyBudget()
    {
        QFETCH(int, delayMs);
        QFETCH(bool, taken);
        LinkRun run;
        QVERIFY(run.startAndRead());
        dev->setReplyDelayMs(delayMs);
        // A poll sent after the change: its reply comes this late. The
        // next poll goes out only once that reply was taken.
        waitIdlePolls(1);
        deliverPosted();
        const int polls = dev->statusPollCount();
        if (taken) {
            QTRY_VERIFY_WITH_TIMEOUT(dev->statusPollCount() > polls, kWaitLimitMs);
            QCOMPARE(run.closed->count(), 0);
        } else {
            QVERIFY(waitCount(*run.closed));
            QCOMPARE(dev->statusPollCount(), polls);
        }
    }

    // A write that the device holds back does not hold up the GUI thread:
    // the stop reaches it, and so does closing the device.
    void stopReachesHeldWrite_data()
    {
        QTest::addColumn<bool>("closeFirst");
        QTest::newRow("unlink") << false;
        QTest::newRow("device closed first") << true;
    }

    void stopReachesHeldWrite()
    {
        QFETCH(bool, closeFirst);
        LinkRun run;
        QVERIFY(run.startAndRead());
        dev->setWriteHoldMs(10000);
        // The next poll's write is held by now; the simulator shows no sign
        // of a held write, and a stop before it only tests less.
        QTest::qWait(100);
        QElapsedTimer t;
        t.start();
        if (closeFirst)
            run.tool.closeDevice();
        QVERIFY(run.link->stopLink(2000));
        if (!closeFirst)
            run.tool.closeDevice();
        QVERIFY2(t.elapsed() < 500, qPrintable(QString::number(t.elapsed())));
        QVERIFY(run.link->isFinished());
    }

    void deviceClosedUnderTheLink()
    {
        LinkRun run;
        QVERIFY(run.startAndRead());
        dev->addFault(SimFaultRule(SimFault::NoReply));
        waitIdlePolls(1);                   // a poll is waiting for its reply
        // The main window's removal handling closes first: the read ends
        // quietly. Nothing shows that it has ended: a time for a report of
        // the loss to come.
        run.tool.closeDevice();
        QTest::qWait(200);
        QVERIFY(run.link->isRunning());
        QCOMPARE(run.closed->count(), 0);
        QVERIFY(run.link->stopLink(2000));
    }
};

VX_TEST_MAIN(TestLink, linkStart())
#include "tst_link.moc"
