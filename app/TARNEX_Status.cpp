// TARNEX: the end of a full read, the device's status report and the links
// and solo cleared after new data.
#include "TARNEX.h"

#include "ModelEdit.h"
#include "PresetEdit.h"

#include "ChannelTables.h"
#include "DeviceData.h"
#include "HID_UsbTool.h"

#include <QMutexLocker>

void TARNEX::SLOT_ReDataOver()
{
    // The read published the new data; the panes follow that change.
    clearSoloAndLinks();
    SLOT_Show_CurEffName();
}

void TARNEX::clearSoloAndLinks()
{
    // Delay and gain groups and solo go (a soloed output sounds again), and
    // the left/right and EQ links; the panes follow the change.
    PresetEdit::clearSoloAndLinks();
}

void TARNEX::SLOT_ReLampDataOver()
{
    // A report inside the hold is dropped, not kept for later: the next
    // report after the hold brings the device's values.
    if (!g_Linked || g_LampHold)
        return;
    // What the device reported goes into the live and the last-sent system
    // data alike: the change detector never sends the device's own values
    // back. The panes that show it follow the change.
    ModelEdit::applyStatusReport();
}
