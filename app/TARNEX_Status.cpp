// TARNEX: the end of a full read, the device's status report and the links
// and solo cleared after new data.
#include "TARNEX.h"

#include "PresetEdit.h"

#include "ChannelTables.h"
#include "DeviceData.h"
#include "HID_UsbTool.h"

#include <QMutexLocker>

void TARNEX::SLOT_ReDataOver()
{
    clearSoloAndLinks();
    refreshChannelData(false);
    SLOT_Show_CurEffName();
}

void TARNEX::clearSoloAndLinks()
{
    // Delay and gain groups and solo go; a soloed output sounds again.
    for (int output : PresetEdit::clearSoloAndLinks())
        setStripSoloChecked(output, false);
    resetChannelLinks();
    resetRLLink();
}

void TARNEX::SLOT_ReLampDataOver()
{
    // A report inside the hold is dropped, not kept for later: the next
    // report after the hold brings the device's values.
    if (!g_Linked || g_LampHold)
        return;
    bool sourceChanged = false;
    bool levelsChanged = false;
    int source = 0;
    {
        QMutexLocker lock(&g_ModelMutex);
        source = g_LampData[kSysSource] & 0xff;
        if (g_CurSys.b[kSysSource] != source) {
            // Also the last-sent byte: the change detector must not send the
            // device's own choice back to it.
            g_CurSys.b[kSysSource] = uint8_t(source);
            g_SentSys.b[kSysSource] = uint8_t(source);
            sourceChanged = true;
        }
        for (int i = kSysMasterVolume; i < kSysMasterVolume + 6; ++i)
            levelsChanged = levelsChanged || g_CurSys.b[i] != uint8_t(g_LampData[i]);
        levelsChanged = levelsChanged
                        || g_CurSys.b[kSysSoundOn] != uint8_t(g_LampData[kSysSoundOn]);
        if (levelsChanged) {
            for (int i = kSysMasterVolume; i < kSysMasterVolume + 6; ++i)
                g_CurSys.b[i] = uint8_t(g_LampData[i]);
            g_CurSys.b[kSysSoundOn] = uint8_t(g_LampData[kSysSoundOn]);
        }
    }
    if (sourceChanged) {
        refreshMasterVolume();
        showReportedSource(source);
    }
    if (levelsChanged)
        refreshMasterVolume();
}
