// TARNEX: the calls into the strips, the EQ graph, the EQ columns, the
// crossover editor and the input-source pane that the page actions make.
// Each names the pane that answers it; until that pane is on the page the
// call does nothing.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CH_OutRoute.h"
#include "CRQStatic.h"
#include "HLP_Dlg.h"
#include "InputSourceDlg.h"
#include "DeviceFrames.h"
#include "OutEQControls.h"

// Output strip (CH_OutRoute::setSelected): the strip shows it is current
// or linked to the current output.
void TARNEX::setStripSelected(int output, bool selected)
{
    if (CH_OutRoute *s = strip(output))
        s->setSelected(selected);
}

// Output strip: its channel-type button shows the output's type again
// (CH_OutRoute::refreshTypeButton).
void TARNEX::refreshStripTypeButton(int output)
{
    if (CH_OutRoute *s = strip(output))
        s->refreshTypeButton();
}

// Output strip: repainted as it is (CH_OutRoute::update).
void TARNEX::repaintStrip(int output)
{
    if (CH_OutRoute *s = strip(output))
        s->update();
}

// Output strips: each link button shows the link tables again
// (CH_OutRoute::updateLinkButton).
void TARNEX::updateStripLinkButtons()
{
    for (CH_OutRoute *s : qAsConst(m_Strips))
        s->updateLinkButton();
}

// Output strip: its channel-type button locked or free
// (CH_OutRoute::setTypeLocked, then a repaint).
void TARNEX::setStripTypeLocked(int output, bool locked)
{
    if (CH_OutRoute *s = strip(output)) {
        s->setTypeLocked(locked);
        s->update();
    }
}

// EQ column (OutEQControls::setHighlighted).
void TARNEX::setEqColumnHighlighted(int band, bool highlighted)
{
    if (OutEQControls *column = eqColumn(band))
        column->setHighlighted(highlighted);
}

// EQ columns: all 31 show the current output again (OutEQControls::refreshData).
void TARNEX::refreshEqColumns()
{
    for (OutEQControls *column : eqColumns())
        column->refreshPane(true);
}

// EQ column of a band pressed or dragged on the graph: it shows the band
// again and its gain field takes the focus (OutEQControls::refreshData,
// OutEQControls::focusGainSpin).
void TARNEX::refreshEqColumnAndFocusGain(int band)
{
    if (OutEQControls *column = eqColumn(band)) {
        column->refreshPane(true);
        column->focusGainSpin();
    }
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

// Input-source pane: the source the device reports
// (InputSourceDlg::showReportedSource).
void TARNEX::showReportedSource(int source)
{
    if (m_InputSource)
        m_InputSource->showReportedSource(source);
}
