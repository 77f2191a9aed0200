// The windows' reads of the model: one hold of the model lock, a copy out.
#include "edit/ModelRead.h"

#include "edit/ModelEdit_Support.h"

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "records/ProductStrings.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>

namespace ModelRead {

namespace {

using ModelEdit::detail::linkTableOf;
using ModelEdit::detail::validBand;
using ModelEdit::detail::validOutput;

// Copies one value per output; the caller holds the model lock.
OutputTable copyTable(const int *table)
{
    OutputTable t{};
    std::copy(table, table + kOutputCount, t.begin());
    return t;
}

} // namespace

// ---- the live data of one output ------------------------------------------------------

OutputRecord output(int output)
{
    // An invalid output yields a default-constructed record without taking the lock.
    if (!validOutput(output))
        return OutputRecord{};
    QMutexLocker lock(&g_ModelMutex);
    return g_CurData.out[output];
}

OutputMainItem mainItem(int output)
{
    if (!validOutput(output))
        return OutputMainItem{};
    QMutexLocker lock(&g_ModelMutex);
    return g_CurData.out[output].main;
}

CrossoverState crossoverState(int output)
{
    CrossoverState s;
    if (!validOutput(output))
        return s;
    QMutexLocker lock(&g_ModelMutex);
    s.crossover = g_CurData.out[output].crossover;
    s.off = g_CurData.out[output].xoverOff;
    return s;
}

int mixLevel(int output, int input)
{
    if (!validOutput(output) || input < 0 || input >= ModelEdit::kMixInputCount)
        return 0;
    QMutexLocker lock(&g_ModelMutex);
    const OutputRecord &o = g_CurData.out[output];
    // This uses the same split as setMixLevel: input 11 reads mixB.level[3].
    return input < 8 ? o.mixA.level[input] : o.mixB.level[input - 8];
}

OutputWithDefaults outputWithDefaults(int output)
{
    OutputWithDefaults d;
    if (!validOutput(output))
        return d;
    QMutexLocker lock(&g_ModelMutex);
    d.live = g_CurData.out[output];
    d.defaults = g_DefaultData.out[output];
    return d;
}

AllOutputs allOutputs()
{
    AllOutputs a;
    QMutexLocker lock(&g_ModelMutex);
    // Live data and defaults are copied under one hold of the lock, so they describe the same
    // moment.
    std::copy(g_CurData.out, g_CurData.out + kOutputCount, a.live.begin());
    std::copy(g_DefaultData.out, g_DefaultData.out + kOutputCount, a.defaults.begin());
    return a;
}

// ---- what the panes show ------------------------------------------------------------------

ShownBand shownBand(int output, int band)
{
    ShownBand s;
    if (!validOutput(output) || !validBand(band))
        return s;
    QMutexLocker lock(&g_ModelMutex);
    s.locked = g_Locked;
    const EqBand &def = g_DefaultData.out[output].band[band];
    // While the data are locked, the pane shows the default band instead of the live one.
    s.band = s.locked ? def : g_CurData.out[output].band[band];
    // The phase band carrying the bass phase holds the phase in its
    // frequency: it shows its default frequency.
    const bool carriesPhase = band == phaseBandIndex(output) && s.band.type == kBandTypeAllPass;
    s.frequency = carriesPhase ? def.frequency() : s.band.frequency();
    return s;
}

ShownStrip shownStrip(int output)
{
    ShownStrip s;
    if (!validOutput(output))
        return s;
    QMutexLocker lock(&g_ModelMutex);
    s.locked = g_Locked;
    // While locked, the main item comes from the defaults, but the solo and type-button flags stay
    // live.
    s.main = (s.locked ? g_DefaultData : g_CurData).out[output].main;
    s.soloed = g_Solo[output];
    s.typeButtonsLocked = g_TypeButtonsLocked;
    return s;
}

int shownBassPhase(int output)
{
    if (!validOutput(output))
        return kBassPhaseOff;
    QMutexLocker lock(&g_ModelMutex);
    if (g_Locked)
        return kBassPhaseOff;
    const EqBand &b = g_CurData.out[output].band[phaseBandIndex(output)];
    // Only an all-pass phase band whose frequency is within the phase range reports a phase;
    // anything else shows as off. While locked, the phase always shows as off.
    if (b.type == kBandTypeAllPass && b.frequency() <= kBassPhaseMax)
        return b.frequency();
    return kBassPhaseOff;
}

OutputTable shownDelays()
{
    OutputTable d{};
    QMutexLocker lock(&g_ModelMutex);
    // While locked, the default delays are shown.
    const PresetData &data = g_Locked ? g_DefaultData : g_CurData;
    for (int k = 0; k < kOutputCount; ++k)
        d[k] = data.out[k].main.delay();
    return d;
}

// ---- system settings and the device --------------------------------------------------------

int sysByte(int at)
{
    // An index outside the system bytes reads as 0.
    if (at < 0 || at >= int(sizeof g_CurSys.b))
        return 0;
    QMutexLocker lock(&g_ModelMutex);
    return g_CurSys.b[at];
}

QByteArray sysBytes(int first, int count)
{
    const int size = int(sizeof g_CurSys.b);
    if (first < 0 || first >= size || count <= 0)
        return QByteArray();
    // The count is trimmed to the end of the bytes. Example: first = size - 4 with count 10
    // returns 4 bytes.
    count = std::min(count, size - first);
    QMutexLocker lock(&g_ModelMutex);
    return QByteArray(reinterpret_cast<const char *>(g_CurSys.b + first), count);
}

ShownChannelType shownChannelType(int output)
{
    ShownChannelType s;
    if (!validOutput(output))
        return s;
    QMutexLocker lock(&g_ModelMutex);
    // The system bytes hold one channel-type code per output, starting at kSysChannelType.
    const int type = g_CurSys.b[kSysChannelType + output];
    // A stored code without a type shows as none.
    if (type > 0 && type < kChannelTypeCount) {
        s.type = type;
        // QStringList::value gives an empty string when the list has no entry for that code.
        s.name = g_ChTypeNames.value(type);
    }
    return s;
}

QStringList channelTypeNames()
{
    QMutexLocker lock(&g_ModelMutex);
    return g_ChTypeNames;
}

DeviceIdentity deviceIdentity()
{
    DeviceIdentity d;
    QMutexLocker lock(&g_ModelMutex);
    d.version = g_DeviceVersion;
    // The serial is every system byte from kSysSerial to the end.
    d.serial = QByteArray(reinterpret_cast<const char *>(g_CurSys.b + kSysSerial),
                          int(sizeof g_CurSys.b) - kSysSerial);
    return d;
}

QString currentDataName()
{
    uint8_t name[sizeof g_CurData.name];
    {
        QMutexLocker lock(&g_ModelMutex);
        // Only the raw bytes are copied under the lock; the conversion happens after it is
        // released.
        std::memcpy(name, g_CurData.name, sizeof name);
    }
    return nameFromBytes(name, int(sizeof name));
}

// ---- selection and link tables --------------------------------------------------------------

int currentOutput()
{
    QMutexLocker lock(&g_ModelMutex);
    return g_CurOutput;
}

CurrentMode currentOutputMode()
{
    CurrentMode m;
    QMutexLocker lock(&g_ModelMutex);
    // The selection is clamped before it indexes g_CurData, unlike currentOutput and
    // currentOutputWithLRLinks, which return it as stored.
    m.output = std::clamp(g_CurOutput, 0, kOutputCount - 1);
    m.geq = g_CurData.out[m.output].main.eqMode != 0;
    return m;
}

CurrentLRLinks currentOutputWithLRLinks()
{
    CurrentLRLinks c;
    QMutexLocker lock(&g_ModelMutex);
    c.output = g_CurOutput;
    c.lrGroups = copyTable(g_LRLinkGroup);
    return c;
}

OutputTable linkTable(ModelEdit::Link link)
{
    QMutexLocker lock(&g_ModelMutex);
    const int *table = linkTableOf(link);
    // Link::None has no table and yields all zeros.
    return table ? copyTable(table) : OutputTable{};
}

int linkGroup(int output, ModelEdit::Link link)
{
    if (!validOutput(output))
        return 0;
    QMutexLocker lock(&g_ModelMutex);
    const int *table = linkTableOf(link);
    // Link::None and an invalid output both read as group 0.
    return table ? table[output] : 0;
}

bool soloed(int output)
{
    if (!validOutput(output))
        return false;
    QMutexLocker lock(&g_ModelMutex);
    return g_Solo[output];
}

} // namespace ModelRead
