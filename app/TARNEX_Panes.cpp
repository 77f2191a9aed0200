// TARNEX: the list of panes and the host interface they reach the dialog by.
#include "TARNEX.h"

#include "DeviceData.h"
#include "Pane.h"

#include <QTimer>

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
    // The strips' selection, the EQ columns shown for the output, the key
    // navigation and the graph's set-up follow here once those panes are on
    // the page.
    g_CurOutput = output;
    refreshChannelData(true);
}

void TARNEX::showLinkedStrips()
{
    // The strips mark the outputs linked to the current one once they are
    // on the page.
}

void TARNEX::pauseLampUpdates()
{
    g_LampHold = true;
    m_LampTimer->start(kLampHoldMs);
}

// The strips, the master-volume pane and the listening-position editor
// answer these once they are on the page.
void TARNEX::refreshStrip(int /*output*/) {}

void TARNEX::refreshStripBassPhase(int /*output*/) {}

void TARNEX::setStripSoloChecked(int /*output*/, bool /*checked*/) {}

void TARNEX::refreshMasterVolume() {}

void TARNEX::placeListeningPoint() {}
