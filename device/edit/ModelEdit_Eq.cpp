// Edit path: EQ bands and the whole-EQ operations (g_LinkGroup).
#include "edit/ModelEdit_Support.h"

namespace ModelEdit {

using namespace detail;

// Returns the other outputs that share this output's group in the table chosen by link, never the
// output itself. It returns an empty list for an invalid output or Link::None. Example: in the EQ
// table with ids {2, 2, 0, 2, ...}, output 0 gets [1, 3]. All outputs with id 0 in the EQ table
// also link to one another.
QVector<int> linkedOutputs(int output, Link link)
{
    QVector<int> out;
    if (!validOutput(output) || link == Link::None)
        return out;
    QMutexLocker lock(&g_ModelMutex);
    const int *table = linkTableOf(link);
    // The EQ table holds an id for every output (equal ids share edits);
    // in the other tables 0 means unlinked.
    const bool zeroIsGroup = link == Link::Eq;
    const int group = table[output];
    // In the delay, left/right and gain tables, group 0 reaches no other output, even when other
    // outputs hold 0 too.
    if (group == 0 && !zeroIsGroup)
        return out;
    for (int j = 0; j < kOutputCount; ++j) {
        if (j != output && table[j] == group)
            out.append(j);
    }
    return out;
}

// Returns 0 for an invalid output or band. While the phase band carries the bass phase, its
// frequency field holds the phase, so the default frequency is returned instead.
int shownBandFrequency(int output, int band)
{
    if (!validOutput(output) || !validBand(band))
        return 0;
    QMutexLocker lock(&g_ModelMutex);
    if (carriesPhase(output, band))
        return g_DefaultData.out[output].band[band].frequency();
    return g_CurData.out[output].band[band].frequency();
}

Result setBandFrequency(int output, int band, int hz)
{
    return runEdit(validOutput(output) && validBand(band), [&](Result &r) {
        // Out-of-range input is clamped rather than refused; r.value reports the clamped value.
        hz = std::clamp(hz, kFreqMin, kFreqMax);
        r.value = hz;
        // This compares against the shown frequency, not the stored one. Setting a phase-carrying
        // band to its default frequency therefore changes nothing and keeps the phase.
        if (hz == shownBandFrequency(output, band))
            return;
        r.linked = linkedOutputs(output, Link::Eq);
        const QVector<int> all = withLinked(output, r.linked);
        // Every grouped output takes the same absolute frequency, unlike gain, which moves linked
        // outputs by an offset.
        for (int j : all) {
            EqBand &b = g_CurData.out[j].band[band];
            b.setFrequency(uint16_t(hz));
            // A new frequency on the phase band cancels the bass phase.
            if (band == phaseBandIndex(j))
                b.type = kBandTypePeak;
        }
    });
}

Result setBandGain(int output, int band, int gain)
{
    return runEdit(validOutput(output) && validBand(band), [&](Result &r) {
        gain = std::clamp(gain, kBandGainMin, kBandGainMax);
        r.value = gain;
        EqBand &own = g_CurData.out[output].band[band];
        // Gain moves linked bands by the difference, not to the same value. Example: raising this
        // band from 10 to 14 gives diff 4. A linked band at kBandGainMax - 1 then stops at
        // kBandGainMax, so the offset between the two shrinks.
        const int diff = gain - int(own.gainValue());
        if (diff == 0)
            return;
        own.setGainValue(uint16_t(gain));
        r.linked = linkedOutputs(output, Link::Eq);
        for (int j : r.linked) {
            EqBand &b = g_CurData.out[j].band[band];
            b.setGainValue(uint16_t(std::clamp(int(b.gainValue()) + diff, kBandGainMin, kBandGainMax)));
        }
    });
}

Result dragBand(int output, int band, int hz, int gain)
{
    // Unlike the single-value setters, there is no early return: an unchanged drag still writes
    // every band.
    return runEdit(validOutput(output) && validBand(band), [&](Result &r) {
        hz = std::clamp(hz, kFreqMin, kFreqMax);
        gain = std::clamp(gain, kBandGainMin, kBandGainMax);
        r.value = gain;
        // diff must be read before the loop, because withLinked puts this output first and the
        // loop overwrites its gain.
        const int diff = gain - int(g_CurData.out[output].band[band].gainValue());
        r.linked = linkedOutputs(output, Link::Eq);
        for (int j : withLinked(output, r.linked)) {
            EqBand &b = g_CurData.out[j].band[band];
            // A drag that leaves the frequency at the default keeps the phase, since that default
            // is what the band shows.
            const bool keepsPhase = carriesPhase(j, band)
                                    && hz == g_DefaultData.out[j].band[band].frequency();
            if (!keepsPhase) {
                b.setFrequency(uint16_t(hz));
                if (band == phaseBandIndex(j))
                    b.type = kBandTypePeak;
            }
            // The dragged output takes the gain exactly; linked outputs move by diff and are
            // clamped one by one.
            const int g = j == output ? gain : int(b.gainValue()) + diff;
            b.setGainValue(uint16_t(std::clamp(g, kBandGainMin, kBandGainMax)));
        }
    });
}

Result setBandBandwidth(int output, int band, int index)
{
    return runEdit(validOutput(output) && validBand(band), [&](Result &r) {
        index = std::clamp(index, 0, kBandwidthMax);
        r.value = index;
        const uint16_t defaultFreq = g_DefaultData.out[output].band[band].frequency();
        EqBand &own = g_CurData.out[output].band[band];
        // A band carrying the bass phase becomes a peaking band again first.
        if (carriesPhase(output, band)) {
            own.type = kBandTypePeak;
            own.setFrequency(defaultFreq);
        }
        if (index == int(own.bandwidth()))
            return;
        own.setBandwidth(uint16_t(index));
        r.linked = linkedOutputs(output, Link::Eq);
        for (int j : r.linked) {
            EqBand &b = g_CurData.out[j].band[band];
            if (carriesPhase(j, band)) {
                b.type = kBandTypePeak;
                b.setFrequency(defaultFreq);
            }
            b.setBandwidth(uint16_t(index));
        }
    });
}

Result toggleBandBypass(int output, int band)
{
    return runEdit(validOutput(output) && validBand(band), [&](Result &r) {
        // Only this output's gain decides the direction, so linked outputs are all bypassed or all
        // restored together, whatever their own state.
        const bool active = g_CurData.out[output].band[band].gainValue() != kGainZero;
        r.linked = linkedOutputs(output, Link::Eq);
        const QVector<int> all = withLinked(output, r.linked);
        for (int j : all) {
            EqBand &cur = g_CurData.out[j].band[band];
            EqBand &saved = g_BandBypassData.out[j].band[band];
            if (active) {
                // The current gain is saved into g_BandBypassData before the band is zeroed, so
                // the next toggle can bring it back.
                saved.setGainValue(cur.gainValue());
                cur.setGainValue(kGainZero);
            } else {
                // The saved gain is data like any other: keep it in range.
                cur.setGainValue(uint16_t(std::clamp(int(saved.gainValue()), kBandGainMin, kBandGainMax)));
            }
        }
        // Reports this output's gain after the toggle: kGainZero when bypassed, otherwise the
        // restored gain.
        r.value = g_CurData.out[output].band[band].gainValue();
    });
}

Result resetEq(int output)
{
    return runEdit(validOutput(output), [&](Result &r) {
        r.linked = linkedOutputs(output, Link::Eq);
        const QVector<int> all = withLinked(output, r.linked);
        for (int j : all) {
            for (int b = 0; b < kBandCount; ++b) {
                const EqBand &def = g_DefaultData.out[j].band[b];
                EqBand &cur = g_CurData.out[j].band[b];
                cur.setFrequency(def.frequency());
                cur.setGainValue(def.gainValue());
                cur.setBandwidth(def.bandwidth());
                // Both bypass stores get the default gains, so a later restore cannot bring back
                // gains from before the reset.
                g_EqBypassData.out[j].band[b].setGainValue(def.gainValue());
                g_BandBypassData.out[j].band[b].setGainValue(def.gainValue());
            }
            // Only the phase band's type is reset. Its frequency was already set to the default
            // above, which together cancels any bass phase.
            g_CurData.out[j].band[phaseBandIndex(j)].type = kBandTypePeak;
        }
    });
}

Result applyEqBypass(int output, bool restore)
{
    return runEdit(validOutput(output), [&](Result &r) {
        r.linked = linkedOutputs(output, Link::Eq);
        const QVector<int> all = withLinked(output, r.linked);
        // Bypassing an EQ that is already flat would save the flat gains over
        // the user's saved ones: it changes nothing.
        if (!restore) {
            bool modified = false;
            // Only the edited output is checked for a modified gain. Its linked outputs are
            // bypassed or left alone with it.
            for (int b = 0; b < kBandCount && !modified; ++b)
                modified = g_CurData.out[output].band[b].gainValue()
                           != g_DefaultData.out[output].band[b].gainValue();
            if (!modified)
                return;
        }
        for (int j : all) {
            for (int b = 0; b < kBandCount; ++b) {
                EqBand &cur = g_CurData.out[j].band[b];
                EqBand &saved = g_EqBypassData.out[j].band[b];
                if (restore) {
                    cur.setGainValue(saved.gainValue());
                } else {
                    saved.setGainValue(cur.gainValue());
                    cur.setGainValue(g_DefaultData.out[j].band[b].gainValue());
                }
            }
        }
    });
}

} // namespace ModelEdit
