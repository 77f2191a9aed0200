// CRQStatic: hover, press, drag and release.
//
// Hover priority: the low-pass handle over the high-pass handle over the
// bands (the first shown band hit). A switched-off crossover side has no
// handle: it is neither hovered nor pressed nor dragged, and the frequency
// saved for it bounds the other side's drag.
#include "CRQStatic.h"

#include "records/DeviceData.h"
#include "edit/ModelEvents.h"
#include "edit/ModelRead.h"

#include <QMouseEvent>

CRQStatic::SideState CRQStatic::sideState() const
{
    SideState s;
    const ModelRead::CrossoverState o = ModelRead::crossoverState(m_route);
    s.hpOff = o.off.hpOff != 0;
    s.lpOff = o.off.lpOff != 0;
    s.hpLimit = s.hpOff ? o.off.hpSaved() : o.crossover.hpFreq();
    s.lpLimit = s.lpOff ? o.off.lpSaved() : o.crossover.lpFreq();
    return s;
}

int CRQStatic::bandAt(const QPoint &pos, Mark *mark) const
{
    *mark = Mark::None;
    if (m_bandPointsHidden)
        return -1;
    // Marks exist for the bands only (0..30): a mark hit always names a band.
    for (int b = 0; b < m_shownBands; ++b) {
        if (m_filter->leftMark(b).contains(pos)) {
            *mark = Mark::Left;
            return b;
        }
        if (m_filter->rightMark(b).contains(pos)) {
            *mark = Mark::Right;
            return b;
        }
        if (m_filter->itemBox(b).contains(pos))
            return b;
    }
    return -1;
}

int CRQStatic::crossoverAt(const QPoint &pos, const SideState &sides) const
{
    if (m_crossoverPointsHidden)
        return -1;
    if (!sides.lpOff && m_filter->lowPassBox().contains(pos))
        return kLowPassItem;
    if (!sides.hpOff && m_filter->highPassBox().contains(pos))
        return kHighPassItem;
    return -1;
}

void CRQStatic::mousePressEvent(QMouseEvent *event)
{
    // Nothing was ever under the pointer: the press does nothing.
    if (m_hoverItem < 0)
        return;
    const QPoint pos = event->localPos().toPoint();
    Mark mark;
    const int band = bandAt(pos, &mark);
    m_filter->setMarkDrag(mark == Mark::Left, mark == Mark::Right);
    int item;
    if (mark != Mark::None) {
        // A bandwidth mark drags its own band, whatever the hover item.
        item = band;
    } else if (band >= 0) {
        item = m_hoverItem;
    } else {
        if (crossoverAt(pos, sideState()) < 0) {
            QLabel::mousePressEvent(event);
            return;
        }
        item = m_hoverItem;
    }
    m_filter->setDragItem(item);
    m_selectedItem = item;
    m_filter->beginDrag(pos.x(), pos.y(), item);
    emit eqChanged(item, false);
    placeRoundHandle();
    update();
    QLabel::mousePressEvent(event);
}

void CRQStatic::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->localPos().toPoint();
    if (m_filter->dragItem() >= 0 && (event->buttons() & Qt::LeftButton))
        drag(pos);
    else
        hover(pos);
    QLabel::mouseMoveEvent(event);
}

void CRQStatic::drag(const QPoint &pos)
{
    // The drag's edits: the graph is their origin (its filter is up to date).
    const ModelEvents::Origin origin(this);
    const int item = m_filter->dragItem();
    const SideState sides = sideState();
    bool changed = false;
    if (m_filter->leftMarkDrag() || m_filter->rightMarkDrag()) {
        changed = m_filter->dragBandwidth(pos.x(), pos.y(), item);
    } else if (item == kHighPassItem) {
        if (!sides.hpOff)
            changed = m_filter->dragCrossover(pos.x(), pos.y(), sides.lpLimit, item);
    } else if (item == kLowPassItem) {
        if (!sides.lpOff)
            changed = m_filter->dragCrossover(pos.x(), pos.y(), sides.hpLimit, item);
    } else {
        changed = m_filter->dragBand(pos.x(), pos.y(), item);
    }
    if (!changed)
        return;
    refreshCache();
    placeRoundHandle();
    update();
    emit eqChanged(item, false);
}

void CRQStatic::hover(const QPoint &pos)
{
    const int before = m_hoverItem;
    const int selectedBefore = m_selectedItem;
    Mark mark;
    int hit = bandAt(pos, &mark);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (hit >= 0)
        shape = mark != Mark::None ? Qt::SizeHorCursor
                                   : (m_geq ? Qt::SizeVerCursor : Qt::SizeAllCursor);
    const int side = crossoverAt(pos, sideState());
    if (side >= 0) {
        hit = side;
        shape = Qt::SizeHorCursor;
    }
    setCursor(shape);
    // With nothing under the pointer the last item stays selected.
    if (hit < 0)
        return;
    m_hoverItem = hit;
    m_selectedItem = hit;
    if (hit != before || hit != selectedBefore) {
        placeRoundHandle();
        update();
    }
}

void CRQStatic::mouseReleaseEvent(QMouseEvent *event)
{
    m_filter->setDragItem(-1);
    QLabel::mouseReleaseEvent(event);
}
