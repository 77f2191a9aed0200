#pragma once
// Input as the window system delivers it. A wheel notch enters through the
// platform layer, as the X server's does: Qt finds the widget under the
// pointer, gives it the focus when its policy asks for that, passes the
// application's event filter and offers the turn to each parent in turn
// while nobody accepts it. (A wheel event sent straight to a widget skips
// all of that: Qt never propagates a turn that is not spontaneous.)

#include <QApplication>
#include <QPoint>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace input {

// One notch (or steps notches, signed: up is positive) at a point of the
// top-level window that holds w; pos is in w's coordinates (default: its
// centre). Delivered before this returns.
inline void wheelNotch(QWidget *w, int steps = 1, QPoint pos = QPoint(-1, -1))
{
    if (pos.x() < 0)
        pos = w->rect().center();
    QWidget *top = w->window();
    const QPoint local = w->mapTo(top, pos);
    QWindow *handle = top->windowHandle();
    if (!handle || !top->isVisible()) {
        qWarning("wheelNotch: the window is not shown, nothing was delivered");
        return;
    }
    const int sign = steps < 0 ? -1 : 1;
    for (int i = 0; i < steps * sign; ++i) {
        QWindowSystemInterface::handleWheelEvent(handle, QPointF(local),
                                                 QPointF(top->mapToGlobal(local)), QPoint(),
                                                 QPoint(0, 120 * sign));
        QWindowSystemInterface::flushWindowSystemEvents();
    }
}

// The same at a point in the coordinates of a top-level window.
inline void wheelAtWindowPoint(QWidget *window, const QPoint &pos, int steps = 1)
{
    wheelNotch(window, steps, pos);
}

} // namespace input
