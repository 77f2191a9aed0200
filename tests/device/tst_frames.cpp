// Frame building, report chunking and reassembly of received frames.
#include "protocol/BufDataProce.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "protocol/FrameReceiver.h"
#include <QtTest>
#include <cstring>

#include "tst_main.h"

namespace {

// Byte offsets within PresetData.
constexpr int kNameAt = 0;
// Music data spans bytes 296..407 (112 bytes), ending exactly where outAt(0) begins.
constexpr int kMusicAt = 296;
// Output records are 296 bytes each and follow the music block, so output 2 starts at 408 + 2*296
// = 1000.
constexpr int outAt(int o) { return 408 + o * 296; }

// Byte i becomes (i*7 + seed) mod 256, so seed 1 gives 1, 8, 15, …. Each record gets its own seed,
// so a payload copied from the wrong record, or from the wrong offset, fails the comparison.
void fillPattern(void *p, int n, int seed)
{
    auto *b = static_cast<uint8_t *>(p);
    for (int i = 0; i < n; ++i)
        b[i] = uint8_t(i * 7 + seed);
}

QByteArray slice(const void *p, int at, int n)
{
    return QByteArray(static_cast<const char *>(p) + at, n);
}

// The header is zero-initialised, so every field not set here stays 0. Each int argument is
// narrowed to one byte, except the length, which goes through setLength as 16 bits.
FrameHeader header(int type, int cls, int channel, int dataId, int value, int length)
{
    FrameHeader h = {};
    h.setSync();
    h.type = uint8_t(type);
    h.address = g_DeviceAddress;
    h.value = uint8_t(value);
    h.devClass = uint8_t(cls);
    h.channel = uint8_t(channel);
    h.dataId = uint8_t(dataId);
    h.setLength(uint16_t(length));
    return h;
}

// The header's length always equals the payload size, so the frame is well-formed unless a test
// damages it afterwards.
QByteArray reply(int type, int cls, int channel, int value, const QByteArray &payload, int dataId = 0)
{
    return assembleFrame(header(type, cls, channel, dataId, value, payload.size()), payload);
}

// Splits a byte stream into 64-byte report data blocks (last one zero padded).
QList<QByteArray> blocks(QByteArray stream)
{
    // A 24-byte frame is padded to 64 bytes and gives one block. A 312-byte frame is padded to 320
    // bytes and gives five blocks.
    while (stream.size() % kReportDataSize)
        stream.append('\0');
    QList<QByteArray> out;
    for (int i = 0; i < stream.size(); i += kReportDataSize)
        out.append(stream.mid(i, kReportDataSize));
    return out;
}

// Used as padding to put a frame at a chosen offset in the report stream. For example, junk(60)
// puts the frame's fourth byte last in the first block.
QByteArray junk(int n)
{
    QByteArray j(n, '\0');
    for (int i = 0; i < n; ++i)
        j[i] = char(0x30 + i % 40);     // never a sync or start byte
    return j;
}

} // namespace

class TstFrames : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void goldenItemWrite();
    void payloadSources_data();
    void payloadSources();
    void writeLengths();

    void chunking_data();
    void chunking();
    void chunkerRefusesOversizedFrame();

    void receiver_data();
    void receiver();
    void receiverRoundTrip();
    void feedReportConsumesReport();
    void receiverSurvivesNoise();
    void receiverReportAtOnceAsByteByByte();
};

// Sent, current, system and stored records get different seeds, so payloadSources can tell which
// record a payload was copied from. g_TxHeader is cleared so no earlier state reaches buildFrame.
void TstFrames::initTestCase()
{
    fillPattern(&g_SentData, sizeof g_SentData, 1);
    fillPattern(&g_CurData, sizeof g_CurData, 2);
    for (int v = 0; v < kStoredPresetCount; ++v)
        fillPattern(&g_StoredPresets[v], sizeof(PresetData), 10 + v);
    fillPattern(&g_SentSys, sizeof g_SentSys, 3);
    g_TxHeader = {};
    g_TxHeader.setSync();
}

void TstFrames::goldenItemWrite()
{
    // Output 3, band 5 (zero-based 2 and 4): 1000 Hz, +1.2 dB, index 28.
    EqBand &band = g_SentData.out[2].band[4];
    // The band is restored right after the frame is built, so later tests still see the pattern
    // from initTestCase.
    const EqBand saved = band;
    band.setFrequency(1000);
    band.setGainValue(612);
    band.setBandwidth(28);
    band.carried = 0;
    band.type = 0;

    // An item write: output class, channel 2, dataId 4 (the band). The length comes from
    // writePayloadLength, which gives 8 for an item, as writeLengths checks.
    g_TxHeader = header(kFrameWrite, kClassOutput, 2, 4, 0, writePayloadLength(kClassOutput, 2, false));
    BufDataProce proc;
    // No header is passed, so the golden bytes below expect the header placed in g_TxHeader and
    // the edited band as the 8-byte payload.
    const QByteArray frame = proc.buildFrame(false, 0);
    band = saved;

    // 24 bytes in all: a 14-byte header, 8 payload bytes, then the XOR byte and the end byte.
    QCOMPARE(frame.toHex(' '),
             QByteArray("6b 6b 6b ee a1 01 00 04 02 04 00 00 08 00 "
                        "e8 03 64 02 1c 00 00 00 3b aa"));

    // One 65-byte report: byte 0 is zero, the frame fills bytes 1..24, and the remaining 40 bytes
    // are zero.
    const QList<QByteArray> reports = frameToReports(frame);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports[0].size(), g_ReportLength);
    QCOMPARE(reports[0].at(0), '\0');
    QCOMPARE(reports[0].mid(1, 24), frame);
    QCOMPARE(reports[0].mid(25), QByteArray(40, '\0'));
}

// Each row gives a header and the payload buildFrame must pick for it. A non-zero value selects
// stored preset value-1 instead of the sent data. dataId 0 means the whole record, and dataId k
// means the 8-byte item at offset 8k.
void TstFrames::payloadSources_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("cls");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("dataId");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray z8(8, '\0');
    const QByteArray z1(1, '\0');
    const auto *sent = &g_SentData;
    const auto *sys = &g_SentSys;
    auto stored = [](int v) { return &g_StoredPresets[v - 1]; };
    const int W = kFrameWrite, R = kFrameRead;

    // dataId 4 maps to offset +32, and dataId 36 maps to +288, the last 8 bytes of the 296-byte
    // record. dataId 37 would run past the record, so the payload is zeros.
    QTest::newRow("output item") << W << 4 << 2 << 4 << 0 << 8 << slice(sent, outAt(2) + 32, 8);
    QTest::newRow("output lock item") << W << 4 << 5 << 36 << 0 << 8 << slice(sent, outAt(5) + 288, 8);
    QTest::newRow("output item past 36") << W << 4 << 0 << 37 << 0 << 8 << z8;
    QTest::newRow("output whole") << W << 4 << 1 << 0 << 0 << 296 << slice(sent, outAt(1), 296);
    QTest::newRow("output of stored preset 3") << W << 4 << 4 << 0 << 3 << 296 << slice(stored(3), outAt(4), 296);
    // With a header length of 8, only the first 8 bytes of the whole-record source are sent.
    QTest::newRow("output of stored preset, short length") << W << 4 << 4 << 0 << 3 << 8 << slice(stored(3), outAt(4), 8);
    // Preset numbers with no stored record, and output 6, give all-zero payloads of the requested
    // length.
    QTest::newRow("output of preset 7") << W << 4 << 0 << 0 << 7 << 296 << QByteArray(296, '\0');
    QTest::newRow("output 6 does not exist") << W << 4 << 6 << 0 << 0 << 8 << z8;
    // dataId 11 maps to offset +88. The 112-byte music record holds items 0..13, so dataId 14
    // gives zeros.
    QTest::newRow("music item 11") << W << 3 << 0 << 11 << 0 << 8 << slice(sent, kMusicAt + 88, 8);
    QTest::newRow("music whole") << W << 3 << 0 << 0 << 0 << 112 << slice(sent, kMusicAt, 112);
    QTest::newRow("music of stored preset 6") << W << 3 << 0 << 0 << 6 << 112 << slice(stored(6), kMusicAt, 112);
    QTest::newRow("music item past 13") << W << 3 << 0 << 14 << 0 << 8 << z8;
    // The 16-byte name payload is 15 bytes of the name followed by a forced zero byte.
    QTest::newRow("current name") << W << 9 << 0 << 0 << 0 << 16 << slice(&g_CurData, kNameAt, 15) + z1;
    QTest::newRow("name of stored preset 2") << W << 9 << 0 << 0 << 2 << 16 << slice(stored(2), kNameAt, 15) + z1;
    QTest::newRow("name of preset 9") << W << 9 << 0 << 0 << 9 << 16 << QByteArray(16, '\0');
    // Sys channels 2, 5, 6, 7 and 8 map to consecutive 8-byte slices at offsets 0, 8, 16, 24 and
    // 32. Channel 52 shares channel 7's slice, and channels 28 and 96 give zeros.
    QTest::newRow("sys 2") << W << 9 << 2 << 0 << 0 << 8 << slice(sys, 0, 8);
    QTest::newRow("sys 5") << W << 9 << 5 << 0 << 0 << 8 << slice(sys, 8, 8);
    QTest::newRow("sys 6") << W << 9 << 6 << 0 << 0 << 8 << slice(sys, 16, 8);
    QTest::newRow("sys 7") << W << 9 << 7 << 0 << 0 << 8 << slice(sys, 24, 8);
    QTest::newRow("sys 52") << W << 9 << 52 << 0 << 0 << 8 << slice(sys, 24, 8);
    QTest::newRow("sys 8") << W << 9 << 8 << 0 << 0 << 8 << slice(sys, 32, 8);
    QTest::newRow("sys 28") << W << 9 << 28 << 0 << 0 << 8 << z8;
    QTest::newRow("sys 96") << W << 9 << 96 << 0 << 0 << 8 << z8;
    QTest::newRow("class 10") << W << 10 << 0 << 0 << 0 << 16 << QByteArray(16, '\0');
    // A read frame carries a zero payload of the header's length, whatever its dataId.
    QTest::newRow("read of output") << R << 4 << 3 << int(kWholeChannel) << 0 << 8 << z8;
    QTest::newRow("read of name") << R << 9 << 0 << 0 << 2 << 8 << z8;
}

void TstFrames::payloadSources()
{
    QFETCH(int, type);
    QFETCH(int, cls);
    QFETCH(int, channel);
    QFETCH(int, dataId);
    QFETCH(int, value);
    QFETCH(int, length);
    QFETCH(QByteArray, payload);

    const FrameHeader h = header(type, cls, channel, dataId, value, length);
    BufDataProce proc;
    const QByteArray frame = proc.buildFrame(h);
    // Frame layout: header, payload, XOR byte at length+14, end byte at length+15. So an 8-byte
    // payload gives a 24-byte frame.
    QCOMPARE(frame.size(), length + kFrameOverhead);
    QCOMPARE(frame.left(kFrameHeaderSize), slice(&h, 0, kFrameHeaderSize));
    QCOMPARE(frame.mid(kFrameHeaderSize, length).toHex(), payload.toHex());
    QVERIFY(isValidFrame(frame));
    // The XOR skips the first four bytes (the sync run and the start byte) and covers the rest of
    // the header plus the payload. For an 8-byte payload that is bytes 4..21, with the XOR stored
    // at byte 22.
    QCOMPARE(uint8_t(frame.at(length + 14)),
             xorBytes(reinterpret_cast<const uint8_t *>(frame.constData()) + 4, 10 + length));
    QCOMPARE(uint8_t(frame.at(length + 15)), kFrameEndByte);
}

// For output and music, the third argument picks the whole record over an 8-byte item. Sys names
// and class 10 use 16 bytes.
void TstFrames::writeLengths()
{
    QCOMPARE(writePayloadLength(kClassOutput, 0, true), 296);
    QCOMPARE(writePayloadLength(kClassOutput, 0, false), 8);
    QCOMPARE(writePayloadLength(kClassMusic, 0, true), 112);
    QCOMPARE(writePayloadLength(kClassMusic, 0, false), 8);
    QCOMPARE(writePayloadLength(kClassSys, kSysName, false), 16);
    QCOMPARE(writePayloadLength(kClassSys, kSysMixer, false), 8);
    QCOMPARE(writePayloadLength(kClass10, 0, false), 16);
}

// reports = ceil(length/64), and lastBytes = length - 64*(reports-1). For example, 312 gives 5
// reports with 56 bytes in the last. The last row implies a chunk buffer of 6*64 + 32 = 416 bytes.
void TstFrames::chunking_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("reports");
    QTest::addColumn<int>("lastBytes");     // frame bytes in the last report

    QTest::newRow("item write") << 24 << 1 << 24;
    QTest::newRow("exactly one report") << 64 << 1 << 64;
    QTest::newRow("one byte over") << 65 << 2 << 1;
    QTest::newRow("music record") << 128 << 2 << 64;
    QTest::newRow("output record") << 312 << 5 << 56;
    QTest::newRow("chunk buffer full") << kChunkBufferSize << 7 << 32;
}

void TstFrames::chunking()
{
    QFETCH(int, length);
    QFETCH(int, reports);
    QFETCH(int, lastBytes);

    // The bytes are a plain pattern, not a valid frame: loadFrame must accept any content up to
    // the buffer size.
    QByteArray frame(length, '\0');
    fillPattern(frame.data(), length, 0x40);
    BufDataProce proc;
    QVERIFY(proc.loadFrame(frame));
    QByteArray data;
    int count = 0;
    uint8_t report[g_ReportLength];
    // Refilling with 0x55 before every call means any byte the chunker leaves unwritten shows up
    // as 0x55 instead of passing for zero padding.
    std::memset(report, 0x55, sizeof report);
    while (proc.nextReport(report)) {
        ++count;
        QCOMPARE(report[0], uint8_t(0));
        data.append(reinterpret_cast<const char *>(report + 1), kReportDataSize);
        std::memset(report, 0x55, sizeof report);
    }
    QCOMPARE(count, reports);
    QCOMPARE(ReportChunker::reportCount(length), reports);
    QCOMPARE(data.left(length), frame);
    QCOMPARE(data.mid(length), QByteArray(kReportDataSize - lastBytes, '\0'));
    // After the last report, nextReport keeps returning false.
    QVERIFY(!proc.nextReport(report));
}

// One byte over the buffer: loadFrame refuses it, no report follows, and frameToReports returns an
// empty list instead of a partial one.
void TstFrames::chunkerRefusesOversizedFrame()
{
    ReportChunker chunker;
    QVERIFY(!chunker.loadFrame(QByteArray(kChunkBufferSize + 1, 'x')));
    uint8_t report[g_ReportLength];
    QVERIFY(!chunker.nextReport(report));
    QVERIFY(frameToReports(QByteArray(kChunkBufferSize + 1, 'x')).isEmpty());
}

// Each row feeds its blocks in order to one receiver. accepted holds the indices of the blocks for
// which feedReport returned true.
void TstFrames::receiver_data()
{
    QTest::addColumn<QList<QByteArray>>("reports");     // 64 data bytes each
    QTest::addColumn<QList<int>>("accepted");           // reports that completed a frame
    QTest::addColumn<QByteArray>("frame");              // the last accepted frame
    QTest::addColumn<int>("dropped");

    // The ack frame has an empty payload and is 16 bytes long. The sys frame carries 8 payload
    // bytes and is 24 bytes long.
    const QByteArray ack = reply(kReplyAck, kClassOutput, 2, 0, QByteArray());
    const QByteArray sys = reply(kReplyData, kClassSys, kSysMain, 0, QByteArray::fromHex("0300443c3c3c3c3c"));
    const QByteArray pending = reply(kReplyPending, kClassSys, kSysMain, 0, QByteArray());
    QByteArray record(296, '\0');
    fillPattern(record.data(), 296, 9);
    const QByteArray whole = reply(kReplyData, kClassOutput, 5, 0, record, kWholeChannel);
    // badXor flips the low bit of the XOR byte (second to last). badEnd replaces the end byte.
    QByteArray badXor = sys;
    badXor[badXor.size() - 2] = char(badXor.at(badXor.size() - 2) ^ 0x01);
    QByteArray badEnd = sys;
    badEnd[badEnd.size() - 1] = char(0xAB);
    // A 387-byte payload gives a 403-byte frame, 400 bytes counted from the start byte at index 3.
    // One more payload byte makes tooLarge.
    QByteArray big(387, '\0');
    fillPattern(big.data(), big.size(), 4);
    const QByteArray largest = reply(kReplyData, kClassOutput, 0, 0, big);      // 400 bytes from 0xEE
    const QByteArray tooLarge = reply(kReplyData, kClassOutput, 0, 0, big + QByteArray(1, '\x01'));
    // Bytes 12 and 13 hold the length, so the header now claims a 65535-byte payload.
    QByteArray hugeLength = sys;
    hugeLength[12] = char(0xFF);
    hugeLength[13] = char(0xFF);
    // sys already begins with three sync bytes, and one more makes four.
    const QByteArray quad = QByteArray(1, char(g_SyncByte)) + sys;   // four sync bytes

    using L = QList<QByteArray>;
    QTest::newRow("one report") << blocks(sys) << QList<int>{0} << sys << 0;
    QTest::newRow("empty payload") << blocks(ack) << QList<int>{0} << ack << 0;
    // Stray and partial sync/start sequences come before the frame and must not count as drops.
    QTest::newRow("noise and partial sync first")
        << blocks(QByteArray::fromHex("00116b6bee6b6b00ee") + sys) << QList<int>{0} << sys << 0;
    // The 24-byte frame after 50 junk bytes ends at byte 74, so it completes in block 1.
    QTest::newRow("split across two reports") << blocks(junk(50) + sys) << QList<int>{1} << sys << 0;
    QTest::newRow("whole record over five reports") << blocks(whole) << QList<int>{4} << whole << 0;
    // The three sync bytes land at 60..62, leaving the start byte last in block 0.
    QTest::newRow("start byte last in report") << blocks(junk(60) + sys) << QList<int>{1} << sys << 0;
    // The sync bytes land at 62, 63 and 64, straddling the report boundary.
    QTest::newRow("sync bytes split") << blocks(junk(62) + sys) << QList<int>{1} << sys << 0;
    // With a fourth sync byte in front, the frame in the same block is not accepted and no drop is
    // counted. The next row shows a frame in the following report is still found.
    QTest::newRow("four sync bytes") << blocks(quad) << QList<int>{} << QByteArray() << 0;
    QTest::newRow("four sync bytes, then a frame")
        << (blocks(quad) + blocks(ack)) << QList<int>{1} << ack << 0;
    QTest::newRow("bad xor, good frame in next report")
        << (blocks(badXor) + blocks(sys)) << QList<int>{1} << sys << 1;
    QTest::newRow("bad xor, good frame in same report")
        << blocks(badXor + sys) << QList<int>{0} << sys << 1;
    // The first 16 bytes are a header plus 2 payload bytes. Its length of 8 makes the receiver
    // take bytes of the next frame as payload. The row expects one drop, and the complete frame is
    // still accepted in the same report.
    QTest::newRow("cut-off frame, the next frame is still found")
        << blocks(sys.left(16) + sys) << QList<int>{0} << sys << 1;
    QTest::newRow("bad end byte, then a frame")
        << (blocks(badEnd) + blocks(ack)) << QList<int>{1} << ack << 1;
    // 403 bytes over seven blocks, so it completes in block 6.
    QTest::newRow("largest frame that fits") << blocks(largest) << QList<int>{6} << largest << 0;
    // 404 + 16 = 420 bytes over seven blocks. The oversized frame is dropped once, and the ack
    // completes in block 6.
    QTest::newRow("one byte too large, then a frame")
        << blocks(tooLarge + ack) << QList<int>{6} << ack << 1;
    // Block 0 holds only a header claiming 65535 bytes. It is dropped, and the frame in block 1 is
    // accepted.
    QTest::newRow("length ffff, then a frame")
        << (blocks(hugeLength.left(14)) + blocks(sys)) << QList<int>{1} << sys << 1;
    // Once the ack is accepted, the sys frame after it in the same report is discarded without
    // counting as a drop. The following zero report yields nothing.
    QTest::newRow("second frame in a report is not searched")
        << (blocks(ack + sys) + L{QByteArray(64, '\0')}) << QList<int>{0} << ack << 0;
    // A pending reply counts as a completed frame, just as data does.
    QTest::newRow("pending, then data") << (blocks(pending) + blocks(sys)) << QList<int>{0, 1} << sys << 0;
}

void TstFrames::receiver()
{
    QFETCH(QList<QByteArray>, reports);
    QFETCH(QList<int>, accepted);
    QFETCH(QByteArray, frame);
    QFETCH(int, dropped);

    FrameReceiver rx;
    QList<int> got;
    QByteArray last;
    for (int i = 0; i < reports.size(); ++i) {
        // A zero report-ID byte is prepended to make a 65-byte report.
        QByteArray report = QByteArray(1, '\0') + reports[i];
        QCOMPARE(report.size(), g_ReportLength);
        if (rx.feedReport(reinterpret_cast<uint8_t *>(report.data()))) {
            got.append(i);
            last = rx.frame();
        }
    }
    QCOMPARE(got, accepted);
    QCOMPARE(last.toHex(), frame.toHex());
    QCOMPARE(rx.droppedFrames(), dropped);
    QVERIFY(rx.heldBytes() <= kReceiveBufferSize);
}

void TstFrames::receiverRoundTrip()
{
    // A whole-record frame built, chunked and reassembled: header and payload survive.
    BufDataProce proc;
    // A 296-byte payload gives a 312-byte frame, which chunks into 5 reports.
    const FrameHeader h = header(kReplyData, kClassOutput, 3, kWholeChannel, 4, 296);
    QByteArray payload(296, '\0');
    fillPattern(payload.data(), 296, 0x21);
    const QByteArray frame = assembleFrame(h, payload);
    QVERIFY(proc.loadFrame(frame));

    FrameReceiver rx;
    uint8_t report[g_ReportLength];
    int reports = 0;
    bool done = false;
    while (proc.nextReport(report)) {
        ++reports;
        // Completing before the last report would fail here. The frame must finish exactly on
        // report 5.
        QVERIFY(!done);
        done = rx.feedReport(report);
    }
    QVERIFY(done);
    QCOMPARE(reports, 5);
    QCOMPARE(rx.header().type, uint8_t(kReplyData));
    QCOMPARE(rx.header().value, uint8_t(4));
    QCOMPARE(rx.header().devClass, uint8_t(kClassOutput));
    QCOMPARE(rx.header().channel, uint8_t(3));
    QCOMPARE(rx.header().dataId, kWholeChannel);
    QCOMPARE(rx.payloadLength(), 296);
    QCOMPARE(rx.payload(), payload);
    QCOMPARE(rx.frame(), frame);
}

void TstFrames::feedReportConsumesReport()
{
    // The junk report gives no frame, and feedReport leaves the whole buffer zeroed (checked on
    // the next line).
    FrameReceiver rx;
    QByteArray report = QByteArray(1, '\0') + blocks(junk(30)).first();
    QVERIFY(!rx.feedReport(reinterpret_cast<uint8_t *>(report.data())));
    QCOMPARE(report, QByteArray(g_ReportLength, '\0'));
    // A partly received frame is forgotten by reset().
    QVERIFY(!rx.assembleBytes(reinterpret_cast<const uint8_t *>("\x6b\x6b\x6b\xee\x53"), 5));
    QVERIFY(rx.inFrame());
    rx.reset();
    QVERIFY(!rx.inFrame());
    QCOMPARE(rx.heldBytes(), 0);
}

void TstFrames::receiverSurvivesNoise()
{
    // Noise rich in sync and start bytes with frames (some damaged) mixed in:
    // every accepted frame is a valid one, the buffer never overflows, and
    // an intact frame after clean padding is always found.
    QRandomGenerator rng(1234);
    FrameReceiver rx;
    // The sync byte appears twice, doubling its odds among the alphabet's eight entries.
    const uint8_t alphabet[] = {g_SyncByte, g_SyncByte, kFrameStartByte, kFrameEndByte, 0x00, 0x01, 0xFF, 0x53};
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray stream;
        const int noise = int(rng.bounded(200));
        for (int i = 0; i < noise; ++i)
            stream.append(char(rng.bounded(4) ? alphabet[rng.bounded(8)] : rng.bounded(256)));
        QByteArray payload(int(rng.bounded(300)), '\0');
        for (char &c : payload)
            c = char(rng.bounded(256));
        QByteArray f = reply(kReplyData, kClassOutput, 1, 0, payload);
        // About one frame in three has one byte overwritten. This is not always damage, since the
        // new value can equal the old one.
        if (rng.bounded(3) == 0)
            f[int(rng.bounded(f.size()))] = char(rng.bounded(256));
        stream += f;
        // The same receiver runs through all 300 rounds, so state left by one round carries into
        // the next.
        for (const QByteArray &b : blocks(stream)) {
            QByteArray report = QByteArray(1, '\0') + b;
            if (rx.feedReport(reinterpret_cast<uint8_t *>(report.data()))) {
                ++accepted;
                QVERIFY(isValidFrame(rx.frame()));
            }
            QVERIFY(rx.heldBytes() <= kReceiveBufferSize);
        }
    }
    QVERIFY(accepted > 0);

    // After the noise: a clean frame behind a little padding is found.
    rx.reset();
    // 8 junk bytes plus a 16-byte ack fit in one report.
    QByteArray report = QByteArray(1, '\0') + blocks(junk(8) + reply(kReplyAck, 9, 2, 0, {})).first();
    QVERIFY(rx.feedReport(reinterpret_cast<uint8_t *>(report.data())));
}

void TstFrames::receiverReportAtOnceAsByteByByte()
{
    // A report is taken in steps (a frame that starts at the search, or lies
    // whole in the report, at once); fed one byte at a time, with the rest of
    // the report left once a frame is accepted, it must give the same frames,
    // drops and held bytes. Streams of frames of every size, damaged frames
    // (XOR, end byte, length), cut-off frames and noise rich in sync bytes.
    QRandomGenerator rng(4711);
    // Three sync entries make runs of sync bytes more likely.
    const uint8_t alphabet[] = {g_SyncByte,    g_SyncByte, g_SyncByte, kFrameStartByte,
                                kFrameEndByte, 0x00,       0x53,       0xFF};
    int accepted = 0;
    int dropped = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray stream;
        // 1 to 4 parts per round, each optionally preceded by up to 39 noise bytes.
        for (int part = int(rng.bounded(1, 5)); part > 0; --part) {
            if (rng.bounded(3) == 0) {
                for (int i = int(rng.bounded(40)); i > 0; --i)
                    stream.append(
                        char(rng.bounded(2) ? alphabet[rng.bounded(8)] : rng.bounded(256)));
            }
            // One payload in four is up to 399 bytes, larger than the 387 that fits in
            // receiver_data. The rest are under 40 bytes.
            QByteArray payload(int(rng.bounded(4) == 0 ? rng.bounded(400) : rng.bounded(40)), '\0');
            for (char &c : payload)
                c = char(rng.bounded(256));
            QByteArray f =
                reply(int(rng.bounded(3)) ? kReplyData : kReplyAck, kClassSys, 3, 0, payload);
            // Case 0 overwrites one byte at index 4 or later, leaving the sync run and start byte
            // intact. Case 1 chops 1..size-4 bytes, keeping at least those four. The remaining
            // four cases leave the frame whole.
            switch (rng.bounded(6)) {
            case 0:
                f[int(rng.bounded(4, f.size()))] = char(rng.bounded(256));
                break;
            case 1:
                f.chop(int(rng.bounded(1, f.size() - 3)));
                break;
            default:
                break;
            }
            stream += f;
        }
        FrameReceiver atOnce;
        FrameReceiver byByte;
        for (const QByteArray &b : blocks(stream)) {
            QByteArray report = QByteArray(1, '\0') + b;
            const bool a = atOnce.feedReport(reinterpret_cast<uint8_t *>(report.data()));
            bool c = false;
            // Stops at the first accepted frame, skipping the rest of the block just as feedReport
            // drops it.
            for (int i = 0; i < b.size() && !c; ++i)
                c = byByte.assembleBytes(reinterpret_cast<const uint8_t *>(b.constData()) + i, 1);
            QCOMPARE(a, c);
            if (a) {
                ++accepted;
                QCOMPARE(atOnce.frame().toHex(), byByte.frame().toHex());
                QCOMPARE(QByteArray(reinterpret_cast<const char *>(atOnce.header().bytes()),
                                    kFrameHeaderSize),
                         QByteArray(reinterpret_cast<const char *>(byByte.header().bytes()),
                                    kFrameHeaderSize));
                QCOMPARE(atOnce.payload(), byByte.payload());
            }
            // Drops, held bytes and mid-frame state must agree after every report, not only on
            // acceptance.
            QCOMPARE(atOnce.droppedFrames(), byByte.droppedFrames());
            QCOMPARE(atOnce.heldBytes(), byByte.heldBytes());
            QCOMPARE(atOnce.inFrame(), byByte.inFrame());
        }
        dropped += atOnce.droppedFrames();
    }
    // These floors make sure the random streams really exercise both accepting and dropping.
    QVERIFY(accepted > 1000);
    QVERIFY(dropped > 100);
}

VX_TEST_MAIN(TstFrames, testmain::guiless())
#include "tst_frames.moc"
