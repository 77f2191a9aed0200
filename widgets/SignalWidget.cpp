/*
 * Paints the whole widget rectangle as a filled green ellipse with no outline, at the opacity
 * PulsingWidget reports; PulsingWidget gets the 160 ms frame interval.
 */
#include "SignalWidget.h"

#include <QPainter>

namespace {
constexpr int kFrameMs = 160;
}

SignalWidget::SignalWidget(QWidget *parent) : PulsingWidget(parent, kFrameMs) {}

void SignalWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(pulseOpacity());
    painter.setBrush(QColor(0x05, 0xff, 0x01));
    painter.drawEllipse(rect());
}
