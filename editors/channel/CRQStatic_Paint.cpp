// CRQStatic: painting. The grid and the watermark are one cached layer;
// the curves come from the curve cache; paintEvent computes nothing.
#include "CRQStatic.h"

#include "Circlewidget.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "edit/ModelRead.h"
#include "SkinImages.h"
#include "UiGlobals.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMutexLocker>
#include <QPainter>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

const QColor kCurve(QStringLiteral("#00d000"));
const QColor kFrame(QStringLiteral("#929292"));
const QColor kGridLine(QStringLiteral("#57595a"));
const QColor kAxisText(QStringLiteral("#d9dfe3"));
const QColor kLabelText(QStringLiteral("#ffffff"));
const QColor kHandle(QStringLiteral("#61686d"));
const QColor kHandleText(QStringLiteral("#eeeee9"));

// A band's readout keeps this far from a crossover handle; moved to the
// other side of its point it shifts by the distance between the label's
// two places.
constexpr qreal kReadoutGap = 2;
constexpr qreal kReadoutFlip = 60;

const char *const kDbLabels[9] = {"+12", "+9", "+6", "+3", "0", "-3", "-6", "-9", "-12"};

struct FreqLabel {
    int hz;
    const char *text;
    int offset;
};
const FreqLabel kFreqLabels[9] = {{30, "30", 23},   {100, "100", 20}, {200, "200", 20},
                                  {500, "500", 20}, {1000, "1K", 23}, {2000, "2K", 23},
                                  {5000, "5K", 23}, {10000, "10K", 23}, {20000, "20K", 18}};

// The y of the grid's i-th row line (0 the top edge, 8 the bottom one).
int rowY(const QRect &plot, int i)
{
    const int rows = plot.bottom() - plot.top() + 1;
    return plot.top() + int(rows * 0.125 * i);
}

QPen linePen(const QColor &c, qreal width)
{
    return QPen(c, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// A curve 2 pixels wide: three 1-pixel strokes around the curve, on the
// corners of a small triangle, cover about 2 pixels across in every
// direction. A 1-pixel pen takes the painter's fast line drawer; a wider
// one outlines every segment and its joins, several times slower, and a
// drag repaints up to seven curves per frame. On a scaled screen a pen one
// logical pixel wide is wider than one device pixel, so there the curve is
// laid from strokes one device pixel wide (cosmetic): on its line and on a
// hexagon around it, as wide across as the three strokes are at 1x.
void drawCurve(QPainter &p, const QPolygonF &curve, const QColor &c)
{
    if (curve.size() < 2)
        return;
    p.setBrush(Qt::NoBrush);
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1;
    if (ratio <= 1) {
        static const QPointF kOffsets[3] = {{0, -0.58}, {-0.5, 0.29}, {0.5, 0.29}};
        p.setPen(QPen(c, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        for (const QPointF &o : kOffsets) {
            p.translate(o);
            p.drawPolyline(curve);
            p.translate(-o);
        }
        return;
    }
    QPen pen(c, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(true);
    p.setPen(pen);
    // 2.16 logical pixels across, less the stroke's own device pixel.
    const qreal radius = (2.16 * ratio - 1) / 2 / ratio;
    static const QPointF kHexagon[7] = {{0, 0},          {1, 0},          {0.5, 0.866},
                                        {-0.5, 0.866},   {-1, 0},         {-0.5, -0.866},
                                        {0.5, -0.866}};
    for (const QPointF &unit : kHexagon) {
        const QPointF o = unit * radius;
        p.translate(o);
        p.drawPolyline(curve);
        p.translate(-o);
    }
}

} // namespace

bool CRQStatic::LayerInputs::operator==(const LayerInputs &o) const
{
    return size == o.size && pixelRatio == o.pixelRatio && scale == o.scale && theme == o.theme
        && plot == o.plot && gridX == o.gridX && fontPixels == o.fontPixels;
}

CRQStatic::LayerInputs CRQStatic::layerInputs() const
{
    LayerInputs in;
    in.size = size().expandedTo(QSize(1, 1));
    in.pixelRatio = devicePixelRatioF();
    in.scale = g_UiScale;
    in.theme = g_ThemeOutput;
    in.plot = m_plotRect;
    std::copy(std::begin(m_gridX), std::end(m_gridX), in.gridX.begin());
    in.fontPixels = m_font.pixelSize();
    return in;
}

// Starts the worker on the layer for the graph as it is now set up, unless
// that layer is drawn or being drawn.
void CRQStatic::prepareStaticLayer()
{
    const LayerInputs in = layerInputs();
    if ((!m_static.isNull() && m_staticInputs == in) || (m_pendingLayer.valid() && m_pendingInputs == in))
        return;
    if (m_pendingLayer.valid())
        m_pendingLayer.wait();
    m_pendingInputs = in;
    m_pendingLayer = std::async(std::launch::async, &CRQStatic::drawStaticGrid, in);
}

const QPixmap &CRQStatic::staticLayer()
{
    const LayerInputs in = layerInputs();
    if (!m_static.isNull() && m_staticInputs == in)
        return m_static;
    QImage image;
    if (m_pendingLayer.valid()) {
        QImage drawn = m_pendingLayer.get();
        if (m_pendingInputs == in)
            image = std::move(drawn);
    }
    if (image.isNull())
        image = drawStaticGrid(in);
    drawStaticLabels(image, in);
    m_static = QPixmap::fromImage(std::move(image));
    m_staticInputs = in;
    return m_static;
}

// Any thread: images only, no pixmap and no font.
QImage CRQStatic::drawStaticGrid(const LayerInputs &in)
{
    // At the screen's pixels (a scaled desktop): the lines and labels are
    // drawn as sharp as the screen shows them, the watermark is scaled.
    const qreal ratio = in.pixelRatio > 0 ? in.pixelRatio : 1;
    const QSize pixels(int(std::ceil(in.size.width() * ratio)),
                       int(std::ceil(in.size.height() * ratio)));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);

    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    if (ratio != 1)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    const float s = in.scale;
    QImage logo = readSkinImage(in.theme + QStringLiteral("LOGO"));
    if (!logo.isNull()) {
        if (s != 1.0f)
            logo = logo.scaled(int(logo.width() * s), int(logo.height() * s), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
        p.drawImage(int(250 * s), int(50 * s), logo);
    }

    const int x1 = in.plot.left(), y1 = in.plot.top();
    const int x2 = in.plot.right(), y2 = in.plot.bottom();

    // 1-pixel lines on pixel centres, so that they stay crisp.
    p.save();
    p.translate(0.5, 0.5);
    p.setPen(linePen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)).adjusted(0, 0, -1, -1));
    p.setPen(linePen(kGridLine, 1));
    for (int i = 1; i < 27; ++i)
        p.drawLine(QPointF(in.gridX[i], y1 + 1), QPointF(in.gridX[i], y2));
    for (int i = 1; i <= 7; ++i)
        p.drawLine(QPointF(x1, rowY(in.plot, i)), QPointF(x2, rowY(in.plot, i)));
    p.restore();
    p.end();
    return layer;
}

// The axis labels, over the grid. On the GUI thread, which loads the
// labels' font for the handles anyway: a font a worker loads holds Qt's
// font lock, which every text layout of the GUI thread takes, while the
// window is still being built.
void CRQStatic::drawStaticLabels(QImage &layer, const LayerInputs &in)
{
    const qreal ratio = in.pixelRatio > 0 ? in.pixelRatio : 1;
    QPainter p(&layer);
    p.setRenderHint(QPainter::Antialiasing);
    if (ratio != 1)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setFont(labelFont(in.fontPixels));
    p.setPen(kAxisText);
    for (int i = 0; i <= 8; ++i)
        p.drawText(QPointF(5, rowY(in.plot, i) + 5), QLatin1String(kDbLabels[i]));
    const int base = (in.plot.bottom() - in.plot.top()) + 26;
    for (const FreqLabel &l : kFreqLabels)
        p.drawText(QPointF(freqToX(l.hz, in.plot.width()) + l.offset, base),
                   QLatin1String(l.text));
}

void CRQStatic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, staticLayer());
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(m_clipRect);
    if (g_Locked)
        paintLocked(p);
    else
        paintCurves(p);
}

void CRQStatic::paintLocked(QPainter &p)
{
    const int y = m_plotRect.top() + (m_plotRect.height()) / 2;
    p.setPen(linePen(kCurve, 2));
    p.drawLine(m_plotRect.left(), y, m_plotRect.right(), y);
}

void CRQStatic::paintCurves(QPainter &p)
{
    // The area between the current output's total and the 0 dB line.
    p.save();
    p.setOpacity(0.6);
    p.setPen(kCurve);
    p.setBrush(kCurve);
    p.drawPolygon(m_filter->fillPolygon(), Qt::OddEvenFill);
    p.restore();

    for (int i = 0; i < kOutputCount; ++i) {
        if (i == m_route || !g_CurveVisible[i])
            continue;
        drawCurve(p, m_cache.path(i), curveColor(i));
    }
    drawCurve(p, m_cache.path(m_route), kCurve);

    // Handles, labels and marks may reach past the plot's edge (a band at
    // 20 Hz or 20 kHz has its handle centred on the frame): they are drawn
    // whole, as far as the widget reaches, where the mouse finds them.
    p.setClipping(false);
    p.setFont(m_font);
    for (int b = 0; b < m_shownBands; ++b)
        if (itemShown(b))
            paintHandle(p, b, handleText(b));
    for (int item : {kHighPassItem, kLowPassItem})
        if (itemShown(item))
            paintHandle(p, item, handleText(item));

    const int sel = m_selectedItem;
    if (sel < 0 || sel >= EQFilter::kItemCount)
        return;
    p.setPen(kLabelText);
    p.drawText(readoutBox(sel), Qt::AlignCenter, m_filter->itemLabelText(sel));
    if (sel < kBandCount) {
        p.setPen(linePen(kCurve, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_filter->leftMark(sel));
        p.drawRect(m_filter->rightMark(sel));
    }
}

void CRQStatic::paintHandle(QPainter &p, int item, const QString &text)
{
    if (item == m_selectedItem)
        return;   // the round handle is over it
    const QRectF box = m_filter->itemBox(item);
    p.setPen(kHandle);
    p.setBrush(kHandle);
    p.drawEllipse(box);
    p.setPen(kHandleText);
    p.drawText(box, Qt::AlignCenter, text);
}

QRectF CRQStatic::readoutBox(int item) const
{
    const QRectF label = m_filter->labelBox(item);
    if (item < 0 || item >= m_shownBands)
        return label;
    auto grown = [](const QRectF &r) {
        return r.adjusted(-kReadoutGap, -kReadoutGap, kReadoutGap, kReadoutGap);
    };
    QVector<QRectF> crossovers;
    for (int side : {kHighPassItem, kLowPassItem})
        if (itemShown(side))
            crossovers << grown(m_filter->itemBox(side));
    const QString text = m_filter->itemLabelText(item);
    const QFontMetricsF metrics(m_font);
    auto textIn = [&](const QRectF &box) {
        return metrics.boundingRect(box, Qt::AlignCenter, text);
    };
    auto hits = [](const QRectF &t, const QVector<QRectF> &in) {
        return std::any_of(in.begin(), in.end(), [&](const QRectF &r) { return t.intersects(r); });
    };
    const QRectF atLabel = textIn(label);
    if (!hits(atLabel, crossovers))
        return label;

    // Elsewhere only where the readout stays whole inside the graph and
    // clear of every handle and of the round handle, and if there is such a
    // place, of the band's marks too: first moved sideways off each
    // crossover handle it covers (the nearer way first), then on the other
    // side of its point (the place the label takes when there is no room
    // below).
    QVector<QRectF> handles = crossovers;
    for (int b = 0; b < m_shownBands; ++b)
        if (b != item && itemShown(b))
            handles << grown(m_filter->itemBox(b));
    const QRectF point = m_filter->itemBox(item);
    handles << point.adjusted(-12, -12, 12, 12);
    const QVector<QRectF> marks{grown(m_filter->leftMark(item)), grown(m_filter->rightMark(item))};
    const QRectF whole = rect();
    auto clear = [&](const QRectF &box, bool ofMarks) {
        const QRectF t = textIn(box);
        return whole.contains(t) && !hits(t, handles) && !(ofMarks && hits(t, marks));
    };
    QVector<QRectF> candidates;
    for (const QRectF &h : qAsConst(crossovers)) {
        if (!atLabel.intersects(h))
            continue;
        const qreal toLeft = h.left() - atLabel.right();
        const qreal toRight = h.right() - atLabel.left();
        if (-toLeft <= toRight)
            candidates << label.translated(toLeft, 0) << label.translated(toRight, 0);
        else
            candidates << label.translated(toRight, 0) << label.translated(toLeft, 0);
    }
    candidates << label.translated(0, label.top() > point.top() ? -kReadoutFlip : kReadoutFlip);
    for (bool ofMarks : {true, false})
        for (const QRectF &box : qAsConst(candidates))
            if (clear(box, ofMarks))
                return box;
    return label;
}

QRectF CRQStatic::readoutRect(int item) const
{
    return QFontMetricsF(m_font).boundingRect(readoutBox(item), Qt::AlignCenter,
                                              m_filter->itemLabelText(item));
}

QString CRQStatic::handleText(int item) const
{
    if (item == kHighPassItem)
        return QStringLiteral("H");
    if (item == kLowPassItem)
        return QStringLiteral("L");
    return QString::number(item + 1);
}

bool CRQStatic::itemShown(int item) const
{
    if (item >= 0 && item < m_shownBands)
        return !m_bandPointsHidden;
    if (item != kHighPassItem && item != kLowPassItem)
        return false;
    if (m_crossoverPointsHidden)
        return false;
    const CrossoverOffItem off = ModelRead::crossoverState(m_route).off;
    return item == kHighPassItem ? off.hpOff == 0 : off.lpOff == 0;
}

void CRQStatic::placeRoundHandle()
{
    const int sel = m_selectedItem;
    if (g_Locked || isPaneLocked() || !itemShown(sel)) {
        if (!m_handle->geometry().isNull() || m_handle->isAnimating())
            m_handle->hideHandle();
        return;
    }
    // The box enlarged by 12 pixels on every side, less where the widget's
    // edge is nearer: the handle stays centred on its item and whole.
    const QRectF box = m_filter->itemBox(sel);
    const int room = std::min({int(box.left()), int(box.top()),
                               width() - int(std::ceil(box.left() + box.width())),
                               height() - int(std::ceil(box.top() + box.height()))});
    const int m = std::clamp(room, 0, 12);
    const QRect g(int(box.x() - m), int(box.y() - m), int(box.width() + 2 * m),
                  int(box.height() + 2 * m));
    if (m_handle->geometry() != g)
        m_handle->setGeometry(g);
    const QString text = handleText(sel);
    if (m_handle->text() != text)
        m_handle->setText(text);
    m_handle->setAnimating(true);
}
