// CRQStatic: construction, set-up, the refresh operations and the pane
// contract.
#include "CRQStatic.h"

#include "Circlewidget.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "edit/ModelRead.h"
#include "UiGlobals.h"

#include <QResizeEvent>
#include <algorithm>

namespace {
constexpr int kGridFreqs[27] = {20,   30,   40,   50,   60,   70,   80,   90,   100,
                                200,  300,  400,  500,  600,  700,  800,  900,  1000,
                                2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};
} // namespace

// Starts with m_setUp false, so resizeEvent does nothing until the first setupGraph call.
CRQStatic::CRQStatic(QWidget *parent)
    : QLabel(parent), Pane(this), m_class(kClassOutput), m_filter(std::make_unique<EQFilter>())
{
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The round handle is a child widget, so Qt deletes it with this label; it stays hidden until
    // placeRoundHandle finds a shown selected item.
    m_handle = new Circlewidget(this);
    m_handle->setColor(QColor(QStringLiteral("#00d000")));
    m_handle->hideHandle();
    // The readout font scales with the UI scale and is never below 1 pixel; for example, a scale
    // of 1.5 gives 18 pixels.
    m_font = labelFont(std::max(1, int(12 * g_UiScale)));
}

CRQStatic::~CRQStatic() = default;

QFont CRQStatic::labelFont(int pixelSize)
{
    // The family alone: a font that names no family list takes the
    // application's list, whose first families would win over "Arial".
    QFont font(QStringLiteral("Arial"));
    font.setFamilies({QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    return font;
}

// The order matters: the filter and the grid x positions must be current before prepareStaticLayer
// takes its layer inputs, and the cache's plot must be set before refreshCache.
void CRQStatic::setupGraph(const QRect &widgetRect, int recordClass, int route)
{
    m_selectedItem = -1;
    m_class = recordClass;
    m_route = std::clamp(route, 0, kOutputCount - 1);
    // Routes 0 to 3 show 10 bands and every other route shows 6.
    m_shownBands = m_route < 4 ? 10 : 6;
    // Margins of 30 left, 10 top, 14 right and 24 bottom (corners inclusive).
    const int w = std::max(widgetRect.width(), 60);
    // The 60-pixel minimum keeps the plot non-empty; a 400×200 widget gives a plot from (30,10) to
    // (385,175), which is 356 by 166 pixels.
    const int h = std::max(widgetRect.height(), 60);
    m_plotRect = QRect(QPoint(30, 10), QPoint(w - 15, h - 25));
    m_clipRect = m_plotRect;
    m_filter->setPlotArea(m_plotRect, m_route, m_class);
    for (int i = 0; i < 27; ++i)
        m_gridX[i] = freqToX(kGridFreqs[i], m_plotRect.width()) + 30;
    m_cache.setPlot(m_plotRect);
    m_setUp = true;
    prepareStaticLayer();
    refreshCache();
    placeRoundHandle();
    update();
}

void CRQStatic::refreshCache()
{
    m_cache.refresh(*m_filter);
}

void CRQStatic::refreshCurves(int item)
{
    m_selectedItem = item;
    m_hoverItem = item;
    // Reloads the filter from the model, unlike recomputeCurves, which keeps the filter's data and
    // only sets its plot geometry again.
    m_filter->reload();
    refreshCache();
    placeRoundHandle();
    update();
}

void CRQStatic::selectItem(int item)
{
    m_selectedItem = item;
    m_hoverItem = item;
    placeRoundHandle();
    update();
}

void CRQStatic::recomputeCurves(int item)
{
    m_selectedItem = item;
    m_hoverItem = item;
    m_filter->setPlotArea(m_plotRect, m_route, m_class);
    refreshCache();
    placeRoundHandle();
    update();
}

void CRQStatic::setGEQMode(bool geq, bool resetEQ)
{
    m_geq = geq;
    m_handle->setGEQMode(geq);
    m_filter->setGEQMode(geq, resetEQ);
    // Keeps the current selection while handle positions and curves are recomputed for the new
    // mode.
    recomputeCurves(m_selectedItem);
}

void CRQStatic::resetEQ()
{
    m_filter->resetEQ();
    recomputeCurves(m_selectedItem);
}

void CRQStatic::applyBypass(bool restore)
{
    m_filter->applyBypass(restore);
    recomputeCurves(m_selectedItem);
}

void CRQStatic::setFlat(bool flat)
{
    // No cache refresh or handle move happens here, only a repaint.
    m_filter->setFlat(flat ? 1 : 0);
    update();
}

bool CRQStatic::isFlat() const
{
    return m_filter->flat() != 0;
}

void CRQStatic::setBandPointsHidden(bool hidden)
{
    m_bandPointsHidden = hidden;
    placeRoundHandle();
    update();
}

void CRQStatic::setCrossoverPointsHidden(bool hidden)
{
    m_crossoverPointsHidden = hidden;
    placeRoundHandle();
    update();
}

void CRQStatic::refreshPane(bool channelOnly)
{
    const ModelRead::CurrentMode mode = ModelRead::currentOutputMode();
    const int current = mode.output;
    const bool geq = mode.geq;
    // A new current output: the graph is set up for it.
    if (!m_setUp || current != m_route)
        setupGraph(rect(), kClassOutput, current);
    setGEQMode(geq, false);
    if (!channelOnly)
        refreshCurves(-1);
}

bool CRQStatic::showsChange(const ModelChange &c) const
{
    const int current = std::clamp(g_CurOutput, 0, kOutputCount - 1);
    // Any output's bands or crossover count, because other outputs' curves can be visible; for the
    // current output, its Main data (the EQ mode) also counts.
    return c.touchesAnyOutput(ModelChange::Bands | ModelChange::Crossover)
           || c.touches(current, ModelChange::Main) || c.locked;
}

void CRQStatic::modelChanged(const ModelChange &c)
{
    if (!showsChange(c))
        return;
    const ModelRead::CurrentMode mode = ModelRead::currentOutputMode();
    const int current = mode.output;
    const bool geq = mode.geq;
    // A lock change, a graph not yet set up, or a new current output takes the full refresh, which
    // clears the selection.
    if (c.locked || !m_setUp || current != m_route) {
        refreshPane(false);
        return;
    }
    if (geq != m_geq) {
        // setGEQMode already recomputes the curves and places the handle, so nothing further is
        // needed.
        setGEQMode(geq, false);
        return;
    }
    // The graph's own drag has its filter up to date already.
    if (c.origin != this && c.touches(m_route, ModelChange::Bands | ModelChange::Crossover))
        m_filter->reload();
    refreshCache();
    placeRoundHandle();
    update();
}

void CRQStatic::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A resize with an unchanged size, or one before the first set-up, is ignored.
    if (m_setUp && event->size() != event->oldSize())
        setupGraph(rect(), m_class, m_route);
}

void CRQStatic::paneLockChanged(bool)
{
    placeRoundHandle();
    update();
}

QColor CRQStatic::curveColor(int output)
{
    static const char *const kColours[16] = {
        "#2597ee", "#f11313", "#9a0006", "#e66f1d", "#dab211", "#a09f0c", "#03853c", "#1dab11",
        "#009495", "#1f52e4", "#7200a7", "#a70371", "#7c58ff", "#7c58ff", "#7c58ff", "#7c58ff"};
    // Out-of-range outputs are clamped to 0..15; outputs 12 to 15 share one colour.
    return QColor(QLatin1String(kColours[std::clamp(output, 0, 15)]));
}
