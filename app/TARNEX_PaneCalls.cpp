// TARNEX: the calls into the strips, the EQ graph, the EQ columns and the
// crossover editor that the page actions make.
// Each names the pane that answers it; until that pane is on the page the
// call does nothing.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CH_OutRoute.h"
#include "CRQStatic.h"
#include "HLP_Dlg.h"
#include "DeviceFrames.h"
#include "OutEQControls.h"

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

// EQ column (OutEQControls::setHighlighted).
void TARNEX::setEqColumnHighlighted(int band, bool highlighted)
{
    if (OutEQControls *column = eqColumn(band))
        column->setHighlighted(highlighted);
}

// EQ column of a band pressed or dragged on the graph: its gain field takes
// the focus (OutEQControls::focusGainSpin).
void TARNEX::focusEqColumnGain(int band)
{
    if (OutEQControls *column = eqColumn(band))
        column->focusGainSpin();
}

// EQ graph: set up for an output of class kClassOutput (CRQStatic::setupGraph).
void TARNEX::setupEqGraph(int output)
{
    ui->QOutputEQ_Map->setupGraph(ui->QOutputEQ_Map->geometry(), kClassOutput, output);
}

// EQ graph: curves drawn again, band selected or -1 (CRQStatic::refreshCurves).
void TARNEX::refreshEqGraph(int band)
{
    ui->QOutputEQ_Map->refreshCurves(band);
}

// EQ graph: an item selected, or -1 (CRQStatic::selectItem).
void TARNEX::selectEqGraphItem(int item)
{
    ui->QOutputEQ_Map->selectItem(item);
}

// EQ graph: drawn flat while no band of the current output is active
// (CRQStatic::setFlat).
void TARNEX::setEqGraphFlat(bool flat)
{
    ui->QOutputEQ_Map->setFlat(flat);
}

// Crossover editor: the frequency field of a graph handle, 31 = high-pass,
// 32 = low-pass, takes the focus (HLP_Dlg::focusFreqSpin).
void TARNEX::focusCrossoverField(int handle)
{
    if (m_Crossover)
        m_Crossover->focusFreqSpin(handle);
}
