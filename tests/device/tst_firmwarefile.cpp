// The firmware image parser on synthetic images: tag sets, small and large
// files, the part ranges, checksums, sequence steps and packet totals, and
// the files it refuses.
#include <QtTest>

#include "files/FirmwareFile.h"
#include "protocol/FirmwareImage.h"

#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tst_main.h"

// Lets FirmwareFileResult travel in a QTest data column, as refused_data and readRefusals_data
// need.
Q_DECLARE_METATYPE(FirmwareFileResult)

namespace {

// One tag to stamp into a synthetic image: four characters written at a byte offset, over the
// filler.
struct Tag {
    int offset;
    const char *text;
};

// size bytes of filler that never forms a tag (all above 0x7F), byte 0 and
// the tags written over it.
QByteArray image(int size, char first, std::initializer_list<Tag> tags)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(0x80 + (i % 97));
    if (size > 0)
        b[0] = first;
    // Tags go in after byte 0 is set, so one at offset 0 overwrites it; every row that does so
    // keeps the tag's first letter equal to first.
    for (const Tag &t : tags)
        b.replace(t.offset, 4, t.text);
    return b;
}

// Blocks of per bytes that carry n bytes (at least one: the last block
// goes out even when empty).
int blocks(int n, int per)
{
    // Rounds up: blocks(992, 48) is (992 + 47) / 48 = 21, and blocks(0, 48) becomes 1 through
    // qMax, the empty last block.
    return qMax(1, (n + per - 1) / per);
}

// kLarge, 262148, is the smallest size the rows treat as large (262147 bytes are still small);
// kMcuLarge, four more, is where a large file's MCU part begins.
constexpr int kLarge = 0x40004;
constexpr int kMcuLarge = 0x40008;

} // namespace

class TestFirmwareFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt runs init before every test function and every data row, so each starts from a reset
    // image, not from the globals the previous one left.
    void init() { resetFirmwareImage(); }

    void parts_data();
    void parts();
    void refused_data();
    void refused();
    void checksumsRestartAtEveryParse();
    void readRefusals_data();
    void readRefusals();
    void fifoIsRefusedWithoutBlocking_data();
    void fifoIsRefusedWithoutBlocking();
    void readsAFile();
};

void TestFirmwareFile::parts_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("dspLength");     // 0: no DSP part (it always starts at 4)
    QTest::addColumn<int>("mcuFrom");       // -1: no MCU part
    QTest::addColumn<int>("mcuEnd");
    QTest::addColumn<int>("panFrom");       // -1: no PAN part
    // The rows expect 1 where there is a DSP part, or both an MCU and a PAN part, and 0 otherwise.
    QTest::addColumn<int>("mcuStep");
    QTest::addColumn<int>("total");

    // The totals count the frames the upgrade sends (the handshake has no
    // reply): PAN 54 54 49, its blocks, 51; DSP 54 58, its blocks; MCU 54
    // (unless a part came before) 55, its blocks; one 57 at the end.
    const int mcuFrames = 2; // 55 and 57
    const int panFrames = 4; // 54 54 49 51
    // The DSP part runs from byte 4 for 262139 bytes in 44-byte blocks: (262139 + 43) / 44 = 5958
    // blocks, plus its two frames, 5960.
    const int dspFrames = 2 + blocks(262139, 44);
    // A small file's MCU part runs from byte 4 to the end or the PAN tag, wherever its own tag
    // sits, and each part's first four bytes stay out of its blocks: 996 bytes, 992 in blocks, 21
    // blocks, so 1 + 2 + 21 = 24 frames.
    QTest::newRow("small, MCU only") << image(1000, 'W', {{0, "WMCU"}}) << 0 << 4 << 1000 << -1 << 0
                                     << 1 + mcuFrames + blocks(996 - 4, 48);
    // The PAN tag ends the MCU part at 600, and the PAN part starts right after the tag; PAN
    // frames come first in the total, so no MCU 54 is counted.
    QTest::newRow("small, MCU then PAN")
        << image(1000, 'W', {{0, "WMCU"}, {600, "WPAN"}}) << 0 << 4 << 600 << 604 << 1
        << panFrames + blocks(396 - 4, 48) + mcuFrames + blocks(596 - 4, 48);
    QTest::newRow("small, PAN only") << image(500, 'W', {{0, "WPAN"}}) << 0 << -1 << 0 << 4 << 0
                                     << panFrames + blocks(496 - 4, 48) + 1;
    QTest::newRow("D file ignores W tags")
        << image(800, 'D', {{0, "DMCU"}, {300, "WPAN"}}) << 0 << 4 << 800 << -1 << 0
        << 1 + mcuFrames + blocks(796 - 4, 48);
    QTest::newRow("any other first byte takes D tags")
        << image(800, 'X', {{100, "DMCU"}, {200, "WMCU"}}) << 0 << 4 << 800 << -1 << 0
        << 1 + mcuFrames + blocks(796 - 4, 48);
    // The MCU range would run from 4 to 4, empty, so only the PAN part from 8 remains.
    QTest::newRow("PAN tag at 4: no MCU part")
        << image(700, 'W', {{0, "WMCU"}, {4, "WPAN"}}) << 0 << -1 << 0 << 8 << 0
        << panFrames + blocks(692 - 4, 48) + 1;
    // An MCU range would run from 4 back to 1; the row expects no part at all, and the MCU tag at
    // 100 does not start one.
    QTest::newRow("PAN tag at 1: no MCU part, no backwards range")
        << image(700, 'W', {{1, "WPAN"}, {100, "WMCU"}}) << 0 << -1 << 0 << 5 << 0
        << panFrames + blocks(695 - 4, 48) + 1;
    // The PAN part would start at 700, the file's end, so it is dropped, while the tag still ends
    // the MCU part at 696.
    QTest::newRow("PAN tag at the very end: no PAN part")
        << image(700, 'W', {{0, "WMCU"}, {696, "WPAN"}}) << 0 << 4 << 696 << -1 << 0
        << 1 + mcuFrames + blocks(692 - 4, 48);
    // Its start command takes the whole PAN part: an empty last block follows.
    QTest::newRow("PAN part of four bytes")
        << image(12, 'W', {{4, "WPAN"}}) << 0 << -1 << 0 << 8 << 0 << panFrames + 1 + 1;
    QTest::newRow("10 bytes") << image(10, 'W', {{0, "WMCU"}}) << 0 << 4 << 10 << -1 << 0
                              << 1 + mcuFrames + 1;
    // MCU from 4 to 262147: 262143 bytes, 262139 of them in 48-byte blocks.
    QTest::newRow("262147 bytes are small: DSP tag ignored")
        << image(kLarge - 1, 'W', {{0, "WDSP"}, {100, "WMCU"}}) << 0 << 4 << kLarge - 1 << -1 << 0
        << 1 + mcuFrames + blocks(kLarge - 1 - 4 - 4, 48);
    // At exactly 262148 bytes the DSP part is taken; an MCU part would begin at kMcuLarge, past
    // these bytes, so only the DSP frames and the closing 57 count.
    QTest::newRow("262148 bytes: DSP, MCU range empty")
        << image(kLarge, 'W', {{0, "WDSP"}, {kLarge - 4, "WMCU"}}) << 262139 << -1 << 0 << -1 << 1
        << dspFrames + 1;
    QTest::newRow("large, DSP and MCU")
        << image(300000, 'W', {{0, "WDSP"}, {0x40004, "WMCU"}}) << 262139 << kMcuLarge << 300000
        << -1 << 1 << dspFrames + mcuFrames + blocks(300000 - kMcuLarge - 4, 48);
    QTest::newRow("large, DSP and a small MCU")
        << image(kMcuLarge + 100, 'W', {{0, "WDSP"}, {0x40004, "WMCU"}}) << 262139 << kMcuLarge
        << kMcuLarge + 100 << -1 << 1 << dspFrames + mcuFrames + blocks(96, 48);
    QTest::newRow("large, DSP, MCU and PAN")
        << image(300000, 'D', {{0, "DDSP"}, {0x40004, "DMCU"}, {290000, "DPAN"}}) << 262139
        << kMcuLarge << 290000 << 290004 << 1
        << panFrames + blocks(300000 - 290004 - 4, 48) + dspFrames + mcuFrames
            + blocks(290000 - kMcuLarge - 4, 48);
    QTest::newRow("large, MCU only")
        << image(300000, 'W', {{0x40004, "WMCU"}}) << 0 << kMcuLarge << 300000 << -1 << 0
        << 1 + mcuFrames + blocks(300000 - kMcuLarge - 4, 48);
    // 4 + 8 * 48 = 388 MCU bytes: 384 in blocks, 8 blocks, so 1 + 2 + 8 = 11.
    QTest::newRow("large, a small MCU part only")
        << image(kMcuLarge + 4 + 8 * 48, 'W', {{0x40004, "WMCU"}}) << 0 << kMcuLarge
        << kMcuLarge + 4 + 8 * 48 << -1 << 0 << 11;
    // Without a DSP tag a large file keeps a PAN part from 4 to the end: 299996 bytes, 299992 in
    // blocks.
    QTest::newRow("large, PAN only") << image(300000, 'W', {{0, "WPAN"}}) << 0 << -1 << 0 << 4 << 0
                                     << panFrames + blocks(300000 - 4 - 4, 48) + 1;
}

void TestFirmwareFile::parts()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, dspLength);
    QFETCH(int, mcuFrom);
    QFETCH(int, mcuEnd);
    QFETCH(int, panFrom);
    QFETCH(int, mcuStep);
    QFETCH(int, total);

    // Left-overs of an earlier image must not survive.
    g_PanStep = g_DspStep = 3;
    g_DspAddress = 44;
    g_PanImage = "old";

    QCOMPARE(parseFirmwareBytes(bytes), FirmwareFileResult::Ok);
    QCOMPARE(g_HasDsp, dspLength > 0);
    QCOMPARE(g_DspImage, dspLength > 0 ? bytes.mid(4, dspLength) : QByteArray());
    QCOMPARE(g_HasMcu, mcuFrom >= 0);
    QCOMPARE(g_McuImage, mcuFrom >= 0 ? bytes.mid(mcuFrom, mcuEnd - mcuFrom) : QByteArray());
    QCOMPARE(g_HasPan, panFrom >= 0);
    QCOMPARE(g_PanImage, panFrom >= 0 ? bytes.mid(panFrom) : QByteArray());
    QCOMPARE(g_McuStep, mcuStep);
    // The steps and the DSP address planted above must read zero after every accepted parse,
    // whichever parts the image has.
    QCOMPARE(g_DspStep, 0);
    QCOMPARE(g_PanStep, 0);
    QCOMPARE(g_DspAddress, 0u);
    QCOMPARE(g_UpgradePacketTotal, total);
    // Every accepted image asks for the handshake.
    QVERIFY(g_HandshakeRequest);
}

void TestFirmwareFile::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<FirmwareFileResult>("result");

    // Below 10 bytes a file is a file error rather than a content error; the 10-byte row in
    // parts_data is accepted.
    QTest::newRow("empty") << QByteArray() << FirmwareFileResult::FileError;
    QTest::newRow("9 bytes") << image(9, 'W', {{0, "WMCU"}}) << FirmwareFileResult::FileError;
    QTest::newRow("small without a tag") << image(1000, 'W', {}) << FirmwareFileResult::ContentError;
    // A file starting with 'W' reads only W tags, so these D tags count as none.
    QTest::newRow("small with the other set's tags")
        << image(1000, 'W', {{4, "DMCU"}, {50, "DPAN"}}) << FirmwareFileResult::ContentError;
    // The PAN part after a tag at 16 of 20 bytes is empty, and with no MCU tag no part remains.
    QTest::newRow("only a PAN tag, at the very end")
        << image(20, 'W', {{16, "WPAN"}}) << FirmwareFileResult::ContentError;
    QTest::newRow("large without a tag") << image(300000, 'W', {}) << FirmwareFileResult::ContentError;
    // A large file is refused when its PAN tag sits before kMcuLarge, whether inside the DSP bytes
    // or between DSP and MCU.
    QTest::newRow("large, PAN tag inside the DSP part")
        << image(300000, 'W', {{0, "WDSP"}, {1000, "WPAN"}, {0x40004, "WMCU"}})
        << FirmwareFileResult::ContentError;
    QTest::newRow("large, PAN tag between DSP and MCU")
        << image(300000, 'W', {{0, "WDSP"}, {0x40000, "WPAN"}}) << FirmwareFileResult::ContentError;
}

void TestFirmwareFile::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(FirmwareFileResult, result);
    QCOMPARE(parseFirmwareBytes(bytes), result);
    // Nothing of a refused image is left for the link.
    QVERIFY(!g_HasDsp && !g_HasMcu && !g_HasPan);
    QVERIFY(g_DspImage.isEmpty() && g_McuImage.isEmpty() && g_PanImage.isEmpty());
    QCOMPARE(g_UpgradePacketTotal, 0);
    QVERIFY(!g_HandshakeRequest);
}

void TestFirmwareFile::checksumsRestartAtEveryParse()
{
    // MCU part from byte 4: its first four bytes ("abcd") are not summed.
    QByteArray bytes = QByteArray("WMCUabcd") + QByteArray::fromHex("01020408") + "WPAN"
        + QByteArray("wxyz") + QByteArray::fromHex("1020");
    // Two rounds: a checksum carried over from the first parse would differ in the second.
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(parseFirmwareBytes(bytes), FirmwareFileResult::Ok);
        QCOMPARE(g_McuImage, QByteArray("abcd") + QByteArray::fromHex("01020408"));
        // Starts from 0x12 and XORs 01, 02, 04 and 08, which give 0x0F: 0x12 ^ 0x0F = 0x1D.
        QCOMPARE(int(g_McuChecksum), 0x12 ^ 0x0F);
        QCOMPARE(g_PanImage, QByteArray("wxyz") + QByteArray::fromHex("1020"));
        // Same start: 0x10 ^ 0x20 = 0x30, and 0x12 ^ 0x30 = 0x22.
        QCOMPARE(int(g_PanChecksum), 0x12 ^ 0x30);
    }
}

void TestFirmwareFile::readRefusals_data()
{
    QTest::addColumn<QString>("name");      // made in a temporary folder, see readRefusals
    QTest::addColumn<FirmwareFileResult>("result");
    QTest::newRow("missing") << "missing.bin" << FirmwareFileResult::Missing;
    // An empty name is passed as a null QString, not as a path inside the folder.
    QTest::newRow("empty path") << "" << FirmwareFileResult::Missing;
    QTest::newRow("a folder") << "folder" << FirmwareFileResult::FileError;
    QTest::newRow("9 bytes") << "nine.bin" << FirmwareFileResult::FileError;
    // huge.bin holds a tag and is grown one byte beyond kFirmwareMaxSize.
    QTest::newRow("beyond 16 MiB") << "huge.bin" << FirmwareFileResult::FileError;
}

void TestFirmwareFile::readRefusals()
{
    QFETCH(QString, name);
    QFETCH(FirmwareFileResult, result);
    QTemporaryDir dir;
    // All three entries exist in every row, so only the chosen name decides the outcome.
    QDir(dir.path()).mkdir("folder");
    {
        QFile nine(dir.filePath("nine.bin"));
        QVERIFY(nine.open(QIODevice::WriteOnly));
        nine.write(image(9, 'W', {{0, "WMCU"}}));
    }
    {
        QFile huge(dir.filePath("huge.bin"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write("WMCU");
        // The resize grows the file past the limit without writing those bytes, so the size alone
        // must cause the refusal.
        QVERIFY(huge.resize(kFirmwareMaxSize + 1));
    }
    // Planted so a file error is seen to clear an earlier MCU part; Missing rows do not check it.
    g_HasMcu = true;
    QCOMPARE(readFirmwareFile(name.isEmpty() ? QString() : dir.filePath(name)), result);
    if (result == FirmwareFileResult::FileError)
        QVERIFY(!g_HasMcu);
}

// The check is made on the open handle: a FIFO met by the open itself (put
// in place of the file after it was looked at) is refused at once, and the
// open does not wait for a writer; the reader gives its file error.
void TestFirmwareFile::fifoIsRefusedWithoutBlocking_data()
{
    // true calls readFirmwareFile, which must give FileError and clear g_HasMcu; false calls
    // readFirmwareBytes, which must fail and empty its out buffer.
    QTest::addColumn<bool>("wholeReader");
    QTest::newRow("the open") << false;
    QTest::newRow("the reader") << true;
}

void TestFirmwareFile::fifoIsRefusedWithoutBlocking()
{
    QFETCH(bool, wholeReader);
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath("fw.bin"));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    g_HasMcu = true;
    std::atomic<bool> returned{false};
    bool refused = false;
    // Non-empty, so the test sees the failed read clear it.
    QByteArray bytes("left over");
    // The read runs on its own thread so a blocking open cannot hang the test; the main thread
    // waits at most five seconds.
    std::thread reader([&] {
        const QString path = QFile::decodeName(fifo);
        refused = wholeReader ? readFirmwareFile(path) == FirmwareFileResult::FileError
                              : !readFirmwareBytes(path, &bytes) && bytes.isEmpty();
        returned = true;
    });
    // qWaitFor keeps the event loop running until returned is set or 5000 ms pass.
    const bool atOnce = QTest::qWaitFor([&] { return returned.load(); }, 5000);
    if (!atOnce) {
        // A writer releases a blocked open, so that the failure ends.
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
    reader.join();
    // Checked only after join, so a failure leaves no thread running.
    QVERIFY2(atOnce, "the open waited for a writer");
    QVERIFY(refused);
    if (wholeReader)
        QVERIFY(!g_HasMcu);
}

void TestFirmwareFile::readsAFile()
{
    QTemporaryDir dir;
    // Written to disk so the path goes through the reader into the parser.
    const QByteArray bytes = image(300000, 'W', {{0, "WDSP"}, {0x40004, "WMCU"}});
    QFile f(dir.filePath("fw.bin"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QCOMPARE(readFirmwareFile(f.fileName()), FirmwareFileResult::Ok);
    QCOMPARE(g_DspImage.size(), 262139);
    // The MCU part runs from 262152 to the end: 37848 bytes.
    QCOMPARE(g_McuImage, bytes.mid(kMcuLarge));
}

VX_TEST_MAIN(TestFirmwareFile, testmain::guiless())
#include "tst_firmwarefile.moc"
