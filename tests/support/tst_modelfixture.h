#pragma once
// The model in a known start state, the one the program has before its first
// read: records, sent copies, stored presets, lamps, link tables, current
// output and band, lock and lamp hold as initDeviceData leaves them; with
// ClearRequests also no request pending.
//
// build() arranges the live model from there, in one hold of the model
// lock that lasts until the statement ends:
//   ModelFixture::build().output(0).gain(300).muted().band(3).gain(650).frequency(4000);
//   ModelFixture::build().eqLinked({0, 2}).lrLinked({0, 1});
// output(), outputs() and everyOutput() choose the outputs the setters after
// them write, band() one band of each; gain() is then the band's gain, else
// the output's. Use it as one statement: a builder kept in a variable
// would hold the model lock against the link thread.

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "records/RequestFlags.h"

#include <QList>
#include <QMutexLocker>
#include <initializer_list>

struct ModelFixture {
    enum Requests { KeepRequests, ClearRequests };

    explicit ModelFixture(Requests requests = KeepRequests) { reset(requests); }

    static void reset(Requests requests = KeepRequests)
    {
        initDeviceData();
        if (requests == ClearRequests) {
            QMutexLocker lock(&g_ModelMutex);
            clearRequestFlags();
        }
    }

    class Build;
    static Build build();
};

class ModelFixture::Build
{
public:
    Build() : m_lock(&g_ModelMutex) {}
    Build(const Build &) = delete;
    Build &operator=(const Build &) = delete;

    // ---- what the setters below write --------------------------------------
    Build &output(int o) { return outputs({o}); }
    Build &outputs(std::initializer_list<int> list)
    {
        m_outputs = list;
        m_band = -1;
        return *this;
    }
    Build &everyOutput()
    {
        m_outputs.clear();
        for (int o = 0; o < kOutputCount; ++o)
            m_outputs << o;
        m_band = -1;
        return *this;
    }
    // A band (0..30) of each output chosen.
    Build &band(int b)
    {
        m_band = b;
        return *this;
    }

    // ---- a band, or the output's main item ------------------------------------
    // With a band chosen its gain (dB x 10 + 600), else the output gain (0..600).
    Build &gain(int value)
    {
        for (int o : qAsConst(m_outputs)) {
            if (m_band >= 0)
                g_CurData.out[o].band[m_band].setGainValue(uint16_t(value));
            else
                g_CurData.out[o].main.setGain(uint16_t(value));
        }
        return *this;
    }
    Build &frequency(int hz)
    {
        return eachBand([hz](EqBand &b) { b.setFrequency(uint16_t(hz)); });
    }
    Build &bandwidth(int index)
    {
        return eachBand([index](EqBand &b) { b.setBandwidth(uint16_t(index)); });
    }
    Build &bandType(int type)
    {
        return eachBand([type](EqBand &b) { b.type = uint8_t(type); });
    }

    Build &soundOn(bool on = true)
    {
        return eachMain([on](OutputMainItem &m) { m.soundOn = on ? 1 : 0; });
    }
    Build &muted() { return soundOn(false); }
    Build &polarity(int inverted)
    {
        return eachMain([inverted](OutputMainItem &m) { m.polarity = uint8_t(inverted); });
    }
    Build &delay(int samples)
    {
        return eachMain([samples](OutputMainItem &m) { m.setDelay(uint16_t(samples)); });
    }
    // Graphic EQ (true) or parametric (false).
    Build &geq(bool on = true)
    {
        return eachMain([on](OutputMainItem &m) { m.eqMode = on ? 1 : 0; });
    }

    // ---- link tables, channel types, the page ------------------------------------
    // The outputs share EQ edits (the first one's id).
    Build &eqLinked(std::initializer_list<int> list)
    {
        for (int o : list)
            g_LinkGroup[o] = *list.begin();
        return *this;
    }
    // The outputs share polarity, mute, gain and crossover (group id, not 0).
    Build &lrLinked(std::initializer_list<int> list, int group = 1)
    {
        for (int o : list)
            g_LRLinkGroup[o] = group;
        return *this;
    }
    Build &delayLinked(std::initializer_list<int> list, int group)
    {
        for (int o : list)
            g_DelayLinkGroup[o] = group;
        return *this;
    }
    Build &gainLinked(std::initializer_list<int> list, int group)
    {
        for (int o : list)
            g_GainLinkGroup[o] = group;
        return *this;
    }
    Build &solo(int o, bool on = true)
    {
        g_Solo[o] = on;
        return *this;
    }
    // The delays (samples) of outputs 1, 2, ... in order; the others keep theirs.
    Build &delays(std::initializer_list<int> samples)
    {
        int o = 0;
        for (int d : samples)
            g_CurData.out[o++].main.setDelay(uint16_t(d));
        return *this;
    }
    // The channel types of outputs 1, 2, ... in order; the others have none.
    Build &channelTypes(std::initializer_list<int> types)
    {
        for (int o = 0; o < kOutputCount; ++o)
            g_CurSys.b[kSysChannelType + o] = 0;
        int o = 0;
        for (int t : types)
            g_CurSys.b[kSysChannelType + o++] = uint8_t(t);
        return *this;
    }
    Build &currentOutput(int o)
    {
        g_CurOutput = o;
        return *this;
    }
    // The data carry the lock marker (or the unlocked one).
    Build &lockMarker(bool locked = true)
    {
        setLockMarker(locked);
        return *this;
    }
    // Everything live taken as sent: the change detector finds nothing.
    Build &allSent()
    {
        g_SentData = g_CurData;
        g_SentSys = g_CurSys;
        return *this;
    }

private:
    template <typename Fn>
    Build &eachBand(Fn fn)
    {
        Q_ASSERT(m_band >= 0);
        for (int o : qAsConst(m_outputs))
            fn(g_CurData.out[o].band[m_band]);
        return *this;
    }
    template <typename Fn>
    Build &eachMain(Fn fn)
    {
        for (int o : qAsConst(m_outputs))
            fn(g_CurData.out[o].main);
        return *this;
    }

    QMutexLocker m_lock;
    QList<int> m_outputs;
    int m_band = -1;
};

inline ModelFixture::Build ModelFixture::build()
{
    return Build();
}
