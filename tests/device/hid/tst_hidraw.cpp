// The hidraw backend against a fake device tree (umockdev). Each function
// expects the device description and node script that tests/hid.cmake gives
// it (umockdev-run --device ... --script /dev/hidraw0=... -- tst_hidraw NAME);
// run outside umockdev, every function is skipped.
//
//   noDevice        no device description at all
//   enumerateIds    three.umockdev
//   keptPathRules   three.umockdev
//   versionRead     processor.umockdev + version.script
//   splitReply      processor.umockdev + split.script
//   silentDevice    processor.umockdev + silent.script
// nodeGoesAway needs no umockdev: it runs the handle on a socket pair.

#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "protocol/DeviceFrames.h"
#include "protocol/FrameReceiver.h"
#include "link/HID_UsbTool.h"
#include "hid/HidrawBackend.h"
#include "hid/UdevMonitor.h"
#include "tst_waits.h"

#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

QByteArray versionRequest()
{
    FrameHeader h = {};
    h.setSync();
    h.type = kFrameRead;
    h.address = g_DeviceAddress;
    h.devClass = kClassSys;
    h.channel = kSysVersion;
    h.setLength(kReadPayloadLength);
    return assembleFrame(h, QByteArray());
}

QString settingsValue(const QString &key)
{
    QSettings s(g_OrgName, g_UsbSettingsApp);
    s.sync();
    return s.value(key).toString();
}

} // namespace

class TestHidraw : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    HID_UsbTool m_tool;

    bool underUmockdev() const { return qEnvironmentVariableIsSet("UMOCKDEV_DIR"); }

    // Sends the version read over the open device and returns the reply's
    // payload (empty when no frame was accepted).
    QByteArray readVersion(int reports)
    {
        const QList<QByteArray> out = frameToReports(versionRequest());
        for (const QByteArray &r : out) {
            if (HID_UsbTool::writeReport(HID_UsbTool::currentHandle(),
                                         reinterpret_cast<const uint8_t *>(r.constData()))
                != HidIo::Ok)
                return QByteArray();
        }
        FrameReceiver rx;
        uint8_t in[g_ReportLength];
        for (int i = 0; i < reports; ++i) {
            if (HID_UsbTool::readReport(HID_UsbTool::currentHandle(), in, 2000) != HidIo::Ok)
                return QByteArray();
            if (rx.feedReport(in))
                return rx.header().type == kReplyData ? rx.payload() : QByteArray();
        }
        return QByteArray();
    }

private slots:
    void initTestCase()
    {
        // Settings go to a private folder; set before the first QSettings.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        ModelFixture::reset();
        HidBackend::setInstance(std::make_unique<HidrawBackend>());
    }

    void init()
    {
        if (!underUmockdev() && qstrcmp(QTest::currentTestFunction(), "nodeGoesAway") != 0)
            QSKIP("runs under umockdev-run (see tests/hid.cmake)");
        QSettings(g_OrgName, g_UsbSettingsApp).clear();
        g_DevicePath.clear();
        g_DevicePaths.clear();
    }

    void cleanup()
    {
        if (HID_UsbTool::currentHandle() || g_UsbOpen) {
            QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
            m_tool.closeDevice();
        }
    }

    void noDevice()
    {
        HidrawBackend backend;
        QVERIFY(backend.enumerate().isEmpty());
        QVERIFY(!m_tool.findDevices());
        QVERIFY(!m_tool.autoConnect());
        QVERIFY(!g_UsbOpen);
        QCOMPARE(settingsValue(g_KeyName), g_ProductName);
        // Without netlink the monitor may not start; either way nothing fails.
        UdevMonitor monitor;
        monitor.start();
        monitor.stop();
    }

    void enumerateIds()
    {
        HidrawBackend backend;
        const QList<HidDeviceInfo> all = backend.enumerate();
        QCOMPARE(all.size(), 4);
        QMap<QString, HidDeviceInfo> byPath;
        for (const HidDeviceInfo &i : all)
            byPath.insert(i.path, i);
        QCOMPARE(byPath.value("/dev/hidraw0").vendorId, uint16_t(0x0483));
        QCOMPARE(byPath.value("/dev/hidraw0").productId, uint16_t(0x5750));
        QCOMPARE(byPath.value("/dev/hidraw0").release, uint16_t(0x0200));
        QCOMPARE(byPath.value("/dev/hidraw1").release, uint16_t(0x0201));
        QCOMPARE(byPath.value("/dev/hidraw2").productId, uint16_t(0x5751));

        // Wrong release and wrong product are never offered.
        QVERIFY(m_tool.findDevices());
        QStringList found = g_DevicePaths;
        found.sort();
        QCOMPARE(found, QStringList({"/dev/hidraw0", "/dev/hidraw3"}));

        // The ids are checked again at the open.
        QVERIFY(backend.open("/dev/hidraw0", g_VendorId, g_ProductId, g_VersionNumber));
        QVERIFY(!backend.open("/dev/hidraw1", g_VendorId, g_ProductId, g_VersionNumber));
        QVERIFY(!backend.open("/dev/hidraw9", g_VendorId, g_ProductId, g_VersionNumber));
    }

    void keptPathRules()
    {
        // Another running copy holds hidraw0: its entry is written behind
        // this process's back, as another process would.
        {
            QSettings s(g_OrgName, g_UsbSettingsApp);
            const QString file = s.fileName();
            s.sync();
            QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("[General]\nPath=/dev/hidraw0\n");
        }
        QVERIFY(!m_tool.isDeviceFree("/dev/hidraw0"));
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("/dev/hidraw3"));
        QCOMPARE(settingsValue(g_KeyPath), QString("/dev/hidraw3"));
        QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
        QVERIFY(m_tool.closeDevice());
        QVERIFY(settingsValue(g_KeyPath).isEmpty());

        // A kept path whose node now belongs to another device (wrong
        // release) does not open; a fresh search finds the processor, even
        // though the old list knew only the stale node.
        g_DevicePath = "/dev/hidraw1";
        g_DevicePaths = QStringList{"/dev/hidraw1"};
        QVERIFY(m_tool.autoConnect());
        QVERIFY(g_DevicePath == "/dev/hidraw0" || g_DevicePath == "/dev/hidraw3");
        QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
        QVERIFY(m_tool.closeDevice());

        // A node locked by another opener is skipped.
        HidrawBackend backend;
        HidHandlePtr other = backend.open("/dev/hidraw0", g_VendorId, g_ProductId, g_VersionNumber);
        QVERIFY(other);
        QVERIFY(!backend.open("/dev/hidraw0", g_VendorId, g_ProductId, g_VersionNumber));
        g_DevicePath = "/dev/hidraw0";
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("/dev/hidraw3"));
        other->close();
        // Closing releases the lock.
        QVERIFY(backend.open("/dev/hidraw0", g_VendorId, g_ProductId, g_VersionNumber));
    }

    void versionRead()
    {
        QVERIFY(m_tool.autoConnect());
        QCOMPARE(g_DevicePath, QString("/dev/hidraw0"));
        QVERIFY(g_UsbOpen);
        const QByteArray payload = readVersion(1);
        QCOMPARE(QString::fromLatin1(payload.constData()), QString("VEDA-RI1.00"));
    }

    void splitReply()
    {
        QVERIFY(m_tool.autoConnect());
        const QByteArray payload = readVersion(2);
        QCOMPARE(QString::fromLatin1(payload.constData()), QString("VEDA-RI1.00"));
    }

    void silentDevice()
    {
        QVERIFY(m_tool.autoConnect());
        HidHandlePtr h = HID_UsbTool::currentHandle();
        const QByteArray req = frameToReports(versionRequest()).first();
        QCOMPARE(HID_UsbTool::writeReport(h, reinterpret_cast<const uint8_t *>(req.constData())),
                 HidIo::Ok);
        uint8_t in[g_ReportLength];
        QElapsedTimer t;
        t.start();
        QCOMPARE(HID_UsbTool::readReport(h, in, 200), HidIo::Timeout);
        QVERIFY(t.elapsed() >= 150);

        // A read blocked in another thread is woken by the close.
        std::atomic<int> result{-1};
        std::thread reader([&] {
            uint8_t buf[g_ReportLength];
            result = int(HID_UsbTool::readReport(h, buf, 5000));
        });
        // The read is blocked by now; nothing shows it, and a close before
        // the read only tests less.
        QTest::qWait(100);
        t.restart();
        QTest::ignoreMessage(QtDebugMsg, "CloseUSB");
        QVERIFY(m_tool.closeDevice());
        reader.join();
        QVERIFY(t.elapsed() < 2000);
        QCOMPARE(result.load(), int(HidIo::Closed));
        QVERIFY(!h->isOpen());
        QCOMPARE(h->write(req, 20), HidIo::Closed);
    }

    // A node that goes away ends the read at once, whether poll reports the
    // hang-up or the read gives nothing; it never turns into a stream of
    // empty reports. A short report is zero filled.
    void nodeGoesAway_data()
    {
        QTest::addColumn<int>("how");       // 0 peer closed, 1 peer stops sending, 2 short report
        QTest::addColumn<bool>("whileBlocked");
        QTest::newRow("gone before the read") << 0 << false;
        QTest::newRow("gone during the read") << 0 << true;
        QTest::newRow("read gives nothing") << 1 << false;
        QTest::newRow("read gives nothing, blocked") << 1 << true;
        QTest::newRow("short report") << 2 << false;
    }

    void nodeGoesAway()
    {
        QFETCH(int, how);
        QFETCH(bool, whileBlocked);
        int sv[2];
        QCOMPARE(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, sv), 0);
        QCOMPARE(fcntl(sv[0], F_SETFL, O_NONBLOCK), 0);
        HidHandlePtr h = HidrawBackend::adoptDescriptor(sv[0], "/dev/hidraw0");
        QVERIFY(h);
        const int peer = sv[1];
        auto act = [&] {
            if (how == 0)
                ::close(peer);
            else if (how == 1)
                ::shutdown(peer, SHUT_WR);
            else
                QCOMPARE(::write(peer, "\x6b\x6b\x6b", 3), ssize_t(3));
        };
        QByteArray report;
        std::atomic<int> result{-1};
        QElapsedTimer t;
        t.start();
        if (whileBlocked) {
            std::thread reader([&] { result = int(h->read(report, 5000)); });
            QTest::qWait(100);      // blocked by now, as above
            act();
            reader.join();
        } else {
            act();
            result = int(h->read(report, 5000));
        }
        QVERIFY2(t.elapsed() < 2000, "the read waited for its time-out");
        if (how == 2) {
            QCOMPARE(result.load(), int(HidIo::Ok));
            QByteArray expected(g_ReportLength, '\0');
            expected[1] = expected[2] = expected[3] = char(0x6b);
            QCOMPARE(report, expected);
        } else {
            QCOMPARE(result.load(), int(HidIo::Failed));
        }
        h->close();
        QCOMPARE(h->read(report, 10), HidIo::Closed);
        if (how != 0)
            ::close(peer);
    }
};

VX_TEST_MAIN(TestHidraw, testmain::guiless())
#include "tst_hidraw.moc"
