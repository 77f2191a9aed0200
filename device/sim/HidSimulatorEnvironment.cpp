// Reads the simulator's switches from the environment; see
// HidSimulatorEnvironment.h.
#include "sim/HidSimulatorEnvironment.h"

namespace {

// VORNEXA_SIM_LOCKED: six letters or digits, the password a user can type
// into the lock dialog. Anything else but an empty value is reported and
// leaves the device unlocked.
QByteArray lockPasswordFromEnvironment()
{
    const QByteArray pw = qgetenv("VORNEXA_SIM_LOCKED");
    if (pw.isEmpty())
        return QByteArray();
    bool ok = pw.size() == 6;
    for (char c : pw)
        ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (!ok) {
        qWarning("Simulator: VORNEXA_SIM_LOCKED must be six letters or digits; "
                 "the simulated device starts unlocked");
        return QByteArray();
    }
    return pw;
}

// VORNEXA_SIM_BOOTLOADER: words separated by commas, for every new device:
// "never-back" (no return after a restart), "new-node" (it returns under
// another path), "refuse-checksum" (51 and 57 are refused).
void bootloaderFromEnvironment(SimDeviceCore::Start *start)
{
    const QList<QByteArray> words = qgetenv("VORNEXA_SIM_BOOTLOADER").split(',');
    for (const QByteArray &raw : words) {
        const QByteArray w = raw.trimmed();
        if (w.isEmpty())
            continue;
        if (w == "never-back")
            start->restart = SimRestart::NeverReturns;
        else if (w == "new-node")
            start->restart = SimRestart::ReturnsMoved;
        else if (w == "refuse-checksum")
            start->refuseChecksums = true;
        else
            qWarning("Simulator: VORNEXA_SIM_BOOTLOADER: unknown switch \"%s\"", w.constData());
    }
}

} // namespace

SimDeviceCore::Start simStartFromEnvironment()
{
    SimDeviceCore::Start start;
    start.lockPassword = lockPasswordFromEnvironment();
    start.log = SimFrameLog::fromEnvironment();
    bootloaderFromEnvironment(&start);
    return start;
}
