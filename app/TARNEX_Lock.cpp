// TARNEX: the lock button. The password dialog locks, unlocks or clears the
// data; an accepted dialog refreshes every pane, which takes the lock state
// and the password copy from the data again.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "DeviceData.h"
#include "EncryPwd_Dlg.h"

void TARNEX::on_QBtn_Encry_clicked()
{
    bool accepted = false;
    {
        EncryPwd_Dlg dlg(nullptr);
        dlg.setMode(kPasswordLock);
        accepted = dlg.exec() == QDialog::Accepted;
    }
    // The button shows the lock state, not the click.
    ui->QBtn_Encry->setSelected(g_Locked, false);
    if (accepted)
        refreshChannelData(false);
}
