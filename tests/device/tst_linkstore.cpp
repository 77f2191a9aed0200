// Reply checks and stores, driven synchronously through feedReport, and the
// request slots' refusals and payloads. No thread runs here.
#include "tst_linksupport.h"
#include "tst_modelchange.h"
#include "records/ProductStrings.h"

#include <cstring>

namespace {

QByteArray makeFrame(int type, int devClass, int channel, int dataId, int value, const QByteArray &payload)
{
    return assembleFrame(hostHeader(type, devClass, channel, dataId, value, payload.size()), payload);
}

void putHead(const QByteArray &frame, int progress)
{
    // The global queue gets the single frame, with its progress value, as head; g_SendCommand is
    // cleared along with it.
    QMutexLocker q(&g_SendQueueMutex);
    g_SendQueue = {frame};
    g_SendProgress = {progress};
    g_SendCommand.clear();
}

QByteArray headFrame()
{
    QMutexLocker q(&g_SendQueueMutex);
    // value(0) gives an empty array on an empty queue, so callers test isEmpty to see whether the
    // head was removed.
    return g_SendQueue.value(0);
}

// Feeds a reply frame report by report; true when the last report was accepted.
bool feed(DataCommunication &link, const QByteArray &reply)
{
    // Only the last report's result is kept; results of earlier reports are overwritten.
    bool accepted = false;
    // The report is a copy per iteration, so data() yields a writable buffer for feedReport.
    for (QByteArray report : frameToReports(reply))
        accepted = link.feedReport(reinterpret_cast<uint8_t *>(report.data()));
    return accepted;
}

QByteArray bytes(const void *p, int n)
{
    // A raw snapshot of the memory, for byte-exact before and after comparisons.
    return QByteArray(static_cast<const char *>(p), n);
}

} // namespace

class TestLinkStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetWorld();
    }

    void replies_data()
    {
        // accepted is what feed returns, headRemoved whether the queue's head is gone, and check
        // selects the comparison done in replies.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("headRemoved");
        QTest::addColumn<QString>("check");

        const int S = kReplyData, R = kFrameRead, W = kFrameWrite;
        const int w = kWholeChannel;
        // A 100-byte payload fills only the first 100 bytes of output 2, in both the current and
        // the sent copy; the rest keeps its earlier content.
        QTest::newRow("short output payload")
            << makeFrame(R, 4, 2, w, 0, QByteArray(8, 0)) << makeFrame(S, 4, 2, w, 0, pattern(100, 1))
            << true << true << "short";
        // Whole channel with value 3 goes to stored preset 3, index 2 of g_StoredPresets, as the
        // "preset" check reads it.
        QTest::newRow("output of a stored preset")
            << makeFrame(R, 4, 2, w, 3, QByteArray(8, 0)) << makeFrame(S, 4, 2, w, 3, pattern(296, 2))
            << true << true << "preset";
        // Data id 0 with value 3 is a recalled output: it lands in the current and the sent data,
        // and no stored preset changes.
        QTest::newRow("recalled output")
            << makeFrame(R, 4, 2, 0, 3, QByteArray(8, 0)) << makeFrame(S, 4, 2, 0, 3, pattern(296, 3))
            << true << true << "recalled";
        // Out-of-range outputs and presets are refused: feed returns false, the head stays and
        // nothing changes.
        QTest::newRow("output outside 0..5")
            << makeFrame(R, 4, 7, w, 0, QByteArray(8, 0)) << makeFrame(S, 4, 7, w, 0, pattern(296, 1))
            << false << false << "unchanged";
        QTest::newRow("preset outside 0..6")
            << makeFrame(R, 4, 1, w, 9, QByteArray(8, 0)) << makeFrame(S, 4, 1, w, 9, pattern(296, 1))
            << false << false << "unchanged";
        // Each mismatch here (channel, preset value, data id, or preset of a name) is refused like
        // an out-of-range value.
        QTest::newRow("reply to another item")
            << makeFrame(R, 9, 2, 0, 0, QByteArray(8, 0)) << makeFrame(S, 9, 5, 0, 0, pattern(8, 1))
            << false << false << "unchanged";
        QTest::newRow("reply naming another preset")
            << makeFrame(R, 4, 2, w, 1, QByteArray(8, 0)) << makeFrame(S, 4, 2, w, 0, pattern(296, 1))
            << false << false << "unchanged";
        QTest::newRow("reply naming another data id")
            << makeFrame(R, 4, 2, w, 0, QByteArray(8, 0)) << makeFrame(S, 4, 2, 0, 0, pattern(296, 1))
            << false << false << "unchanged";
        QTest::newRow("name of another preset")
            << makeFrame(R, 9, 0, 0, 2, QByteArray(8, 0)) << makeFrame(S, 9, 0, 0, 0, pattern(13, 1))
            << false << false << "unchanged";
        // A write's echo is accepted and consumes the head without storing anything.
        QTest::newRow("echo of a write")
            << makeFrame(W, 4, 2, 5, 0, pattern(8, 2)) << makeFrame(S, 4, 2, 5, 0, pattern(8, 2))
            << true << true << "unchanged";
        // A head too short to hold a header cannot be matched, yet the reply is accepted and the
        // head removed.
        QTest::newRow("head shorter than a header")
            << QByteArray("\x6b\x6b\x6b\xee", 4) << makeFrame(S, 9, 3, 0, 0, pattern(30, 1))
            << true << true << "unchanged";
        // Pending is not accepted and leaves the head for the real reply.
        QTest::newRow("pending")
            << makeFrame(R, 4, 2, w, 0, QByteArray(8, 0)) << makeFrame(kReplyPending, 4, 2, w, 0, {})
            << false << false << "unchanged";
        QTest::newRow("acknowledged read")
            << makeFrame(R, 4, 2, w, 0, QByteArray(8, 0)) << makeFrame(kReplyAck, 4, 2, w, 0, {})
            << true << true << "unchanged";
        // An unknown type is accepted but keeps the head; the "class nothing keeps" row behaves
        // the same way.
        QTest::newRow("unknown reply type")
            << makeFrame(R, 4, 2, w, 0, QByteArray(8, 0)) << makeFrame(0x33, 4, 2, w, 0, pattern(8, 1))
            << true << false << "unchanged";
        // A 5-byte name for preset 3: the bytes are stored, bytes 5 to 14 are zeroed and byte 15
        // keeps its earlier value.
        QTest::newRow("short name")
            << makeFrame(R, 9, 0, 0, 3, QByteArray(8, 0)) << makeFrame(S, 9, 0, 0, 3, QByteArray("AB\xff\x01\x02"))
            << true << true << "shortName";
        // A 16-byte name for the current data keeps only 13 bytes, with bytes 13 and 14 zeroed.
        QTest::newRow("long name")
            << makeFrame(R, 9, 0, 0, 0, QByteArray(8, 0)) << makeFrame(S, 9, 0, 0, 0, pattern(16, 4))
            << true << true << "longName";
        // A 40-byte status reply fills the lamp data and is announced through reLampDataOver.
        QTest::newRow("long status report")
            << makeFrame(R, 9, 3, 0, 0, QByteArray(8, 0)) << makeFrame(S, 9, 3, 0, 0, pattern(40, 5))
            << true << true << "lamp";
        // The mixer item goes to bytes 32 to 39 of both the current and the sent system data.
        QTest::newRow("mixer item")
            << makeFrame(R, 9, 8, 0, 0, QByteArray(8, 0)) << makeFrame(S, 9, 8, 0, 0, pattern(8, 6))
            << true << true << "mixer";
        // An item no store takes is still accepted and consumes the head.
        QTest::newRow("item nothing keeps")
            << makeFrame(R, 9, 77, 0, 0, QByteArray(8, 0)) << makeFrame(S, 9, 77, 0, 0, pattern(8, 6))
            << true << true << "unchanged";
        QTest::newRow("class nothing keeps")
            << makeFrame(R, 10, 0, 0, 0, QByteArray(8, 0)) << makeFrame(S, 10, 0, 0, 0, pattern(16, 6))
            << true << false << "unchanged";
    }

    void replies()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(bool, headRemoved);
        QFETCH(QString, check);

        // Pending edits that no reply below answers.
        g_CurData.out[2].band[20].setFrequency(4321);      // byte 160 of output 2
        g_CurSys.b[kSysMasterVolume] = uint8_t(g_CurSys.b[kSysMasterVolume] + 3);
        g_CurSys.b[kSysChannelType] = 7;                     // never compared
        g_CurSys.b[60] = 0x5A;                               // device information
        g_StoredPresets[2].name[15] = 0x77;
        // Snapshots taken after the edits, so "unchanged" also proves the reply left those edits
        // alone.
        const QByteArray curBefore = bytes(&g_CurData, sizeof g_CurData);
        const QByteArray sentBefore = bytes(&g_SentData, sizeof g_SentData);
        const QByteArray sysBefore = bytes(&g_CurSys, sizeof g_CurSys);
        const QByteArray sentSysBefore = bytes(&g_SentSys, sizeof g_SentSys);
        const QByteArray presetsBefore = bytes(&g_StoredPresets, sizeof g_StoredPresets);

        DataCommunication link;
        QSignalSpy progress(&link, &DataCommunication::submitPersent);
        QSignalSpy lamp(&link, &DataCommunication::reLampDataOver);
        // Progress 5, so a consumed head emits submitPersent once.
        putHead(request, 5);
        QCOMPARE(feed(link, reply), accepted);
        QCOMPARE(headFrame().isEmpty(), headRemoved);
        deliverPosted();            // the announcements
        // Progress is announced exactly when the head was consumed.
        QCOMPARE(progress.count(), headRemoved ? 1 : 0);

        const QByteArray p = payloadOf(reply);
        // Every buffer the link may store into must be byte for byte as before.
        if (check == "unchanged") {
            QCOMPARE(bytes(&g_CurData, sizeof g_CurData), curBefore);
            QCOMPARE(bytes(&g_SentData, sizeof g_SentData), sentBefore);
            QCOMPARE(bytes(&g_CurSys, sizeof g_CurSys), sysBefore);
            QCOMPARE(bytes(&g_StoredPresets, sizeof g_StoredPresets), presetsBefore);
            QCOMPARE(bytes(&g_SentSys, sizeof g_SentSys), sentSysBefore);
        } else if (check == "short") {
            const QByteArray cur = bytes(&g_CurData.out[2], kOutputRecordLength);
            const QByteArray sent = bytes(&g_SentData.out[2], kOutputRecordLength);
            // Output 2's record in the snapshot, at its offset within PresetData's outputs.
            const QByteArray old = curBefore.mid(int(offsetof(PresetData, out)) + 2 * kOutputRecordLength,
                                                 kOutputRecordLength);
            QCOMPARE(cur.left(100), p);
            // Bytes past the payload, including the edit at 160, keep their pre-reply content.
            QCOMPARE(cur.mid(100), old.mid(100));
            QCOMPARE(sent.left(100), p);
            // The edit at byte 160 was not brought by the reply: still unsent.
            QVERIFY(sent.mid(160, 2) != cur.mid(160, 2));
        } else if (check == "preset") {
            // Into stored preset 3 only; nothing of the current data is
            // marked as sent.
            QCOMPARE(bytes(&g_StoredPresets[2].out[2], kOutputRecordLength), p);
            // The current and the sent data stay untouched.
            QCOMPARE(bytes(&g_CurData, sizeof g_CurData), curBefore);
            QCOMPARE(bytes(&g_SentData, sizeof g_SentData), sentBefore);
        } else if (check == "recalled") {
            QCOMPARE(bytes(&g_CurData.out[2], kOutputRecordLength), p);
            QCOMPARE(bytes(&g_SentData.out[2], kOutputRecordLength), p);
            QCOMPARE(bytes(&g_StoredPresets, sizeof g_StoredPresets), presetsBefore);
        } else if (check == "shortName") {
            const QByteArray name = bytes(g_StoredPresets[2].name, 16);
            QCOMPARE(name.left(5), p);
            // Bytes past the 5 stored are zeroed up to 14; byte 15 keeps its 0x77.
            QCOMPARE(name.mid(5, 10), QByteArray(10, '\0'));
            QCOMPARE(uint8_t(name.at(15)), uint8_t(0x77));
        } else if (check == "longName") {
            const QByteArray name = bytes(g_CurData.name, 16);
            QCOMPARE(name.left(13), p.left(13));
            // The name keeps 13 payload bytes; bytes 13 and 14 are zeroed.
            QCOMPARE(name.mid(13, 2), QByteArray(2, '\0'));
        } else if (check == "lamp") {
            for (int i = 0; i < kLampSize; ++i)
                QCOMPARE(g_LampData[i], int(uint8_t(p.at(i))));
            QCOMPARE(lamp.count(), 1);
        } else if (check == "mixer") {
            QCOMPARE(bytes(g_CurSys.b + 32, 8), p);
            QCOMPARE(bytes(g_SentSys.b + 32, 8), p);
            // After the store, sent and current agree on bytes 16 to 23 and 40 to 87 as well,
            // although byte 60 was edited only in the current copy before the feed.
            QCOMPARE(bytes(g_SentSys.b + 16, 8), bytes(g_CurSys.b + 16, 8));
            QCOMPARE(bytes(g_SentSys.b + 40, 48), bytes(g_CurSys.b + 40, 48));
            // The master volume edit is still to be sent.
            QCOMPARE(g_SentSys.b[kSysMasterVolume], uint8_t(sentSysBefore.at(kSysMasterVolume)));
            QVERIFY(g_SentSys.b[kSysMasterVolume] != g_CurSys.b[kSysMasterVolume]);
        }
    }

    // The reply for the last output announces the end of a read: of the
    // current data (full read, recall) or of the six stored presets.
    void lastOutputAnnounces_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("dataId");
        QTest::addColumn<int>("value");
        // Expected emission counts of reDataOver and of readOutAllData.
        QTest::addColumn<int>("dataOver");
        QTest::addColumn<int>("allData");
        const int w = kWholeChannel;
        // Channel 5 is the sixth output, the last. Channel 4 announces nothing.
        QTest::newRow("full read, output 6") << 5 << w << 0 << 1 << 0;
        QTest::newRow("full read, output 5") << 4 << w << 0 << 0 << 0;
        // Data id 0 with value 4 is a recall; its last output announces reDataOver like a full
        // read.
        QTest::newRow("recall, output 6") << 5 << 0 << 4 << 1 << 0;
        // Only preset 6, on its last output, ends the read of the stored presets; preset 5
        // announces nothing.
        QTest::newRow("preset 5, output 6") << 5 << w << 5 << 0 << 0;
        QTest::newRow("preset 6, output 6") << 5 << w << 6 << 0 << 1;
        QTest::newRow("preset 6, output 5") << 4 << w << 6 << 0 << 0;
    }

    void lastOutputAnnounces()
    {
        QFETCH(int, channel);
        QFETCH(int, dataId);
        QFETCH(int, value);
        QFETCH(int, dataOver);
        QFETCH(int, allData);
        DataCommunication link;
        QSignalSpy over(&link, &DataCommunication::reDataOver);
        QSignalSpy all(&link, &DataCommunication::readOutAllData);
        // Progress 0, so this row only counts the end-of-read announcements.
        putHead(makeFrame(kFrameRead, 4, channel, dataId, value, QByteArray(8, 0)), 0);
        QVERIFY(feed(link, makeFrame(kReplyData, 4, channel, dataId, value, pattern(296, 7))));
        deliverPosted();            // the announcements
        QCOMPARE(over.count(), dataOver);
        QCOMPARE(all.count(), allData);
    }

    // A reply stored into the live data publishes what it changed there, so
    // that the panes show it also when the read ends before its last
    // output; one that changes nothing shown publishes nothing.
    void storesPublishWhatTheyChanged_data()
    {
        QTest::addColumn<QString>("kind");
        // What deliveredChange returns after the feed; an empty string means nothing was
        // published.
        QTest::addColumn<QString>("published");
        QTest::newRow("system item 2") << "sys2" << "s0 s3";
        QTest::newRow("system item 5") << "sys5" << "s14";
        QTest::newRow("current preset number") << "sys52" << "s24";
        QTest::newRow("mixer item") << "sys8" << "s36";
        QTest::newRow("name of the current data") << "name0" << "names";
        QTest::newRow("name of a stored preset") << "name4" << "names";
        QTest::newRow("output of the current data") << "output" << "o2:b4,M";
        QTest::newRow("recalled output") << "recalled" << "o2:b4,M";
        QTest::newRow("output that locks the data") << "locking" << "o0:L locked";
        QTest::newRow("output of a stored preset") << "preset" << "";
        QTest::newRow("the values the model holds") << "same" << "";
        QTest::newRow("status report") << "lamp" << "";
        QTest::newRow("device version") << "version" << "";
    }

    void storesPublishWhatTheyChanged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, published);
        const int S = kReplyData, R = kFrameRead, w = kWholeChannel;
        int channel = 0, dataId = 0, value = 0, devClass = kClassSys;
        QByteArray payload;
        // Starts the reply from the model's own bytes of that item, so only the byte a row alters
        // differs.
        const auto sysItem = [&](int item, int first) {
            channel = item;
            payload = bytes(g_CurSys.b + first, kItemSize);
        };
        // A copy of output 2 with band 4 and the main gain changed, the two changes "o2:b4,M"
        // lists.
        OutputRecord r = g_CurData.out[2];
        r.band[4].setGainValue(uint16_t(r.band[4].gainValue() + 10));
        r.main.setGain(uint16_t(r.main.gain() - 20));
        if (kind == "sys2") {
            sysItem(kSysMain, 0);
            // Swaps between two sources so the byte differs from the model whatever it held.
            payload[kSysSource] = char(payload.at(kSysSource) == kSourceBluetooth ? kSourceOptical
                                                                                   : kSourceBluetooth);
            payload[3] = char(payload.at(3) + 5);
        } else if (kind == "sys5") {
            sysItem(kSysMisc, 8);
            payload[kSysSoundOn - 8] = char(payload.at(kSysSoundOn - 8) ? 0 : 1);
        } else if (kind == "sys52") {
            sysItem(kSysPreset, 24);
            // Switches between 3 and 4 so the preset number always changes.
            payload[0] = char(payload.at(0) == 3 ? 4 : 3);
        } else if (kind == "sys8") {
            sysItem(kSysMixer, 32);
            const int at = kSysMixSource - 32;
            payload[at] = char(payload.at(at) == kSourceOptical ? kSourceHighLevel : kSourceOptical);
        } else if (kind == "name0" || kind == "name4") {
            channel = kSysName;
            value = kind == "name0" ? 0 : 4;
            payload = QByteArray("Club");
        } else if (kind == "lamp") {
            channel = kSysLamp;
            payload = pattern(kLampSize, 3);
        } else if (kind == "version") {
            channel = kSysVersion;
            payload = QByteArray("VEDA-RI1.00\0", 12);
        } else {
            devClass = kClassOutput;
            channel = 2;
            // Data id 0 with value 3 is a recall; value 5 on the whole channel targets a stored
            // preset, which publishes nothing.
            dataId = kind == "recalled" ? 0 : w;
            value = kind == "recalled" ? 3 : kind == "preset" ? 5 : 0;
            if (kind == "locking") {
                channel = 0;
                r = g_CurData.out[0];
                // Output 0 carrying the lock marker; the row expects "L locked" published, while
                // g_Locked stays unset.
                r.lock.marker = g_LockedMark;
            } else if (kind == "same") {
                // An unchanged record stores the values already held, so nothing is published.
                r = g_CurData.out[2];
            }
            payload = bytes(&r, kOutputRecordLength);
        }

        DataCommunication link;
        // Draining first, so only this reply's changes are compared.
        deliveredChange();          // nothing left from before
        putHead(makeFrame(R, devClass, channel, dataId, value, QByteArray(8, 0)), 0);
        QVERIFY(feed(link, makeFrame(S, devClass, channel, dataId, value, payload)));
        QCOMPARE(deliveredChange(), published);
        if (kind == "locking")
            QVERIFY(!g_Locked);     // the main window's refresh derives it
    }

    void versionReplyQueuesFullReadFirst_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        QTest::newRow("accepted") << makeFrame(kReplyData, 9, 4, 0, 0, QByteArray("VEDA-RI1.00\0", 12)) << true;
        QTest::newRow("acknowledged without text") << makeFrame(kReplyAck, 9, 4, 0, 0, {}) << false;
        // Fourteen bytes without a terminator are still accepted, and the stored version is the
        // same 11-character text as in the first row.
        QTest::newRow("unterminated, too long") << makeFrame(kReplyData, 9, 4, 0, 0, QByteArray("VEDA-RI1.00XYZ")) << true;
    }

    void versionReplyQueuesFullReadFirst()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        DataCommunication link;
        QSignalSpy closed(&link, &DataCommunication::USB_Closed);
        QSignalSpy bar(&link, &DataCommunication::showProcessBar);
        link.requestVersion();
        // The version request becomes the head of the queue.
        QCOMPARE(frameKey(headFrame()), QString("R9/4/0v0"));
        QVERIFY(feed(link, reply));
        deliverPosted();            // the announcements
        // The lock is held for the rest of the test while the shared model globals are read.
        QMutexLocker lock(&g_ModelMutex);
        if (ok) {
            QCOMPARE(g_DeviceVersion, QString("VEDA-RI1.00"));
            // A good version queues the 17-frame full read, headed by the R9/2 read, with progress
            // 1 to 17, and shows the bar once.
            QCOMPARE(sendQueueSize(), 17);
            QCOMPARE(frameKey(headFrame()), QString("R9/2/0v0"));
            QCOMPARE(g_SendProgress, range(1, 17));
            QCOMPARE(link.progressTotal(), 17);
            QCOMPARE(bar.count(), 1);
            QCOMPARE(closed.count(), 0);
        } else {
            QVERIFY(g_DeviceVersion.isEmpty());
            // An acknowledgement without text stores no version, queues nothing and announces
            // USB_Closed once.
            QCOMPARE(sendQueueSize(), 0);
            QCOMPARE(closed.count(), 1);
            QCOMPARE(bar.count(), 0);
        }
    }

    void refusedRequests_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("arg");
        // The number of frames queued afterwards; 0 means the request was refused.
        QTest::addColumn<int>("frames");
        // Stores accept presets 1 to 6 (6 gives 8 frames); the unmuted store of preset 1 queues 9.
        QTest::newRow("store preset 0") << "store" << 0 << 0;
        QTest::newRow("store preset 7") << "store" << 7 << 0;
        QTest::newRow("store preset 6") << "store" << 6 << 8;
        QTest::newRow("store unmuted, preset 1") << "storeMuted" << 1 << 9;
        // Recalls accept 0 to 6 and queue 6 or 9 frames; -1 and 7 are refused.
        QTest::newRow("recall preset -1") << "recall" << -1 << 0;
        QTest::newRow("recall preset 7") << "recall" << 7 << 0;
        QTest::newRow("recall preset 0") << "recall" << 0 << 6;
        QTest::newRow("recall preset 6") << "recall" << 6 << 9;
        QTest::newRow("delete preset 0") << "delete" << 0 << 0;
        QTest::newRow("delete preset 7") << "delete" << 7 << 0;
        QTest::newRow("delete preset 3") << "delete" << 3 << 1;
        QTest::newRow("name of preset 8") << "name" << 8 << 0;
        QTest::newRow("name of preset 6") << "name" << 6 << 1;
        QTest::newRow("item of output 6") << "output" << 6 << 0;
    }

    void refusedRequests()
    {
        QFETCH(QString, op);
        QFETCH(int, arg);
        QFETCH(int, frames);
        DataCommunication link;
        QSignalSpy bar(&link, &DataCommunication::showProcessBar);
        // Store and recall read the preset from this global; the delete, name and output requests
        // take arg directly.
        g_DevicePresetNo = arg;
        if (op == "store")
            link.DownMCUPreset();
        else if (op == "storeMuted")
            link.DownMCUPreset(false);
        else if (op == "recall")
            link.UpMCUPreset();
        else if (op == "delete")
            link.DelPGGroupID(arg);
        else if (op == "name")
            link.queueWriteFrame(kClassSys, kSysName, 0, arg, false, 0);
        else if (op == "output")
            link.SendOutDataID(arg, 3);
        QCOMPARE(sendQueueSize(), frames);
        deliverPosted();            // the shade is announced through the event queue
        if (op == "store" || op == "recall" || op == "storeMuted")
            QCOMPARE(bar.count(), frames ? 1 : 0);
        if (op == "delete" && frames) {
            // Deleting preset 3 writes a name frame for value 3, carrying the first 15 bytes of
            // stored preset 3's name (index 2).
            QCOMPARE(frameKey(headFrame()), QString("W9/0/0v3"));
            QCOMPARE(payloadOf(headFrame()).left(15), bytes(g_StoredPresets[2].name, 15));
        }
    }

    void bulkMuteWritesOnlyByte14()
    {
        DataCommunication link;
        g_SentSys.b[kSysSoundOn] = 1;
        g_CurSys.b[kSysSoundOn] = 1;
        // An unsent edit that the bulk mute must neither send nor drop.
        g_CurSys.b[kSysNoiseGate] = uint8_t(g_SentSys.b[kSysNoiseGate] + 1);   // an unsent edit
        const QByteArray cur = bytes(&g_CurSys, sizeof g_CurSys);
        QByteArray sent = bytes(&g_SentSys, sizeof g_SentSys);
        // Only the sound-on byte of the sent copy is cleared; the current data stays as it was.
        link.queueBulkMute(0);
        sent[kSysSoundOn] = 0;
        QCOMPARE(bytes(&g_SentSys, sizeof g_SentSys), sent);
        QCOMPARE(bytes(&g_CurSys, sizeof g_CurSys), cur);
        QCOMPARE(frameKey(headFrame()), QString("W9/5/0v0"));
        // The frame carries sent bytes 8 to 15, item 5 of the system data, with a single progress
        // step.
        QCOMPARE(payloadOf(headFrame()), sent.mid(8, 8));
        QCOMPARE(g_SendProgress, QList<int>({1}));
        QCOMPARE(link.progressTotal(), 1);
    }

    void renameToCustom()
    {
        DataCommunication link;
        QSignalSpy name(&link, &DataCommunication::updateEffName);
        std::memset(g_CurData.name, 'x', 16);
        g_CurSys.b[kSysPresetNo] = 4;
        // Not edited: renaming does nothing and publishes nothing.
        g_DataEdited = false;
        deliveredChange();
        link.renameToCustom(false);
        QCOMPARE(name.count(), 0);
        QCOMPARE(g_CurSys.b[kSysPresetNo], uint8_t(4));
        QCOMPARE(deliveredChange(), QString());

        // The panes that show the name or the current preset hear of it.
        g_DataEdited = true;
        link.renameToCustom(false);
        QCOMPARE(name.count(), 1);
        // "Custom" fills 6 bytes and 8 zeros follow; bytes 14 and 15 keep their 'x'.
        QCOMPARE(bytes(g_CurData.name, 16), QByteArray("Custom") + QByteArray(8, '\0') + "xx");
        QCOMPARE(g_CurSys.b[kSysPresetNo], uint8_t(0));
        QVERIFY(g_SendNameRequest);
        QVERIFY(!g_DataEdited);
        // Both the preset number and the name were changed, so both are published.
        QCOMPARE(deliveredChange(), QStringLiteral("s24 names"));

        g_SendNameRequest = false;
        // Forced: the name signal and name request come again, but no data changes because the
        // name is already Custom.
        link.renameToCustom(true);
        QCOMPARE(name.count(), 2);
        QVERIFY(g_SendNameRequest);
        QCOMPARE(deliveredChange(), QString());     // custom already
    }

    // A store or recall shows the loading shade first and then the name.
    void storeAndRecallShowTheShadeThenTheName_data()
    {
        QTest::addColumn<QString>("op");
        QTest::newRow("store") << "store";
        QTest::newRow("store muted") << "storeMuted";
        QTest::newRow("recall") << "recall";
    }

    void storeAndRecallShowTheShadeThenTheName()
    {
        QFETCH(QString, op);
        DataCommunication link;
        QStringList heard;
        connect(&link, &DataCommunication::showProcessBar, [&] { heard << "shade"; });
        connect(&link, &DataCommunication::updateEffName, [&] { heard << "name"; });
        g_DevicePresetNo = 2;
        if (op == "store")
            link.DownMCUPreset();
        else if (op == "storeMuted")
            link.DownMCUPreset(false);
        else
            link.UpMCUPreset();
        deliverPosted();
        // The shade is announced before the name.
        QCOMPARE(heard, QStringList({"shade", "name"}));
    }
};

VX_TEST_MAIN(TestLinkStore, linkStart())
#include "tst_linkstore.moc"
