/*
 * The firmware-update dialog. Browsing picks an image file and stores its path and folder in the
 * globals and the settings. "Upgrade" checks the path field, reads the image with the link still
 * up, then emits linkDropRequested and searches the devices with its own HID_UsbTool. With one
 * device it records index 0, advances LinkSession and emits openProcess; with several, a menu of
 * USB1…USBn lets On_Select_USB do the same for the chosen index.
 */
#include "UpgradeDlg.h"
#include "ui_UpgradeDlg.h"

#include "records/Conversions.h"
#include "DialogFolder.h"
#include "files/FirmwareFile.h"
#include "LinkSession.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "QMsgBox.h"
#include "TopBandDrag.h"
#include "UiGlobals.h"

#include <QAction>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

namespace {
// Display time of every message this dialog shows.
constexpr int kMessageMs = 2200;
constexpr int kDragBand = 25;
} // namespace

UpgradeDlg::UpgradeDlg(QWidget *parent) : QDialog(parent), ui(new Ui::UpgradeDlg)
{
    ui->setupUi(this);
    // Device names are GB2312 text from now on. Only the name codec: the
    // locale codec stays UTF-8, so that file names keep working.
    setNameCodec("GB2312");
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    TopBandDrag::install(this, kDragBand);
    // The path field starts with the last image chosen, possibly empty.
    ui->m_EHexFile->setText(g_HexFilePath);
    applyUiScale(this);
}

UpgradeDlg::~UpgradeDlg()
{
    delete ui;
}

// Keeps the chosen tag set for tagSet() as a side effect; only the offset goes back to the caller.
int UpgradeDlg::selectTagSet(const QByteArray &bytes)
{
    m_tagSet = firmwareTagSet(bytes);
    return firmwarePanOffset(bytes);
}

bool UpgradeDlg::hasDspPart(const QByteArray &bytes) const
{
    return firmwareHasDspTag(bytes);
}

bool UpgradeDlg::hasMcuPart(const QByteArray &bytes) const
{
    return firmwareHasMcuTag(bytes);
}

// Only a FileError also forgets the remembered path, so a later cancelled browse warns that no
// file is chosen; a Missing file keeps it.
bool UpgradeDlg::parseFirmwareFile()
{
    switch (readFirmwareFile(ui->m_EHexFile->text())) {
    case FirmwareFileResult::Ok:
        return true;
    case FirmwareFileResult::Missing:
        showMessage(tr("文件不存在！"), kMsgWarning, kButtonsOk, kMessageMs);
        return false;
    case FirmwareFileResult::FileError:
        g_HexFilePath.clear();
        showMessage(tr("更新固件错误!"), kMsgError, kButtonsOk, kMessageMs);
        return false;
    case FirmwareFileResult::ContentError:
        showMessage(tr("更新固件错误!"), kMsgError, kButtonsOk, kMessageMs);
        return false;
    }
    // Reached only by a result outside the enum's listed values.
    return false;
}

void UpgradeDlg::on_m_bBrowse_clicked()
{
    const QString folder = dialogStartFolder(g_HexFolder);
    const QString path = QFileDialog::getOpenFileName(
        this, tr("请选择固件文件"), folder, QStringLiteral("files(*.bin);;All files (*.*)"));
    // A cancelled dialog keeps any earlier choice and warns only when none exists.
    if (path.isEmpty()) {
        if (g_HexFilePath.isEmpty())
            showMessage(tr("请选择固件文件"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    g_HexFilePath = path;
    ui->m_EHexFile->setText(path);
    // The next browse starts in this folder through dialogStartFolder.
    g_HexFolder = QFileInfo(path).absolutePath();
    const auto settings = openSettings(g_FileSettingsApp);
    settings->setValue(g_KeyHexName, g_HexFilePath);
    settings->setValue(g_KeyHexPath, g_HexFolder);
}

void UpgradeDlg::on_QButton_Upgrade_clicked()
{
    if (ui->m_EHexFile->text().isEmpty()) {
        showMessage(tr("请选择固件文件"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    // The image is read and checked while the link is still up: a refused
    // file leaves the user linked as before.
    if (!parseFirmwareFile())
        return;
    // Emptied first so that paths from an earlier search never count when this one finds nothing.
    g_UpgradeDevicePaths.clear();
    // The device is searched with the normal link down, and no message.
    emit linkDropRequested();
    if (m_UsbTool.findDevices())
        g_UpgradeDevicePaths = g_DevicePaths;

    if (g_UpgradeDevicePaths.isEmpty()) {
        showMessage(tr("没有连接可以打开！"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    // A single device needs no menu: index 0 is taken at once.
    if (g_UpgradeDevicePaths.size() == 1) {
        g_UpgradeDeviceIndex = 0;
        LinkSession::transit(LinkSession::Transition::UpgradeDeviceChosen);
        emit openProcess();
        return;
    }

    // Each entry carries its zero-based index as data; menu.exec blocks until an entry is
    // triggered, which runs On_Select_USB, or the menu is dismissed and returns null.
    QMenu menu(this);
    for (int i = 0; i < g_UpgradeDevicePaths.size(); ++i)
        menu.addAction(QStringLiteral("USB%1").arg(i + 1))->setData(i);
    connect(&menu, &QMenu::triggered, this, &UpgradeDlg::On_Select_USB);
    QAction *chosen = menu.exec(QCursor::pos());
    // The link is already down: say why nothing else happens.
    if (!chosen)
        showMessage(tr("未选择设备！"), kMsgWarning, kButtonsOk, kMessageMs);
}

void UpgradeDlg::On_Select_USB(QAction *mAct)
{
    bool ok = false;
    // A null action or data that is not an integer leave ok false and end in the no-device
    // message.
    const int index = mAct ? mAct->data().toInt(&ok) : -1;
    if (!ok || index < 0 || index >= g_UpgradeDevicePaths.size()) {
        showMessage(tr("没有连接可以打开！"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    g_UpgradeDeviceIndex = index;
    LinkSession::transit(LinkSession::Transition::UpgradeDeviceChosen);
    // The image was read before the menu showed.
    emit openProcess();
}

void UpgradeDlg::on_QB_CloseDlg_clicked()
{
    close();
}

void UpgradeDlg::on_QButton_Cancle_clicked()
{
    close();
}
