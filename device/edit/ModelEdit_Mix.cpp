// Edit path: the input mix of each output, the delay and gain link groups.
#include "edit/ModelEdit_Support.h"

namespace ModelEdit {

using namespace detail;

// Mix levels are set on this output alone; no link table is followed. Example: input 11 selects
// mixB.level[3].
Result setMixLevel(int output, int input, int level)
{
    const bool valid = validOutput(output) && input >= 0 && input < kMixInputCount;
    return runEdit(valid, [&](Result &r) {
        level = std::clamp(level, 0, kMixLevelMax);
        r.value = level;
        // Inputs 0..7 live in item 33, 8..15 in item 34.
        MixItem &item = input < 8 ? g_CurData.out[output].mixA : g_CurData.out[output].mixB;
        item.level[input % 8] = uint8_t(level);
    });
}

Result setDelayLinkGroup(int output, int group)
{
    // An out-of-range group is refused, not clamped. r.linked then lists the outputs already in
    // that group; for group 0 it is empty.
    const bool valid = validOutput(output) && group >= 0 && group <= kDelayLinkGroupMax;
    return runEdit(valid, [&](Result &r) {
        g_DelayLinkGroup[output] = group;
        r.value = group;
        r.linked = linkedOutputs(output, Link::Delay);
    });
}

Result clearDelayLinkGroups()
{
    // With valid true, the only refusal is the data lock, which applies because this runs as an
    // output edit.
    return runEdit(true, [&](Result &) {
        for (int j = 0; j < kOutputCount; ++j)
            g_DelayLinkGroup[j] = 0;
    });
}

Result setGainLinkGroup(int output, int group)
{
    // Group 0 means unlinked, so the bound is inclusive: 0..kGainGroupCount.
    const bool valid = validOutput(output) && group >= 0 && group <= kGainGroupCount;
    return runEdit(valid, [&](Result &r) {
        g_GainLinkGroup[output] = group;
        r.value = group;
        r.linked = linkedOutputs(output, Link::Gain);
    });
}

Result clearGainLinkGroups()
{
    return runEdit(true, [&](Result &) {
        for (int j = 0; j < kOutputCount; ++j)
            g_GainLinkGroup[j] = 0;
    });
}

} // namespace ModelEdit
