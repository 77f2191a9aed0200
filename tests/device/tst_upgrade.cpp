// The firmware upgrade of the link against the simulated processor's
// bootloader: the command sequences with their payloads, the restarts and
// the ways an upgrade fails.
#include "tst_linksupport.h"
#include "protocol/FirmwareImage.h"
#include "protocol/UpgradeSequence.h"

#include <QElapsedTimer>

namespace {

uint8_t partChecksum(const QByteArray &part)
{
    uint8_t x = 0x12;
    for (int i = 4; i < part.size(); ++i)
        x ^= uint8_t(part[i]);
    return x;
}

// The image state as the parser leaves it, for these parts.
void setImage(const QByteArray &pan, const QByteArray &dsp, const QByteArray &mcu)
{
    resetFirmwareImage();
    g_PanImage = pan;
    g_DspImage = dsp;
    g_McuImage = mcu;
    g_HasPan = !pan.isEmpty();
    g_HasDsp = !dsp.isEmpty();
    g_HasMcu = !mcu.isEmpty();
    g_PanChecksum = partChecksum(pan);
    g_McuChecksum = partChecksum(mcu);
    // No second 54 before the MCU part after a DSP part, or after a PAN
    // part of a small file.
    if (g_HasMcu && (g_HasDsp || g_HasPan))
        g_McuStep = 1;
    g_HandshakeRequest = true;
}

// "54 50*3 57" -> 54 50 50 50 57
QList<int> commandList(const QString &text)
{
    QList<int> out;
    for (const QString &w : text.split(' ', Qt::SkipEmptyParts)) {
        const QStringList p = w.split('*');
        for (int i = 0; i < (p.size() > 1 ? p[1].toInt() : 1); ++i)
            out << p[0].toInt();
    }
    return out;
}

QList<QByteArray> upgradeFrames(SimDevice *dev)
{
    QList<QByteArray> out;
    for (const QByteArray &f : dev->hostFrames()) {
        const FrameHeader &h = headerOf(f);
        if (h.type == kFrameWrite && h.devClass == kClassSys && SimBootloader::isCommand(h.channel))
            out << f;
    }
    return out;
}

QList<int> commandsOf(const QList<QByteArray> &frames)
{
    QList<int> out;
    for (const QByteArray &f : frames)
        out << headerOf(f).channel;
    return out;
}

// The payloads of one command, joined.
QByteArray joined(const QList<QByteArray> &frames, int command, int skip = 0)
{
    QByteArray out;
    for (const QByteArray &f : frames) {
        if (headerOf(f).channel == command)
            out += payloadOf(f).mid(skip);
    }
    return out;
}

// A part as its start and data blocks carry it: the bytes after the first
// four are padded with 0xFF to whole 48-byte blocks (at least one block).
QByteArray padded(const QByteArray &part)
{
    const int rest = part.size() - 4;
    const int blocks = qMax(1, (rest + 47) / 48);
    return part + QByteArray(blocks * 48 - rest, char(0xFF));
}

// An upgrade link to the simulated processor, started as the main window
// starts it; ReOpenUSB reopens the device as the main window does.
struct UpgradeRun {
    HID_UsbTool tool;
    std::unique_ptr<DataCommunication> link;
    std::unique_ptr<QSignalSpy> closed, progress, done, text;
    int reopens = 0;

    bool start(SimDevice *dev, int reportPauseMs = DataCommunication::kUpgradeReportPauseMs)
    {
        g_UpgradeDevicePaths = QStringList{dev->path()};
        g_UpgradeDeviceIndex = 0;
        g_DevicePath = dev->path();
        if (!tool.openDevice())
            return false;
        g_UpgradeRunning = true;
        g_UpgradeMode = true;
        g_Linked = true;
        link.reset(new DataCommunication);
        link->setRestartPauseMs(120);
        link->setUpgradeReportPauseMs(reportPauseMs);
        closed.reset(new QSignalSpy(link.get(), &DataCommunication::USB_Closed));
        progress.reset(new QSignalSpy(link.get(), &DataCommunication::submitPersent));
        done.reset(new QSignalSpy(link.get(), &DataCommunication::closeUpDateHex));
        text.reset(new QSignalSpy(link.get(), &DataCommunication::showHexProcess));
        QObject::connect(link.get(), &DataCommunication::ReOpenUSB, link.get(), [this] {
            ++reopens;
            tool.reopenAfterUpgrade();
        });
        link->start();
        return true;
    }

    // True when the upgrade completed or failed within timeoutMs.
    bool finish(int timeoutMs = kWaitLimitMs)
    {
        return QTest::qWaitFor([this] { return !done->isEmpty() || !closed->isEmpty(); },
                               timeoutMs);
    }

    void stop()
    {
        if (link) {
            link->stopLink();
            QVERIFY(link->wait(kWaitLimitMs));
            link.reset();
        }
        tool.closeDevice();
        LinkStateFixture::reset();
    }

    ~UpgradeRun() { stop(); }
};

} // namespace

class TestUpgrade : public QObject
{
    Q_OBJECT

private:
    SimDevice *m_dev = nullptr;

private slots:
    void init()
    {
        m_dev = resetWorld();
        m_dev->setRestartMs(30);
        LinkStateFixture::reset();
        resetFirmwareImage();
    }

    void cleanup()
    {
        LinkStateFixture::reset();
        resetFirmwareImage();
    }

    // Every entry goes into the three queue lists at once, normal or
    // upgrade, so that one index is one entry.
    void queueListsStayTogether()
    {
        setImage(QByteArray(), QByteArray(), pattern(60, 1));
        g_UpgradeRunning = true;
        DataCommunication link;
        link.requestVersion();
        link.queueMcuUpgrade();
        link.queueReadFrame(kClassSys, kSysMain, 0, 0, 0);
        QMutexLocker q(&g_SendQueueMutex);
        QCOMPARE(g_SendCommand, QList<int>({0, kUpStart, kUpMcuStart, kUpMcuData, 0}));
        QCOMPARE(g_SendProgress.size(), g_SendCommand.size());
        QCOMPARE(g_SendQueue.size(), g_SendCommand.size());
    }

    void sequences_data()
    {
        QTest::addColumn<QByteArray>("pan");
        QTest::addColumn<QByteArray>("dsp");
        QTest::addColumn<QByteArray>("mcu");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<int>("reportPauseMs");

        QTest::newRow("pan, dsp and mcu")
            << pattern(4 + 100, 1) << pattern(100, 2) << pattern(4 + 50, 3)
            << "54 54 49 50*3 51 54 58 59*3 55 56*2 57" << 20;
        QTest::newRow("pan and mcu of a small file")
            << pattern(4 + 48, 4) << QByteArray() << pattern(4 + 10, 5)
            << "54 54 49 50 51 55 56 57" << 20;
        QTest::newRow("mcu only") << QByteArray() << QByteArray() << pattern(4 + 100, 6)
                                  << "54 55 56*3 57" << 20;
        // The last block is a full one, sent as the partial block.
        QTest::newRow("mcu of whole blocks") << QByteArray() << QByteArray() << pattern(4 + 96, 7)
                                             << "54 55 56*2 57" << 20;
        // 5957 full blocks and a last one of 31 bytes at 262108.
        QTest::newRow("dsp of a large file") << QByteArray() << pattern(262139, 8) << QByteArray()
                                             << "54 58 59*5958 57" << 1;
    }

    void sequences()
    {
        QFETCH(QByteArray, pan);
        QFETCH(QByteArray, dsp);
        QFETCH(QByteArray, mcu);
        QFETCH(QString, commands);
        QFETCH(int, reportPauseMs);
        setImage(pan, dsp, mcu);
        const QList<int> expected = commandList(commands);
        // The progress total is the count of frames to send.
        QCOMPARE(upgradeReplyTotal(), expected.size());
        UpgradeRun run;
        QVERIFY(run.start(m_dev, reportPauseMs));
        QVERIFY(run.finish(60000));
        QCOMPARE(run.closed->count(), 0);
        QCOMPARE(run.done->count(), 1);

        const QList<QByteArray> frames = upgradeFrames(m_dev);
        QCOMPARE(commandsOf(frames), expected);
        // One accepted reply per frame, counted up.
        QCOMPARE(intArgs(*run.progress), range(1, expected.size()));
        QCOMPARE(run.reopens, expected.count(kUpStart));
        QVERIFY(!m_dev->inBootloader());       // 57 accepted: the new firmware runs

        // The handshake went on for a second, without a reply to wait for.
        if (reportPauseMs == DataCommunication::kUpgradeReportPauseMs) {
            QVERIFY2(m_dev->handshakeReports() >= 30 && m_dev->handshakeReports() <= 51,
                     qPrintable(QString::number(m_dev->handshakeReports())));
            QCOMPARE(run.text->first().first().toString(), QString("连接Usb"));
        }

        if (!pan.isEmpty()) {
            QCOMPARE(joined(frames, kUpPanStart) + joined(frames, kUpPanData), padded(pan));
            QCOMPARE(joined(frames, kUpPanChecksum), QByteArray(1, char(partChecksum(pan))));
        }
        if (!mcu.isEmpty())
            QCOMPARE(joined(frames, kUpMcuStart) + joined(frames, kUpMcuData), padded(mcu));
        QCOMPARE(joined(frames, kUpFinish), QByteArray(1, char(partChecksum(mcu))));
        for (int c : {kUpStart, kUpErase})
            QCOMPARE(joined(frames, c), QByteArray(expected.count(c) * 16, '\0'));
        if (!dsp.isEmpty()) {
            const int blocks = (dsp.size() + 43) / 44;
            QByteArray addresses;
            for (int i = 0; i < blocks; ++i) {
                const uint32_t a = uint32_t(i) * 44;
                addresses += QByteArray::fromRawData(reinterpret_cast<const char *>(&a), 4);
            }
            QCOMPARE(joined(frames, kUpDspData).size(), blocks * 48);
            QByteArray heads;
            for (const QByteArray &f : frames) {
                if (headerOf(f).channel == kUpDspData)
                    heads += payloadOf(f).left(4);
            }
            QCOMPARE(heads, addresses);
            QCOMPARE(joined(frames, kUpDspData, 4), dsp + QByteArray(blocks * 44 - dsp.size(), '\0'));
            const QList<uint32_t> seen = m_dev->dspAddresses();
            QCOMPARE(seen.size(), blocks);
            QCOMPARE(seen.last(), uint32_t(blocks - 1) * 44);
            QVERIFY(run.text->contains(QVariantList{QString("擦除中...")}));
        }
    }

    // The restart (54) is expected to take the device away, also before it
    // answers, and under another node: the upgrade goes on with the device
    // found again, on its new handle.
    void restart_data()
    {
        QTest::addColumn<bool>("answerFirst");
        QTest::addColumn<bool>("moved");
        QTest::newRow("answers, then restarts") << true << false;
        QTest::newRow("restarts before it answers") << false << false;
        QTest::newRow("returns under another node") << true << true;
    }

    void restart()
    {
        QFETCH(bool, answerFirst);
        QFETCH(bool, moved);
        if (!answerFirst)
            m_dev->addFault(SimFaultRule(SimFault::NoReply).onClass(kClassSys).onChannel(kUpStart));
        if (moved)
            m_dev->setRestart(SimRestart::ReturnsMoved);
        const QString before = m_dev->path();
        setImage(QByteArray(), QByteArray(), pattern(4 + 60, 9));
        UpgradeRun run;
        QVERIFY(run.start(m_dev));
        QVERIFY(run.finish());
        QCOMPARE(run.closed->count(), 0);
        QCOMPARE(run.done->count(), 1);
        QCOMPARE(run.reopens, 1);
        QCOMPARE(commandsOf(upgradeFrames(m_dev)), commandList("54 55 56*2 57"));
        QCOMPARE(m_dev->path() != before, moved);
        QCOMPARE(g_UpgradeDevicePaths.value(0), m_dev->path());
        // The reply that did not come is not counted.
        QCOMPARE(intArgs(*run.progress).size(), answerFirst ? 5 : 4);
    }

    // Only an 'S' or a 'Q' that echoes the command takes the frame off the
    // queue; an 'R' keeps the wait going, and any other reply ends the wait
    // with the frame still queued: it goes out again. Each frame counts
    // once, so the count ends at the total.
    void replyTypes_data()
    {
        QTest::addColumn<int>("fault");   // a SimFault, -1 for none
        QTest::addColumn<int>("channel"); // the command it applies to once, -1: every frame
        QTest::addColumn<QString>("commands");
        QTest::newRow("'Q' replies") << -1 << 0 << "54 55 56*2 57";
        QTest::newRow("'S' echoes") << int(SimFault::EchoWrites) << -1 << "54 55 56*2 57";
        QTest::newRow("'R' before the 'Q'")
            << int(SimFault::PendingFirst) << int(kUpMcuData) << "54 55 56*2 57";
        QTest::newRow("another type to a block")
            << int(SimFault::ForeignType) << int(kUpMcuData) << "54 55 56*3 57";
        QTest::newRow("another type to the final 57")
            << int(SimFault::ForeignType) << int(kUpFinish) << "54 55 56*2 57*2";
    }

    void replyTypes()
    {
        QFETCH(int, fault);
        QFETCH(int, channel);
        QFETCH(QString, commands);
        if (fault >= 0) {
            SimFaultRule rule(static_cast<SimFault>(fault));
            if (channel >= 0)
                rule.onClass(kClassSys).onChannel(channel).times(1);
            m_dev->addFault(rule);
        }
        setImage(QByteArray(), QByteArray(), pattern(4 + 60, 11));
        const int total = upgradeReplyTotal();
        UpgradeRun run;
        QVERIFY(run.start(m_dev));
        QVERIFY(run.finish(10000));
        QCOMPARE(run.closed->count(), 0);
        QCOMPARE(run.done->count(), 1);
        QCOMPARE(commandsOf(upgradeFrames(m_dev)), commandList(commands));
        QCOMPARE(intArgs(*run.progress), range(1, total));
        QVERIFY(!m_dev->inBootloader());
    }

    // A failure ends the upgrade at once, with one USB_Closed, and nothing
    // is written or read after it.
    void failures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("commands");
        QTest::newRow("59 answered as 58") << "echo" << "54 58 59";
        QTest::newRow("checksum refused") << "checksum" << "54 58 59*2 57";
        QTest::newRow("not back after the restart") << "gone" << "54";
    }

    void failures()
    {
        QFETCH(QString, fault);
        QFETCH(QString, commands);
        if (fault == "echo")
            m_dev->addFault(SimFaultRule(SimFault::EchoPrevious).onChannel(kUpDspData).times(1));
        else if (fault == "checksum")
            m_dev->setRefuseChecksums(true);
        else
            m_dev->setRestart(SimRestart::NeverReturns);
        setImage(QByteArray(), pattern(60, 10), QByteArray());
        UpgradeRun run;
        QVERIFY(run.start(m_dev));
        QVERIFY(run.finish());
        deliverPosted();
        QCOMPARE(run.closed->count(), 1);
        QCOMPARE(run.done->count(), 0);
        QCOMPARE(run.reopens, 1);
        QCOMPARE(commandsOf(upgradeFrames(m_dev)), commandList(commands));
    }
};

VX_TEST_MAIN(TestUpgrade, linkStart())
#include "tst_upgrade.moc"
