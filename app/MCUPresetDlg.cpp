/*
 * Holds the preset bar's two buttons, which open one MCUPreset_Load_Save_Dlg below the bar in load
 * or save mode, and keeps that dialog in step with the page. m_dlg is a QPointer, so it reads null
 * once the dialog is gone. Opening closes any earlier dialog, and a lock, the close button or the
 * bar's destruction removes it. As a Pane it marks the current preset again on refresh.
 */
#include "MCUPresetDlg.h"
#include "ui_MCUPresetDlg.h"

#include "records/DeviceData.h"
#include "link/HID_UsbTool.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "edit/PresetEdit.h"
#include "QMsgBox.h"

MCUPresetDlg::MCUPresetDlg(QWidget *parent) : QWidget(parent), Pane(this), ui(new Ui::MCUPresetDlg)
{
    ui->setupUi(this);
    // Hidden from the start; retranslate still keeps its text current.
    ui->MCUPresetlabel->hide();
}

MCUPresetDlg::~MCUPresetDlg()
{
    // The dialog has no parent: it goes with the bar.
    delete m_dlg.data();
    delete ui;
}

void MCUPresetDlg::openPresetDialog(int mode)
{
    if (g_Locked) {
        showMessage(QCoreApplication::translate("TARNEX", "数据已加密!"), kMsgWarning, kButtonsOk,
                    2200);
        return;
    }
    // Closing first keeps at most one dialog open, so a second click replaces it, possibly in the
    // other mode.
    closePresetDialog();
    m_dlg = new MCUPreset_Load_Save_Dlg(nullptr);
    connect(m_dlg.data(), &MCUPreset_Load_Save_Dlg::closeDlg, this, &MCUPresetDlg::SLOT_DeleteDlg);
    m_dlg->setMode(mode);
    // Below the bar, where the user looked.
    m_dlg->move(mapToGlobal(QPoint(0, height())));
    m_dlg->show();
}

void MCUPresetDlg::on_QB_Read_MCUPreset_clicked()
{
    openPresetDialog(kPresetLoad);
}

void MCUPresetDlg::on_QB_Write_MCUPreset_clicked()
{
    openPresetDialog(kPresetSave);
}

void MCUPresetDlg::SLOT_DeleteDlg()
{
    // Reached from the dialog's own click: it goes once that click is over.
    if (m_dlg)
        m_dlg->deleteLater();
    m_dlg.clear();
}

void MCUPresetDlg::closePresetDialog()
{
    if (!m_dlg)
        return;
    m_dlg->close();
    m_dlg->deleteLater();
    m_dlg.clear();
}

void MCUPresetDlg::retranslate()
{
    ui->MCUPresetlabel->setText(tr("预置"));
    ui->QB_Read_MCUPreset->setText(tr("调用"));
    ui->QB_Write_MCUPreset->setText(tr("存储"));
    if (m_dlg)
        m_dlg->retranslate();
}

void MCUPresetDlg::refreshPresetNames()
{
    if (m_dlg)
        m_dlg->refreshPresetButtons();
}

void MCUPresetDlg::refreshPane(bool channelOnly)
{
    if (channelOnly || !m_dlg || !g_Linked)
        return;
    // Preset numbers count from 1: number 3 marks index 2, and 0 gives -1, which deselects every
    // slot.
    m_dlg->markCurrentPreset(PresetEdit::currentPresetNumber() - 1);
}

bool MCUPresetDlg::showsChange(const ModelChange &c) const
{
    return c.touchesSys(kSysPresetNo) || c.locked;
}

void MCUPresetDlg::paneLockChanged(bool locked)
{
    if (locked)
        closePresetDialog();
}
