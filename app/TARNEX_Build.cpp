// TARNEX: building the page. The panes the dialog places itself (the six
// output strips, the crossover editor, the master-volume and input-source
// panes, the listening position, the device-preset bar) are built, placed
// and listed in its pane list here; the EQ page builds and lists its own
// (EqPage). Also the status hold the panes ask for and the delivery of the
// model's changes to the page.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "CH_OutRoute.h"
#include "records/DeviceData.h"
#include "DragDelayForm.h"
#include "HLP_Dlg.h"
#include "InputSourceDlg.h"
#include "MainGain_Dlg.h"
#include "MCUPresetDlg.h"
#include "edit/ModelChange.h"
#include "PresetFileBtn.h"

#include <QTimer>

namespace {
constexpr int kStripLeft = 215;
constexpr double kStripPitch = 181.9;
constexpr int kStripTop = 543;
constexpr int kStripWidth = 130;
constexpr int kStripHeight = 180;

constexpr int kPresetBarHeight = 32;

constexpr int kLampHoldMs = 1000;
} // namespace

// ---- the output strips --------------------------------------------------------------

void TARNEX::createOutputStrips()
{
    m_Strips.clear();
    for (int output = 0; output < kOutputCount; ++output) {
        auto *strip = new CH_OutRoute(this);
        strip->setRouteID(output);
        // The strip's form is taller: its type button lies below the part shown.
        strip->setGeometry(int(kStripLeft + kStripPitch * output), kStripTop, kStripWidth,
                           kStripHeight);
        strip->show();
        m_Strips.append(strip);
        addPane(strip);
    }
    // The EQ columns built later stack under the first strip.
    m_EqPage->setColumnsBelow(m_Strips.value(0));
}

CH_OutRoute *TARNEX::strip(int output) const
{
    return output >= 0 && output < m_Strips.size() ? m_Strips.at(output) : nullptr;
}

// ---- the crossover editor -----------------------------------------------------------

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

// ---- the master-volume and input-source panes ---------------------------------------

void TARNEX::createSystemPanes()
{
    m_MainGain = new MainGain_Dlg(this);
    m_MainGain->setGeometry(57, 540, 94, 184);
    m_MainGain->show();
    connect(m_MainGain, &MainGain_Dlg::stopLamp, this, &TARNEX::pauseLampUpdates);
    // Source and volume are no tuning data: the lock leaves them usable
    // (the lock overlay does not reach either pane).
    addPane(m_MainGain, LockCover::NotCovered);

    QWidget *host = ui->widget_InputSource;
    m_InputSource = new InputSourceDlg(host);
    m_InputSource->setGeometry(0, 0, host->width(), 33);
    m_InputSource->show();
    addPane(m_InputSource, LockCover::NotCovered);
}

// ---- the listening position ---------------------------------------------------------

void TARNEX::createDelayWidgets()
{
    m_DragDelay = new DragDelayForm(this);
    m_DragDelay->setGeometry(0, 230, 260, 299);
    m_DragDelay->show();
    addPane(m_DragDelay);
}

// ---- the device-preset bar and the preset-file menu ---------------------------------

void TARNEX::createPresetWidgets()
{
    m_PresetBar = new MCUPresetDlg(ui->widget_MCUPreset);
    m_PresetBar->setGeometry(0, 0, ui->widget_MCUPreset->width(), kPresetBarHeight);
    m_PresetBar->retranslate();
    addPane(m_PresetBar);

    // The whole-machine entries wait for a link; the name label follows a
    // name taken from a file.
    ui->QB_File_Menu->setLinkedActionsEnabled(false);
    connect(ui->QB_File_Menu, &PresetFileBtn::updateEffName, this, &TARNEX::SLOT_Show_CurEffName);
}

// ---- the status hold and the model's changes ----------------------------------------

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
