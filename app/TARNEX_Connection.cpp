// TARNEX: connecting and disconnecting, the link's signals, device arrival
// and removal, and the firmware-upgrade link.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "Conversions.h"
#include "DataCommunication.h"
#include "DeviceData.h"
#include "ProductStrings.h"
#include "LoadDisplayDlg.h"
#include "QMsgBox.h"
#include "UpgradeProcessDlg.h"

#include <QMutexLocker>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int kArrivalRetryMs = 1000;   // a new node's access rights can lag its add event
constexpr int kArrivalRetryStepMs = 100;
constexpr int kLinkStopWaitMs = 2000;   // bound for a stopping link to leave its I/O
constexpr int kExitCloseWaitMs = 1000;  // after the device was closed under it
constexpr int kLoadFadeMs = 300;
constexpr int kLoadAutoHideMs = 3000;
constexpr int kUpgradeMessageMs = 2200;

constexpr int kCommandRestart = 54;
constexpr int kCommandHandshake = 255;
} // namespace

// ---- connecting ----------------------------------------------------------------

void TARNEX::SLOT_AutoConnectUSB()
{
    connectDevice(true);
}

void TARNEX::on_QBtn_LinkUSB_clicked()
{
    SLOT_LinkUSB_Func(!ui->QBtn_LinkUSB->isSelected());
}

void TARNEX::SLOT_LinkUSB_Func(bool mFlag)
{
    if (mFlag)
        connectDevice(false);
    else
        SLOT_USB_UnLink(true);
}

bool TARNEX::connectDevice(bool silent)
{
    if (g_Linked)
        return true;
    if (m_UsbTool.autoConnect()) {
        startDataThread();
        return true;
    }
    if (!silent)
        showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2000);
    return false;
}

template <typename Signal, typename Handler>
void TARNEX::hearLink(DataCommunication *link, Signal signal, Handler handler, Qt::ConnectionType type)
{
    const QPointer<DataCommunication> guard(link);
    connect(
        link, signal, this,
        [this, guard, handler](auto &&...args) {
            if (guard && guard.data() == m_DataThread.data())
                handler(std::forward<decltype(args)>(args)...);
        },
        type);
}

void TARNEX::startDataThread()
{
    g_Linked = true;
    ui->QB_File_Menu->setLinkedActionsEnabled(true);
    ui->QBtn_LinkUSB->setSelected(g_Linked, false);

    auto *link = new DataCommunication;
    m_DataThread = link;
    connect(link, &QThread::finished, link, &QObject::deleteLater);
    hearLink(link, &DataCommunication::USB_Closed, [this] { SLOT_USB_UnLink(true); });
    hearLink(link, &DataCommunication::reDataOver, [this] { SLOT_ReDataOver(); });
    hearLink(link, &DataCommunication::reLampDataOver, [this] { SLOT_ReLampDataOver(); });
    hearLink(link, &DataCommunication::readOutAllData,
             [this] { ui->QB_File_Menu->SaveAllPresetFile(); });
    hearLink(link, &DataCommunication::updateEffName, [this] { SLOT_Show_CurEffName(); });
    // The bulk slots emit these three in the GUI thread: queued, so that
    // the modal loading dialog does not run inside the slot that queued.
    hearLink(link, &DataCommunication::showProcessBar, [this] { SLOT_showProcessBar(); },
             Qt::QueuedConnection);
    hearLink(link, &DataCommunication::submitPersent,
             [this](int progress) { m_LoadDlg->setPersent(progress); }, Qt::QueuedConnection);
    hearLink(link, &DataCommunication::sendDownPresetFile,
             [this](bool refresh) { SLOT_PresetFile_Func(refresh); }, Qt::QueuedConnection);

    // The version read waits in the queue before the thread's first cycle.
    link->requestVersion();
    m_LoadDlg->setMaxRange(link->progressTotal());
    link->start(QThread::InheritPriority);
}

void TARNEX::stopDataThread()
{
    if (m_DataThread && !m_DataThread->isStopped())
        m_DataThread->stopLink(kLinkStopWaitMs);
}

bool TARNEX::fromCurrentLink() const
{
    auto *link = qobject_cast<DataCommunication *>(sender());
    return !link || link == m_DataThread.data();
}

void TARNEX::SLOT_USB_UnLink(bool mShowDlg)
{
    if (g_Linked) {
        ui->QBtn_LinkUSB->setSelected(false, false);
        ui->QB_File_Menu->setLinkedActionsEnabled(false);
        ui->label_Led->setEnabled(false);
        stopDataThread();

        const bool upgradeFailed = g_UpgradeRunning.load();
        if (upgradeFailed) {
            g_UpgradeRunning = false;
            g_UpgradeMode = false;
            g_InFlightCommand = 0;
        }
        // The device is closed before any message shows: a modal box runs
        // its own event loop, and a removal or a click arriving meanwhile
        // must find the link already down.
        const bool wasOpen = m_UsbTool.closeDevice();
        if (wasOpen) {
            ui->QLabel_CurEffName->clear();
            m_LoadDlg->hide();
        }
        update();
        if (upgradeFailed)
            showMessage(tr("固件更新失败"), kMsgUpgradeFailed, kButtonsOk, 0);
        else if (wasOpen && mShowDlg)
            showMessage(tr("USB连接已断开！"), kMsgUsbDisconnected, kButtonsOk, 2200);
    }
    if (mShowDlg && m_UpgradeDlg)
        m_UpgradeDlg->close();
}

void TARNEX::shutdownLink()
{
    m_ArrivalTimer->stop();
    DataCommunication *link = m_DataThread.data();
    if (link)
        link->stopLink(kLinkStopWaitMs);
    if (g_Linked || g_UsbOpen)
        m_UsbTool.closeDevice();
    g_UpgradeRunning = false;
    g_UpgradeMode = false;
    g_InFlightCommand = 0;
    if (link) {
        // Closing the device wakes a thread still blocked on it.
        if (link->isRunning())
            link->wait(kExitCloseWaitMs);
        // A thread that still runs is left alone: deleting it would block.
        if (!link->isRunning())
            delete link;
    }
    m_DataThread = nullptr;
}

// ---- arrival and removal -------------------------------------------------------

void TARNEX::handleDeviceArrival(const QString &path)
{
    Q_UNUSED(path);
    if (g_Linked || g_UpgradeMode)
        return;
    // A retry already running starts its second over for the new node.
    m_ArrivalClock.start();
    if (!m_ArrivalTimer->isActive())
        arrivalRetryStep();
}

bool TARNEX::isArrivalRetryRunning() const
{
    return m_ArrivalTimer->isActive();
}

void TARNEX::arrivalRetryStep()
{
    if (g_Linked || g_UpgradeMode)
        return;
    if (m_UsbTool.autoConnect()) {
        startDataThread();
        return;
    }
    if (m_ArrivalClock.elapsed() < kArrivalRetryMs) {
        m_ArrivalTimer->start(kArrivalRetryStepMs);
        return;
    }
    showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2000);
}

void TARNEX::handleDeviceRemoval(const QString &path)
{
    if (path != g_DevicePath || !g_UsbOpen || !g_Linked)
        return;
    if (g_UpgradeRunning) {
        const int command = g_InFlightCommand.load();
        if (command == kCommandRestart) {
            // The bootloader restarts: the link reopens the device.
            g_UsbOpen = false;
            return;
        }
        if (command == kCommandHandshake)
            return;
    }
    // The path goes before the message box's event loop can start a new
    // link on another device.
    g_DevicePath.clear();
    SLOT_USB_UnLink(true);
    g_UpgradeRunning = false;
}

// ---- the loading dialog and the effect name ----------------------------------------

void TARNEX::SLOT_showProcessBar()
{
    m_LoadDlg->setMaxRange(m_DataThread ? m_DataThread->progressTotal() : 0);
    m_LoadDlg->setDisplayRect(geometry());
    if (m_LoadRunning)
        return;     // already running: the new range applies
    // A shade that progress alone showed becomes the modal one.
    m_LoadDlg->hide();
    auto *fade = new QPropertyAnimation(m_LoadDlg, "windowOpacity", m_LoadDlg);
    fade->setDuration(kLoadFadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    // It also closes when no progress comes at all.
    m_LoadDlg->autoHideTimer()->start(kLoadAutoHideMs);
    m_LoadRunning = true;
    m_LoadDlg->exec();
    m_LoadRunning = false;
    if (m_RefreshAfterLoad) {
        m_RefreshAfterLoad = false;
        refreshChannelData(false);
    }
}

void TARNEX::SLOT_PresetFile_Func(bool mFlag)
{
    // The panes are refreshed when the shade closes: the one this call
    // opens, or the one already running further up the stack, which this
    // call does not wait for.
    if (mFlag)
        m_RefreshAfterLoad = true;
    SLOT_showProcessBar();
}

void TARNEX::SLOT_Show_CurEffName()
{
    QString name;
    {
        QMutexLocker lock(&g_ModelMutex);
        name = nameFromBytes(g_CurData.name, int(sizeof g_CurData.name));
    }
    if (name.isEmpty() || name == g_CustomName)
        name = tr("自定义");
    ui->QLabel_CurEffName->setText(tr("当前音效：") + name);
}

// ---- the firmware-upgrade link -------------------------------------------------------

void TARNEX::showUpgradeProcess()
{
    QTimer::singleShot(1000, this, &TARNEX::OpenUpdateHex_Usb_Connect);
    auto *dlg = new UpgradeProcessDlg(nullptr);
    m_UpgradeDlg = dlg;
    connect(dlg, &UpgradeProcessDlg::closeUSB, this, &TARNEX::SLOT_USB_UnLink);
    dlg->exec();
    dlg->deleteLater();
    m_UpgradeDlg = nullptr;
}

void TARNEX::OpenUpdateHex_Usb_Connect()
{
    const QString path = HID_UsbTool::upgradeDevicePath();
    if (path.isEmpty() || !m_UsbTool.isDeviceFree(path)) {
        upgradeDeviceNotOpened(path);
        return;
    }
    g_DevicePath = path;
    if (!m_UsbTool.openDevice()) {
        upgradeDeviceNotOpened(path);
        return;
    }
    g_UpgradeRunning = true;
    g_UpgradeMode = true;
    g_InFlightCommand = 0;
    g_Linked = true;

    auto *link = new DataCommunication;
    m_DataThread = link;
    connect(link, &QThread::finished, link, &QObject::deleteLater);
    hearLink(link, &DataCommunication::USB_Closed, [this] { SLOT_USB_UnLink(true); });
    hearLink(link, &DataCommunication::submitPersent, [this](int progress) { SLOT_SetHexPersent(progress); });
    hearLink(link, &DataCommunication::showHexProcess,
             [this](const QString &text) { SLOT_SetHexProcess(text); });
    // The link hands its signals to the GUI thread, so this slot has run
    // when the link's cycle goes on (a blocking connection would wait on
    // its own thread).
    hearLink(link, &DataCommunication::ReOpenUSB, [this] { SLOT_UpData_ReOpenUSB(); });
    hearLink(link, &DataCommunication::closeUpDateHex, [this] { SLOT_Close_UpdateHex_Func(); });
    link->start(QThread::InheritPriority);
}

void TARNEX::upgradeDeviceNotOpened(const QString &path)
{
    // The upgrade ends before it began, as a failed one ends: no link, no
    // upgrade state, the progress window closed (its close button is
    // hidden). Then one message says why.
    if (g_Linked)
        SLOT_USB_UnLink(false);
    g_UpgradeRunning = false;
    g_UpgradeMode = false;
    g_InFlightCommand = 0;
    if (m_UpgradeDlg)
        m_UpgradeDlg->close();
    // Still there: another program or running copy holds it.
    const bool present = !path.isEmpty() && m_UsbTool.findDevices() && g_DevicePaths.contains(path);
    if (present)
        showMessage(tr("没有连接可以打开！"), kMsgWarning, kButtonsOk, kUpgradeMessageMs);
    else
        showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2000);
}

void TARNEX::SLOT_UpData_ReOpenUSB()
{
    if (!fromCurrentLink() || !g_UpgradeRunning)
        return;
    if (!m_UsbTool.reopenAfterUpgrade())
        SLOT_USB_UnLink(true);
}

void TARNEX::SLOT_Close_UpdateHex_Func()
{
    // Only an upgrade in progress can complete.
    if (!fromCurrentLink() || !(g_UpgradeRunning || g_UpgradeMode))
        return;
    g_UpgradeRunning = false;
    g_UpgradeMode = false;
    g_InFlightCommand = 0;
    SLOT_USB_UnLink(false);
    showMessage(tr("固件更新完成！"), kMsgUpgradeSucceeded, kButtonsOk, 0);
    if (m_UpgradeDlg)
        m_UpgradeDlg->close();
}

void TARNEX::SLOT_SetHexPersent(int mPos)
{
    if (auto *dlg = qobject_cast<UpgradeProcessDlg *>(m_UpgradeDlg.data()))
        dlg->setPercent(mPos);
}

void TARNEX::SLOT_SetHexProcess(QString str)
{
    if (auto *dlg = qobject_cast<UpgradeProcessDlg *>(m_UpgradeDlg.data()))
        dlg->setProgressText(str);
}
