// Edit path: the crossover of an output (g_LRLinkGroup).
#include "edit/ModelEdit_Support.h"

namespace ModelEdit {

using namespace detail;

namespace {

int sideFreq(const OutputRecord &o, Side side)
{
    return side == Side::HighPass ? o.crossover.hpFreq() : o.crossover.lpFreq();
}

void setSideFreq(OutputRecord &o, Side side, int hz)
{
    if (side == Side::HighPass)
        o.crossover.setHpFreq(uint16_t(hz));
    else
        o.crossover.setLpFreq(uint16_t(hz));
}

// A linked output moves by diff within 20..20000 and stays on its side of its
// other frequency (taken within 20..20000 too: a stored value out of range
// must not carry this one out). A linked side that is switched off keeps its
// end stop: the frequency saved for it moves instead, so that the device
// does not hear a filter turned on that the editor shows off.
void moveLinked(const QVector<int> &linked, Side side, int diff)
{
    for (int j : linked) {
        OutputRecord &o = g_CurData.out[j];
        const bool hp = side == Side::HighPass;
        CrossoverOffItem &off = o.xoverOff;
        if (hp ? off.hpOff : off.lpOff) {
            const int saved = hp ? off.hpSaved() : off.lpSaved();
            const int f = std::clamp(saved + diff, kFreqMin, kFreqMax);
            if (hp)
                off.setHpSaved(uint16_t(f));
            else
                off.setLpSaved(uint16_t(f));
            continue;
        }
        int f = std::clamp(sideFreq(o, side) + diff, kFreqMin, kFreqMax);
        if (hp)
            f = std::min(f, std::clamp(int(o.crossover.lpFreq()), kFreqMin, kFreqMax));
        else
            f = std::max(f, std::clamp(int(o.crossover.hpFreq()), kFreqMin, kFreqMax));
        setSideFreq(o, side, f);
    }
}

Result storeFrequency(int output, Side side, int hz, bool typed)
{
    return runEdit(validOutput(output), [&](Result &r) {
        OutputRecord &o = g_CurData.out[output];
        const int old = sideFreq(o, side);
        hz = std::clamp(hz, kFreqMin, kFreqMax);
        r.value = hz;
        if (hz == old)
            return;
        if (typed) {
            if (side == Side::HighPass) {
                hz = std::min(hz, int(o.crossover.lpFreq()));
            } else {
                const int bound = o.xoverOff.hpOff ? o.xoverOff.hpSaved() : o.crossover.hpFreq();
                hz = std::max(hz, bound);
            }
            hz = std::clamp(hz, kFreqMin, kFreqMax);
            r.value = hz;
        }
        setSideFreq(o, side, hz);
        r.linked = linkedOutputs(output, Link::LeftRight);
        moveLinked(r.linked, side, hz - old);
    });
}

// Applies a slope list choice to one output's side.
void applySlope(OutputRecord &o, Side side, int index)
{
    CrossoverOffItem &off = o.xoverOff;
    const bool hp = side == Side::HighPass;
    uint8_t &offFlag = hp ? off.hpOff : off.lpOff;
    if (index == kSlopeOffIndex) {
        if (offFlag)
            return;     // already off: the first saved frequency stays
        if (hp)
            off.setHpSaved(o.crossover.hpFreq());
        else
            off.setLpSaved(o.crossover.lpFreq());
        offFlag = 1;
        setSideFreq(o, side, hp ? kFreqMin : kFreqMax);
        return;
    }
    (hp ? o.crossover.hpSlope : o.crossover.lpSlope) = uint8_t(index);
    if (!offFlag)
        return;
    offFlag = 0;
    if (hp)
        o.crossover.setHpFreq(uint16_t(std::min(int(off.hpSaved()), int(o.crossover.lpFreq()))));
    else
        o.crossover.setLpFreq(uint16_t(std::max(int(off.lpSaved()), int(o.crossover.hpFreq()))));
}

} // namespace

Result setCrossoverFrequency(int output, Side side, int hz)
{
    return storeFrequency(output, side, hz, true);
}

Result dragCrossoverFrequency(int output, Side side, int hz)
{
    return storeFrequency(output, side, hz, false);
}

Result setCrossoverSlope(int output, Side side, int index)
{
    return runEdit(validOutput(output) && index >= 0 && index <= kSlopeOffIndex, [&](Result &r) {
        r.value = index;
        r.linked = linkedOutputs(output, Link::LeftRight);
        applySlope(g_CurData.out[output], side, index);
        for (int j : r.linked)
            applySlope(g_CurData.out[j], side, index);
    });
}

Result setCrossoverFamily(int output, Side side, int family)
{
    return runEdit(validOutput(output) && family >= 0 && family < kFamilyCount, [&](Result &r) {
        r.value = family;
        CrossoverItem &own = g_CurData.out[output].crossover;
        const bool hp = side == Side::HighPass;
        if ((hp ? own.hpFamily : own.lpFamily) == family)
            return;
        r.linked = linkedOutputs(output, Link::LeftRight);
        const QVector<int> all = withLinked(output, r.linked);
        for (int j : all) {
            CrossoverItem &x = g_CurData.out[j].crossover;
            (hp ? x.hpFamily : x.lpFamily) = uint8_t(family);
        }
    });
}

} // namespace ModelEdit
