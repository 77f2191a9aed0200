// HID_UsbTool against the simulated processor: search by ids, the in-use
// entry that keeps a second copy off the device, kept paths, open and close,
// the reopen after an upgrade, and the handle a link keeps.

#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "link/HID_UsbTool.h"
#include "tst_simutil.h"
#include "tst_linkstate.h"
#include "sim/HidSimulator.h"
#include "tst_waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

// A fresh QSettings with sync reads what is in the file now, including entries written behind this
// process's own settings objects.
QString setting(const QString &key)
{
    QSettings s(g_OrgName, g_UsbSettingsApp);
    s.sync();
    return s.value(key).toString();
}

// contains tells a removed key apart from one stored with an empty value.
bool hasSetting(const QString &key)
{
    QSettings s(g_OrgName, g_UsbSettingsApp);
    s.sync();
    return s.contains(key);
}

// Writes the in-use entry the way another running copy would: into the
// file, behind this process's settings object.
bool otherCopyHolds(const QString &path)
{
    // The file name comes from a QSettings object that is destroyed before the file is written, so
    // no object of this process is left to overwrite the entry.
    QString file;
    {
        QSettings s(g_OrgName, g_UsbSettingsApp);
        file = s.fileName();
    }
    // The config folder under the temporary XDG_CONFIG_HOME may not exist yet.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QFile f(file);
    // Truncate replaces the whole file, so the written group is the only content.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    f.write("[General]\nName=VORNEXA\nPath=" + path.toUtf8() + "\n");
    return true;
}

// True for n of 0; used to check that the report buffers were cleared.
bool allZero(const uint8_t *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i])
            return false;
    return true;
}

} // namespace

class TestHidUsbTool : public QObject
{
    Q_OBJECT

private:
    // Made the XDG_CONFIG_HOME in initTestCase before any QSettings is built, so every settings
    // file of the run lands in this temporary folder.
    QTemporaryDir m_config;
    HidSimulator *m_sim = nullptr;
    HID_UsbTool m_tool;

    // Closes only when something is open: ignoreMessage expects the "CloseUSB" debug line, and a
    // close with nothing open prints none, which QTest would report as a missing message.
    void closeQuietly()
    {
        if (HID_UsbTool::currentHandle() || g_UsbOpen) {
            QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
            m_tool.closeDevice();
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        ModelFixture::reset();
        m_sim = HidSimulator::install();
    }

    void init()
    {
        // After resetAll the tests rely on a matching device at simulator:0; the settings and
        // every device list are emptied too.
        m_sim->resetAll();
        QSettings(g_OrgName, g_UsbSettingsApp).clear();
        g_DevicePath.clear();
        g_DevicePaths.clear();
        g_UpgradeDevicePaths.clear();
        g_UpgradeDeviceIndex = 0;
        LinkStateFixture::reset();
    }

    void cleanup()
    {
        closeQuietly();
    }

    void searchMatchesAllThreeIds()
    {
        // Each of these three differs in a single id from a matching device, and the search must
        // leave each out.
        m_sim->addDevice(0x0483, 0x5750, 0x0201);       // simulator:1, other release
        m_sim->addDevice(0x0483, 0x5751, 0x0200);       // simulator:2, other product
        m_sim->addDevice(0x0484, 0x5750, 0x0200);       // simulator:3, other vendor
        m_sim->addDevice();                             // simulator:4
        QVERIFY(m_tool.findDevices());
        QCOMPARE(g_DevicePaths, QStringList({"simulator:0", "simulator:4"}));
    }

    void noMatchingDevice()
    {
        // With the default device gone and only a wrong release left, no device matches.
        m_sim->device()->vanish();
        m_sim->addDevice(0x0483, 0x5750, 0x0100);
        // A stray key shows that a failed search resets the settings group.
        QSettings(g_OrgName, g_UsbSettingsApp).setValue("Other", 1);
        QVERIFY(!m_tool.findDevices());
        QVERIFY(g_DevicePaths.isEmpty());
        QVERIFY(!g_UsbOpen);
        // The group is reset to the product name.
        QCOMPARE(setting(g_KeyName), g_ProductName);
        QVERIFY(!hasSetting("Other"));
        QVERIFY(!m_tool.autoConnect());
        QVERIFY(g_DevicePath.isEmpty());
    }

    void openAndClose()
    {
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("simulator:0"));
        QVERIFY(g_UsbOpen);
        QCOMPARE(setting(g_KeyPath), QString("simulator:0"));
        QVERIFY(m_sim->device()->isOpen());
        g_Linked = true;
        // The buffers are filled with nonzero bytes so the close can be seen to zero them.
        std::memset(g_WriteReport, 0x11, sizeof g_WriteReport);
        std::memset(g_ReadReport, 0x22, sizeof g_ReadReport);

        QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
        QVERIFY(m_tool.closeDevice());
        QVERIFY(!g_UsbOpen);
        QVERIFY(!g_Linked);
        QVERIFY(!hasSetting(g_KeyPath));
        QVERIFY(allZero(g_WriteReport, g_ReportLength));
        QVERIFY(allZero(g_ReadReport, g_ReportLength));
        QVERIFY(!m_sim->device()->isOpen());
        QVERIFY(!HID_UsbTool::currentHandle());
        // Nothing open: false, and no message; a link flag left standing
        // (the reopen after a bootloader restart failed) still falls.
        g_Linked = true;
        QVERIFY(!m_tool.closeDevice());
        QVERIFY(!g_Linked);
    }

    void secondCopy_data()
    {
        QTest::addColumn<int>("devices");
        QTest::addColumn<QString>("expected");      // empty: no free device
        // With the only device held by another copy, autoConnect fails and leaves g_DevicePath
        // empty; with two it takes simulator:1.
        QTest::newRow("one device, taken") << 1 << QString();
        QTest::newRow("two devices: the other one") << 2 << QString("simulator:1");
    }

    void secondCopy()
    {
        QFETCH(int, devices);
        QFETCH(QString, expected);
        for (int i = 1; i < devices; ++i)
            m_sim->addDevice();
        QVERIFY(otherCopyHolds("simulator:0"));
        QVERIFY(!m_tool.isDeviceFree("simulator:0"));
        QVERIFY(m_tool.isDeviceFree("simulator:1"));
        QCOMPARE(m_tool.autoConnect(), !expected.isEmpty());
        QCOMPARE(g_DevicePath, expected);
        // The held device is never opened, not even briefly.
        QVERIFY(!m_sim->device(0)->isOpen());
    }

    void entryWrittenWhileRunningIsSeen()
    {
        // Checked, then another copy takes the device, then checked again.
        QVERIFY(m_tool.isDeviceFree("simulator:0"));
        // isDeviceFree reads the entry anew each time, so a write between two checks is seen;
        // selectDevice then refuses the kept path.
        QVERIFY(otherCopyHolds("simulator:0"));
        QVERIFY(!m_tool.isDeviceFree("simulator:0"));
        g_DevicePath = "simulator:0";
        QVERIFY(!m_tool.selectDevice());
    }

    void keptPathIsKeptWhenFree()
    {
        m_sim->addDevice();
        g_DevicePath = "simulator:1";
        // A placeholder list that a search would replace; it stays, so a free kept path is used
        // without any search.
        g_DevicePaths = QStringList{"untouched"};
        QVERIFY(m_tool.selectDevice());
        QCOMPARE(g_DevicePath, QString("simulator:1"));
        QCOMPARE(g_DevicePaths, QStringList{"untouched"});     // no search was made
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("simulator:1"));
    }

    void keptPathThatFailsLeadsToFreshSearch()
    {
        // The kept device and everything in the old list are gone; a new
        // device appeared that only a fresh search can know.
        SimDevice *kept = m_sim->addDevice();      // simulator:1
        SimDevice *listed = m_sim->addDevice();    // simulator:2
        g_DevicePath = kept->path();
        g_DevicePaths = QStringList{kept->path(), listed->path()};
        // With the kept device and the whole old list gone, only a fresh search finds simulator:0,
        // and it replaces the list.
        kept->vanish();
        listed->vanish();
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("simulator:0"));
        QCOMPARE(g_DevicePaths, QStringList{"simulator:0"});
    }

    void deviceHeldElsewhereIsSkipped()
    {
        m_sim->addDevice();
        // Opened straight through the simulator, as another opener would; autoConnect moves on to
        // the next device.
        HidHandlePtr other = m_sim->open("simulator:0", g_VendorId, g_ProductId, g_VersionNumber);
        QVERIFY(other);
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("simulator:1"));
        other->close();
    }

    void connectDevicePath()
    {
        m_sim->addDevice();
        // A nonzero byte shows that connectDevicePath clears the read buffer; a path held by
        // another copy is refused.
        g_ReadReport[5] = 9;
        QVERIFY(m_tool.connectDevicePath("simulator:1"));
        QCOMPARE(g_DevicePath, QString("simulator:1"));
        QVERIFY(allZero(g_ReadReport, g_ReportLength));
        closeQuietly();
        QVERIFY(otherCopyHolds("simulator:0"));
        QVERIFY(!m_tool.connectDevicePath("simulator:0"));
    }

    void reopenAfterUpgrade_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("opens");
        // Indexes 0 and 1 lie within the two-entry upgrade list; 2 and -1 lie outside it, and the
        // reopen fails.
        QTest::newRow("first") << 0 << true;
        QTest::newRow("second") << 1 << true;
        QTest::newRow("past the end") << 2 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void reopenAfterUpgrade()
    {
        QFETCH(int, index);
        QFETCH(bool, opens);
        m_sim->addDevice();
        QVERIFY(m_tool.autoConnect());
        // After autoConnect the search lists both devices, and that list becomes the upgrade list.
        QVERIFY(m_tool.findDevices());
        g_UpgradeDevicePaths = g_DevicePaths;
        g_UpgradeDeviceIndex = index;
        HidHandlePtr before = HID_UsbTool::currentHandle();
        QCOMPARE(m_tool.reopenAfterUpgrade(), opens);
        // The old handle is closed whether or not the reopen succeeds.
        QVERIFY(!before->isOpen());                 // the old handle is closed
        QCOMPARE(bool(g_UsbOpen), opens);
        if (opens) {
            QCOMPARE(g_DevicePath, g_UpgradeDevicePaths.at(index));
            QCOMPARE(setting(g_KeyPath), g_DevicePath);
        } else {
            // A failed reopen leaves no kept path and no current handle.
            QVERIFY(!hasSetting(g_KeyPath));
            QVERIFY(!HID_UsbTool::currentHandle());
        }
    }

    void reopenAfterBootloaderRestart()
    {
        SimDevice *dev = m_sim->device();
        // The device stays away for 100 ms after its restart, so a reopen made at once fails and a
        // retry within kWaitLimitMs succeeds.
        dev->setRestartMs(100);
        QVERIFY(m_tool.autoConnect());
        g_UpgradeDevicePaths = QStringList{g_DevicePath};
        g_UpgradeDeviceIndex = 0;
        HidHandlePtr h = HID_UsbTool::currentHandle();
        QByteArray handshake(g_ReportLength, '\0');
        for (int i = 0; i < kReportDataSize / 2; ++i) {
            handshake[1 + 2 * i] = char(0x43);
            handshake[2 + 2 * i] = char(0x11);
        }
        QCOMPARE(h->write(handshake, 20), HidIo::Ok);   // the bootloader listens
        QCOMPARE(simExchange(h, writeFrame(kClassSys, 54, 0, 0, QByteArray(16, '\0'))).replies.size(), 1);
        QVERIFY(!m_tool.reopenAfterUpgrade());      // still restarting
        QTRY_VERIFY_WITH_TIMEOUT(m_tool.reopenAfterUpgrade(), kWaitLimitMs);
        // The reopened device is its bootloader, which answers the erase.
        QCOMPARE(simExchange(HID_UsbTool::currentHandle(), writeFrame(kClassSys, 58, 0, 0, QByteArray(16, '\0')))
                     .replies.size(), 1);
    }

    void reopenFindsTheRestartedDevice_data()
    {
        // simulator:0 is upgraded, simulator:1 is another processor in the
        // upgrade list; after the restart simulator:0 stays away and new
        // nodes appear.
        QTest::addColumn<int>("newNodes");
        QTest::addColumn<bool>("chosenStays");     // still there, held elsewhere
        QTest::addColumn<QString>("expected");     // empty: the reopen fails
        QTest::newRow("one new node") << 1 << false << QString("simulator:2");
        // The reopen succeeds only with exactly one new node and the chosen node gone; two
        // candidates, none, or a still-present chosen node all fail.
        QTest::newRow("two new nodes: which one is unknown") << 2 << false << QString();
        QTest::newRow("no new node") << 0 << false << QString();
        QTest::newRow("chosen node still there") << 1 << true << QString();
    }

    void reopenFindsTheRestartedDevice()
    {
        QFETCH(int, newNodes);
        QFETCH(bool, chosenStays);
        QFETCH(QString, expected);
        m_sim->addDevice();                                 // simulator:1
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("simulator:0"));
        g_UpgradeDevicePaths = QStringList{"simulator:0", "simulator:1"};
        g_UpgradeDeviceIndex = 0;
        HidHandlePtr held;
        if (chosenStays) {
            closeQuietly();
            held = m_sim->open("simulator:0", g_VendorId, g_ProductId, g_VersionNumber);
            QVERIFY(held);
        } else {
            m_sim->device(0)->vanish();
        }
        for (int i = 0; i < newNodes; ++i)
            m_sim->addDevice();                             // simulator:2, :3

        QCOMPARE(m_tool.reopenAfterUpgrade(), !expected.isEmpty());
        // The other processor in the upgrade list is never opened, in any row.
        QVERIFY(!m_sim->device(1)->isOpen());               // never the other processor
        if (expected.isEmpty()) {
            QVERIFY(!HID_UsbTool::currentHandle());
            for (int i = 2; i < m_sim->deviceCount(); ++i)
                QVERIFY(!m_sim->device(i)->isOpen());
        } else {
            QCOMPARE(g_DevicePath, expected);
            // The found node replaces the chosen entry in the upgrade list, and the other entry is
            // kept.
            QCOMPARE(g_UpgradeDevicePaths, QStringList({expected, "simulator:1"}));
            QCOMPARE(setting(g_KeyPath), expected);
            // The reopened node answers a version read, so it is a working handle.
            QCOMPARE(simExchange(HID_UsbTool::currentHandle(), readFrame(kClassSys, kSysVersion))
                         .replies.size(), 1);
        }
        if (held)
            held->close();
    }

    void reportIo()
    {
        QVERIFY(m_tool.autoConnect());
        const QList<QByteArray> reports = frameToReports(readFrame(kClassSys, kSysVersion));
        std::memcpy(g_WriteReport, reports.first().constData(), g_ReportLength);
        g_WriteReport[0] = 0x55;                        // the report id is always 0
        QCOMPARE(HID_UsbTool::writeReport(), HidIo::Ok);
        QCOMPARE(HID_UsbTool::readReport(), HidIo::Ok);
        FrameReceiver rx;
        QVERIFY(rx.feedReport(g_ReadReport));
        QCOMPARE(rx.header().channel, uint8_t(kSysVersion));

        // A time-out purges: a reply that arrives late is not left behind.
        m_sim->device()->addFault(SimFaultRule(SimFault::NoReply).times(1));
        QCOMPARE(HID_UsbTool::writeReport(), HidIo::Ok);
        uint8_t in[g_ReportLength];
        QCOMPARE(HID_UsbTool::readReport(HID_UsbTool::currentHandle(), in, 100), HidIo::Timeout);
        QVERIFY(allZero(in, g_ReportLength));
    }

    void closeWakesTheLinkRead()
    {
        QVERIFY(m_tool.autoConnect());
        // A link takes its own reference and blocks in a read.
        HidHandlePtr link = HID_UsbTool::currentHandle();
        std::atomic<int> result{-1};
        std::thread reader([&] {
            uint8_t buf[g_ReportLength];
            result = int(HID_UsbTool::readReport(link, buf, 5000));
        });
        // The read is blocked by now; nothing shows it, and a close before
        // the read only tests less.
        QTest::qWait(50);
        QElapsedTimer t;
        t.start();
        QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
        QVERIFY(m_tool.closeDevice());
        reader.join();
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(result.load(), int(HidIo::Closed));

        // The next link gets a new handle; the stopped one cannot reach it.
        QVERIFY(m_tool.autoConnect());
        HidHandlePtr next = HID_UsbTool::currentHandle();
        // The next connect makes a new handle; writes through the stopped link's handle still give
        // Closed.
        QVERIFY(next && next != link);
        QCOMPARE(HID_UsbTool::writeReport(link, g_WriteReport), HidIo::Closed);
        QVERIFY(next->isOpen());
    }

    void vanishedDeviceFailsTheIo()
    {
        QVERIFY(m_tool.autoConnect());
        HidHandlePtr h = HID_UsbTool::currentHandle();
        m_sim->device()->vanish();
        uint8_t in[g_ReportLength];
        // A vanished device gives Failed, not Closed, for both read and write; only closeDevice
        // clears g_UsbOpen.
        QCOMPARE(HID_UsbTool::readReport(h, in, 100), HidIo::Failed);
        QCOMPARE(HID_UsbTool::writeReport(h, g_WriteReport), HidIo::Failed);
        // Still counts as open until the owner closes it.
        QVERIFY(g_UsbOpen);
        QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
        QVERIFY(m_tool.closeDevice());
    }
};

VX_TEST_MAIN(TestHidUsbTool, testmain::guiless())
#include "tst_hidusbtool.moc"
