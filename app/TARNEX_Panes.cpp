// TARNEX: the list of panes and the host interface they reach the dialog by.
#include "TARNEX.h"

#include "CH_OutRoute.h"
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

void TARNEX::selectOutput(int output)
{
    if (output < 0 || output >= kOutputCount)
        return;
    // The strips' selection, the key navigation and the graph's set-up
    // follow here once those panes are on the page.
    g_CurOutput = output;
    showEqColumnsFor(output);
    refreshChannelData(true);
}

void TARNEX::showLinkedStrips()
{
    int groups[kOutputCount];
    int current = 0;
    {
        QMutexLocker lock(&g_ModelMutex);
        std::copy(g_LRLinkGroup, g_LRLinkGroup + kOutputCount, groups);
        current = qBound(0, g_CurOutput, kOutputCount - 1);
    }
    for (int i = 0; i < m_Strips.size(); ++i) {
        CH_OutRoute *s = m_Strips.at(i);
        if (groups[i] != 0 && groups[i] == groups[current])
            s->setSelected(true);
        else if (i == current)
            s->update();        // stays selected
        else
            s->setSelected(false);
    }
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

void TARNEX::refreshMasterVolume() {}

void TARNEX::placeListeningPoint() {}
