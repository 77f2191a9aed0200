// Edit path: the system settings (input and mixer source, master volumes,
// master sound, the advanced settings) and the device's status report.
#include "edit/ModelEdit_Support.h"

namespace ModelEdit {

namespace {

// Accepts exactly the five input sources that masterVolumeByte maps to a volume byte.
bool isInputSource(int source)
{
    switch (source) {
    case kSourceOptical:
    case kSourceHighLevel:
    case kSourceBluetooth:
    case kSourceLowLevel:
    case kSourcePlayer:
        return true;
    default:
        return false;
    }
}

// Runs one system edit under the model lock; changed compares g_CurSys.
template <typename Body>
Result runSystemEdit(bool valid, Body body)
{
    // As a system edit it is not refused while the data are locked, and changed reports whether a
    // system byte changed.
    return detail::runEdit(valid, body, detail::EditScope::Kind::System);
}

// One advanced setting: a system byte that belongs to the tuning data.
Result setTuningByte(int byte, int value, int min, int max)
{
    // The lock check is folded into valid, because a system edit would not refuse locked data.
    // Values out of range are refused rather than clamped.
    return detail::runEdit(!g_Locked && value >= min && value <= max, [&](Result &r) {
        r.value = value;
        g_CurSys.b[byte] = uint8_t(value);
    }, detail::EditScope::Kind::System);
}

uint8_t lampByte(int index)
{
    // Only the low byte of each entry counts. Entry 0 holds the reported source; the volume and
    // sound entries share their system byte indices.
    return uint8_t(g_LampData[index] & 0xFF);
}

bool reportedSourceDiffers()
{
    return g_CurSys.b[kSysSource] != lampByte(0);
}

bool reportedVolumesDiffer()
{
    bool differs = g_CurSys.b[kSysSoundOn] != lampByte(kSysSoundOn);
    // Compares the master sound byte and the six master volume bytes, one per source slot, with
    // the report.
    for (int i = kSysMasterVolume; i < kSysMasterVolume + 6; ++i)
        differs = differs || g_CurSys.b[i] != lampByte(i);
    return differs;
}

} // namespace

int masterVolumeByte(int source)
{
    switch (source) {
    case kSourceOptical:
    case kSourceHighLevel:
    case kSourceBluetooth:
    case kSourceLowLevel:
        // Each of these four sources has its volume byte at its own code past kSysMasterVolume;
        // the player uses the sixth byte.
        return kSysMasterVolume + source;
    case kSourcePlayer:
        return kSysMasterVolume + 5;
    default:
        return -1;
    }
}

int masterVolume()
{
    QMutexLocker lock(&g_ModelMutex);
    const int at = masterVolumeByte(g_CurSys.b[kSysSource]);
    // A source without a volume byte reads as volume 0.
    return at < 0 ? 0 : g_CurSys.b[at];
}

bool masterSoundOn()
{
    QMutexLocker lock(&g_ModelMutex);
    return g_CurSys.b[kSysSoundOn] != 0;
}

Result setInputSource(int source)
{
    return runSystemEdit(isInputSource(source), [&](Result &r) {
        r.value = source;
        g_CurSys.b[kSysSource] = uint8_t(source);
    });
}

Result setMixSource(int source)
{
    return runSystemEdit(isInputSource(source) || source == kSourceOff, [&](Result &r) {
        r.value = source;
        g_CurSys.b[kSysMixSource] = uint8_t(source);
    });
}

Result setMasterVolume(int volume)
{
    return runSystemEdit(volume >= 0 && volume <= kMasterVolumeMax, [&](Result &r) {
        const int at = masterVolumeByte(g_CurSys.b[kSysSource]);
        // r.value starts as the stored volume, so an unchanged or impossible edit reports what is
        // there.
        r.value = at < 0 ? 0 : g_CurSys.b[at];
        if (at >= 0) {
            // Setting the stored volume again returns before master sound is switched on.
            if (g_CurSys.b[at] == volume)
                return;
            g_CurSys.b[at] = uint8_t(volume);
            r.value = volume;
        } else if (volume == 0) {
            return;
        }
        g_CurSys.b[kSysSoundOn] = 1;
    });
}

Result setMasterSoundOn(bool on)
{
    return runSystemEdit(true, [&](Result &r) {
        r.value = on;
        g_CurSys.b[kSysSoundOn] = on ? 1 : 0;
    });
}

Result setDefaultSource(int source)
{
    // Only the high-level, player and optical sources may be the default source.
    const bool valid = source == kSourceHighLevel || source == kSourcePlayer || source == kSourceOptical;
    return runSystemEdit(valid, [&](Result &r) {
        r.value = source;
        g_CurSys.b[kSysDefaultSource] = uint8_t(source);
    });
}

Result setAmpSwitch(bool on)
{
    return setTuningByte(kSysAmpSwitch, on ? 1 : 0, 0, 1);
}

Result setNoiseGate(int value)
{
    return setTuningByte(kSysNoiseGate, value, 0, kNoiseGateMax);
}

Result setMixStartLevel(int level)
{
    return setTuningByte(kSysMixStart, level, kMixStartMin, kMixStartMax);
}

Result setMainAttenuation(int value)
{
    return setTuningByte(kSysMainAtten, value, 0, kMainAttenMax);
}

Result setMixReleaseTime(int seconds)
{
    return setTuningByte(kSysMixDelayOpen, seconds, kMixReleaseMin, kMixReleaseMax);
}

bool statusReportDiffersLocked()
{
    // Takes no lock itself; it compares the same bytes that applyStatusReport copies.
    return reportedSourceDiffers() || reportedVolumesDiffer();
}

ReportApplied applyStatusReport()
{
    ReportApplied applied;
    ModelChange change;
    {
        QMutexLocker lock(&g_ModelMutex);
        // The snapshot is taken under the lock, so the change describes only the report's writes.
        const ModelSnapshot before;
        if (reportedSourceDiffers()) {
            const uint8_t source = lampByte(0);
            g_CurSys.b[kSysSource] = source;
            // The source is written to g_SentSys as well as g_CurSys, for the same reason given
            // below for the volumes.
            g_SentSys.b[kSysSource] = source;
            applied.source = true;
        }
        if (reportedVolumesDiffer()) {
            // The processor holds these already: taken as sent too, so that the
            // change detector does not echo its system item back, carrying a
            // source that the processor may have changed again meanwhile.
            for (SysData *sys : {&g_CurSys, &g_SentSys}) {
                for (int i = kSysMasterVolume; i < kSysMasterVolume + 6; ++i)
                    sys->b[i] = lampByte(i);
                sys->b[kSysSoundOn] = lampByte(kSysSoundOn);
            }
            applied.volumes = true;
        }
        change = before.changesSince();
    }
    // Publishing happens after the lock is released, as EditScope does.
    ModelEvents::publish(change);
    return applied;
}

} // namespace ModelEdit
