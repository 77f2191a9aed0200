// TARNEX: the channel-gain and advanced dialogs. Both are refused while the
// data are locked, as the other editor dialogs are; an open one takes no
// edit once the data become locked (the edit path refuses it).
#include "TARNEX.h"

#include "AdvDlg.h"
#include "CH_GainDlg.h"

void TARNEX::on_QBtn_CHGain_clicked()
{
    if (m_GainDlg || refuseLockedDialog())
        return;
    auto *dlg = new CH_GainDlg(nullptr);
    m_GainDlg = dlg;
    dlg->exec();
    m_GainDlg = nullptr;
    dlg->deleteLater();
}

void TARNEX::showAdvancedDialog()
{
    if (m_AdvDlg || refuseLockedDialog())
        return;
    auto *dlg = new AdvDlg(nullptr);
    m_AdvDlg = dlg;
    dlg->exec();
    m_AdvDlg = nullptr;
    dlg->deleteLater();
}

void TARNEX::refreshGainDialog()
{
    if (m_GainDlg)
        m_GainDlg->refreshRows();
}
