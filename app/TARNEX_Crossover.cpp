// TARNEX: the crossover editor of the output page.
#include "TARNEX.h"

#include "HLP_Dlg.h"

void TARNEX::createCrossoverEditor()
{
    m_Crossover = new HLP_Dlg(this);
    // Only the six inputs lie in the shown part of its form.
    m_Crossover->setGeometry(30, 100, 230, 130);
    m_Crossover->show();
    // A dragged crossover handle reaches the editor through SLOT_UpdateEQData;
    // an edit in the editor selects its side on the graph (which follows the
    // change itself).
    connect(m_Crossover, &HLP_Dlg::hlpChanged, m_EqPage, &EqPage::selectGraphItem);
    m_EqPage->setCrossoverEditor(m_Crossover);
    addPane(m_Crossover);
}
