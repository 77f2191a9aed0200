// TARNEX: the list of panes, the host interface they reach the dialog by and
// the delivery of the model's changes to them.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "ChannelTables.h"
#include "DeviceData.h"
#include "Pane.h"

#include <QMutexLocker>
#include <QTimer>
#include <algorithm>

namespace {
constexpr int kLampHoldMs = 1000;
}

void TARNEX::addPane(Pane *pane, LockCover cover)
{
    if (!pane || m_Panes.contains(pane))
        return;
    m_Panes.append(pane);
    if (cover == LockCover::Covered) {
        m_LockedPanes.append(pane);
        pane->setPaneLocked(g_Locked);
    }
}

void TARNEX::addPaneAfter(Pane *pane, const Pane *after)
{
    if (!pane || m_Panes.contains(pane))
        return;
    addPane(pane);
    const int at = m_Panes.indexOf(const_cast<Pane *>(after));
    if (at >= 0)
        m_Panes.move(m_Panes.size() - 1, at + 1);
}

void TARNEX::pauseLampUpdates()
{
    g_LampHold = true;
    m_LampTimer->start(kLampHoldMs);
}

void TARNEX::showModelChange(const ModelChange &change)
{
    // New data, or the lock came or went: everything shows the model again,
    // the lock as the data say.
    if (change.locked)
        refreshChannelData(false);
    // The EQ page's own buttons follow it.
    m_EqPage->showModelChange(change);
    if (change.locked)
        return;
    for (Pane *pane : qAsConst(m_Panes))
        pane->modelChanged(change);
}

