// Edit path: the output main item (gain, mute, polarity, delay), solo and
// the bass phase.
#include "edit/ModelEdit_Support.h"

namespace ModelEdit {

using namespace detail;

namespace {

// The output takes the gain (clamped to 0..600); every reached output moves
// by the same difference, limited to the range. Nothing changes, and nothing
// is reached, when the gain is the one the output has. With unmute, the
// output and every reached one sound.
void moveGain(Result &r, int output, int gain, const QVector<int> &reached, bool unmute)
{
    gain = std::clamp(gain, kOutputGainMin, kOutputGainMax);
    r.value = gain;
    OutputMainItem &own = g_CurData.out[output].main;
    // Example: raising this output from 300 to 320 gives diff 20. A reached output at 590 then
    // stops at 600.
    const int diff = gain - int(own.gain());
    if (diff == 0)
        return;
    own.setGain(uint16_t(gain));
    if (unmute)
        own.soundOn = 1;
    r.linked = reached;
    for (int j : reached) {
        OutputMainItem &m = g_CurData.out[j].main;
        m.setGain(uint16_t(std::clamp(int(m.gain()) + diff, kOutputGainMin, kOutputGainMax)));
        if (unmute)
            m.soundOn = 1;
    }
}

} // namespace

// link picks which table decides the reached outputs.
Result setOutputGain(int output, int gain, Link link)
{
    return runEdit(validOutput(output), [&](Result &r) {
        // A gain step un-mutes the output and every linked one.
        moveGain(r, output, gain, linkedOutputs(output, link), true);
    });
}

// route -1 reaches no other output. Otherwise every output in route's left/right group except this
// one is reached, which can include route itself. No output is unmuted.
Result setOutputGainByRoute(int output, int gain, int route)
{
    const bool valid = validOutput(output) && (route == -1 || validOutput(route));
    return runEdit(valid, [&](Result &r) {
        QVector<int> reached;
        // The group is taken from route, not from output, so linkedOutputs cannot be used here. A
        // route whose group is 0 reaches nothing.
        if (route >= 0 && g_LRLinkGroup[route] != 0) {
            for (int j = 0; j < kOutputCount; ++j) {
                if (j != output && g_LRLinkGroup[j] == g_LRLinkGroup[route])
                    reached.append(j);
            }
        }
        moveGain(r, output, gain, reached, false);
    });
}

Result setMuted(int output, bool muted, Link link)
{
    return runEdit(validOutput(output), [&](Result &r) {
        // Every reached output takes the same absolute state, unlike toggleMuted.
        const uint8_t soundOn = muted ? 0 : 1;
        r.value = muted;
        r.linked = linkedOutputs(output, link);
        g_CurData.out[output].main.soundOn = soundOn;
        for (int j : r.linked)
            g_CurData.out[j].main.soundOn = soundOn;
    });
}

Result toggleMuted(int output, Link link)
{
    return runEdit(validOutput(output), [&](Result &r) {
        // Any sound-on value but 0 counts as sounding.
        auto invert = [](OutputMainItem &m) { m.soundOn = m.soundOn == 0 ? 1 : 0; };
        invert(g_CurData.out[output].main);
        // r.value reports whether this output is now muted.
        r.value = g_CurData.out[output].main.soundOn == 0;
        r.linked = linkedOutputs(output, link);
        for (int j : r.linked)
            invert(g_CurData.out[j].main);
    });
}

Result togglePolarity(int output, Link link)
{
    return runEdit(validOutput(output), [&](Result &r) {
        // Every reached output inverts its own byte, so linked outputs with
        // different polarities keep their difference.
        auto invert = [](OutputMainItem &m) { m.polarity = m.polarity == 0 ? 1 : 0; };
        invert(g_CurData.out[output].main);
        r.value = g_CurData.out[output].main.polarity;
        r.linked = linkedOutputs(output, link);
        for (int j : r.linked)
            invert(g_CurData.out[j].main);
    });
}

Result toggleSolo(int output)
{
    return runEdit(validOutput(output), [&](Result &r) {
        // others must be computed before g_Solo[output] changes, because it decides which branch
        // un-solos.
        bool others = false;
        for (int j = 0; j < kOutputCount; ++j)
            others = others || (j != output && g_Solo[j]);
        auto sound = [](int j, uint8_t on) { g_CurData.out[j].main.soundOn = on; };
        if (g_Solo[output]) {
            g_Solo[output] = false;
            if (others) {
                // Others are still soloed: this output falls silent.
                sound(output, 0);
            } else {
                // With no solo left, every other output sounds again and is reported; this
                // output's own sound is not changed.
                for (int j = 0; j < kOutputCount; ++j) {
                    if (j != output && !g_Solo[j]) {
                        sound(j, 1);
                        r.linked.append(j);
                    }
                }
            }
        } else {
            g_Solo[output] = true;
            // Soloing mutes each output that is not soloed but leaves other soloed outputs
            // sounding. Example with four outputs: soloing 1 mutes 0, 2 and 3. Then soloing 2
            // mutes 0 and 3 and sounds 2.
            for (int j = 0; j < kOutputCount; ++j) {
                if (j != output && !g_Solo[j]) {
                    sound(j, 0);
                    r.linked.append(j);
                }
            }
            sound(output, 1);
        }
        // r.linked lists only the outputs whose sound was written, not the soloed ones.
        r.value = g_Solo[output];
    });
}

Result setBassPhase(int output, int raw)
{
    return runEdit(validOutput(output), [&](Result &r) {
        // kBassPhaseOff is the low end of the range, so the clamp can turn a value below the range
        // into off.
        raw = std::clamp(raw, kBassPhaseOff, kBassPhaseMax);
        r.value = raw;
        r.linked = linkedOutputs(output, Link::Eq);
        const QVector<int> all = withLinked(output, r.linked);
        for (int j : all) {
            // Each output uses its own phase band index, so linked outputs may change different
            // bands.
            const int band = phaseBandIndex(j);
            EqBand &b = g_CurData.out[j].band[band];
            if (raw == kBassPhaseOff) {
                b.type = kBandTypePeak;
                // Turning the phase off restores the type and frequency but not the bandwidth set
                // when the phase was on.
                b.setFrequency(g_DefaultData.out[j].band[band].frequency());
            } else {
                b.type = kBandTypeAllPass;
                // An active phase is stored as an all-pass band whose frequency field holds the
                // raw phase and whose bandwidth is fixed.
                b.setFrequency(uint16_t(raw));
                b.setBandwidth(kBassPhaseBandwidth);
            }
        }
    });
}

Result setDelay(int output, int samples, Link link)
{
    return runEdit(validOutput(output), [&](Result &r) {
        samples = std::clamp(samples, 0, kDelayMax);
        r.value = samples;
        OutputMainItem &own = g_CurData.out[output].main;
        // Delay works like gain: linked outputs move by the same difference. Each is clamped to
        // 0..kDelayMax on its own.
        const int diff = samples - int(own.delay());
        if (diff == 0)
            return;
        own.setDelay(uint16_t(samples));
        r.linked = linkedOutputs(output, link);
        for (int j : r.linked) {
            OutputMainItem &m = g_CurData.out[j].main;
            m.setDelay(uint16_t(std::clamp(int(m.delay()) + diff, 0, kDelayMax)));
        }
    });
}

Result setFrontRearDelays(const int delays[4])
{
    // Writes absolute delays to outputs 0 to 3, clamping each one, with no linking; a null array
    // is refused.
    return runEdit(delays != nullptr, [&](Result &) {
        for (int j = 0; j < 4; ++j)
            g_CurData.out[j].main.setDelay(uint16_t(std::clamp(delays[j], 0, kDelayMax)));
    });
}

} // namespace ModelEdit
