#pragma once
// The windows' reads of the model. Each read takes g_ModelMutex once and
// returns a copy: the caller computes and draws without the lock, and never
// sees a record that the link thread is halfway through storing. Where a
// window shows several fields together, one read returns them together,
// taken under one hold of the lock (reading them one by one would let the
// link thread change the model between them).
//
// An output, band or byte out of range reads as zero (an empty record,
// group 0, type 0). Writes go the edit path's way (ModelEdit.h,
// PresetEdit.h, ShellEdit.h). Reads that live there already: the shown
// band frequency and the master volume (ModelEdit.h), the current preset
// number and the stored presets' names (PresetEdit.h); the records' own
// queries take the lock inside as well (isEqModified, isSavedEqModified,
// channelType, hasLRPair). The selection (g_CurOutput, g_CurBand,
// g_CurveVisible), g_Locked and the channel type names are written by the
// GUI thread alone, which reads them as they are.

#include "records/DeviceData.h"
#include "edit/ModelEdit.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>

namespace ModelRead {

// One entry per output.
using OutputTable = std::array<int, kOutputCount>;

// ---- the live data of one output (g_CurData) -------------------------------------
OutputRecord output(int output);
OutputMainItem mainItem(int output);
// The crossover and its switched-off sides, read together.
struct CrossoverState {
    CrossoverItem crossover{};
    CrossoverOffItem off{};
};
CrossoverState crossoverState(int output);
// Level 0..100 of input 0..15 in the output's mix.
int mixLevel(int output, int input);

// The live record of an output beside its defaults (g_DefaultData), read together.
struct OutputWithDefaults {
    OutputRecord live{};
    OutputRecord defaults{};
};
OutputWithDefaults outputWithDefaults(int output);
// The same for all six outputs at once.
struct AllOutputs {
    std::array<OutputRecord, kOutputCount> live{};
    std::array<OutputRecord, kOutputCount> defaults{};
};
AllOutputs allOutputs();

// ---- what the panes show: the defaults while the data are locked (g_Locked) -----------
struct ShownBand {
    bool locked = false;
    EqBand band{};     // the default band while locked
    int frequency = 0; // the default one while the band carries the bass phase
};
ShownBand shownBand(int output, int band);
// What an output's strip shows.
struct ShownStrip {
    bool locked = false;
    OutputMainItem main{}; // the default main item while locked
    bool soloed = false;
    bool typeButtonsLocked = false;
};
ShownStrip shownStrip(int output);
// The raw bass phase of an output (21..200), kBassPhaseOff while locked or
// when its phase band carries none.
int shownBassPhase(int output);
// The delays in samples of the six outputs, the defaults while locked.
OutputTable shownDelays();

// ---- system settings (g_CurSys) and the device -------------------------------------------
int sysByte(int at);
// count bytes from first, as far as the record goes.
QByteArray sysBytes(int first, int count);
// The channel type of an output and its translated name, read together:
// type 0 and no name for an output out of range or a stored code that
// names no type.
struct ShownChannelType {
    int type = 0;
    QString name;
};
ShownChannelType shownChannelType(int output);
// The translated channel type names, 25 in code order (g_ChTypeNames).
QStringList channelTypeNames();
// The device's version text (g_DeviceVersion) and its serial number bytes
// (system bytes 48..87), read together.
struct DeviceIdentity {
    QString version;
    QByteArray serial;
};
DeviceIdentity deviceIdentity();
// The name of the current data (16 bytes, GBK), empty when it has none.
QString currentDataName();

// ---- selection and link tables ------------------------------------------------------------
// g_CurOutput as it stands.
int currentOutput();
// The current output (limited to 0..5) and whether it is in GEQ mode.
struct CurrentMode {
    int output = 0;
    bool geq = false;
};
CurrentMode currentOutputMode();
// g_CurOutput as it stands beside the left/right link table.
struct CurrentLRLinks {
    int output = 0;
    OutputTable lrGroups{};
};
CurrentLRLinks currentOutputWithLRLinks();
// The link table that link names (g_LinkGroup, g_LRLinkGroup,
// g_DelayLinkGroup, g_GainLinkGroup); Link::None reads as all zero.
OutputTable linkTable(ModelEdit::Link link);
int linkGroup(int output, ModelEdit::Link link);
bool soloed(int output);

} // namespace ModelRead
