// TARNEX: what the user sees of the link session (LinkSession): the link
// button, arrival and removal, the loading dialog, the effect name, the
// link's messages and the firmware-upgrade progress window.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "link/DataCommunication.h"
#include "records/DeviceData.h"
#include "LinkSession.h"
#include "LoadDisplayDlg.h"
#include "edit/ModelRead.h"
#include "records/ProductStrings.h"
#include "QMsgBox.h"
#include "UpgradeProcessDlg.h"

#include <QPropertyAnimation>
#include <QTimer>

namespace {
constexpr int kLoadFadeMs = 300;
constexpr int kLoadAutoHideMs = 3000;
constexpr int kUpgradeMessageMs = 2200;
} // namespace

void TARNEX::createLinkSession()
{
    m_Link = new LinkSession(this);
    connect(m_Link, &LinkSession::linkUp, this, [this] {
        ui->QB_File_Menu->setLinkedActionsEnabled(true);
        ui->QBtn_LinkUSB->setSelected(g_Linked, false);
        m_LoadDlg->setMaxRange(m_Link->progressTotal());
    });
    connect(m_Link, &LinkSession::linkDown, this,
            [this](LinkSession::DownReason reason, bool deviceWasOpen, bool announce) {
                if (reason != LinkSession::DownReason::NotLinked) {
                    // Before any message box runs its event loop, in which
                    // a new link could serve the read.
                    const bool saveCut = ui->QB_File_Menu->dropPendingWholeSave();
                    ui->QBtn_LinkUSB->setSelected(false, false);
                    ui->QB_File_Menu->setLinkedActionsEnabled(false);
                    ui->label_Led->setEnabled(false);
                    if (deviceWasOpen) {
                        ui->QLabel_CurEffName->clear();
                        m_LoadDlg->hide();
                    }
                    update();
                    if (reason == LinkSession::DownReason::UpgradeFailed)
                        showMessage(tr("固件更新失败"), kMsgUpgradeFailed, kButtonsOk, 0);
                    else if (deviceWasOpen && announce)
                        showMessage(tr("USB连接已断开！"), kMsgUsbDisconnected, kButtonsOk, 2200);
                    // A whole-machine save whose read the link did not end
                    // says that it did not happen.
                    if (saveCut)
                        ui->QB_File_Menu->showWholeSaveFailed();
                }
                if (announce && m_UpgradeDlg)
                    m_UpgradeDlg->close();
            });
    connect(m_Link, &LinkSession::dataArrived, this, &TARNEX::SLOT_ReDataOver);
    connect(m_Link, &LinkSession::statusArrived, this, &TARNEX::SLOT_ReLampDataOver);
    connect(m_Link, &LinkSession::allDataRead, this,
            [this] { ui->QB_File_Menu->SaveAllPresetFile(); });
    connect(m_Link, &LinkSession::effectNameChanged, this, &TARNEX::SLOT_Show_CurEffName);
    connect(m_Link, &LinkSession::bulkTransferQueued, this, &TARNEX::SLOT_showProcessBar);
    connect(m_Link, &LinkSession::progress, this,
            [this](int count) { m_LoadDlg->setPersent(count); });
    connect(m_Link, &LinkSession::presetFileSent, this, &TARNEX::SLOT_PresetFile_Func);
    connect(m_Link, &LinkSession::arrivalFailed, this,
            [] { showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2000); });
    connect(m_Link, &LinkSession::upgradeProgress, this, &TARNEX::SLOT_SetHexPersent);
    connect(m_Link, &LinkSession::upgradeStep, this, &TARNEX::SLOT_SetHexProcess);
    connect(m_Link, &LinkSession::upgradeCompleted, this, [this] {
        showMessage(tr("固件更新完成！"), kMsgUpgradeSucceeded, kButtonsOk, 0);
        if (m_UpgradeDlg)
            m_UpgradeDlg->close();
    });
    connect(m_Link, &LinkSession::upgradeNotOpened, this, [this](bool devicePresent) {
        // The progress window's close button is hidden: it goes with the
        // upgrade. Then one message says why.
        if (m_UpgradeDlg)
            m_UpgradeDlg->close();
        if (devicePresent)
            showMessage(tr("没有连接可以打开！"), kMsgWarning, kButtonsOk, kUpgradeMessageMs);
        else
            showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2000);
    });
}

// ---- connecting ---------------------------------------------------------------------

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
    if (m_Link->connectDevice())
        return true;
    if (!silent)
        showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2000);
    return false;
}

void TARNEX::startDataThread()
{
    m_Link->startLink();
}

void TARNEX::stopDataThread()
{
    m_Link->stopLink();
}

DataCommunication *TARNEX::dataThread() const
{
    return m_Link->link();
}

void TARNEX::SLOT_USB_UnLink(bool mShowDlg)
{
    m_Link->unlink(mShowDlg);
}

void TARNEX::shutdownLink()
{
    m_Link->shutdown();
}

// ---- arrival and removal ------------------------------------------------------------

void TARNEX::handleDeviceArrival(const QString &path)
{
    m_Link->deviceArrived(path);
}

bool TARNEX::isArrivalRetryRunning() const
{
    return m_Link->isArrivalRetryRunning();
}

void TARNEX::handleDeviceRemoval(const QString &path)
{
    m_Link->deviceRemoved(path);
}

// ---- the loading dialog and the effect name -----------------------------------------

void TARNEX::SLOT_showProcessBar()
{
    m_LoadDlg->setMaxRange(m_Link->progressTotal());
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
    QString name = ModelRead::currentDataName();
    if (name.isEmpty() || name == g_CustomName)
        name = tr("自定义");
    ui->QLabel_CurEffName->setText(tr("当前音效：") + name);
}

// ---- the firmware-upgrade link ------------------------------------------------------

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
    m_Link->openUpgradeLink();
}

void TARNEX::SLOT_UpData_ReOpenUSB()
{
    m_Link->reopenAfterRestart();
}

void TARNEX::SLOT_Close_UpdateHex_Func()
{
    m_Link->completeUpgrade();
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
