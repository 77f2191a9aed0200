/*
 * Fills the whole frame with one fixed colour, drawn at whatever opacity pulseOpacity() returns,
 * with animation steps every 120 ms.
 */
#include "ChannelAnimationFrame.h"

#include <QPainter>

namespace {
constexpr int kFrameMs = 120;
}

ChannelAnimationFrame::ChannelAnimationFrame(QWidget *parent) : PulsingWidget(parent, kFrameMs) {}

void ChannelAnimationFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(pulseOpacity());
    painter.fillRect(rect(), m_colour);
}
