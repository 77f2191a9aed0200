// TARNEX: the device-preset bar, the preset-file menu's wiring, and the end of solo and links after new data.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "MCUPresetDlg.h"
#include "PresetFileBtn.h"
#include "ChannelTables.h"
#include "PresetEdit.h"

#include <QMutexLocker>

namespace {
constexpr int kPresetBarHeight = 32;
}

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
