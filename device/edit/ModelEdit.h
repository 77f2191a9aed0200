#pragma once
// The one way the windows change the tuning data. Every edit
//   - is refused while the data are locked (g_Locked) or its arguments name
//     no output, band or code,
//   - runs under g_ModelMutex,
//   - applies to the output and to the outputs its link table names,
//   - moves linked outputs by the same difference, limited to the field's
//     range, or inverts / copies toggles as the field's rule says.
// Nothing here sends: the change detector finds the difference against the
// last-sent data and queues the frames. Every edit that changed something
// publishes what it changed (ModelEvents.h) once the model lock is released;
// the panes show the model again when the change reaches them. An edit made
// while a ModelEvents::Origin lives names that control as its origin.
//
// Link tables: EQ bands, the whole-EQ reset and bypass and the bass phase
// follow g_LinkGroup (equal ids); polarity, mute and gain of the strips and
// the crossover follow g_LRLinkGroup (equal non-zero ids); the delay rows'
// delay and polarity follow g_DelayLinkGroup; the gain rows' gain follows
// g_GainLinkGroup and their mute g_LRLinkGroup; solo and the listening
// position follow none.

#include "edit/ModelChange.h"

#include <QVector>

namespace ModelEdit {

struct Result {
    bool refused = false;   // locked or invalid: nothing was written
    bool changed = false;   // something in the model changed
    int value = 0;          // the value the edited field of the output now holds
    QVector<int> linked;    // the other outputs the edit reached, ascending
    ModelChange change;     // what the edit changed (and published)

    explicit operator bool() const { return changed; }
};

enum class Link { None, Eq, LeftRight, Delay, Gain };
enum class Side { HighPass, LowPass };

// Outputs other than output that share its entry of the table, ascending.
QVector<int> linkedOutputs(int output, Link link);

// ---- EQ bands ------------------------------------------------------------------
// The frequency the band shows: its default one while it carries the bass phase.
int shownBandFrequency(int output, int band);
// New frequency (20..20000). Cancels the bass phase of every reached output
// whose phase band this is. Unchanged when hz equals the shown frequency.
Result setBandFrequency(int output, int band, int hz);
// New stored gain (480..720); linked outputs move by the same difference.
Result setBandGain(int output, int band, int gain);
// One step of a band dragged on the graph: frequency (20..20000) and gain
// (480..720) in one edit. Every reached output takes the frequency, also
// when it stays the same, but a band carrying its output's bass phase keeps
// the phase while hz is the frequency it shows (else the phase is
// cancelled); linked gains move by the same difference. value: the gain.
Result dragBand(int output, int band, int hz, int gain);
// New bandwidth index (0..295). A band carrying the bass phase becomes a
// peaking band at its default frequency first, also when the index is equal.
Result setBandBandwidth(int output, int band, int index);
// The per-band bypass: an active band (gain not 0 dB) saves its gain and goes
// to 0 dB, a bypassed one takes its saved gain back; linked outputs do the
// same with their own gains. value: the new gain.
Result toggleBandBypass(int output, int band);
// Every band back to its default, the bass phase cancelled.
Result resetEq(int output);
// Whole-EQ bypass: restore false saves all gains and sets the defaults (and
// changes nothing while the output's gains are already the defaults: a second
// bypass must not overwrite the saved gains); true brings the saved gains back.
Result applyEqBypass(int output, bool restore);

// ---- crossover (g_LRLinkGroup) ------------------------------------------------------
// A typed frequency: the high-pass is kept at or below the low-pass, the
// low-pass at or above the high-pass (its saved frequency while it is off).
// value: the frequency stored (what the field shows).
Result setCrossoverFrequency(int output, Side side, int hz);
// A dragged frequency, already bounded by the caller; stored within 20..20000.
// For both: a linked output whose same side is off moves its saved frequency.
Result dragCrossoverFrequency(int output, Side side, int hz);
// Slope list index: 0..3 a slope (switches an off side on again), 4 off
// (the frequency is saved and set to the end stop).
constexpr int kSlopeOffIndex = 4;
Result setCrossoverSlope(int output, Side side, int index);
Result setCrossoverFamily(int output, Side side, int family);

// ---- output main item -------------------------------------------------------------
// Output gain 0..600; reached outputs move by the same difference, limited
// to 0..600. Un-mutes the output and every reached one; the gain the output
// already has changes nothing (and un-mutes nothing).
Result setOutputGain(int output, int gain, Link link = Link::LeftRight);
// Output gain 0..600 of an output shown for another one (route): the
// difference goes to every output other than output that shares route's
// non-zero left/right link group; route -1 reaches none. Mute stays as it is.
Result setOutputGainByRoute(int output, int gain, int route);
// Mute state; reached outputs get the same state.
Result setMuted(int output, bool muted, Link link = Link::LeftRight);
// Inverts the mute of the output and of every reached one, so that linked
// outputs with different states keep differing. value: 1 when the output
// is muted now.
Result toggleMuted(int output, Link link = Link::LeftRight);
// Gain link group of an output: 0 none, 1 A, 2 B (g_GainLinkGroup).
// Joining a group changes no gain. value: the group now held.
constexpr int kGainGroupCount = 2;
Result setGainLinkGroup(int output, int group);
// Every gain link group cleared.
Result clearGainLinkGroups();
// Inverts the polarity of the output and of every reached one.
Result togglePolarity(int output, Link link = Link::LeftRight);
// Solo on or off (g_Solo), muting and un-muting the others; linked lists the
// other outputs whose sound-on byte was written.
Result toggleSolo(int output);
// Raw bass phase 20 (off) .. 200 on the output's phase band (g_LinkGroup).
Result setBassPhase(int output, int raw);
// Delay in samples 0..244; reached outputs move by the same difference.
Result setDelay(int output, int samples, Link link = Link::Delay);
// Delays of outputs 0..3 at once, as the listening position gives them.
Result setFrontRearDelays(const int delays[4]);
// Delay link group of an output: 0 none, 1..4 groups A..D of the delay rows,
// 5 and 6 the further groups of the delay link menu (g_DelayLinkGroup).
// Joining a group changes no delay. value: the group now held.
constexpr int kDelayGroupCount = 4;
constexpr int kDelayLinkGroupMax = 6;
Result setDelayLinkGroup(int output, int group);
// Every delay link group cleared.
Result clearDelayLinkGroups();

// ---- mixer ------------------------------------------------------------------------
// Level 0..100 of input (0..15) in the mix of output; follows no link table.
// value: the level stored.
constexpr int kMixInputCount = 16;
constexpr int kMixLevelMax = 100;
Result setMixLevel(int output, int input, int level);

// ---- output configuration ----------------------------------------------------------
// PEQ (false) or GEQ mode of the output and of its left/right-linked outputs;
// their per-band bypass gains are cleared (0 dB).
Result setEqMode(int output, bool geq);
// Channel types of all six outputs cleared (none) or back to their defaults;
// each output's mix and crossover follow its type.
Result resetChannelTypes(bool clear);
// ---- channel type and left/right link groups ----------------------------------------
// New channel type 0..24 (system byte 16 + output) with that type's default
// crossover and input mix, also when the output already has that type.
// A crossover side that is switched off stays off at its end stop; the new
// default frequency becomes its saved one. changed: the type, the crossover
// or the mix changed.
Result setChannelType(int output, int type);
// The strips' link menu: 0 cancels the output's link (all links after the
// default pairs), 1 the default pairs 1-2, 3-4, 5-6, 2..4 put the output in
// group 1..3 (g_LRLinkMode, g_LRLinkGroup). changed: a table entry changed.
constexpr int kLinkCancel = 0;
constexpr int kLinkDefault = 1;
constexpr int kLinkGroupFirst = 2;
constexpr int kLinkGroupLast = 4;
Result chooseLRLink(int output, int choice);

// ---- EQ link groups and the link reset ------------------------------------------------
// These follow the data, not the tuning: not refused while the data are
// locked. changed: a table entry changed.
// Every output its own EQ group (g_LinkGroup).
Result resetEqLinks();
// Outputs 1+2, 3+4 and 5+6 share EQ edits, whatever their types.
Result linkEqPairs();
// No left/right link, every output its own EQ group, the type buttons free.
Result resetChannelLinks();
// The strips' type buttons locked or free (g_TypeButtonsLocked).
Result setTypeButtonsLocked(bool locked);
// Copies the 31 EQ bands within each valid left/right pair (g_LRPairs) and
// joins the pair's EQ groups: rightToLeft, the second output's bands go to
// the first. A raw copy: the EQ groups as they are do not decide where the
// bands go. Refused while locked; value: 1 when a valid pair exists.
Result copyPairedBands(bool rightToLeft);

// ---- system settings (g_CurSys) ---------------------------------------------------
// The input source, the master volumes and the master sound switch are not
// tuning data: the password lock leaves them usable, so these edits are not
// refused while g_Locked is set. They are refused for codes that name no
// source and values outside 0..kMasterVolumeMax. changed tells whether a
// system byte changed.
constexpr int kMasterVolumeMax = 66;    // 60 is 0 dB, 0 is off
// The system byte that holds the master volume of a source, or -1 (no volume).
int masterVolumeByte(int source);
// The master volume of the current input source, 0 for a source without one.
int masterVolume();
bool masterSoundOn();
// Input source (kSysSource): high level, Bluetooth, player, optical or low level.
Result setInputSource(int source);
// Mixer source (kSysMixSource): also kSourceOff.
Result setMixSource(int source);
// The volume of the current source; a source without a volume byte stores
// nothing. Any value that differs from the stored one (and any non-zero one
// for a source without a byte) switches a muted master sound on.
Result setMasterVolume(int volume);
// Master sound on (kSysSoundOn 1) or off (0).
Result setMasterSoundOn(bool on);
// The source the processor starts with (kSysDefaultSource): high level,
// player or optical.
Result setDefaultSource(int source);

// The device's status report (g_LampData) applied to the system records: a
// different source, different volumes or master sound go into g_CurSys and
// g_SentSys alike, so that nothing the processor reported is sent back to it.
// Says what it changed, and publishes it.
struct ReportApplied {
    bool source = false;
    bool volumes = false;
};
ReportApplied applyStatusReport();
// True when applyStatusReport would change the live data; a report that
// would not changes nothing on screen. The caller holds g_ModelMutex.
bool statusReportDiffersLocked();

// ---- advanced system settings (g_CurSys) ---------------------------------------------
// Settings of the processor that belong to the tuning: refused while g_Locked
// is set, and for values outside their range. changed: the byte changed.
constexpr int kNoiseGateMax = 80;       // kSysNoiseGate: 0 off; the switch stores 0 or 1
constexpr int kMixStartMin = 1;         // kSysMixStart
constexpr int kMixStartMax = 3;
constexpr int kMainAttenMax = 100;      // kSysMainAtten
constexpr int kMixReleaseMin = 2;       // kSysMixDelayOpen, seconds
constexpr int kMixReleaseMax = 30;
// Amplifier and processor (true) or processor only (kSysAmpSwitch 1 / 0).
Result setAmpSwitch(bool on);
Result setNoiseGate(int value);
Result setMixStartLevel(int level);
Result setMainAttenuation(int value);
Result setMixReleaseTime(int seconds);

} // namespace ModelEdit
