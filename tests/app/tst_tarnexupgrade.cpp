// The main window's firmware upgrade against the simulated processor, from
// showUpgradeProcess to "固件更新完成！", with the image state set as the
// upgrade dialog's parser leaves it; and updates run through the options
// menu as a user runs them: one that fails, then another, and a device that
// does not open for the update.

#include "tst_windowsuite.h"
#include "tst_linkstate.h"
#include "tst_qtreports.h"
#include "tst_tarnexsupport.h"

#include "link/DataCommunication.h"
#include "files/FirmwareFile.h"
#include "protocol/FirmwareImage.h"
#include "LoadDisplayDlg.h"
#include "OptionsMenuBtn.h"
#include "TARNEX.h"
#include "UpgradeDlg.h"
#include "UpgradeProcessDlg.h"
#include "myPushButton.h"

#include <QAction>
#include <QFile>

class TestTarnexUpgrade : public WindowSuite
{
    Q_OBJECT

private slots:
    void init()
    {
        openWindow(Built);
        m_catcher.answerByClick = true;
    }

    void cleanup()
    {
        delete m_w;
        m_w = nullptr;
        QVERIFY(!g_Linked);
        QVERIFY(!g_UsbOpen);
        closeWindow();
        resetFirmwareImage();
    }

    // A small MCU image; started after a DSP part it has no restart, else
    // the device restarts into its bootloader (the removal is expected and
    // the device is reopened after the program's pause).
    void smallUpgradeCompletes_data()
    {
        QTest::addColumn<int>("mcuStep");
        QTest::addColumn<bool>("restartFirst");     // the device restarts before it answers 54
        QTest::addColumn<QList<int>>("commands");
        QTest::newRow("without a restart") << 1 << false << QList<int>({55, 56, 56, 57});
        QTest::newRow("with a restart") << 0 << false << QList<int>({54, 55, 56, 56, 57});
        QTest::newRow("restart before the answer") << 0 << true << QList<int>({54, 55, 56, 56, 57});
    }

    void smallUpgradeCompletes()
    {
        QFETCH(int, mcuStep);
        QFETCH(bool, restartFirst);
        QFETCH(QList<int>, commands);
        SimDevice *dev = HidSimulator::install()->device(0);
        if (restartFirst)
            dev->addFault(SimFaultRule(SimFault::NoReply).onClass(9).onChannel(kUpStart));
        resetFirmwareImage();
        g_McuImage = QByteArray(4 + 60, char(0x5A));
        g_HasMcu = true;
        g_McuChecksum = 0x12;       // an even count of equal bytes
        g_McuStep = mcuStep;
        g_HandshakeRequest = true;
        g_UpgradeDevicePaths = QStringList{dev->path()};
        g_UpgradeDeviceIndex = 0;

        // Called as the options menu calls it; it may run the progress
        // window modally until the upgrade has ended.
        QTimer::singleShot(0, m_w, [this] { m_w->showUpgradeProcess(); });
        // An upgrade that hangs leaves the progress window open: closed
        // here, the test then fails instead of waiting for ever.
        QTimer::singleShot(15000, m_w, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        QVERIFY(m_catcher.waitFor(1, 15000));
        QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("固件更新完成！")});
        QCOMPARE(dev->upgradeCommands(), commands);
        QVERIFY(dev->handshakeReports() > 0);
        QVERIFY(!g_Linked);
        QVERIFY(!g_UpgradeRunning);
        QVERIFY(!g_UpgradeMode);
    }

    // An image file as the upgrade dialog reads it (an MCU and a PAN part
    // of a small file) goes through to the end: the device checks both
    // checksums the parser computed and restarts once before each part.
    void parsedFileCompletes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("fw.bin");
        QByteArray bytes("WMCU");
        for (int i = 0; i < 100; ++i)
            bytes.append(char(i * 7 + 3));
        bytes.append("WPAN");
        for (int i = 0; i < 70; ++i)
            bytes.append(char(i * 13 + 1));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QCOMPARE(readFirmwareFile(path), FirmwareFileResult::Ok);
        SimDevice *dev = HidSimulator::install()->device(0);
        g_UpgradeDevicePaths = QStringList{dev->path()};
        g_UpgradeDeviceIndex = 0;

        QTimer::singleShot(0, m_w, [this] { m_w->showUpgradeProcess(); });
        QTimer::singleShot(30000, m_w, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        QVERIFY(m_catcher.waitFor(1, 30000));
        QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("固件更新完成！")});
        // PAN: 4 + 66 bytes (two blocks); MCU: 4 + 96 bytes (two blocks).
        QCOMPARE(dev->upgradeCommands(), QList<int>({54, 54, 49, 50, 50, 51, 55, 56, 56, 57}));
        QVERIFY(!g_UpgradeRunning);
    }

    // A failed update (the device does not come back from its restart),
    // its message answered by a click; the link button links again and a
    // second update goes through. A box is answered once the ended link has
    // been deleted (in the box's own event loop, as while a user reads it):
    // nothing that link queued may reach it afterwards.
    void failedUpdateThenAnother()
    {
        QtReportCatcher reports;
        m_catcher.answerWhen = [this] { return !m_w->dataThread(); };
        showWindow();
        QVERIFY(connectRock(m_w));
        SimDevice *dev = simDevice();
        dev->setRestart(SimRestart::NeverReturns);
        const QString path = writeImage();

        QVERIFY(updateThroughTheMenu(path));
        QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("固件更新失败")});
        QCOMPARE(dev->upgradeCommands(), QList<int>({kUpStart}));
        verifyIdle();

        // The device is back with its firmware.
        dev->reset();
        QTest::mouseClick(linkButton(), Qt::LeftButton);
        QVERIFY(waitUntil([this] {
            return g_Linked && !m_w->loadDialog()->isVisible()
                && !m_w->findChild<QLabel *>("QLabel_CurEffName")->text().isEmpty();
        }, 15000));
        QVERIFY(linkButton()->isSelected());
        QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("固件更新失败")});

        m_catcher.clear();
        QVERIFY(updateThroughTheMenu(path));
        // The window closes itself at the last reply; the message may follow.
        QVERIFY(m_catcher.waitFor(1, 30000));
        QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("固件更新完成！")});
        QCOMPARE(dev->upgradeCommands(), QList<int>({54, 55, 56, 56, 57}));
        verifyIdle();
        QCOMPARE(reports.reports(), QStringList());
    }

    // The device chosen for the update does not open: the progress window
    // closes, one message says why, and the update has ended as a failed
    // one ends. Another copy's hold on the device is left alone.
    void deviceNotOpenedForTheUpdate_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("marked in use by another copy") << "marked" << "没有连接可以打开！";
        QTest::newRow("held open elsewhere") << "held" << "没有连接可以打开！";
        QTest::newRow("gone") << "gone" << "未找到设备！";
    }

    void deviceNotOpenedForTheUpdate()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        showWindow();
        QVERIFY(connectRock(m_w));
        SimDevice *dev = simDevice();
        HidHandlePtr other;
        // Once the dialog has chosen the device and dropped the link.
        QVERIFY(updateThroughTheMenu(writeImage(), [&] {
            if (how == "marked")
                setInUseMarker(dev->path());
            else if (how == "held")
                other = HidBackend::instance()->open(dev->path(), g_VendorId, g_ProductId,
                                                     g_VersionNumber);
            else
                dev->vanish();
        }));
        QCOMPARE(m_catcher.texts(), QStringList{message});
        QVERIFY(!m_closedBySafetyNet);
        QVERIFY(dev->upgradeCommands().isEmpty());
        verifyIdle();
        if (how == "marked")
            QVERIFY(!HID_UsbTool().isDeviceFree(dev->path()));
        if (how == "held") {
            QVERIFY(other);
            other->close();
        }
    }

private:
    void showWindow()
    {
        m_w->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_w));
    }

    myPushButton *linkButton() { return m_w->findChild<myPushButton *>("QBtn_LinkUSB"); }

    // A small image with an MCU part only: 54, 55, two 56 blocks, 57.
    QString writeImage()
    {
        const QString path = m_dir.filePath("fw.bin");
        QByteArray bytes("WMCU");
        for (int i = 0; i < 100; ++i)
            bytes.append(char(i * 5 + 2));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    // Option, "固件更新", then "更新" with the file named in the dialog;
    // chosen runs when the dialog has chosen the device. Returns once the
    // menu, the dialog and the progress window have gone (a progress window
    // still open after a minute is closed, and m_closedBySafetyNet set);
    // false when the entry was never picked.
    bool updateThroughTheMenu(const QString &path, const std::function<void()> &chosen = {})
    {
        g_HexFilePath = path;
        auto *options = m_w->findChild<OptionsMenuBtn *>("QB_Option_Menu");
        QAction *entry = options->upgradeAction();
        bool picked = false;
        const QMetaObject::Connection pick =
            connect(entry, &QAction::triggered, [&picked] { picked = true; });
        m_closedBySafetyNet = false;
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        connect(&safetyNet, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (qobject_cast<UpgradeProcessDlg *>(w) && w->isVisible()) {
                    m_closedBySafetyNet = true;
                    w->close();
                }
            }
        });
        safetyNet.start(60000);
        // A fresh pop-up may close by itself before it takes the click (the
        // window's activation arriving late): the menu is opened again.
        for (int attempt = 0; attempt < 5 && !picked; ++attempt) {
            const QPointer<QTimer> menuPoll = whenTrue(
                [] { return openMenu() != nullptr; },
                [entry] {
                    QMenu *menu = openMenu();
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
                });
            const QPointer<QTimer> dialogPoll = whenTrue(
                [] { return qobject_cast<UpgradeDlg *>(QApplication::activeModalWidget()) != nullptr; },
                [chosen] {
                    auto *dlg = qobject_cast<UpgradeDlg *>(QApplication::activeModalWidget());
                    if (chosen)
                        QObject::connect(dlg, &UpgradeDlg::openProcess, dlg, chosen);
                    QTest::mouseClick(dlg->findChild<QPushButton *>("QButton_Upgrade"),
                                      Qt::LeftButton);
                },
                0);
            QTest::mouseClick(options, Qt::LeftButton);
            // Neither may reach a later menu or dialog.
            delete menuPoll.data();
            delete dialogPoll.data();
        }
        disconnect(pick);
        return picked;
    }

    // What a failed or completed update leaves: no link, no upgrade, no
    // window left open.
    void verifyIdle()
    {
        QVERIFY(!g_Linked);
        QVERIFY(!g_UsbOpen);
        QVERIFY(!g_UpgradeRunning);
        QVERIFY(!g_UpgradeMode);
        QCOMPARE(g_InFlightCommand.load(), 0);
        QVERIFY(!linkButton()->isSelected());
        QVERIFY(!QApplication::activeModalWidget());
    }

    QTemporaryDir m_dir;
    bool m_closedBySafetyNet = false;
};

VX_TEST_MAIN(TestTarnexUpgrade, programStart())
#include "tst_tarnexupgrade.moc"
