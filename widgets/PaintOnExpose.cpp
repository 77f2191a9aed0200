/*
 * While the widget's window is not exposed, its update requests are swallowed and the filter is
 * also put on that QWindow. The first Expose event that finds the window exposed removes the
 * filter and posts a single low-priority UpdateRequest to the widget.
 */
#include "PaintOnExpose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

PaintOnExpose::PaintOnExpose(QWidget *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

bool PaintOnExpose::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::UpdateRequest) {
        QWindow *handle = m_window->windowHandle();
        // With no native window yet, or one already exposed, the request goes through.
        if (!handle || handle->isExposed())
            return false;
        if (m_held != handle) {
            if (m_held)
                m_held->removeEventFilter(this);
            m_held = handle;
            handle->installEventFilter(this);
        }
        return true;
    }
    if (m_held && watched == m_held && event->type() == QEvent::Expose && m_held->isExposed()) {
        // The expose paints what is dirty; the request sent after it finds
        // the window painted.
        m_held->removeEventFilter(this);
        m_held = nullptr;
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest),
                                    Qt::LowEventPriority);
    }
    return false;
}
