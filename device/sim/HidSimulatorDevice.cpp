// SimDevice: the switches and views of one simulated device, each taken
// under the device's lock. Run by tests and by the GUI thread; a presence
// change they cause is announced in the caller's thread.
#include "sim/HidSimulatorCore.h"

using Clock = SimDeviceCore::Clock;
using Ms = SimDeviceCore::Ms;

HidDeviceInfo SimDevice::info() const
{
    // The copy is taken while the lock is held.
    return locked(m_core)->info;
}

QString SimDevice::path() const
{
    return locked(m_core)->info.path;
}

void SimDevice::addFault(const SimFaultRule &rule)
{
    locked(m_core)->rules.push_back(rule);
}

void SimDevice::clearFaults()
{
    // Also ends an endless 'R' stream already running; 'R' reports already queued are still read.
    auto core = locked(m_core);
    core->rules.clear();
    core->pendingForever = false;
}

void SimDevice::setReplyDelayMs(int ms)
{
    // Negative delays count as 0; the counts and times below are clamped the same way.
    locked(m_core)->replyDelayMs = qMax(0, ms);
}

void SimDevice::setPendingCount(int n)
{
    locked(m_core)->pendingCount = qMax(0, n);
}

void SimDevice::setPendingIntervalMs(int ms)
{
    locked(m_core)->pendingIntervalMs = qMax(0, ms);
}

void SimDevice::setRestartMs(int ms)
{
    locked(m_core)->restartMs = qMax(0, ms);
}

void SimDevice::setRestart(SimRestart r)
{
    locked(m_core)->restart = r;
}

void SimDevice::setRefuseChecksums(bool on)
{
    // Lasts until reset(), which brings back the start value.
    locked(m_core)->proc.bootloader().setRefuseChecksums(on);
}

void SimDevice::setVanishAfterReports(int n)
{
    locked(m_core)->vanishAfterReports = qMax(0, n);
}

void SimDevice::setWriteHoldMs(int ms)
{
    auto core = locked(m_core);
    // The hold is measured from this call; notify_all lets held writes see a shorter hold or its
    // end.
    core->writesHeldUntil = ms > 0 ? Clock::now() + Ms(ms) : Clock::time_point::min();
    core->cv.notify_all();
}

void SimDevice::vanish()
{
    // The departure is announced after the lock is released; a device already absent announces
    // nothing.
    SimDeviceCore::Event ev;
    {
        auto core = locked(m_core);
        if (!core->present)
            return;
        core->vanishLocked(&ev);
    }
    m_core->announce(ev);
}

void SimDevice::reattach()
{
    SimDeviceCore::Event ev;
    {
        auto core = locked(m_core);
        // Returns early only for a device on the bus; during a restart's absence it cancels the
        // wait and the pending arrival and announces the return itself, under its current path
        // with no move.
        if (core->present && Clock::now() >= core->absentUntil)
            return;
        core->present = true;
        core->absentUntil = Clock::time_point::min();
        core->arrivalDue = false;
        ev.pending = true;
        ev.arrived = true;
        ev.path = core->info.path;
    }
    m_core->announce(ev);
}

bool SimDevice::isPresent() const
{
    SimDeviceCore::Event ev;
    // May take a due return from a restart and announce it in the caller's thread.
    const bool present = locked(m_core)->presentLocked(&ev);
    m_core->announce(ev);
    return present;
}

bool SimDevice::isOpen() const
{
    // Nonzero while a handle holds the device; a vanish or a restart drops it.
    return locked(m_core)->openId != 0;
}

// The processor's state.
void SimDevice::reset()
{
    // Announces nothing, even when the device was absent and comes back present.
    locked(m_core)->resetLocked();
}

void SimDevice::setVersionText(const QString &t)
{
    locked(m_core)->proc.setVersionText(t);
}

QString SimDevice::versionText() const
{
    return locked(m_core)->proc.versionText();
}

QByteArray SimDevice::name(int value) const
{
    return locked(m_core)->proc.name(value);
}

void SimDevice::setName(int value, const QByteArray &n)
{
    locked(m_core)->proc.setName(value, n);
}

void SimDevice::lock(const QByteArray &password)
{
    locked(m_core)->proc.lock(password);
}

QByteArray SimDevice::output(int value, int ch) const
{
    return locked(m_core)->proc.output(value, ch);
}

void SimDevice::setOutput(int value, int ch, const QByteArray &record)
{
    locked(m_core)->proc.setOutput(value, ch, record);
}

QByteArray SimDevice::music(int value) const
{
    return locked(m_core)->proc.music(value);
}

QByteArray SimDevice::sys() const
{
    return locked(m_core)->proc.sys();
}

void SimDevice::setSysByte(int i, uint8_t b)
{
    locked(m_core)->proc.setSysByte(i, b);
}

QByteArray SimDevice::statusReport() const
{
    return locked(m_core)->proc.statusReport();
}

void SimDevice::setWorkTimed(bool on)
{
    locked(m_core)->workTimed = on;
}

double SimDevice::workSeconds() const
{
    // workNs holds nanoseconds of thread CPU time.
    return double(locked(m_core)->workNs) / 1e9;
}

// What the host sent.
QList<QByteArray> SimDevice::hostFrames() const
{
    // Status polls are not in this list, and frames past the log's cap are left out.
    return locked(m_core)->frames;
}

int SimDevice::statusPollCount() const
{
    return locked(m_core)->statusPolls;
}

// Kept by the processor and cleared with clearLog.
QList<int> SimDevice::upgradeCommands() const
{
    return locked(m_core)->proc.upgradeCommands();
}

int SimDevice::handshakeReports() const
{
    return locked(m_core)->handshakes;
}

bool SimDevice::inBootloader() const
{
    return locked(m_core)->proc.bootloader().active();
}

QList<uint32_t> SimDevice::dspAddresses() const
{
    return locked(m_core)->proc.bootloader().dspAddresses();
}

void SimDevice::clearLog()
{
    // Fault rules, processor data and presence stay as they are.
    auto core = locked(m_core);
    core->frames.clear();
    core->statusPolls = 0;
    core->handshakes = 0;
    core->proc.clearUpgradeCommands();
}
