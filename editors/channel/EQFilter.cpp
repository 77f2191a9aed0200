/*
 * Loads one output's bands and crossover from the model and lays out the handle, label and
 * bandwidth-mark rectangles the graph draws. setPlotArea fixes size, route and the 0 dB line, then
 * reload reads the model and layoutAll places every item and rebuilds the total curve. Accessors
 * return empty rectangles, a flat curve or fixed values for indexes out of range.
 */
#include "EQFilter.h"

#include "records/ChannelTables.h"
#include "protocol/DeviceFrames.h"
#include "edit/ModelRead.h"

#include <algorithm>
#include <cmath>

namespace {

// Frequency range of a band or crossover handle on the plot.
int clampHz(int hz)
{
    return std::clamp(hz, 20, 20000);
}

QRectF edges(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

const EQFilter::Curve &flatCurve()
{
    static const EQFilter::Curve c{};
    return c;
}

} // namespace

EQFilter::EQFilter()
    : QObject(nullptr),
      m_fill(kGridSize + 2),
      m_class(kClassOutput),
      m_offText(tr("关闭"))
{
    m_curvePoints.reserve(kGridSize);
}

void EQFilter::setPlotArea(const QRect &plot, int route, int recordClass)
{
    m_plotW = std::max(0, plot.width());
    m_plotH = std::max(0, plot.height());
    if (route >= 0 && route < kOutputCount)
        m_route = route;
    m_class = recordClass;
    m_zeroDbY = dbToY(0, m_plotH) + kPlotTop;

    // The fill polygon starts on the 0 dB line: end points at the plot's left and right edges and
    // one point per grid frequency, whose y buildTotalCurve then replaces, so the area closes on 0
    // dB.
    m_fill.resize(kGridSize + 2);
    m_fill[0] = QPointF(kPlotLeft, m_zeroDbY);
    m_fill[kGridSize + 1] = QPointF(m_plotW + kPlotLeft, m_zeroDbY);
    for (int i = 0; i < kGridSize; ++i)
        m_fill[i + 1] = QPointF(freqToX(g_GridFreqs[i], m_plotW) + kPlotLeft, m_zeroDbY);
    reload();
}

void EQFilter::reload()
{
    loadBands();
    layoutAll();
}

void EQFilter::layoutAll()
{
    for (int b = 0; b < kBandCount; ++b)
        layoutBandLabel(b);
    layoutCrossoverLabels();
    buildTotalCurve();
}

void EQFilter::loadBands()
{
    const ModelRead::OutputWithDefaults data = ModelRead::outputWithDefaults(m_route);
    const OutputRecord &rec = data.live;
    const OutputRecord &def = data.defaults;
    for (int b = 0; b < kBandCount; ++b) {
        const EqBand &band = rec.band[b];
        // A band carrying the bass phase holds a phase value where the
        // frequency would be: it is shown at its default frequency.
        m_freq[b] = band.type == kBandTypeAllPass ? def.band[b].frequency() : band.frequency();
        // Bandwidth indexes are clamped into the Q table here; crossover values are copied as read
        // and bounded where they are used.
        m_bw[b] = std::clamp(int(band.bandwidth()), 0, kQTableSize - 1);
        m_gain[b] = band.gainValue();
    }
    const CrossoverItem &x = rec.crossover;
    m_hpFreq = x.hpFreq();
    m_hpSlope = x.hpSlope;
    m_hpFamily = x.hpFamily;
    m_lpFreq = x.lpFreq();
    m_lpSlope = x.lpSlope;
    m_lpFamily = x.lpFamily;
}

// ---- handle geometry -----------------------------------------------------------

void EQFilter::layoutBandLabel(int band)
{
    if (!validBand(band))
        return;
    const int w = m_plotW;
    const int h = m_plotH;
    // The 17-pixel handle is centred on the point, x kept in -8..w-8; its top stops at 0 and a box
    // past the bottom moves up to end at h.
    const int px = std::clamp(freqToX(clampHz(m_freq[band]), w) - 8, -8, std::max(-8, w - 8));
    int py = std::max(0, dbToY(gainToDb(m_gain[band]), h) - 8);
    int py2 = py + 16;
    if (py2 > h) {
        py = h - 16;
        py2 = h;
    }
    m_itemBox[band] = QRectF(px + kPlotLeft, py + kPlotTop, 17, 17);

    double left, right;
    // For w = 600: px 300 gives a label from 250 to 426, px below 60 the fixed span 30..177, and
    // px 505 or more the span 470..630.
    if (px + 95 < w) {
        if (px + 30 < 90) {
            left = 30;
            right = 177;
        } else {
            left = px - 50;
            right = px + 126;
        }
    } else {
        left = w - 130;
        right = w + 30;
    }
    double top = py + 40;
    double bottom = py2 + 40;
    // The label sits 40 pixels below the handle, or 20 above when its bottom is within 25 pixels
    // of the plot's end, e.g. h = 300 and py2 at 275 or more.
    if (py2 + 10 >= h - 15) {   // no room below the point
        top = py - 20;
        bottom = py2 - 20;
    }
    m_labelBox[band] = edges(left, top, right, bottom);
    layoutBandwidthMarks(band);
}

void EQFilter::layoutBandwidthMarks(int band)
{
    if (!validBand(band))
        return;
    const QRectF &box = m_itemBox[band];
    double c = box.top() + box.height() / 2;
    // The marks sit 18 pixels below the handle centre for zero or positive gain, above it for a
    // cut.
    c += gainToDb(m_gain[band]) >= 0 ? 18 : -18;
    // Bandwidth is 0.05 + 0.01 × index octaves, half on each side: index 95 gives 1 octave, so a
    // 1000 Hz band has marks near 1414 and 707 Hz.
    const double half = (0.05 + 0.01 * m_bw[band]) / 2;
    const double f = clampHz(m_freq[band]);
    const double edge = std::pow(2.0, half);
    const int xR = freqToX(int(f * edge), m_plotW);
    const int xL = freqToX(f / edge, m_plotW);
    const int top = int(c - 3);
    const int bottom = int(c + 3);
    m_rightMark[band] = QRect(QPoint(xR + 37, top), QPoint(xR + 43, bottom));
    m_leftMark[band] = QRect(QPoint(xL + 17, top), QPoint(xL + 23, bottom));
}

void EQFilter::layoutCrossoverLabels()
{
    const int w = m_plotW;
    const int h = m_plotH;

    const int xh = freqToX(m_hpFreq, w);
    int left = xh - 8;
    // The high-pass box's left edge is pinned to -8 when the point lies left of x 1 and to w-8
    // past w; the low-pass box is pinned only at the right.
    if (xh - 8 < -7)
        left = -8;
    if (xh + 8 > w + 8)
        left = w - 8;
    m_hpBox = QRectF(left + kPlotLeft, dbToY(-6, h) + kPlotTop, 17, 17);

    const int xl = freqToX(m_lpFreq, w);
    left = xl - 8;
    if (xl + 8 > w + 8)
        left = w - 8;
    m_lpBox = QRectF(left + kPlotLeft, dbToY(-9, h) + kPlotTop, 17, 17);

    m_itemBox[kHighPassItem] = m_hpBox;
    m_itemBox[kLowPassItem] = m_lpBox;

    // Each label reaches 55 pixels above the handle, below its bottom and 50 to its right, and
    // moves to w-36..w+30 when that right edge would pass w+30.
    auto label = [w](const QRectF &handle, double below) {
        const double top = handle.top() - 55;
        const double bottom = handle.bottom() + below;
        if (handle.right() + 50 <= w + 30)
            return edges(handle.left(), top, handle.right() + 50, bottom);
        return edges(w - 36, top, w + 30, bottom);
    };
    m_labelBox[kHighPassItem] = label(m_hpBox, 25);
    m_labelBox[kLowPassItem] = label(m_lpBox, 20);
}

QString EQFilter::itemLabelText(int item) const
{
    if (item == kHighPassItem || item == kLowPassItem) {
        // The off test uses the slope the model holds now, not the loaded one; slope 8 shows the
        // off text, any other the loaded frequency.
        const CrossoverItem x = ModelRead::crossoverState(m_route).crossover;
        const int slope = item == kHighPassItem ? x.hpSlope : x.lpSlope;
        if (slope == 8)
            return m_offText;
        return QString::number(item == kHighPassItem ? m_hpFreq : m_lpFreq) + QStringLiteral("Hz");
    }
    if (!validBand(item))
        return QString();
    const QString gain = m_flat ? QStringLiteral("0.0")
                                : QString::number(gainToDb(m_gain[item]), 'f', 1);
    return QString::number(m_freq[item]) + QStringLiteral("Hz  ")
           + QString::number(bwIndexToQ(m_bw[item]), 'f', 3) + QStringLiteral("Q  ")
           + gain + QStringLiteral("dB");
}

// ---- accessors -------------------------------------------------------------------

QRectF EQFilter::itemBox(int item) const
{
    return validItem(item) ? m_itemBox[item] : QRectF();
}

QRectF EQFilter::labelBox(int item) const
{
    return validItem(item) ? m_labelBox[item] : QRectF();
}

QRect EQFilter::leftMark(int band) const
{
    return validBand(band) ? m_leftMark[band] : QRect();
}

QRect EQFilter::rightMark(int band) const
{
    return validBand(band) ? m_rightMark[band] : QRect();
}

const EQFilter::Curve &EQFilter::bandCurve(int band) const
{
    return validBand(band) ? m_bandCurves[band] : flatCurve();
}

int EQFilter::bandFreq(int band) const
{
    return validBand(band) ? m_freq[band] : 0;
}

int EQFilter::bandBwIndex(int band) const
{
    return validBand(band) ? m_bw[band] : 0;
}

int EQFilter::bandGain(int band) const
{
    return validBand(band) ? m_gain[band] : 600;
}
