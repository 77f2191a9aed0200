// Edits made through the response graph: band, bandwidth and crossover
// drags, and the whole-EQ reset and bypass. They go through the edit path
// (ModelEdit), which follows the link tables and refuses locked data; the
// change detector finds what to send.
#include "EQFilter.h"

#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"

#include <algorithm>
#include <cmath>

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
        const int gain = d * 10 + kGainZero;
        // Frequency and gain in one edit: the linked outputs never see the
        // band half-changed. A band carrying the bass phase keeps it while
        // its frequency stays.
        if (!ModelEdit::dragBand(m_route, band, freq, gain).refused) {
            m_freq[band] = freq;
            m_gain[band] = gain;
            changed = true;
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
    if (ModelEdit::setBandBandwidth(m_route, band, index).refused)
        return;
    m_bw[band] = index;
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
    const ModelEdit::Side side = hp ? ModelEdit::Side::HighPass : ModelEdit::Side::LowPass;
    const ModelEdit::Result r = ModelEdit::dragCrossoverFrequency(m_route, side, hp ? m_hpFreq : m_lpFreq);
    if (r.refused) {
        // Locked: the handle goes back to what the model holds.
        loadBands();
        layoutCrossoverLabels();
        buildTotalCurve();
    }
}

void EQFilter::resetEQ()
{
    ModelEdit::resetEq(m_route);
    reload();
}

void EQFilter::applyBypass(bool restore)
{
    if (ModelEdit::applyEqBypass(m_route, restore).refused)
        return;
    const OutputRecord rec = ModelRead::output(m_route);
    for (int b = 0; b < kBandCount; ++b)
        m_gain[b] = rec.band[b].gainValue();
    m_flat = restore ? 0 : 1;
    layoutAll();
}

void EQFilter::setGEQMode(bool geq, bool reset)
{
    m_geq = geq;
    if (reset)
        resetEQ();
}
