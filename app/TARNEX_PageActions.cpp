// TARNEX: output selection, linked strips, the EQ page's buttons (reset,
// bypass) and the left/right link with its copy direction.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CRQStatic.h"
#include "ChannelTables.h"
#include "DeviceData.h"
#include "DeviceFrames.h"
#include "ModelEdit.h"
#include "Msg_LinkCH_Dlg.h"
#include "OutEQControls.h"
#include "QMsgBox.h"

#include <QMutexLocker>
#include <QTimer>

namespace {
constexpr int kBandLast = kBandCount - 1;   // items above it are graph handles
constexpr int kHandleLast = kBandCount + 1; // 32: the low-pass handle
constexpr int kNoPairMessageMs = 2200;

bool validOutput(int output)
{
    return output >= 0 && output < kOutputCount;
}

// Left/right link ids of two outputs, read together under the model lock.
bool sameLRGroup(int a, int b)
{
    QMutexLocker lock(&g_ModelMutex);
    return g_LRLinkGroup[a] != 0 && g_LRLinkGroup[a] == g_LRLinkGroup[b];
}
} // namespace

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

    showEqColumnsFor(output);
    buildNavigationList();
    // The band keeps its index; its highlight comes back with the next edit.
    setEqColumnHighlighted(g_CurBand, false);
    setupEqGraph(output);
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

void TARNEX::setTypeButtonsLocked(bool locked)
{
    {
        QMutexLocker lock(&g_ModelMutex);
        g_TypeButtonsLocked = locked;
    }
    for (int i = 0; i < kOutputCount; ++i)
        setStripTypeLocked(i, locked);
}

void TARNEX::resetChannelLinks()
{
    unhighlightLinkedStrips(g_CurOutput);
    resetLinkGroups();
    setTypeButtonsLocked(false);
    ui->QBtn_RL_Link->setSelected(false, false);
    updateStripLinkButtons();
}

void TARNEX::resetRLLink()
{
    {
        QMutexLocker lock(&g_ModelMutex);
        for (int i = 0; i < kOutputCount; ++i)
            g_LinkGroup[i] = i;
    }
    ui->QBtn_RL_Link->setSelected(false, false);
}

bool TARNEX::copyPairedChannels(int direction)
{
    QMutexLocker lock(&g_ModelMutex);
    if (g_Locked)
        return false;
    bool any = false;
    for (const LinkPair &p : g_LRPairs) {
        if (!p.valid || !validOutput(p.first) || !validOutput(p.second) || p.first == p.second)
            continue;
        any = true;
        // A raw copy of the pair's bands: the EQ groups as they are now do
        // not decide where the bands go.
        if (direction == kCopyRightToLeft) {
            g_LinkGroup[p.first] = p.second;
            copyOutputBands(p.second, p.first);
        } else {
            g_LinkGroup[p.second] = p.first;
            copyOutputBands(p.first, p.second);
        }
    }
    return any;
}

void TARNEX::on_QBtn_RL_Link_clicked()
{
    if (ui->QBtn_RL_Link->isSelected()) {
        resetRLLink();
        return;
    }
    if (!hasLRPair()) {
        showMessage(tr("没有左右通道可以联调!"), kMsgWarning, kButtonsOk, kNoPairMessageMs);
        return;
    }
    if (g_Locked)
        return;         // the overlay covers the button; nothing is linked
    if (m_GeqMode) {
        // Graphic EQ: outputs 1+2, 3+4 and 5+6 share EQ edits, whatever
        // their types; nothing is copied.
        {
            QMutexLocker lock(&g_ModelMutex);
            for (int i = 0; i < kOutputCount; ++i)
                g_LinkGroup[i] = i / 2 + 1;
        }
        ui->QBtn_RL_Link->setSelected(true, false);
        return;
    }
    Msg_LinkCH_Dlg dlg(this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    if (findLRPairs() && copyPairedChannels(dlg.direction()))
        refreshChannelData(false);
    ui->QBtn_RL_Link->setSelected(true, false);
}

void TARNEX::SLOT_CheckEQByPass()
{
    const int output = qBound(0, g_CurOutput, kOutputCount - 1);
    // Locked data are not shown (the page shows the defaults): nothing to
    // bypass or restore, and the button looks as the others under the shade.
    const bool active = !g_Locked && isEqModified(output, kClassOutput);
    const bool saved = !g_Locked && isSavedEqModified(output, kClassOutput);
    setEqGraphFlat(!active);
    // Selected, the button offers "直通EQ": there is something to bypass.
    ui->QBtn_EQ_Bypass->setSelected(active, false);
    m_EqBypassUsable = active || saved;
}

void TARNEX::SLOT_UpdateEQData(int mEQ_Num, bool updateEQMap)
{
    if (mEQ_Num < 0 || mEQ_Num > kHandleLast)
        return;
    if (mEQ_Num > kBandLast) {
        focusCrossoverField(mEQ_Num);
        return;
    }
    SLOT_CheckEQByPass();
    // A band edit may have moved the phase band of the outputs that share it.
    const int output = qBound(0, g_CurOutput, kOutputCount - 1);
    refreshStripBassPhase(output);
    for (int other : ModelEdit::linkedOutputs(output, ModelEdit::Link::Eq))
        refreshStripBassPhase(other);
    if (updateEQMap)
        refreshEqGraph(mEQ_Num);                // typed into a column
    else
        refreshEqColumnAndFocusGain(mEQ_Num);   // pressed or dragged on the graph
    setEqColumnHighlighted(g_CurBand, false);
    setEqColumnHighlighted(mEQ_Num, true);
    g_CurBand = mEQ_Num;
}

void TARNEX::SLOT_Update_EQMap(int mEQ_Num)
{
    refreshEqGraph(mEQ_Num);
}

void TARNEX::on_QBtn_EQ_Reset_clicked()
{
    if (showMessage(tr("确认重置所有均衡？"), kMsgWarning, kButtonsOkCancel, 0) != 1)
        return;
    const int output = qBound(0, g_CurOutput, kOutputCount - 1);
    if (ModelEdit::resetEq(output).refused)
        return;
    SLOT_CheckEQByPass();
    refreshEqGraph(-1);
    refreshEqColumns();
    refreshStripBassPhase(output);
}

void TARNEX::on_QBtn_EQ_Bypass_clicked()
{
    if (!m_EqBypassUsable)
        return;
    const bool bypass = ui->QBtn_EQ_Bypass->isSelected();
    const QString question = bypass ? tr("是否直通所有均衡?") : tr("是否恢复所有均衡?");
    if (showMessage(question, kMsgWarning, kButtonsYesNo, 0) != 1)
        return;
    const int output = qBound(0, g_CurOutput, kOutputCount - 1);
    if (ModelEdit::applyEqBypass(output, !bypass).refused)
        return;
    refreshEqColumns();
    refreshEqGraph(-1);
    ui->QBtn_EQ_Bypass->setSelected(!bypass, false);
}

void TARNEX::on_QBtn_PEQ_GEQ_clicked()
{
    const bool geq = !ui->QBtn_PEQ_GEQ->isSelected();
    const QString question = geq ? tr("确认PEQ转GEQ模式？") : tr("确认GEQ转PEQ模式？");
    if (showMessage(question, kMsgWarning, kButtonsOkCancel, 0) != 1)
        return;
    const int output = qBound(0, g_CurOutput, kOutputCount - 1);
    if (ModelEdit::setEqMode(output, geq).refused)
        return;
    m_GeqMode = geq;
    // The bands start again from their defaults in the new mode.
    ui->QOutputEQ_Map->setGEQMode(geq, true);
    for (OutEQControls *column : eqColumns()) {
        column->refreshData();
        column->setFreqBwEnabled(!geq);
    }
    SLOT_CheckEQByPass();
    refreshEqGraph(-1);
    ui->QBtn_PEQ_GEQ->setSelected(geq, false);
    // The frequency and bandwidth fields enter or leave the walk.
    QTimer::singleShot(1000, this, &TARNEX::buildNavigationList);
}

void TARNEX::on_QBtn_Reset_clicked()
{
    const int answer = showMessage(tr("输出配置清空或恢复默认"), kMsgInfo, kButtonsClearDefaultCancel, 0);
    if (answer != kMsgResultSkip && answer != kMsgResultCancel)
        return;
    if (ModelEdit::resetChannelTypes(answer == kMsgResultSkip).refused)
        return;
    for (int output = 0; output < kOutputCount; ++output)
        refreshStripTypeButton(output);
    refreshChannelData(false);
    setTypeButtonsLocked(false);
    resetChannelLinks();
    resetRLLink();
}
