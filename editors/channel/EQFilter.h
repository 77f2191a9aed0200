#pragma once
// Response curves and handle geometry of one output's EQ, as the response
// graph shows them, and the edits the graph makes by the mouse.
//
// Items: 0..30 are the EQ bands of the output, 31 the high-pass and 32 the
// low-pass side of its crossover. Coordinates are pixels of the graph widget,
// whose plot area starts at (30, 10). Curves are in dB on the 241-point grid
// g_GridFreqs, evaluated for a 96 kHz sampling rate.
//
// Everything read from the model is treated as untrusted: out-of-range
// frequencies, bandwidth indexes, slopes and families give finite curves and
// handles inside the plot. Edits go through the edit path (ModelEdit), which
// follows the link tables and refuses edits while the data are locked.
// GUI thread only.

#include "records/Conversions.h"
#include "records/DeviceData.h"

#include <QObject>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>
#include <array>

class EQFilter : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHighPassItem = 31;
    static constexpr int kLowPassItem = 32;
    static constexpr int kItemCount = 33;
    static constexpr int kPlotLeft = 30;
    static constexpr int kPlotTop = 10;

    using Curve = std::array<double, kGridSize>;

    EQFilter();

    // Set-up and refresh.
    void setPlotArea(const QRect &plot, int route, int recordClass);
    void reload();
    void loadBands();
    void buildTotalCurve();
    void computePeakingCurve(int band);
    void computeHighPassCurve();
    void computeLowPassCurve();
    void layoutBandLabel(int band);
    void layoutCrossoverLabels();
    void layoutBandwidthMarks(int band);
    QString itemLabelText(int item) const;

    // Mouse edits; the bools tell whether anything changed.
    void beginDrag(int x, int y, int item);
    bool dragBand(int x, int y, int band);
    bool dragBandwidth(int x, int y, int band);
    bool dragCrossover(int x, int y, int limit, int item);
    void setBandwidth(int band, double octaves);
    void storeCrossoverFreq(int item);

    // Whole-EQ operations.
    void resetEQ();
    void applyBypass(bool restore);
    void setGEQMode(bool geq, bool resetEQ);

    // State the graph sets.
    int dragItem() const { return m_dragItem; }
    void setDragItem(int item) { m_dragItem = item; }
    bool leftMarkDrag() const { return m_leftMarkDrag; }
    bool rightMarkDrag() const { return m_rightMarkDrag; }
    void setMarkDrag(bool left, bool right) { m_leftMarkDrag = left; m_rightMarkDrag = right; }
    int flat() const { return m_flat; }
    void setFlat(int flat) { m_flat = flat; }
    bool geqMode() const { return m_geq; }

    // Geometry (empty rectangles for an item out of range).
    QRectF itemBox(int item) const;
    QRectF labelBox(int item) const;
    QRect leftMark(int band) const;
    QRect rightMark(int band) const;
    QRectF highPassBox() const { return m_hpBox; }
    QRectF lowPassBox() const { return m_lpBox; }
    const QVector<QPointF> &curvePoints() const { return m_curvePoints; }
    const QPolygonF &fillPolygon() const { return m_fill; }
    const Curve &curveX() const { return m_curveX; }
    const Curve &curveY() const { return m_curveY; }
    int dragOffsetX() const { return m_dragOffX; }
    int dragOffsetY() const { return m_dragOffY; }

    // Curves in dB (a flat curve for a band out of range).
    const Curve &totalCurve() const { return m_total; }
    const Curve &highPassCurve() const { return m_hpCurve; }
    const Curve &lowPassCurve() const { return m_lpCurve; }
    const Curve &bandCurve(int band) const;

    // What the filter holds of the route.
    int plotWidth() const { return m_plotW; }
    int plotHeight() const { return m_plotH; }
    int route() const { return m_route; }
    int recordClass() const { return m_class; }
    int bandCount() const { return kBandCount; }
    int zeroDbY() const { return m_zeroDbY; }
    int bandFreq(int band) const;
    int bandBwIndex(int band) const;
    int bandGain(int band) const;
    int highPassFreq() const { return m_hpFreq; }
    int highPassSlope() const { return m_hpSlope; }
    int highPassFamily() const { return m_hpFamily; }
    int lowPassFreq() const { return m_lpFreq; }
    int lowPassSlope() const { return m_lpSlope; }
    int lowPassFamily() const { return m_lpFamily; }
    const QString &offText() const { return m_offText; }

private:
    static bool validBand(int band) { return band >= 0 && band < kBandCount; }
    static bool validItem(int item) { return item >= 0 && item < kItemCount; }
    void layoutAll();

    std::array<QRectF, kItemCount> m_itemBox;
    std::array<QRect, kBandCount> m_leftMark;
    std::array<QRect, kBandCount> m_rightMark;
    QRectF m_hpBox;
    QRectF m_lpBox;
    std::array<QRectF, kItemCount> m_labelBox;
    QVector<QPointF> m_curvePoints;
    QPolygonF m_fill;
    Curve m_curveY{};
    Curve m_curveX{};
    int m_dragItem = -1;
    bool m_leftMarkDrag = false;
    bool m_rightMarkDrag = false;
    int m_flat = 0;
    int m_plotW = 0;
    int m_plotH = 0;
    Curve m_total{};
    Curve m_hpCurve{};
    Curve m_lpCurve{};
    std::array<Curve, kBandCount> m_bandCurves{};
    int m_dragOffX = 0;
    int m_dragOffY = 0;
    int m_class;
    bool m_geq = true;
    int m_route = 0;
    int m_zeroDbY = 0;
    std::array<int, kBandCount> m_freq{};
    std::array<int, kBandCount> m_bw{};
    std::array<int, kBandCount> m_gain{};
    int m_hpFreq = 20;
    int m_hpSlope = 8;
    int m_hpFamily = 0;
    int m_lpFreq = 20000;
    int m_lpSlope = 8;
    int m_lpFamily = 0;
    QString m_offText;

    // What each computed curve was computed from (buildTotalCurve skips the
    // unchanged ones); -1 before the first computation.
    struct BandKey {
        int grid = -1, bw = -1, gain = -1;
        bool operator==(const BandKey &o) const { return grid == o.grid && bw == o.bw && gain == o.gain; }
    };
    struct SideKey {
        int freq = -1, family = -1, slope = -1;
        bool operator==(const SideKey &o) const
        {
            return freq == o.freq && family == o.family && slope == o.slope;
        }
    };
    std::array<BandKey, kBandCount> m_bandKey{};
    SideKey m_hpKey;
    SideKey m_lpKey;
};
