#pragma once
// The two flags of a firmware upgrade. The frame builder reads
// g_UpgradeRunning to take a bootloader command's payload from the image
// (BufDataProce.h); the link thread reads it to run the upgrade cycle instead
// of the link cycle; the main window's link session sets and clears both.
//
// Atomic, no lock: written by the GUI thread (the main window starts and ends
// the upgrade) and read by both threads.

#include <atomic>

extern std::atomic<bool> g_UpgradeRunning; // the link runs the upgrade cycle
extern std::atomic<bool> g_UpgradeMode;    // the window is in upgrade mode: arrivals are ignored
