// TARNEX: what the dialog's own calls hand on: output selection and linked
// strips, the EQ page's slots and entry points (EqPage), the calls into the
// strips, and the editor dialogs the page opens (delay, mixer, channel gain,
// advanced).
#include "TARNEX.h"

#include "AdvDlg.h"
#include "CH_GainDlg.h"
#include "CH_OutRoute.h"
#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "MixInputDlg.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "NewDelayDlg.h"
#include "QMsgBox.h"

namespace {
bool validOutput(int output)
{
    return output >= 0 && output < kOutputCount;
}

// Left/right link ids of two outputs, read together under the model lock.
bool sameLRGroup(int a, int b)
{
    const ModelRead::OutputTable groups = ModelRead::linkTable(ModelEdit::Link::LeftRight);
    return groups[a] != 0 && groups[a] == groups[b];
}
} // namespace

// ---- output selection and linked strips ---------------------------------------------

void TARNEX::selectOutput(int output)
{
    if (!validOutput(output))
        return;
    const int old = qBound(0, g_CurOutput, kOutputCount - 1);
    setStripSelected(old, false);
    unhighlightLinkedStrips(old);

    g_CurOutput = output;
    setStripSelected(output, true);
    highlightLinkedStrips(output);

    // Its columns shown, the highlighted column unmarked, the graph set up.
    m_EqPage->showOutput(output);
    buildNavigationList();
    refreshChannelData(true);
}

void TARNEX::highlightLinkedStrips(int output)
{
    if (!validOutput(output))
        return;
    for (int i = 0; i < kOutputCount; ++i)
        if (i != output && sameLRGroup(i, output))
            setStripSelected(i, true);
}

void TARNEX::unhighlightLinkedStrips(int output)
{
    if (!validOutput(output))
        return;
    for (int i = 0; i < kOutputCount; ++i)
        if (i != output && sameLRGroup(i, output))
            setStripSelected(i, false);
}

void TARNEX::showLinkedStrips()
{
    const int current = qBound(0, g_CurOutput, kOutputCount - 1);
    for (int i = 0; i < kOutputCount; ++i) {
        if (i != current && sameLRGroup(i, current))
            setStripSelected(i, true);
        else if (i == current)
            repaintStrip(i);        // stays selected
        else
            setStripSelected(i, false);
    }
}

// The strips show the type lock, the links and the EQ groups when the
// change of these tables reaches them.
void TARNEX::setTypeButtonsLocked(bool locked)
{
    ModelEdit::setTypeButtonsLocked(locked);
}

// ---- the EQ page's entry points (EqPage) --------------------------------------------

void TARNEX::resetChannelLinks()
{
    m_EqPage->resetChannelLinks();
}

void TARNEX::resetRLLink()
{
    m_EqPage->resetRLLink();
}

bool TARNEX::copyPairedChannels(int direction)
{
    return m_EqPage->copyPairedChannels(direction);
}

void TARNEX::on_QBtn_RL_Link_clicked()
{
    m_EqPage->toggleLRLink();
}

void TARNEX::SLOT_CheckEQByPass()
{
    m_EqPage->checkBypass();
}

void TARNEX::SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap)
{
    m_EqPage->updateEqData(mEQ_Num, updateEQMap);
}

void TARNEX::SLOT_Update_EQMap(int mEQ_Num)
{
    m_EqPage->refreshGraph(mEQ_Num);
}

void TARNEX::SLOT_Init_EQMap()
{
    m_EqPage->initGraph();
}

void TARNEX::on_QBtn_EQ_Reset_clicked()
{
    m_EqPage->resetEq();
}

void TARNEX::on_QBtn_EQ_Bypass_clicked()
{
    m_EqPage->toggleBypass();
}

void TARNEX::on_QBtn_PEQ_GEQ_clicked()
{
    m_EqPage->toggleEqMode();
}

void TARNEX::on_QBtn_Reset_clicked()
{
    m_EqPage->resetOutputConfiguration();
}

OutEQControls *TARNEX::eqColumn(int band) const
{
    return m_EqPage->column(band);
}

// ---- the calls into the strips ------------------------------------------------------
// Those the page actions make (the calls into the EQ graph, the EQ columns
// and the crossover editor are the EQ page's). Each names the pane that
// answers it; until that pane is on the page the call does nothing.

// Those the page actions make (the calls into the EQ graph, the EQ columns
// and the crossover editor are the EQ page's). Each names the pane that
// answers it; until that pane is on the page the call does nothing.

// Output strip (CH_OutRoute::setSelected): the strip shows it is current
// or linked to the current output.
void TARNEX::setStripSelected(int output, bool selected)
{
    if (CH_OutRoute *s = strip(output))
        s->setSelected(selected);
}

// Output strip: repainted as it is (CH_OutRoute::update).
void TARNEX::repaintStrip(int output)
{
    if (CH_OutRoute *s = strip(output))
        s->update();
}

// ---- the delay and mixer dialogs ----------------------------------------------------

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
    if (!g_Locked)
        return false;
    showMessage(tr("数据已加密!"), kMsgWarning, kButtonsOk, 2200);
    return true;
}

void TARNEX::SLOT_Show_NewDelayDlg()
{
    if (m_DelayDlg)
        return;
    auto *dlg = new NewDelayDlg(nullptr);
    m_DelayDlg = dlg;
    dlg->exec();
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

// ---- the channel-gain and advanced dialogs ------------------------------------------
// Both are refused while the data are locked, as the other editor dialogs
// are; an open one takes no edit once the data become locked (the edit path
// refuses it).

// Both are refused while the data are locked, as the other editor dialogs
// are; an open one takes no edit once the data become locked (the edit path
// refuses it).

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
