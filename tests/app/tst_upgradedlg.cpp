// The firmware-update dialog against the simulated processor's device list:
// browsing for the file, and "更新" with no, one and several devices, with
// good and refused files, the device menu picked or dismissed, and the link
// of the main window dropped once the file was read (kept when it is refused).

#include "tst_presetsupport.h"
#include "tst_linkstate.h"

#include "records/Conversions.h"
#include "link/DataCommunication.h"
#include "protocol/FirmwareImage.h"
#include "TARNEX.h"
#include "UpgradeDlg.h"
#include "myPushButton.h"

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCodec>

// Qt Test calls init before and cleanup after each test function and each data row, so the globals
// reset there start every case from the same state.
class TestUpgradeDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void browse_data();
    void browse();
    void update_data();
    void update();
    void updateDropsTheLinkSilently();
    void refusedFileKeepsTheLink_data();
    void refusedFileKeepsTheLink();
    void switchesOnlyTheNameCodec();

private:
    // Writes into the test's temporary folder and returns the path even when opening fails, so a
    // write failure shows up later as a missing or refused file.
    QString writeFile(const QString &name, const QByteArray &bytes);
    // Buttons are looked up by object name, so renaming one in the dialog breaks these tests.
    static void click(QWidget *dlg, const char *name)
    {
        QTest::mouseClick(dlg->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    }

    // Cleared in init, so its texts in each test hold only that test's messages.
    MessageCatcher m_catcher;
    // One folder lives as long as the test object, so files from earlier rows persist; writeFile
    // overwrites them with the same contents.
    QTemporaryDir m_dir;
};

namespace {
// A small image with an MCU part.
QByteArray goodImage()
{
    // The rows expect this accepted, while "nine.bin" (same first four bytes, nine bytes in all)
    // and "nopart.bin" (300 'W' bytes) are refused.
    return QByteArray("WMCU") + QByteArray(200, char(0x90));
}
} // namespace

void TestUpgradeDlg::init()
{
    freshSimulator();
    g_HexFilePath.clear();
    // Points the stored folder at the temporary folder, which is what the browse rows marked
    // "stored" expect the file dialog to start in.
    g_HexFolder = m_dir.path();
    g_UpgradeDevicePaths.clear();
    g_UpgradeDeviceIndex = -1;
    LinkStateFixture::reset();
    resetFirmwareImage();
    // Emptied so that browse can check that Hex_Name is absent when nothing was chosen.
    QSettings(g_OrgName, g_FileSettingsApp).clear();
    m_catcher.clear();
}

void TestUpgradeDlg::cleanup()
{
    // Constructing an UpgradeDlg switches the name codec (see switchesOnlyTheNameCodec), so each
    // test sets GBK back for the next.
    setNameCodec("GBK");
    resetFirmwareImage();
}

QString TestUpgradeDlg::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

void TestUpgradeDlg::browse_data()
{
    QTest::addColumn<bool>("earlierPath");
    QTest::addColumn<QString>("folder"); // stored, gone, none (nothing in the settings)
    QTest::addColumn<bool>("documents"); // the user has a documents folder
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("chosen") << false << "stored" << true << true << QStringList();
    QTest::newRow("missing folder: starts in documents")
        << false << "gone" << true << true << QStringList();
    QTest::newRow("no folder stored: starts in documents")
        << false << "none" << true << true << QStringList();
    QTest::newRow("no documents folder: starts at home")
        << false << "none" << false << true << QStringList();
    QTest::newRow("cancelled without a path")
        << false << "stored" << true << false << QStringList({"请选择固件文件"});
    QTest::newRow("cancelled, earlier path kept")
        << true << "stored" << true << false << QStringList();
}

void TestUpgradeDlg::browse()
{
    QFETCH(bool, earlierPath);
    QFETCH(QString, folder);
    QFETCH(bool, documents);
    QFETCH(bool, choose);
    QFETCH(QStringList, messages);

    PrivateHome home;
    // Removing the documents folder forces the last fallback, the home folder.
    if (!documents)
        QVERIFY(QDir(home.documentsFolder()).removeRecursively());
    const QString earlier = earlierPath ? m_dir.filePath("old.bin") : QString();
    g_HexFilePath = earlier;
    if (folder == "gone") {
        // A folder that is never created, to test the fallback when the stored folder is gone.
        g_HexFolder = m_dir.filePath("gone");
    } else if (folder == "none") {
        // As the main window reads the settings at its start.
        delete new TARNEX;
        // The window's start reads the emptied settings and may replace the path, so the row's
        // earlier path is set again.
        g_HexFilePath = earlier;
    }
    // A name with a blank, so the chosen path must pass through unsplit.
    const QString chosen = writeFile("new fw.bin", goodImage());

    UpgradeDlg dlg;
    dlg.show();
    auto *field = dlg.findChild<QLineEdit *>("m_EHexFile");
    QCOMPARE(field->text(), earlier);
    QString startFolder;
    bool ran = false;
    // Armed before the click, because the file dialog opens during it; ran proves the callback ran
    // at all.
    whenShown<QFileDialog>(
        [&](QFileDialog *fd) {
            startFolder = fd->directory().absolutePath();
            chooseFile(fd, choose ? chosen : QString());
        },
        &ran);
    click(&dlg, "m_bBrowse");
    QVERIFY(ran);
    // "stored" expects the temporary folder. "gone" and "none" expect documents, or home when
    // there is none: the row "no documents folder" has "none" and false, so it expects homeFolder.
    const QString expected = folder == "stored" ? m_dir.path()
        : documents                             ? home.documentsFolder()
                                                : home.homeFolder();
    QCOMPARE(startFolder, expected);
    // For rows with no expected message, waitFor(0) is used, and texts must then be empty.
    QVERIFY(m_catcher.waitFor(messages.size()));
    QCOMPARE(m_catcher.texts(), messages);

    const QSettings settings(g_OrgName, g_FileSettingsApp);
    if (choose) {
        QCOMPARE(g_HexFilePath, chosen);
        QCOMPARE(field->text(), chosen);
        QCOMPARE(g_HexFolder, m_dir.path());
        QCOMPARE(settings.value("Hex_Name").toString(), chosen);
        QCOMPARE(settings.value("Hex_Path").toString(), m_dir.path());
    } else {
        QCOMPARE(g_HexFilePath, earlier);
        QCOMPARE(field->text(), earlier);
        QVERIFY(!settings.contains("Hex_Name"));
    }
}

void TestUpgradeDlg::update_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<QString>("file");      // "" leaves the field empty
    QTest::addColumn<int>("pick");          // menu entry; -1 dismissed
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("index");         // chosen device; -1: no image announced
    QTest::addColumn<bool>("pathKept");

    const QStringList none;
    const QStringList fileError({"更新固件错误!"});
    // The field is empty, so the prompt comes before any device or file check.
    QTest::newRow("no file named") << 1 << "" << 0 << QStringList({"请选择固件文件"}) << -1 << true;
    QTest::newRow("no device") << 0 << "good.bin" << 0 << QStringList({"没有连接可以打开！"}) << -1
                               << true;
    QTest::newRow("one device") << 1 << "good.bin" << 0 << none << 0 << true;
    QTest::newRow("one device, missing file") << 1 << "missing.bin" << 0
                                              << QStringList({"文件不存在！"}) << -1 << true;
    // A refused image clears g_HexFilePath (pathKept false), while a missing file or an image
    // without a part keeps it.
    QTest::newRow("one device, 9 bytes") << 1 << "nine.bin" << 0 << fileError << -1 << false;
    QTest::newRow("one device, no part") << 1 << "nopart.bin" << 0 << fileError << -1 << true;
    QTest::newRow("three devices, second entry") << 3 << "good.bin" << 1 << none << 1 << true;
    QTest::newRow("three devices, menu dismissed") << 3 << "good.bin" << -1
                                                   << QStringList({"未选择设备！"}) << -1 << true;
    QTest::newRow("three devices, refused file") << 3 << "nine.bin" << 2 << fileError << -1 << false;
}

void TestUpgradeDlg::update()
{
    QFETCH(int, devices);
    QFETCH(QString, file);
    QFETCH(int, pick);
    QFETCH(QStringList, messages);
    QFETCH(int, index);
    QFETCH(bool, pathKept);

    HidSimulator *sim = HidSimulator::install();
    // The simulator starts with a device; the zero-device row removes it, and the loop adds
    // devices up to the row's count.
    if (devices == 0)
        sim->device(0)->vanish();
    while (sim->deviceCount() < devices)
        sim->addDevice();
    writeFile("good.bin", goodImage());
    writeFile("nine.bin", QByteArray("WMCU12345"));
    writeFile("nopart.bin", QByteArray(300, 'W'));
    g_HexFilePath = file.isEmpty() ? QString() : m_dir.filePath(file);
    // Set beforehand so a started update can be seen clearing it.
    g_UpgradeMode = true;

    UpgradeDlg dlg;
    QSignalSpy opened(&dlg, &UpgradeDlg::openProcess);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    bool menuShown = false;
    QStringList entries;
    // A device menu is expected only with more than one device; pick -1 dismisses it with Escape
    // instead of clicking an entry.
    if (devices > 1) {
        whenShown<QMenu>(
            [&](QMenu *menu) {
                for (QAction *a : menu->actions())
                    entries << a->text();
                if (pick < 0)
                    QTest::keyClick(menu, Qt::Key_Escape);
                else
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(menu->actions().at(pick)).center());
            },
            &menuShown);
    }
    click(&dlg, "QButton_Upgrade");
    QVERIFY(m_catcher.waitFor(messages.size()));
    // Run after the wait so that queued work has settled before the texts are compared.
    deliverPosted();
    QCOMPARE(m_catcher.texts(), messages);
    // The devices are searched only for a file that was read.
    const bool fileRead = file == QStringLiteral("good.bin");
    QCOMPARE(menuShown, devices > 1 && fileRead);
    if (menuShown)
        QCOMPARE(entries, QStringList({"USB1", "USB2", "USB3"}));

    // The device list is filled only after the file was read, so refused or missing files leave it
    // empty even with devices attached.
    QCOMPARE(g_UpgradeDevicePaths.size(), fileRead ? devices : 0);
    QCOMPARE(opened.count(), index >= 0 ? 1 : 0);
    if (index >= 0) {
        QCOMPARE(g_UpgradeDeviceIndex, index);
        QCOMPARE(HID_UsbTool::upgradeDevicePath(), sim->device(index)->path());
        QVERIFY(!g_UpgradeMode);
        QVERIFY(g_HasMcu && g_HandshakeRequest);
        QCOMPARE(g_UpgradePacketTotal, 8);     // 54 55, five blocks, 57
    }
    // The path survives unless the row says the file was refused, and an empty field stays empty.
    QCOMPARE(g_HexFilePath, pathKept && !file.isEmpty() ? m_dir.filePath(file) : QString());
    // Only the refused-image message is checked for its kind, which must be an error.
    if (messages == QStringList({"更新固件错误!"}))
        QCOMPARE(m_catcher.messages.first().kind, int(kMsgError));
}

void TestUpgradeDlg::updateDropsTheLinkSilently()
{
    TARNEX w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The main window must hold an open link first, so dropping it can be observed.
    QVERIFY(w.connectDevice(true));
    QVERIFY(waitUntil([] { return g_UsbOpen.load(); }));
    g_HexFilePath = writeFile("good.bin", goodImage());

    UpgradeDlg dlg;
    // As the options menu passes the request on to the main window.
    connect(&dlg, &UpgradeDlg::linkDropRequested, &w, [&w] { w.SLOT_USB_UnLink(false); });
    QSignalSpy opened(&dlg, &UpgradeDlg::openProcess);
    dlg.show();
    click(&dlg, "QButton_Upgrade");
    QCOMPARE(opened.count(), 1);
    // Checked right after the click with no wait, so the drop has to complete while the click is
    // handled.
    QVERIFY(!g_Linked && !g_UsbOpen);
    // The device is free again for the upgrade link.
    QVERIFY(HID_UsbTool().isDeviceFree(HID_UsbTool::upgradeDevicePath()));
    deliverPosted();
    // The drop is silent: even after posted events run, no message appears.
    QVERIFY(m_catcher.messages.isEmpty());
}

// A refused file says why and leaves the main window's link as it was: the
// same link, still polling the device.
void TestUpgradeDlg::refusedFileKeepsTheLink_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing.bin" << "文件不存在！";
    QTest::newRow("9 bytes") << "nine.bin" << "更新固件错误!";
    QTest::newRow("no part") << "nopart.bin" << "更新固件错误!";
}

void TestUpgradeDlg::refusedFileKeepsTheLink()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    writeFile("nine.bin", QByteArray("WMCU12345"));
    writeFile("nopart.bin", QByteArray(300, 'W'));
    TARNEX w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(connectAndRead(&w));
    // QPointer becomes null if the data object is deleted, so the checks below also catch a link
    // that was torn down and rebuilt.
    const QPointer<DataCommunication> link = w.dataThread();
    g_HexFilePath = m_dir.filePath(file);

    UpgradeDlg dlg;
    connect(&dlg, &UpgradeDlg::linkDropRequested, &w, [&w] { w.SLOT_USB_UnLink(false); });
    QSignalSpy opened(&dlg, &UpgradeDlg::openProcess);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    click(&dlg, "QButton_Upgrade");
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList{message});
    QCOMPARE(opened.count(), 0);
    QVERIFY(g_Linked && g_UsbOpen);
    QVERIFY(link && !link->isStopped());
    // The window must still hold the very same object, not a new connection.
    QCOMPARE(w.dataThread(), link.data());
    QVERIFY(w.findChild<myPushButton *>("QBtn_LinkUSB")->isSelected());
    const int polls = simDevice()->statusPollCount();
    // A growing poll count shows the kept link is still polling; QTRY_VERIFY keeps retrying until
    // its timeout.
    QTRY_VERIFY(simDevice()->statusPollCount() > polls);
}

void TestUpgradeDlg::switchesOnlyTheNameCodec()
{
    {
        // The dialog is destroyed at the end of this scope, before the codec is checked.
        UpgradeDlg dlg;
    }
    // From then on, also after the dialog has gone; file names stay UTF-8.
    // (Qt serves GB2312 with its GBK codec, a superset: names keep their bytes.)
    QCOMPARE(nameCodec(), QTextCodec::codecForName("GB2312"));
    // The locale codec is unchanged, which is what keeps file names in UTF-8.
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    const QString path = writeFile(QStringLiteral("固件 一.bin"), goodImage());
    g_HexFilePath = path;
    UpgradeDlg dlg;
    // The Chinese name with a blank must still open, showing that file paths are not passed
    // through the name codec.
    QVERIFY(dlg.parseFirmwareFile());
    uint8_t bytes[16] = {};
    storeName(bytes, 16, QStringLiteral("一二"));
    // Two characters take two bytes each in the name codec, hence the four-byte comparison.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(bytes), 4), QByteArray::fromHex("d2bbb6fe"));
    // Decoding the stored bytes must give the same two characters back.
    QCOMPARE(nameFromBytes(bytes, 16), QStringLiteral("一二"));
}

VX_TEST_MAIN(TestUpgradeDlg, programStart())
#include "tst_upgradedlg.moc"
