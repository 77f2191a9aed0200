// TARNEX: the list of panes and the host interface they reach the dialog by.
#include "TARNEX.h"

#include "CH_OutRoute.h"
#include "ChannelTables.h"
#include "DeviceData.h"
#include "MainGain_Dlg.h"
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

void TARNEX::refreshStrip(int output)
{
    if (CH_OutRoute *s = strip(output))
        s->refreshData();
}

void TARNEX::refreshStripBassPhase(int output)
{
    if (CH_OutRoute *s = strip(output))
        s->refreshBassPhase();
}

void TARNEX::setStripSoloChecked(int output, bool checked)
{
    if (CH_OutRoute *s = strip(output))
        s->setSoloChecked(checked);
}

// The master-volume pane and the listening-position editor answer these
// once they are on the page.

void TARNEX::refreshMasterVolume()
{
    if (m_MainGain)
        m_MainGain->refreshFromData();
}

