// The program's choice of HID backend, made here, above the HID layer,
// because this is where both backends are seen: the hidraw backend of
// device/hid and the simulated processor of device/sim. device/hid itself
// knows only the interface and hidraw.
//
// Any thread: HidBackend::instance() calls it once, under its own lock, at
// the first use of the backend (normally the GUI thread's first device
// search); a backend installed before (a test's) is never replaced by it.
#include "hid/HidBackend.h"
#include "hid/HidrawBackend.h"
#include "sim/HidSimulator.h"

std::unique_ptr<HidBackend> chooseHidBackend()
{
    if (HidBackend::simulatorRequested())
        return std::make_unique<HidSimulator>();
    return std::make_unique<HidrawBackend>();
}
