// TARNEX: the calls into the strips that the page actions make (those into
// the EQ graph, the EQ columns and the crossover editor are the EQ page's).
// Each names the pane that answers it; until that pane is on the page the
// call does nothing.
#include "TARNEX.h"

#include "CH_OutRoute.h"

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
