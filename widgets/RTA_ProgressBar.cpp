/*
 * Drives the level meter. setLevel lifts the bar and the peak line to a higher level and starts
 * their fall timers, the two timer slots lower each by one unit per tick, and paintEvent draws
 * both from topOf(), which maps a level to a pixel row. Each timer stops once its level reaches 0,
 * and setLevelRange clamps all three levels when the maximum shrinks.
 */
#include "RTA_ProgressBar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace {
// The bar falls one unit per 20 ms tick and the peak line one unit per 100 ms tick, so from 60 the
// bar is empty after 1.2 s and the line after 6 s.
constexpr int kBarFallMs = 20;
constexpr int kPeakFallMs = 100;
constexpr int kPeakLineHeight = 2;
}

RTA_ProgressBar::RTA_ProgressBar(QWidget *parent)
    : QWidget(parent),
      m_peakTimer(new QTimer(this)),
      m_barTimer(new QTimer(this))
{
    connect(m_peakTimer, &QTimer::timeout, this, &RTA_ProgressBar::RTA_Buffer);
    connect(m_barTimer, &QTimer::timeout, this, &RTA_ProgressBar::RTALine_Buffer);
}

void RTA_ProgressBar::setLevel(int v)
{
    m_level = qBound(m_minimum, v, m_maximum);
    // A level below the current bar or peak does not lower them; only their timers do.
    if (m_barLevel < m_level) {
        m_barLevel = m_level;
        // A level of 0 or less never starts a timer, and restarting an active QTimer begins a full
        // new interval before the next fall.
        if (m_level > 0)
            m_barTimer->start(kBarFallMs);
    }
    if (m_peakLevel < m_level) {
        m_peakLevel = m_level;
        if (m_level > 0)
            m_peakTimer->start(kPeakFallMs);
    }
    update();
}

void RTA_ProgressBar::setLevelRange(int min, int max)
{
    m_minimum = min;
    m_maximum = qMax(min, max);
    // What stands above the new maximum comes down to it.
    m_level = qBound(m_minimum, m_level, m_maximum);
    m_barLevel = qMin(m_barLevel, m_maximum);
    m_peakLevel = qMin(m_peakLevel, m_maximum);
    if (m_barLevel <= 0)
        m_barTimer->stop();
    if (m_peakLevel <= 0)
        m_peakTimer->stop();
    update();
}

bool RTA_ProgressBar::isBarFalling() const
{
    return m_barTimer->isActive();
}

bool RTA_ProgressBar::isPeakFalling() const
{
    return m_peakTimer->isActive();
}

void RTA_ProgressBar::RTA_Buffer()
{
    if (m_peakLevel > 0)
        --m_peakLevel;
    if (m_peakLevel <= 0)
        m_peakTimer->stop();
    update();
}

void RTA_ProgressBar::RTALine_Buffer()
{
    if (m_barLevel > 0)
        --m_barLevel;
    if (m_barLevel <= 0)
        m_barTimer->stop();
    update();
}

int RTA_ProgressBar::topOf(int level) const
{
    const int h = height();
    // With a maximum of 0 or less every level maps to the bottom row and nothing is drawn.
    if (m_maximum <= 0)
        return h;
    // Example: height 120 and maximum 60 give 2 pixels per unit, so level 45 tops at row 120 - 90
    // = 30; out-of-range pixel heights are clamped to the widget.
    const double pixelsPerUnit = double(h) / m_maximum;
    return h - qBound(0, int(pixelsPerUnit * level), h);
}

void RTA_ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int w = width();
    const int h = height();

    // The gradient spans the whole height, so a low bar shows only the green end of the ramp.
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0.0, QColor(QStringLiteral("#f80000")));
    gradient.setColorAt(0.5, QColor(QStringLiteral("#f6ff07")));
    gradient.setColorAt(1.0, QColor(QStringLiteral("#01ff00")));
    const int barTop = topOf(m_barLevel);
    painter.fillRect(QRect(0, barTop, w, h - barTop), gradient);

    // At level 0 the line's top is row h, so it lies below the widget and is not seen.
    painter.fillRect(QRect(0, topOf(m_peakLevel), w, kPeakLineHeight), QColor(QStringLiteral("#fff")));
}
