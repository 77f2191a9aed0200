// TARNEX: the crossover editor of the output page.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CRQStatic.h"
#include "HLP_Dlg.h"

void TARNEX::createCrossoverEditor()
{
    m_Crossover = new HLP_Dlg(this);
    // Only the six inputs lie in the shown part of its form.
    m_Crossover->setGeometry(30, 100, 230, 130);
    m_Crossover->show();
    CRQStatic *graph = ui->QOutputEQ_Map;
    connect(m_Crossover, &HLP_Dlg::hlpChanged, graph, &CRQStatic::refreshCurves);
    // A dragged crossover handle: its frequency field shows it, focused.
    connect(graph, &CRQStatic::eqChanged, m_Crossover,
            [this](int item, bool) { m_Crossover->focusFreqSpin(item); });
    addPane(m_Crossover);
}
