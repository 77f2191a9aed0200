// Edit path: the channel type of an output and the left/right link groups.
#include "edit/ModelEdit_Support.h"

namespace ModelEdit {

using namespace detail;

Result setChannelType(int output, int type)
{
    bool typeWritten = false;
    Result r = runEdit(validOutput(output) && type >= 0 && type < kChannelTypeCount,
                       [&](Result &res) {
        res.value = type;
        // The type the output already has brings its defaults again: the
        // menu is also the way back from an edited crossover and mix.
        uint8_t &stored = g_CurSys.b[kSysChannelType + output];
        typeWritten = stored != type;
        stored = uint8_t(type);
        OutputRecord &o = g_CurData.out[output];
        const CrossoverOffItem off = o.xoverOff;
        setDefaultCrossover(output);
        setDefaultMix(output);
        // A switched-off side keeps its end stop: the device must not hear a
        // filter that the editor shows off. Its saved frequency takes the new
        // default, which it gets back when it is switched on.
        if (off.hpOff) {
            o.xoverOff.setHpSaved(o.crossover.hpFreq());
            o.crossover.setHpFreq(kFreqMin);
        }
        if (off.lpOff) {
            o.xoverOff.setLpSaved(o.crossover.lpFreq());
            o.crossover.setLpFreq(kFreqMax);
        }
    });
    if (typeWritten)
        r.changed = true;
    return r;
}

Result chooseLRLink(int output, int choice)
{
    bool tableChanged = false;
    Result r = runEdit(validOutput(output) && choice >= kLinkCancel && choice <= kLinkGroupLast,
                       [&](Result &res) {
        int groups[kOutputCount];
        std::copy(g_LRLinkGroup, g_LRLinkGroup + kOutputCount, groups);
        const int mode = g_LRLinkMode;
        if (choice == kLinkCancel) {
            if (g_LRLinkMode == 2) {
                g_LRLinkMode = 0;
                std::fill(g_LRLinkGroup, g_LRLinkGroup + kOutputCount, 0);
            } else {
                g_LRLinkGroup[output] = 0;
                if (std::all_of(g_LRLinkGroup, g_LRLinkGroup + kOutputCount,
                                [](int g) { return g == 0; }))
                    g_LRLinkMode = 0;
            }
        } else if (choice == kLinkDefault) {
            static const int pairs[kOutputCount] = {1, 1, 2, 2, 3, 3};
            g_LRLinkMode = 2;
            std::copy(pairs, pairs + kOutputCount, g_LRLinkGroup);
        } else {
            g_LRLinkMode = 1;
            g_LRLinkGroup[output] = choice - 1;
        }
        res.value = g_LRLinkGroup[output];
        res.linked = linkedOutputs(output, Link::LeftRight);
        tableChanged = mode != g_LRLinkMode
                       || !std::equal(groups, groups + kOutputCount, g_LRLinkGroup);
    });
    if (tableChanged)
        r.changed = true;
    return r;
}

Result resetEqLinks()
{
    return runEdit(true, [](Result &) {
        for (int i = 0; i < kOutputCount; ++i)
            g_LinkGroup[i] = i;
    }, EditScope::Kind::Tables);
}

Result linkEqPairs()
{
    return runEdit(true, [](Result &) {
        for (int i = 0; i < kOutputCount; ++i)
            g_LinkGroup[i] = i / 2 + 1;
    }, EditScope::Kind::Tables);
}

Result resetChannelLinks()
{
    return runEdit(true, [](Result &) {
        resetLinkGroups();
        g_TypeButtonsLocked = false;
    }, EditScope::Kind::Tables);
}

Result setTypeButtonsLocked(bool locked)
{
    return runEdit(true, [&](Result &r) {
        g_TypeButtonsLocked = locked;
        r.value = locked;
    }, EditScope::Kind::Tables);
}

Result copyPairedBands(bool rightToLeft)
{
    return runEdit(true, [&](Result &r) {
        for (const LinkPair &p : g_LRPairs) {
            if (!p.valid || !validOutput(p.first) || !validOutput(p.second) || p.first == p.second)
                continue;
            r.value = 1;
            if (rightToLeft) {
                g_LinkGroup[p.first] = p.second;
                copyOutputBands(p.second, p.first);
            } else {
                g_LinkGroup[p.second] = p.first;
                copyOutputBands(p.first, p.second);
            }
        }
    });
}

} // namespace ModelEdit
