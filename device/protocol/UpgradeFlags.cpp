/*
 * Both upgrade flags start false: no upgrade cycle, no upgrade mode.
 */
#include "protocol/UpgradeFlags.h"

std::atomic<bool> g_UpgradeRunning{false};
std::atomic<bool> g_UpgradeMode{false};
