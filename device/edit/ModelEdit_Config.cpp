// Edit path: the EQ mode of an output and the channel types of all outputs.
#include "edit/ModelEdit_Support.h"

namespace ModelEdit {

using namespace detail;

Result setEqMode(int output, bool geq)
{
    return runEdit(validOutput(output), [&](Result &r) {
        r.value = geq;
        r.linked = linkedOutputs(output, Link::LeftRight);
        for (int j : withLinked(output, r.linked)) {
            g_CurData.out[j].main.eqMode = geq ? 1 : 0;
            // The bands start again: nothing is left to restore by a band's bypass.
            for (EqBand &b : g_BandBypassData.out[j].band)
                b.setGainValue(kGainZero);
        }
    });
}

Result resetChannelTypes(bool clear)
{
    return runEdit(true, [&](Result &) {
        if (clear) {
            for (int j = 0; j < kOutputCount; ++j)
                g_CurSys.b[kSysChannelType + j] = kChNone;
        } else {
            setDefaultChannelTypes();
        }
        for (int j = 0; j < kOutputCount; ++j) {
            setDefaultMix(j);
            setDefaultCrossover(j);
        }
    });
}

} // namespace ModelEdit
