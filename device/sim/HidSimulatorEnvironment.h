#pragma once
// The simulator's switches from the environment (VORNEXA_SIM_LOCKED,
// VORNEXA_SIM_LOG, VORNEXA_SIM_BOOTLOADER; HidSimulator.h says what they
// do), read once when the simulator is made, in the thread that makes it.
// A bad value is reported and left out; it never stops the simulator.

#include "sim/HidSimulatorCore.h"

// What every new device of the simulator starts with.
SimDeviceCore::Start simStartFromEnvironment();
