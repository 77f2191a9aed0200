#include "ChannelAnimationFrame.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kFrameMs = 120;
}

ChannelAnimationFrame::ChannelAnimationFrame(QWidget *parent)
    : QWidget(parent),
      m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ChannelAnimationFrame::nextAnimationFrame);
}

void ChannelAnimationFrame::setAnimating(bool on)
{
    if (on)
        m_timer->start(kFrameMs);
    else
        m_timer->stop();
}

bool ChannelAnimationFrame::isAnimating() const
{
    return m_timer->isActive();
}

void ChannelAnimationFrame::nextAnimationFrame()
{
    m_pulse.next();
    update();
}

void ChannelAnimationFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(m_pulse.opacity());
    painter.fillRect(rect(), m_colour);
}
