// The main window's connection life cycle against the simulated processor:
// silent and loud connects, the full read, disconnects and removals with
// their messages, the device held by another copy, arrivals, the upgrade
// state's removal rules, late signals of an old link, and the exit.

#include "records/ProductStrings.h"
#include "tst_windowsuite.h"
#include "tst_linkstate.h"
#include "tst_tarnexsupport.h"

#include "link/DataCommunication.h"
#include "protocol/DeviceFrames.h"
#include "protocol/FirmwareImage.h"
#include "LinkSession.h"
#include "LoadDisplayDlg.h"
#include "NoPowerFrom.h"
#include "TARNEX.h"
#include "TARNEX_Startup.h"
#include "SetLanguage.h"
#include "myPushButton.h"

#include <QLabel>

class TestTarnexLife : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpConnectsByItself();
    void connectWithoutDevice_data();
    void connectWithoutDevice();
    void fullRead();
    void languageSwitchWhileLinked();
    void linkButtonDisconnects();
    void removalShowsOneMessage_data();
    void removalShowsOneMessage();
    void removalOfAnotherDevice();
    void deviceHeldElsewhere_data();
    void deviceHeldElsewhere();
    void arrivalRetriesTheOpen();
    void arrivalGivesUpAfterOneSecond();
    void upgradeRemovalRules_data();
    void upgradeRemovalRules();
    void upgradeEnds();
    void oldLinkIsNotHeard();
    void bulkTransferShowsLoading();
    void exitStopsLinkAndClosesDevice_data();
    void exitStopsLinkAndClosesDevice();

private:
    SimDevice *device() { return HidSimulator::install()->device(0); }
    myPushButton *linkButton() { return m_w->findChild<myPushButton *>("QBtn_LinkUSB"); }
    QString effectName() { return m_w->findChild<QLabel *>("QLabel_CurEffName")->text(); }
    // Connects and waits for the full read to end.
    bool connectAndRead();
};

void TestTarnexLife::init()
{
    openWindow(Built);
}

void TestTarnexLife::cleanup()
{
    delete m_w;
    m_w = nullptr;
    QVERIFY(!g_Linked);
    QVERIFY(!g_UsbOpen);
    closeWindow();
}

bool TestTarnexLife::connectAndRead()
{
    device()->setName(0, QByteArray("Rock"));
    if (!m_w->connectDevice(true))
        return false;
    return waitUntil([this] { return effectName() == QStringLiteral("当前音效：Rock"); });
}

void TestTarnexLife::startUpConnectsByItself()
{
    delete m_w;                 // the start-up builds its own window
    m_w = nullptr;
    device()->setName(0, QByteArray("Rock"));
    QElapsedTimer t;
    t.start();
    TARNEX *w = startMainWindow(*qobject_cast<QApplication *>(QCoreApplication::instance()));
    QCOMPARE(g_MainWindow, w);
    QVERIFY(w->isVisible());
    QCOMPARE(g_LanguageId, int(kLanguageEnglish));     // no "Lang" setting
    QVERIFY(!g_Linked);
    QVERIFY(waitUntil([] { return g_Linked.load(); }));
    QVERIFY(t.elapsed() >= 900);
    QVERIFY(waitUntil([w] {
        return w->findChild<QLabel *>("QLabel_CurEffName")->text().endsWith(QStringLiteral("Rock"));
    }));
    QVERIFY(m_catcher.messages.isEmpty());
    endMainWindow(w);
    QVERIFY(!g_MainWindow);
    QVERIFY(!device()->isOpen());
    // The other tests read the source texts.
    SetLanguage::getInstance()->setLanguage(kLanguageChinese);
    g_LanguageId = kLanguageEnglish;
    m_w = new TARNEX;           // for cleanup
}

void TestTarnexLife::connectWithoutDevice_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("silent, at start") << true;
    QTest::newRow("link button") << false;
}

void TestTarnexLife::connectWithoutDevice()
{
    QFETCH(bool, silent);
    device()->vanish();
    deliverPosted();
    m_catcher.clear();

    if (silent) {
        m_w->SLOT_AutoConnectUSB();
    } else {
        QTest::mouseClick(linkButton(), Qt::LeftButton);
        QVERIFY(m_catcher.waitFor(1));
    }
    deliverPosted();
    QVERIFY(!g_Linked);
    QVERIFY(!m_w->dataThread());
    QVERIFY(!linkButton()->isSelected());
    if (silent) {
        QVERIFY(m_catcher.messages.isEmpty());
    } else {
        QCOMPARE(m_catcher.messages.size(), 1);
        QCOMPARE(m_catcher.messages.first().text, QStringLiteral("未找到设备！"));
        QCOMPARE(m_catcher.messages.first().kind, int(kMsgWarning));
        QCOMPARE(m_catcher.messages.first().autoCloseMs, 2000);
    }
}

void TestTarnexLife::fullRead()
{
    device()->setName(0, QByteArray("Rock"));
    m_w->SLOT_AutoConnectUSB();
    QVERIFY(g_Linked);
    QVERIFY(linkButton()->isSelected());
    QVERIFY(m_w->dataThread());
    QVERIFY(waitUntil([this] { return effectName() == QStringLiteral("当前音效：Rock"); }));
    QVERIFY(m_catcher.messages.isEmpty());

    // The version read was the link's first frame.
    const QList<QByteArray> frames = device()->hostFrames();
    QVERIFY(!frames.isEmpty());
    const auto *h = reinterpret_cast<const FrameHeader *>(frames.first().constData());
    QCOMPARE(int(h->type), int(kFrameRead));
    QCOMPARE(int(h->devClass), int(kClassSys));
    QCOMPARE(int(h->channel), int(kSysVersion));

    // An unnamed or "Custom" effect shows as "自定义".
    for (const QByteArray &name : {QByteArray(), QByteArray("Custom")}) {
        {
            QMutexLocker lock(&g_ModelMutex);
            std::memset(g_CurData.name, 0, sizeof g_CurData.name);
            std::memcpy(g_CurData.name, name.constData(), size_t(name.size()));
        }
        m_w->SLOT_Show_CurEffName();
        QCOMPARE(effectName(), QStringLiteral("当前音效：自定义"));
    }
    // The device text is shown as text, never as markup.
    QCOMPARE(m_w->findChild<QLabel *>("QLabel_CurEffName")->textFormat(), Qt::PlainText);
}

void TestTarnexLife::languageSwitchWhileLinked()
{
    QVERIFY(connectAndRead());
    auto *overlayText = m_w->lockOverlay()->findChild<QLabel *>("labelPwtext");
    QVERIFY(overlayText);

    // The options menu's switch: the effect name of the link follows, with
    // the link button and the lock overlay.
    g_LanguageId = kLanguageEnglish;
    SetLanguage::getInstance()->setLanguage(kLanguageEnglish);
    QCOMPARE(effectName(), QStringLiteral("Current Preset: Rock"));
    QCOMPARE(linkButton()->normalText(), QStringLiteral("Not connect"));
    QCOMPARE(linkButton()->selectedText(), QStringLiteral("Connected"));
    QVERIFY(linkButton()->isSelected());
    QCOMPARE(overlayText->text(), QStringLiteral("The data is locked"));

    g_LanguageId = kLanguageChinese;
    SetLanguage::getInstance()->setLanguage(kLanguageChinese);
    QCOMPARE(effectName(), QStringLiteral("当前音效：Rock"));
    QCOMPARE(linkButton()->normalText(), QStringLiteral("未连接"));
    QCOMPARE(overlayText->text(), QStringLiteral("数据已加密"));

    // Unlinked, the emptied label stays empty.
    m_w->SLOT_USB_UnLink(false);
    QVERIFY(effectName().isEmpty());
    g_LanguageId = kLanguageEnglish;
    SetLanguage::getInstance()->setLanguage(kLanguageEnglish);
    QVERIFY(effectName().isEmpty());
    SetLanguage::getInstance()->setLanguage(kLanguageChinese);
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexLife::linkButtonDisconnects()
{
    QVERIFY(connectAndRead());
    QPointer<DataCommunication> link = m_w->dataThread();
    QTest::mouseClick(linkButton(), Qt::LeftButton);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.messages.first().text, QStringLiteral("USB连接已断开！"));
    QCOMPARE(m_catcher.messages.first().kind, int(kMsgUsbDisconnected));
    QCOMPARE(m_catcher.messages.first().autoCloseMs, 2200);
    QVERIFY(!g_Linked);
    QVERIFY(!g_UsbOpen);
    QVERIFY(!linkButton()->isSelected());
    QVERIFY(effectName().isEmpty());
    QVERIFY(!device()->isOpen());
    // The stopped link ends and deletes itself.
    QVERIFY(waitUntil([&] { return link.isNull(); }));
    // Pressing again connects again.
    QTest::mouseClick(linkButton(), Qt::LeftButton);
    QVERIFY(g_Linked);
    QVERIFY(linkButton()->isSelected());
}

void TestTarnexLife::removalShowsOneMessage_data()
{
    QTest::addColumn<bool>("unplug");
    QTest::newRow("device unplugged") << true;
    QTest::newRow("removal event only") << false;
}

void TestTarnexLife::removalShowsOneMessage()
{
    QFETCH(bool, unplug);
    QVERIFY(connectAndRead());
    const QString path = g_DevicePath;
    QVERIFY(!path.isEmpty());
    if (unplug)
        device()->vanish();         // the link's I/O fails and the node goes
    else
        m_w->handleDeviceRemoval(path);
    QVERIFY(m_catcher.waitFor(1));
    // A second report could only come from the link, once it has ended, or
    // from the removal event already queued.
    QVERIFY(waitUntil([this] { return !m_w->dataThread(); }));
    deliverPosted();
    QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("USB连接已断开！")});
    QVERIFY(!g_Linked);
    QVERIFY(!g_UsbOpen);
    QVERIFY(!linkButton()->isSelected());
    if (!unplug)
        QVERIFY(g_DevicePath.isEmpty());
}

void TestTarnexLife::removalOfAnotherDevice()
{
    QVERIFY(connectAndRead());
    m_w->handleDeviceRemoval(QStringLiteral("/dev/hidraw99"));
    deliverPosted();
    QVERIFY(g_Linked);
    QVERIFY(m_catcher.messages.isEmpty());
    // Path comparison is exact.
    m_w->handleDeviceRemoval(g_DevicePath.toUpper());
    QVERIFY(g_Linked);
}

void TestTarnexLife::deviceHeldElsewhere_data()
{
    QTest::addColumn<bool>("byMarker");
    QTest::newRow("in-use marker of another copy") << true;
    QTest::newRow("device opened by another copy") << false;
}

void TestTarnexLife::deviceHeldElsewhere()
{
    QFETCH(bool, byMarker);
    HidHandlePtr other;
    if (byMarker) {
        setInUseMarker(device()->path());
    } else {
        other = HidBackend::instance()->open(device()->path(), g_VendorId, g_ProductId,
                                             g_VersionNumber);
        QVERIFY(other);
    }
    QTest::mouseClick(linkButton(), Qt::LeftButton);
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.messages.first().text, QStringLiteral("未找到设备！"));
    QVERIFY(!g_Linked);
    QVERIFY(!g_UsbOpen);
    if (other) {
        QVERIFY(other->isOpen());      // the other copy keeps its device
        other->close();
    }
}

void TestTarnexLife::arrivalRetriesTheOpen()
{
    device()->vanish();
    deliverPosted();
    // Plugged in, but the node refuses the open for a moment.
    HidHandlePtr blocker = HidBackend::instance()->open(device()->path(), g_VendorId,
                                                        g_ProductId, g_VersionNumber);
    QVERIFY(!blocker);               // absent: nothing opens
    device()->reattach();            // the monitor reports the arrival
    blocker = HidBackend::instance()->open(device()->path(), g_VendorId, g_ProductId,
                                           g_VersionNumber);
    QVERIFY(blocker);
    // The arrival's first open has failed once the retry runs.
    QVERIFY(waitUntil([this] { return m_w->isArrivalRetryRunning(); }));
    QVERIFY(!g_Linked);
    blocker->close();
    QVERIFY(waitUntil([] { return g_Linked.load(); }));
    QVERIFY(m_catcher.messages.isEmpty());
    QVERIFY(!m_w->isArrivalRetryRunning());
}

void TestTarnexLife::arrivalGivesUpAfterOneSecond()
{
    device()->vanish();
    deliverPosted();
    QElapsedTimer t;
    t.start();
    m_w->handleDeviceArrival(QStringLiteral("/dev/hidraw5"));   // an unrelated device
    QVERIFY(m_w->isArrivalRetryRunning());
    QVERIFY(m_catcher.waitFor(1));
    QVERIFY(t.elapsed() >= 1000);
    QCOMPARE(m_catcher.messages.first().text, QStringLiteral("未找到设备！"));
    QCOMPARE(m_catcher.messages.first().autoCloseMs, 2000);
    QVERIFY(!g_Linked);

    // Linked or in upgrade mode, arrivals are ignored.
    g_UpgradeMode = true;
    m_w->handleDeviceArrival(QStringLiteral("/dev/hidraw5"));
    QVERIFY(!m_w->isArrivalRetryRunning());
}

void TestTarnexLife::upgradeRemovalRules_data()
{
    QTest::addColumn<bool>("upgrading");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("linkedAfter");
    QTest::addColumn<bool>("openAfter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<LinkSession::State>("stateAfter");

    using State = LinkSession::State;
    QTest::newRow("restart in flight") << true << 54 << true << false << "" << State::UpgradeRestart;
    QTest::newRow("handshake in flight") << true << 255 << true << true << "" << State::UpgradeLink;
    QTest::newRow("other command") << true << 51 << false << false << "固件更新失败" << State::Idle;
    QTest::newRow("54 outside an upgrade")
        << false << 54 << false << false << "USB连接已断开！" << State::Idle;
    QTest::newRow("255 outside an upgrade")
        << false << 255 << false << false << "USB连接已断开！" << State::Idle;
}

void TestTarnexLife::upgradeRemovalRules()
{
    QFETCH(bool, upgrading);
    QFETCH(int, command);
    QFETCH(bool, linkedAfter);
    QFETCH(bool, openAfter);
    QFETCH(QString, message);
    QFETCH(LinkSession::State, stateAfter);

    if (upgrading) {
        // The upgrade runs on a link of its own, opened in upgrade mode, as
        // the update opens it: a link cycle of an ordinary link still under
        // way would meet the closed device and end the link by itself.
        resetFirmwareImage();
        g_UpgradeDevicePaths = QStringList{device()->path()};
        g_UpgradeDeviceIndex = 0;
        m_w->OpenUpdateHex_Usb_Connect();
        QVERIFY(g_Linked);
        QVERIFY(g_UpgradeRunning);
    } else {
        QVERIFY(connectAndRead());
    }
    QCOMPARE(LinkSession::state(),
             upgrading ? LinkSession::State::UpgradeLink : LinkSession::State::Linked);
    g_InFlightCommand = command;
    m_w->handleDeviceRemoval(g_DevicePath);
    if (!message.isEmpty())
        QVERIFY(m_catcher.waitFor(1));
    deliverPosted();
    QCOMPARE(bool(g_Linked), linkedAfter);
    QCOMPARE(bool(g_UsbOpen), openAfter);
    QCOMPARE(LinkSession::state(), stateAfter);
    QCOMPARE(m_catcher.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (message == QStringLiteral("固件更新失败")) {
        QCOMPARE(m_catcher.messages.first().kind, int(kMsgUpgradeFailed));
        QCOMPARE(m_catcher.messages.first().autoCloseMs, 0);
    }
    if (!linkedAfter) {
        // The upgrade state, and its in-flight command, end with the link.
        QVERIFY(!g_UpgradeRunning);
        QVERIFY(!g_UpgradeMode);
        if (upgrading)
            QCOMPARE(g_InFlightCommand.load(), 0);
        QVERIFY(g_DevicePath.isEmpty());
    }
}

void TestTarnexLife::upgradeEnds()
{
    // Completion outside an upgrade is not reported.
    QVERIFY(connectAndRead());
    m_w->SLOT_Close_UpdateHex_Func();
    deliverPosted();
    QVERIFY(g_Linked);
    QVERIFY(m_catcher.messages.isEmpty());
    // Nor does a reopen happen outside an upgrade.
    const HidHandlePtr before = HID_UsbTool::currentHandle();
    m_w->SLOT_UpData_ReOpenUSB();
    QCOMPARE(HID_UsbTool::currentHandle(), before);

    // The upgrade's last command acknowledged: unlinked, without the
    // disconnect message.
    g_UpgradeRunning = true;
    g_UpgradeMode = true;
    g_InFlightCommand = 59;
    m_w->SLOT_Close_UpdateHex_Func();
    QVERIFY(m_catcher.waitFor(1));
    deliverPosted();
    QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("固件更新完成！")});
    QCOMPARE(m_catcher.messages.first().kind, int(kMsgUpgradeSucceeded));
    QCOMPARE(m_catcher.messages.first().autoCloseMs, 0);
    QVERIFY(!g_Linked);
    QVERIFY(!g_UpgradeRunning);
    QVERIFY(!g_UpgradeMode);
    QCOMPARE(g_InFlightCommand.load(), 0);
    QVERIFY(!linkButton()->isSelected());

    // A reopen after the bootloader restart that fails ends the upgrade.
    QVERIFY(m_w->connectDevice(true));
    g_UpgradeRunning = true;
    g_UpgradeMode = true;
    g_UpgradeDevicePaths.clear();       // the chosen device is gone
    g_UpgradeDeviceIndex = 0;
    m_catcher.clear();
    m_w->SLOT_UpData_ReOpenUSB();
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("固件更新失败")});
    QVERIFY(!g_Linked);
    QVERIFY(!g_UpgradeRunning);
}

void TestTarnexLife::oldLinkIsNotHeard()
{
    QVERIFY(connectAndRead());
    QPointer<DataCommunication> old = m_w->dataThread();
    m_w->SLOT_USB_UnLink(false);            // no message, no event loop
    QVERIFY(m_catcher.messages.isEmpty());
    QVERIFY(effectName().isEmpty());
    QVERIFY(m_w->connectDevice(true));
    DataCommunication *current = m_w->dataThread();
    QVERIFY(current && current != old.data());
    QVERIFY(old);                           // its deletion is still pending

    emit old->USB_Closed();
    emit old->updateEffName();
    emit old->reDataOver();
    QVERIFY(g_Linked);
    QCOMPARE(m_w->dataThread(), current);
    QVERIFY(effectName().isEmpty());
    deliverPosted();
    QVERIFY(m_catcher.messages.isEmpty());

    // The current link is heard: its full read ends with the name.
    QVERIFY(waitUntil([this] { return effectName() == QStringLiteral("当前音效：Rock"); }));
    {
        QMutexLocker lock(&g_ModelMutex);
        std::memcpy(g_CurData.name, "Jazz", 5);
    }
    emit current->updateEffName();
    QCOMPARE(effectName(), QStringLiteral("当前音效：Jazz"));
    emit current->USB_Closed();
    QVERIFY(m_catcher.waitFor(1));
    QCOMPARE(m_catcher.texts(), QStringList{QStringLiteral("USB连接已断开！")});
    QVERIFY(!g_Linked);
    // A late USB_Closed of the same link, once it is down, shows nothing.
    if (m_w->dataThread())
        emit m_w->dataThread()->USB_Closed();
    deliverPosted();
    QCOMPARE(m_catcher.messages.size(), 1);
}

void TestTarnexLife::bulkTransferShowsLoading()
{
    QVERIFY(connectAndRead());
    m_w->show();
    DataCommunication *link = m_w->dataThread();
    LoadDisplayDlg *load = m_w->loadDialog();
    bool sawModal = false;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (load->isVisible() && load->isModal())
            sawModal = true;
    });
    probe.start(5);

    // A channel-type change: a batch of frames, each reporting its progress.
    link->SetCHType_Config(1);
    const int total = link->progressTotal();
    QVERIFY(total > 1);
    QVERIFY(waitUntil([&] { return sawModal; }));
    QCOMPARE(load->maxRange(), total);
    QCOMPARE(load->displayRect(), m_w->geometry());
    QVERIFY(waitUntil([&] { return load->isHidden(); }));

    // A shade that no progress ever reaches closes by itself.
    sawModal = false;
    QElapsedTimer t;
    t.start();
    emit link->showProcessBar();
    QVERIFY(waitUntil([&] { return sawModal; }));
    QVERIFY(waitUntil([&] { return load->isHidden(); }));
    QVERIFY(t.elapsed() >= 2500);
    QVERIFY(g_Linked);
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexLife::exitStopsLinkAndClosesDevice_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("program end") << false;
    QTest::newRow("window closed") << true;
}

void TestTarnexLife::exitStopsLinkAndClosesDevice()
{
    QFETCH(bool, closeWindow);
    QVERIFY(connectAndRead());
    m_w->show();
    QPointer<DataCommunication> link = m_w->dataThread();
    QVERIFY(link->isRunning());
    if (closeWindow)
        m_w->close();
    else
        m_w->shutdownLink();
    QVERIFY(link.isNull());                 // finished and deleted
    QVERIFY(!g_Linked);
    QVERIFY(!g_UsbOpen);
    QVERIFY(!device()->isOpen());
    QSettings s(g_OrgName, g_UsbSettingsApp);
    QVERIFY(!s.contains(g_KeyPath));
    QVERIFY(m_catcher.messages.isEmpty());
    m_w->shutdownLink();                    // twice is harmless
}

VX_TEST_MAIN(TestTarnexLife, programStart())
#include "tst_tarnexlife.moc"
