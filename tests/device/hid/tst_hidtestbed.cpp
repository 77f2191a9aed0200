// The hidraw side against an umockdev testbed made in this process, so that
// the test can send uevents and give the node a script it wrote itself:
//   monitorArrivalRemoval  the udev monitor hears a hidraw node come and go
//                          through (umockdev's) netlink
//   fullReadOverHidraw     the link reads a whole device over /dev/hidraw0;
//                          the node's script holds the requests the link must
//                          write and the simulated processor's answers
// Runs under umockdev-wrapper (see tests/hid.cmake); otherwise it is skipped.

#ifdef VX_HAVE_UMOCKDEV
#include <umockdev.h>   // before Qt: GLib uses the word "signals"
#endif

#include "records/ProductStrings.h"
#include "tst_linksupport.h"
#include "hid/HidrawBackend.h"
#include "hid/UdevMonitor.h"
#include "sim/SimProcessor.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstring>
#include <termios.h>

namespace {

const char kHidrawSyspath[] =
    "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/0003:0483:5750.0001/hidraw/hidraw0";

// Bytes as an umockdev script writes them: a byte below 32 is "^" and the
// byte + 64, "^" itself is "^`", any other byte stands for itself.
QByteArray scriptBytes(const QByteArray &data)
{
    QByteArray out;
    for (char c : data) {
        const uint8_t b = uint8_t(c);
        if (b < 32) {
            out += '^';
            out += char(b + 64);
        } else if (c == '^') {
            out += "^`";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray readRequest(int devClass, int channel, int dataId, int value)
{
    return assembleFrame(hostHeader(kFrameRead, devClass, channel, dataId, value, kReadPayloadLength),
                         QByteArray());
}

// The version read and the full read, in the order the link sends them.
QList<QByteArray> linkStartRequests()
{
    QList<QByteArray> r{readRequest(kClassSys, kSysVersion, 0, 0)};
    for (int item : {kSysMain, kSysMisc, kSysPreset, kSysMixer})
        r << readRequest(kClassSys, item, 0, 0);
    for (int v = 0; v <= kStoredPresetCount; ++v)
        r << readRequest(kClassSys, kSysName, 0, v);
    for (int o = 0; o < kOutputCount; ++o)
        r << readRequest(kClassOutput, o, kWholeChannel, 0);
    return r;
}

// A script for the node: each request as the 65-byte report the link
// writes, then the processor's answer in 64-byte reads. The script reader
// skips blanks before a data block, so no report may begin with one; *ok
// tells whether the data allowed that.
QByteArray fullReadScript(SimProcessor &device, bool *ok)
{
    *ok = true;
    QByteArray script = "# version read and full read, answered by the simulated processor\n";
    for (const QByteArray &request : linkStartRequests()) {
        for (const QByteArray &report : frameToReports(request))
            script += "w 0 " + scriptBytes(report) + '\n';
        const FrameHeader &h = *reinterpret_cast<const FrameHeader *>(request.constData());
        for (const QByteArray &answer : device.handleFrame(h, QByteArray(), SimProcessor::Options())) {
            for (const QByteArray &report : frameToReports(answer)) {
                *ok = *ok && report.at(1) != ' ';
                script += "r 0 " + scriptBytes(report.mid(1)) + '\n';
            }
        }
    }
    return script;
}

QByteArray bytesOf(const void *p, int n)
{
    return QByteArray(static_cast<const char *>(p), n);
}

#ifdef VX_HAVE_UMOCKDEV
// One umockdev testbed: a fake sysfs and /dev for this process, while the
// preload library is in place.
class Testbed
{
public:
    Testbed() : m_bed(umockdev_testbed_new()) {}
    ~Testbed() { g_clear_object(&m_bed); }

    static bool usable() { return qgetenv("LD_PRELOAD").contains("umockdev-preload"); }

    // The processor's USB device, HID interface and hidraw node; the
    // testbed announces each with an "add" uevent.
    bool addProcessor() { return check(umockdev_testbed_add_from_file(m_bed, VX_HID_DATA_DIR "/processor.umockdev", &m_error)); }
    void uevent(const char *syspath, const char *action) { umockdev_testbed_uevent(m_bed, syspath, action); }
    void remove(const char *syspath) { umockdev_testbed_remove_device(m_bed, syspath); }

    // Gives /dev/hidraw0 a script. The node is a pty, a byte stream, where a
    // hidraw node hands out whole reports: poll reports it readable only once
    // a whole report is there, so that each read takes one.
    bool loadReportScript(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        if (!check(umockdev_testbed_load_script(m_bed, "/dev/hidraw0", name.constData(), &m_error)))
            return false;
        const int pty = umockdev_testbed_get_dev_fd(m_bed, "/dev/hidraw0");
        termios tio = {};
        if (pty < 0 || tcgetattr(pty, &tio) != 0)
            return false;
        tio.c_cc[VMIN] = kReportDataSize;
        tio.c_cc[VTIME] = 0;
        return tcsetattr(pty, TCSANOW, &tio) == 0;
    }

private:
    bool check(bool ok)
    {
        if (!ok)
            qWarning("umockdev: %s", m_error ? m_error->message : "failed");
        g_clear_error(&m_error);
        return ok;
    }

    UMockdevTestbed *m_bed = nullptr;
    GError *m_error = nullptr;
};
#else
class Testbed                   // built without libumockdev: every test skips
{
public:
    static bool usable() { return false; }
    bool addProcessor() { return false; }
    void uevent(const char *, const char *) {}
    void remove(const char *) {}
    bool loadReportScript(const QString &) { return false; }
};
#endif

} // namespace

class TestHidTestbed : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Testbed> m_bed;

private slots:
    void initTestCase()
    {
        if (!Testbed::usable())
            QSKIP("runs under umockdev-wrapper (see tests/hid.cmake)");
        HidBackend::setInstance(std::make_unique<HidrawBackend>());
    }

    void init()
    {
        m_bed = std::make_unique<Testbed>();
        ModelFixture::reset();
        clearSendQueue();
        g_DevicePath.clear();
        g_DevicePaths.clear();
    }

    void cleanup()
    {
        m_bed.reset();
    }

    void monitorArrivalRemoval()
    {
        UdevMonitor monitor;
        QVERIFY(monitor.start());
        QSignalSpy arrived(&monitor, &UdevMonitor::deviceArrived);
        QSignalSpy removed(&monitor, &UdevMonitor::deviceRemoved);
        HidrawBackend backend;
        QVERIFY(backend.enumerate().isEmpty());

        // The testbed announces each device it adds: the USB device and its
        // HID interface are not hidraw nodes and are not heard.
        QVERIFY(m_bed->addProcessor());
        QVERIFY(arrived.wait(kWaitLimitMs));
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().toString(), QString("/dev/hidraw0"));
        QCOMPARE(backend.enumerate().size(), 1);

        m_bed->uevent(kHidrawSyspath, "change");    // neither arrival nor removal
        m_bed->uevent(kHidrawSyspath, "remove");
        m_bed->remove(kHidrawSyspath);
        QVERIFY(removed.wait(kWaitLimitMs));
        QCOMPARE(removed.size(), 1);
        QCOMPARE(removed.first().first().toString(), QString("/dev/hidraw0"));
        QCOMPARE(arrived.size(), 1);
        QVERIFY(backend.enumerate().isEmpty());
    }

    void fullReadOverHidraw()
    {
        // A device whose data differ from the program's defaults.
        SimProcessor device;
        for (int v = 0; v <= kStoredPresetCount; ++v)
            device.setName(v, QByteArray("Scene ") + char('0' + v));
        for (int o = 0; o < kOutputCount; ++o)
            device.setOutput(0, o, pattern(kOutputRecordLength, o + 11));
        device.setSysByte(kSysMasterVolume + 3, 42);
        device.setSysByte(kSysNoiseGate, 7);
        device.setSysByte(kSysMixSource, kSourceBluetooth);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString scriptPath = dir.filePath("fullread.script");
        {
            QFile f(scriptPath);
            QVERIFY(f.open(QIODevice::WriteOnly));
            bool ok = false;
            f.write(fullReadScript(device, &ok));
            QVERIFY2(ok, "a report of the answers begins with a blank: choose other data");
        }
        QVERIFY(m_bed->addProcessor());
        QVERIFY(m_bed->loadReportScript(scriptPath));

        LinkRun run;
        QVERIFY(run.start());
        QCOMPARE(g_DevicePath, QString("/dev/hidraw0"));
        // The script ends with the full read: stop before the first status poll.
        connect(run.link.get(), &DataCommunication::reDataOver, this, [&run] { run.link->stopLink(0); });
        QVERIFY(waitCount(*run.dataOver));
        QCOMPARE(run.closed->count(), 0);
        QCOMPARE(intArgs(*run.progress), range(1, 17));

        QMutexLocker lock(&g_ModelMutex);
        QCOMPARE(g_DeviceVersion, QString("VEDA-RI1.00"));
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(bytesOf(&g_CurData.out[o], kOutputRecordLength), device.output(0, o));
        QCOMPARE(bytesOf(g_CurData.name, 8), QByteArray("Scene 0\0", 8));
        for (int v = 1; v <= kStoredPresetCount; ++v)
            QCOMPARE(bytesOf(g_StoredPresets[v - 1].name, 8), QByteArray("Scene ") + char('0' + v) + '\0');
        const QByteArray sys = device.sys();
        QCOMPARE(bytesOf(g_CurSys.b, 16), sys.left(16));
        QCOMPARE(bytesOf(g_CurSys.b + 24, 16), sys.mid(24, 16));
        QCOMPARE(int(g_CurSys.b[kSysMasterVolume + 3]), 42);
        QCOMPARE(std::memcmp(&g_SentData.out, &g_CurData.out, sizeof g_CurData.out), 0);
    }
};

VX_TEST_MAIN(TestHidTestbed, linkStart())
#include "tst_hidtestbed.moc"
