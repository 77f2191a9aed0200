// The main window's firmware upgrade against the simulated processor, from
// showUpgradeProcess to "固件更新完成！", with the image state set as the
// upgrade dialog's parser leaves it.

#include "tst_tarnexsupport.h"

#include "DataCommunication.h"
#include "FirmwareFile.h"
#include "FirmwareImage.h"
#include "TARNEX.h"

class TestTarnexUpgrade : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        freshSimulator();
        m_w = new TARNEX;
        m_catcher.clear();
    }

    void cleanup()
    {
        delete m_w;
        m_w = nullptr;
        QVERIFY(!g_Linked);
        QVERIFY(!g_UsbOpen);
        g_UpgradeRunning = false;
        g_UpgradeMode = false;
        g_InFlightCommand = 0;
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

private:
    TARNEX *m_w = nullptr;
    MessageCatcher m_catcher;
};

TARNEX_TEST_MAIN(TestTarnexUpgrade)
#include "tst_tarnexupgrade.moc"
