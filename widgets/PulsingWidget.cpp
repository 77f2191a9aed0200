/*
 * A QTimer owned by the widget fires every frameMs while animating. Each timeout advances the
 * PulseLevel one step and schedules a repaint; stopping leaves the level where it was.
 */
#include "PulsingWidget.h"

#include <QTimer>

PulsingWidget::PulsingWidget(QWidget *parent, int frameMs)
    : QWidget(parent), m_timer(new QTimer(this)), m_frameMs(frameMs)
{
    connect(m_timer, &QTimer::timeout, this, &PulsingWidget::nextAnimationFrame);
}

void PulsingWidget::setAnimating(bool on)
{
    if (on)
        m_timer->start(m_frameMs);
    else
        m_timer->stop();
}

bool PulsingWidget::isAnimating() const
{
    return m_timer->isActive();
}

void PulsingWidget::nextAnimationFrame()
{
    m_pulse.next();
    update();
}
