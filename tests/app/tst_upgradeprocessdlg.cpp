// The upgrade progress window: the progress text per reply count, the busy
// bar through the first two counts, when it closes, and an upgrade of parsed
// images through the link to the simulated processor that closes it at its
// last counted reply.

#include "tst_presetsupport.h"
#include "tst_linkstate.h"

#include "link/DataCommunication.h"
#include "files/FirmwareFile.h"
#include "protocol/FirmwareImage.h"
#include "UpgradeProcessDlg.h"

#include <QProgressBar>
#include <QPushButton>

// Tests UpgradeProcessDlg against the global upgrade state; each test sets g_UpgradePacketTotal
// before building the dialog, and the last test drives the dialog from a real DataCommunication
// link and the simulated device.
class TestUpgradeProcessDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void progressText_data();
    void progressText();
    void busyThroughTheFirstTwoCounts();
    void closesAtTheTotalOnly();
    void closeButtonRefusedDuringTheUpgrade();
    void closesAtTheLastCountedReply_data();
    void closesAtTheLastCountedReply();

private:
    // Collects the message boxes raised during a test; init empties it, so the close-button test
    // can count exactly the messages its own clicks caused.
    MessageCatcher m_catcher;
};

// Both the firmware image and the link state are reset before and after each test, so flags such
// as g_UpgradeMode set by one test do not carry into the next.
void TestUpgradeProcessDlg::init()
{
    resetFirmwareImage();
    LinkStateFixture::reset();
    m_catcher.clear();
}

void TestUpgradeProcessDlg::cleanup()
{
    resetFirmwareImage();
    LinkStateFixture::reset();
}

void TestUpgradeProcessDlg::progressText_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    // Worked examples: 50 of 200 is 25.00%; 1 of 3 is 33.33% and 2 of 3 rounds up to 66.67%, both
    // shown with two decimals.
    QTest::newRow("50 of 200") << 200 << 50 << "固件升级中，当前进度：25.00%";
    QTest::newRow("1 of 3") << 3 << 1 << "固件升级中，当前进度：33.33%";
    QTest::newRow("2 of 3") << 3 << 2 << "固件升级中，当前进度：66.67%";
    // A total of 0 must give 0.00% rather than a division by zero, whatever the count.
    QTest::newRow("no total") << 0 << 5 << "固件升级中，当前进度：0.00%";
}

void TestUpgradeProcessDlg::progressText()
{
    QFETCH(int, total);
    QFETCH(int, count);
    QFETCH(QString, text);
    g_UpgradePacketTotal = total;
    UpgradeProcessDlg dlg;
    dlg.show();
    // setPercent takes the reply count, not a percentage; the dialog turns it into count / total
    // with two decimals.
    dlg.setPercent(count);
    QCOMPARE(dlg.progressText(), text);
    // The link's own status texts take the same place.
    dlg.setProgressText(QStringLiteral("擦除中..."));
    QCOMPARE(dlg.progressText(), QStringLiteral("固件升级中，当前进度：擦除中..."));
}

void TestUpgradeProcessDlg::busyThroughTheFirstTwoCounts()
{
    g_UpgradePacketTotal = 200;
    UpgradeProcessDlg dlg;
    dlg.show();
    QProgressBar *bar = dlg.progressBar();
    // A maximum of 0 puts the QProgressBar into its busy mode; it stays there for counts 1 and 2
    // and only from count 3 takes the total as maximum and the count as value.
    QCOMPARE(bar->maximum(), 0);
    dlg.setPercent(1);
    QCOMPARE(bar->maximum(), 0);
    dlg.setPercent(2);
    QCOMPARE(bar->maximum(), 0);
    dlg.setPercent(3);
    QCOMPARE(bar->maximum(), 200);
    QCOMPARE(bar->value(), 3);
    dlg.setPercent(120);
    QCOMPARE(bar->value(), 120);
}

void TestUpgradeProcessDlg::closesAtTheTotalOnly()
{
    g_UpgradePacketTotal = 10;
    UpgradeProcessDlg dlg;
    int result = -1;
    // The zero-delay timer runs the lambda once exec has started its event loop, so the counts
    // arrive while the dialog is modal.
    QTimer::singleShot(0, &dlg, [&dlg] {
        for (int count = 1; count < 10; ++count)
            dlg.setPercent(count);
        // One short of the total: still open, the main window closes it.
        QVERIFY(dlg.isVisible());
        dlg.setPercent(10);
    });
    // Fires only if the dialog never closes, so a hang becomes a Rejected result after
    // kWaitLimitMs instead of blocking the run; the check of the final text shows the count of 10
    // was taken.
    QTimer::singleShot(kWaitLimitMs, &dlg, &QDialog::reject);     // a hang ends as a failure
    result = dlg.exec();
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(dlg.progressText(), QStringLiteral("固件升级中，当前进度：100.00%"));
    // Closing at the total raises no message box.
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestUpgradeProcessDlg::closeButtonRefusedDuringTheUpgrade()
{
    g_UpgradePacketTotal = 10;
    UpgradeProcessDlg dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // The close button is found by its object name; it starts hidden, so the test shows it in
    // order to click it.
    auto *close = dlg.findChild<QPushButton *>(QStringLiteral("QB_CloseDlg"));
    QVERIFY(close && close->isHidden());
    close->show();

    // While g_UpgradeMode is true the click is refused with a message that closes itself after
    // 2000 ms, and the dialog stays up.
    g_UpgradeMode = true;
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList({"固件更新中，禁止关闭进度窗口···"}));
    QCOMPARE(m_catcher.messages.first().autoCloseMs, 2000);
    QVERIFY(dlg.isVisible());

    // Once the flag is false the same click closes the dialog without a second message.
    g_UpgradeMode = false;
    QTest::mouseClick(close, Qt::LeftButton);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(m_catcher.messages.size(), 1);
}

namespace {

// Four characters written into an image at a byte offset.
struct Tag {
    int offset;
    const char *text;
};

// An image file of size bytes: filler that never forms a tag, byte 0 and
// the tags written over it.
QByteArray image(int size, char first, std::initializer_list<Tag> tags)
{
    // Every filler byte lies in 0x80 to 0xE0, above the ASCII letters of any tag, so the filler
    // cannot match a tag by chance.
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(0x80 + (i % 97));
    b[0] = first;
    for (const Tag &t : tags)
        b.replace(t.offset, 4, t.text);
    return b;
}

// 0x40008 is the first byte after a tag at 0x40004, so kMcuLarge + n leaves n bytes behind that
// MCU tag.
constexpr int kMcuLarge = 0x40008;

} // namespace

void TestUpgradeProcessDlg::closesAtTheLastCountedReply_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("PAN, DSP and MCU")
        << image(300000, 'D', {{0, "DDSP"}, {0x40004, "DMCU"}, {290000, "DPAN"}});
    QTest::newRow("PAN and MCU") << image(1000, 'W', {{0, "WMCU"}, {600, "WPAN"}});
    QTest::newRow("MCU only") << image(1000, 'W', {{0, "WMCU"}});
    QTest::newRow("DSP and MCU") << image(300000, 'W', {{0, "WDSP"}, {0x40004, "WMCU"}});
    QTest::newRow("DSP and a small MCU")
        << image(kMcuLarge + 100, 'W', {{0, "WDSP"}, {0x40004, "WMCU"}});
    // Leaves 4 + 8 * 48 = 388 bytes behind the only tag, with no tag at byte 0.
    QTest::newRow("large file, small MCU only")
        << image(kMcuLarge + 4 + 8 * 48, 'W', {{0x40004, "WMCU"}});
    // A 12-byte file whose PAN tag at offset 4 leaves only bytes 8 to 11 after it.
    QTest::newRow("PAN part of four bytes") << image(12, 'W', {{4, "WPAN"}});
}

void TestUpgradeProcessDlg::closesAtTheLastCountedReply()
{
    QFETCH(QByteArray, file);
    // The parse sets g_UpgradePacketTotal; it is read right after, so the test compares against
    // the count the parse made.
    QCOMPARE(parseFirmwareBytes(file), FirmwareFileResult::Ok);
    const int total = g_UpgradePacketTotal;

    freshSimulator();
    SimDevice *dev = simDevice();
    dev->setRestartMs(20);
    HID_UsbTool tool;
    // A one-entry upgrade list with index 0 points the reopen after the restart back at the
    // simulated device.
    g_UpgradeDevicePaths = QStringList{dev->path()};
    g_UpgradeDeviceIndex = 0;
    g_DevicePath = dev->path();
    QVERIFY(tool.openDevice());
    g_UpgradeRunning = true;
    g_UpgradeMode = true;
    g_Linked = true;

    UpgradeProcessDlg dlg;
    dlg.show();
    int count = 0;
    int closedAt = -1;
    bool done = false;
    bool lost = false;
    std::unique_ptr<DataCommunication> link(new DataCommunication);
    link->setRestartPauseMs(50);
    link->setUpgradeReportPauseMs(0);
    // Each counted reply is fed to the dialog; closedAt keeps the first count at which the dialog
    // is no longer visible.
    connect(link.get(), &DataCommunication::submitPersent, &dlg, [&](int n) {
        count = n;
        dlg.setPercent(n);
        if (closedAt < 0 && !dlg.isVisible())
            closedAt = n;
    });
    connect(link.get(), &DataCommunication::ReOpenUSB, &dlg, [&] { tool.reopenAfterUpgrade(); });
    connect(link.get(), &DataCommunication::closeUpDateHex, &dlg, [&] { done = true; });
    connect(link.get(), &DataCommunication::USB_Closed, &dlg, [&] { lost = true; });
    link->start();
    // Waits up to 120 s for either the end of the upgrade or the loss of the device.
    const bool ended = QTest::qWaitFor([&] { return done || lost; }, 120000);
    // The link is stopped, joined and destroyed and the device closed before any check, so a
    // failing check returns with no thread still running.
    link->stopLink();
    QVERIFY(link->wait(3000));
    link.reset();
    tool.closeDevice();
    LinkStateFixture::reset();

    QVERIFY(ended);
    QVERIFY(!lost);
    // One counted reply per frame sent, and the window closed at the last.
    QCOMPARE(count, dev->upgradeCommands().size());
    QCOMPARE(count, total);
    QCOMPARE(closedAt, total);
    QCOMPARE(dlg.progressBar()->value(), dlg.progressBar()->maximum());
    QCOMPARE(dlg.progressText(), QStringLiteral("固件升级中，当前进度：100.00%"));
}

VX_TEST_MAIN(TestUpgradeProcessDlg, programStart())
#include "tst_upgradeprocessdlg.moc"
