/*
 * Paints a round handle: a fixed disc sized by g_UiScale with centred text, under a halo whose
 * radius and opacity a 60 ms timer steps while animating. hideHandle stops the timer and collapses
 * the geometry, and a tick that finds the null geometry also stops it.
 */
#include "Circlewidget.h"

#include "UiGlobals.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kFrameMs = 60;
}

Circlewidget::Circlewidget(QWidget *parent) : QWidget(parent)
{
    // The graph below takes every press, move and release.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    connect(&m_timer, &QTimer::timeout, this, &Circlewidget::nextAnimationFrame);
}

void Circlewidget::setAnimating(bool on)
{
    if (on) {
        m_timer.setInterval(kFrameMs);
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

void Circlewidget::hideHandle()
{
    setAnimating(false);
    setGeometry(QRect());
}

void Circlewidget::setText(const QString &text)
{
    m_text = text;
    bool number = false;
    // Numeric text gets a vertical cursor in GEQ mode and a four-way one otherwise; any other
    // text, even empty, gets the horizontal cursor.
    text.toInt(&number);
    if (!number)
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(m_geq ? Qt::SizeVerCursor : Qt::SizeAllCursor);
    update();
}

void Circlewidget::setColor(const QColor &color)
{
    m_fill = color;
    update();
}

void Circlewidget::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void Circlewidget::nextAnimationFrame()
{
    if (geometry().isNull()) {
        m_timer.stop();
        return;
    }
    // With width 40, half is 20: the radius climbs from 5 to 20, then restarts at 5; the step
    // stays 7 up to radius 13, then falls by one per frame and reaches 0 at radius 20.
    const int half = width() / 2;
    if (m_radius >= half)
        m_radius = 5;
    else
        m_radius += 1;
    if (m_radius + 7 <= half)
        m_opacityStep = 7;
    else
        m_opacityStep = std::max(0, m_opacityStep - 1);
    update();
}

void Circlewidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2, height() / 2);
    p.setPen(Qt::NoPen);
    p.setOpacity(m_opacityStep * 0.1);
    p.setBrush(m_fill);
    p.drawEllipse(QPointF(0, 0), m_radius, m_radius);

    p.setOpacity(1.0);
    p.setPen(m_fill);
    const double d = 16 * g_UiScale;
    const QRectF disc(-d / 2, -d / 2, d, d);
    p.drawEllipse(disc);
    if (!m_text.isEmpty()) {
        p.setPen(m_textColor);
        p.drawText(disc, Qt::AlignCenter, m_text);
    }
}
