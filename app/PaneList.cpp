// PaneList: the page's panes and the loops over them.
#include "PaneList.h"

#include "records/DeviceData.h"
#include "Pane.h"

#include <QWidget>

void PaneList::add(Pane *pane, LockCover cover)
{
    // The check keeps each pane to one call per loop and keeps a covered pane from being listed
    // twice in m_LockedPanes.
    if (!pane || m_Panes.contains(pane))
        return;
    m_Panes.append(pane);
    if (cover == LockCover::Covered) {
        m_LockedPanes.append(pane);
        pane->setPaneLocked(g_Locked);
    }
}

void PaneList::addAfter(Pane *pane, const Pane *after)
{
    // Checked here too: add would ignore a listed pane, but the move below would then shift
    // whichever pane is last.
    if (!pane || m_Panes.contains(pane))
        return;
    add(pane);
    const int at = m_Panes.indexOf(const_cast<Pane *>(after));
    // [A, B, C] with D after A: D is appended, at is 0, and moving index 3 to 1 gives [A, D, B,
    // C].
    if (at >= 0)
        m_Panes.move(m_Panes.size() - 1, at + 1);
}

void PaneList::refresh(bool channelOnly) const
{
    for (Pane *pane : m_Panes)
        pane->refreshPane(channelOnly);
}

void PaneList::retranslate() const
{
    for (Pane *pane : m_Panes)
        pane->retranslatePane();
}

void PaneList::lock(bool locked) const
{
    for (Pane *pane : m_LockedPanes)
        pane->setPaneLocked(locked);
}

void PaneList::deliver(const ModelChange &change) const
{
    for (Pane *pane : m_Panes)
        pane->modelChanged(change);
}
