// Edits made through the response graph: band, bandwidth and crossover
// drags, and the whole-EQ reset and bypass. They write g_CurData directly;
// the change detector finds what to send.
#include "EQFilter.h"

#include "ChannelTables.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>

namespace {

bool carriesPhase(int output, int band)
{
    return band == phaseBandIndex(output) && g_CurData.out[output].band[band].type == 3;
}

} // namespace

void EQFilter::beginDrag(int x, int y, int item)
{
    if (!validItem(item)) {
        m_dragOffX = 0;
        m_dragOffY = 0;
        return;
    }
    const QRectF box = item == kHighPassItem ? m_hpBox
                       : item == kLowPassItem ? m_lpBox
                                              : m_itemBox[item];
    const int left = int(box.left());
    const int right = int(box.left() + box.width());
    const int top = int(box.top());
    const int bottom = int(box.top() + box.height());
    m_dragOffX = x - (left + right) / 2;
    m_dragOffY = y - (top + bottom) / 2;
}

bool EQFilter::dragBand(int x, int y, int band)
{
    if (!validBand(band) || m_plotH <= 0)
        return false;
    const int w = m_plotW;
    const int h = m_plotH;
    const int yy = std::clamp(y - m_dragOffY - kPlotTop, 0, h);
    const int oldFreq = m_freq[band];
    int freq = oldFreq;
    if (!m_geq) {
        const int xx = std::clamp(x - m_dragOffX - kPlotLeft, 0, w);
        freq = xToFreq(xx, w);
    }
    const int d = std::clamp(int(std::round(12.0 - 24.0 * yy / h)), -12, 12);
    m_flat = d == 0;

    const int oldGain = m_gain[band];
    bool changed = false;
    if (freq != oldFreq || d != int(gainToDb(oldGain)) || yy <= 0) {
        changed = true;
        const int gain = d * 10 + 600;
        const int diff = gain - oldGain;
        const bool freqChanged = freq != oldFreq;
        m_freq[band] = freq;
        m_gain[band] = gain;
        QMutexLocker l(&g_ModelMutex);
        const QVector<int> linked = linkedOutputs();
        EqBand &own = g_CurData.out[m_route].band[band];
        // A band carrying the bass phase keeps its phase value unless the
        // drag moves its frequency, which cancels the phase.
        if (own.type != 3 || freqChanged)
            own.setFrequency(uint16_t(freq));
        if (freqChanged && band == phaseBandIndex(m_route))
            own.type = 0;
        own.setGainValue(uint16_t(gain));

        for (int j : linked) {
            EqBand &other = g_CurData.out[j].band[band];
            const bool phase = carriesPhase(j, band);
            // The frequency it shows: its default one while it carries the phase.
            const int shown = phase ? g_DefaultData.out[j].band[band].frequency() : other.frequency();
            if (shown != freq) {
                other.setFrequency(uint16_t(freq));
                if (band == phaseBandIndex(j))
                    other.type = 0;
            }
            other.setGainValue(uint16_t(std::clamp(int(other.gainValue()) + diff, 480, 720)));
        }
    }
    layoutAll();
    return changed;
}

bool EQFilter::dragBandwidth(int x, int /*y*/, int band)
{
    if (!validBand(band))
        return false;
    const double fx = xToFreq(x - kPlotLeft, m_plotW);
    const double f = m_freq[band];
    double ratio;
    if (m_leftMarkDrag)
        ratio = f / fx;
    else if (m_rightMarkDrag)
        ratio = fx / f;
    else
        return true;
    setBandwidth(band, 2.0 * std::log2(ratio));
    return true;
}

void EQFilter::setBandwidth(int band, double octaves)
{
    if (!validBand(band))
        return;
    int index;
    if (std::isnan(octaves) || octaves < 0.05)
        index = 0;
    else if (octaves > 3.0)
        index = 295;
    else
        index = std::clamp(int((octaves - 0.05) / 0.01 + 0.05), 0, kQTableSize - 1);
    m_bw[band] = index;
    {
        QMutexLocker l(&g_ModelMutex);
        const uint16_t defaultFreq = g_DefaultData.out[m_route].band[band].frequency();
        QVector<int> outs = linkedOutputs();
        outs.prepend(m_route);
        for (int j : outs) {
            EqBand &b = g_CurData.out[j].band[band];
            b.setBandwidth(uint16_t(index));
            if (carriesPhase(j, band)) {
                b.type = 0;
                b.setFrequency(defaultFreq);
            }
        }
    }
    layoutBandwidthMarks(band);
    buildTotalCurve();
}

bool EQFilter::dragCrossover(int x, int /*y*/, int limit, int item)
{
    if (item != kHighPassItem && item != kLowPassItem)
        return false;
    const int xx = std::min(x - m_dragOffX - kPlotLeft, m_plotW);
    const int f = xToFreq(xx, m_plotW);
    // A side held at the other side's frequency does not change either.
    int &side = item == kHighPassItem ? m_hpFreq : m_lpFreq;
    // The limit is the other side's stored frequency, which may be out of range.
    const int next = std::clamp(item == kHighPassItem ? std::min(f, limit) : std::max(f, limit),
                                20, 20000);
    if (f == side || next == side)
        return false;
    side = next;
    layoutCrossoverLabels();
    buildTotalCurve();
    storeCrossoverFreq(item);
    return true;
}

void EQFilter::storeCrossoverFreq(int item)
{
    if (item != kHighPassItem && item != kLowPassItem)
        return;
    const bool hp = item == kHighPassItem;
    const int freq = std::clamp(hp ? m_hpFreq : m_lpFreq, 0, 65535);
    QMutexLocker l(&g_ModelMutex);
    CrossoverItem &own = g_CurData.out[m_route].crossover;
    const int diff = freq - (hp ? own.hpFreq() : own.lpFreq());
    if (hp)
        own.setHpFreq(uint16_t(freq));
    else
        own.setLpFreq(uint16_t(freq));

    const int group = g_LRLinkGroup[m_route];
    if (group == 0)
        return;
    for (int j = 0; j < kOutputCount; ++j) {
        if (j == m_route || g_LRLinkGroup[j] != group)
            continue;
        CrossoverItem &x = g_CurData.out[j].crossover;
        // Its other side bounds the move; taken within 20..20000 as well, so
        // that a stored value out of range cannot carry this one out too.
        if (hp) {
            const int bound = std::clamp(int(x.lpFreq()), 20, 20000);
            x.setHpFreq(uint16_t(std::min(std::clamp(x.hpFreq() + diff, 20, 20000), bound)));
        } else {
            const int bound = std::clamp(int(x.hpFreq()), 20, 20000);
            x.setLpFreq(uint16_t(std::max(std::clamp(x.lpFreq() + diff, 20, 20000), bound)));
        }
    }
}

void EQFilter::resetEQ()
{
    {
        QMutexLocker l(&g_ModelMutex);
        QVector<int> outs = linkedOutputs();
        outs.prepend(m_route);
        for (int j : outs) {
            for (int b = 0; b < kBandCount; ++b) {
                const EqBand &def = g_DefaultData.out[j].band[b];
                EqBand &cur = g_CurData.out[j].band[b];
                cur.setFrequency(def.frequency());
                cur.setGainValue(def.gainValue());
                cur.setBandwidth(def.bandwidth());
                g_EqBypassData.out[j].band[b].setGainValue(def.gainValue());
                g_BandBypassData.out[j].band[b].setGainValue(def.gainValue());
            }
            g_CurData.out[j].band[phaseBandIndex(j)].type = 0;
        }
    }
    reload();
}

void EQFilter::applyBypass(bool restore)
{
    {
        QMutexLocker l(&g_ModelMutex);
        QVector<int> outs = linkedOutputs();
        outs.prepend(m_route);
        for (int j : outs) {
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
        for (int b = 0; b < kBandCount; ++b)
            m_gain[b] = g_CurData.out[m_route].band[b].gainValue();
    }
    m_flat = restore ? 0 : 1;
    layoutAll();
}

void EQFilter::setGEQMode(bool geq, bool reset)
{
    m_geq = geq;
    if (reset)
        resetEQ();
}
