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
    m_PaneList.deliver(change);
}

