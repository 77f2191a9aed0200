#include "SignalWidget.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kFrameMs = 160;
}

SignalWidget::SignalWidget(QWidget *parent)
    : QWidget(parent),
      m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &SignalWidget::nextAnimationFrame);
}

void SignalWidget::setAnimating(bool on)
{
    if (on)
        m_timer->start(kFrameMs);
    else
        m_timer->stop();
}

bool SignalWidget::isAnimating() const
{
    return m_timer->isActive();
}

void SignalWidget::nextAnimationFrame()
{
    m_pulse.next();
    update();
}

void SignalWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(m_pulse.opacity());
    painter.setBrush(QColor(0x05, 0xff, 0x01));
    painter.drawEllipse(rect());
}
