/*
 * install creates the filter as the window's child and installs it on that window; eventFilter
 * records the press offset, then moves the window while the drag lasts.
 */
#include "TopBandDrag.h"

#include <QMouseEvent>
#include <QWidget>

TopBandDrag *TopBandDrag::install(QWidget *window, int bandHeight)
{
    auto *drag = new TopBandDrag(window, bandHeight);
    window->installEventFilter(drag);
    return drag;
}

TopBandDrag::TopBandDrag(QWidget *window, int bandHeight)
    : QObject(window), m_window(window), m_band(bandHeight)
{
}

bool TopBandDrag::eventFilter(QObject *watched, QEvent *event)
{
    // Events of any other object pass through untouched.
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton && e->pos().y() >= 0 && e->pos().y() < m_band) {
            m_dragging = true;
            // The offset between the press point and the window's position keeps that point under
            // the cursor as the window moves.
            m_offset = e->globalPos() - m_window->pos();
            // The press is consumed so the window never sees it; moves are consumed only while
            // dragging.
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging && e->buttons() != Qt::NoButton) {
            m_window->move(e->globalPos() - m_offset);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}
