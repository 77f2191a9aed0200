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
    const int output = qBound(0, g_CurOutput, kOutputCount - 1);
    if (change.touches(output, ModelChange::Bands))
        SLOT_CheckEQByPass();
    if (change.touches(output, ModelChange::Main)) {
        {
            QMutexLocker lock(&g_ModelMutex);
            m_GeqMode = g_CurData.out[output].main.eqMode != 0;
        }
        ui->QBtn_PEQ_GEQ->setSelected(m_GeqMode, false);
    }
    if (change.touchesTables(ModelChange::EqLinks)) {
        bool linked = false;
        {
            QMutexLocker lock(&g_ModelMutex);
            for (int i = 0; i < kOutputCount; ++i)
                linked = linked || g_LinkGroup[i] != i;
        }
        ui->QBtn_RL_Link->setSelected(linked, false);
    }
    if (change.locked)
        return;
    for (Pane *pane : qAsConst(m_Panes))
        pane->modelChanged(change);
}

