// TARNEX: output selection and linked strips; the EQ page's slots and entry
// points, handed on to the EQ page.
#include "TARNEX.h"

#include "ChannelTables.h"
#include "DeviceData.h"
#include "ModelEdit.h"
#include "ModelRead.h"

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

// ---- the EQ page's entry points (EqPage) ------------------------------------------------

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
