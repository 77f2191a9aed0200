// TARNEX: the listening-position editor, the delay dialog and the mixer.
#include "TARNEX.h"

#include "DeviceData.h"
#include "DragDelayForm.h"
#include "MixInputDlg.h"
#include "NewDelayDlg.h"
#include "QMsgBox.h"

void TARNEX::createDelayWidgets()
{
    m_DragDelay = new DragDelayForm(this);
    m_DragDelay->setGeometry(0, 230, 260, 299);
    m_DragDelay->show();
    addPane(m_DragDelay);
}

// With channelOnly set, only the mixer dialog is refreshed; the delay and gain dialogs are left as
// they are.
void TARNEX::refreshOpenDialogs(bool channelOnly)
{
    if (m_DelayDlg && !channelOnly) {
        // Locked data are never shown in the delay dialog: it closes.
        if (g_Locked)
            m_DelayDlg->accept();
        else
            m_DelayDlg->refreshRows();
    }
    if (!channelOnly)
        refreshGainDialog();
    if (m_MixerDlg)
        m_MixerDlg->InitMixData();
}

bool TARNEX::refuseLockedDialog()
{
    // Returns true only when the data are locked, after the warning; callers then open nothing.
    if (!g_Locked)
        return false;
    showMessage(tr("数据已加密!"), kMsgWarning, kButtonsOk, 2200);
    return true;
}

void TARNEX::SLOT_Show_NewDelayDlg()
{
    // One delay dialog at a time: a second request while one runs does nothing.
    if (m_DelayDlg)
        return;
    auto *dlg = new NewDelayDlg(nullptr);
    m_DelayDlg = dlg;
    dlg->exec();
    // exec runs a nested event loop, and while it runs refreshOpenDialogs reaches the dialog
    // through this pointer. The pointer is cleared before the deferred delete.
    m_DelayDlg = nullptr;
    dlg->deleteLater();
}

void TARNEX::showMixerDialog()
{
    if (m_MixerDlg)
        return;
    auto *dlg = new MixInputDlg(nullptr);
    m_MixerDlg = dlg;
    dlg->exec();
    m_MixerDlg = nullptr;
    dlg->deleteLater();
}
