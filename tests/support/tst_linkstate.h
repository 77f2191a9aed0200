#pragma once
// The link's flags as the program has them without a link: no link, no
// upgrade, no bootloader command in flight. g_UsbOpen goes with the device
// and is left to it: HID_UsbTool::closeDevice drops it (and g_Linked), so a
// test that opened a device closes it, and stops its link thread, first.

#include "link/HID_UsbTool.h"
#include "link/UpgradeCycle.h"
#include "protocol/UpgradeFlags.h"

struct LinkStateFixture {
    static void reset()
    {
        g_Linked = false;
        g_UpgradeRunning = false;
        g_UpgradeMode = false;
        g_InFlightCommand = 0;
    }
};
