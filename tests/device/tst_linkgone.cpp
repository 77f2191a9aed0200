// A link that the receiver of its own announcement ends and deletes: the
// reopen after the bootloader restart fails, the receiver unlinks, and the
// link object goes, at once or in a nested event loop (as while a message
// box is up). Nothing the link queued may touch it afterwards: a touch of
// its freed members is reported by the sanitizers, one of its freed wait
// condition by Qt itself.
#include "tst_linksupport.h"
#include "tst_qtreports.h"
#include "protocol/FirmwareImage.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

class TestLinkGone : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        HID_UsbTool().closeDevice();
        LinkStateFixture::reset();
        resetFirmwareImage();
    }

    void deletedByTheReceiverOfItsReopen_data()
    {
        QTest::addColumn<bool>("nestedLoop");
        QTest::newRow("deleted at once") << false;
        QTest::newRow("deleted later, in a nested loop") << true;
    }

    void deletedByTheReceiverOfItsReopen()
    {
        QFETCH(bool, nestedLoop);
        QtReportCatcher reports;
        SimDevice *dev = resetWorld();
        dev->setRestart(SimRestart::NeverReturns);
        resetFirmwareImage();
        g_McuImage = QByteArray(4 + 48, char(0x5A));
        g_HasMcu = true;
        g_HandshakeRequest = true;

        HID_UsbTool tool;
        g_UpgradeDevicePaths = QStringList{dev->path()};
        g_UpgradeDeviceIndex = 0;
        g_DevicePath = dev->path();
        QVERIFY(tool.openDevice());
        g_UpgradeRunning = true;
        g_UpgradeMode = true;
        g_Linked = true;

        auto *link = new DataCommunication;
        link->setRestartPauseMs(20);
        const QPointer<DataCommunication> guard(link);
        connect(link, &QThread::finished, link, &QObject::deleteLater);
        int reopens = 0;
        bool reopened = true;
        bool stopped = false;
        connect(link, &DataCommunication::ReOpenUSB, this, [&] {
            ++reopens;
            reopened = tool.reopenAfterUpgrade();
            stopped = link->stopLink();
            tool.closeDevice();
            if (!nestedLoop) {
                delete link;
                return;
            }
            // The finished thread's deleteLater is delivered here and runs
            // in this loop, as in the event loop of a modal box.
            QEventLoop loop;
            connect(link, &QObject::destroyed, &loop, &QEventLoop::quit);
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);   // a safety net only
            loop.exec();
        });
        link->start();
        QTRY_VERIFY_WITH_TIMEOUT(reopens > 0 && guard.isNull(), 15000);
        QCOMPARE(reopens, 1);
        QVERIFY(!reopened);
        QVERIFY(stopped);
        QCOMPARE(dev->upgradeCommands(), QList<int>({kUpStart}));
        QCOMPARE(reports.reports(), QStringList());
    }
};

VX_TEST_MAIN(TestLinkGone, linkStart())
#include "tst_linkgone.moc"
