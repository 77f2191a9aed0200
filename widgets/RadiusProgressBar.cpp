/*
 * Keeps the value clamped to 0..maximum, paints the background image and the left part of the
 * front image in proportion to the value, and emits showCurPos only when the two-decimal
 * percentage text changes. Both images are read under the skin root prefix and reloaded only when
 * their full path changes.
 */
#include "RadiusProgressBar.h"

#include "UiGlobals.h"

#include <QPainter>

RadiusProgressBar::RadiusProgressBar(QWidget *parent)
    : QProgressBar(parent)
{
    setMinimum(0);
}

void RadiusProgressBar::setMaxValue(int max)
{
    // A maximum below 1 leaves an empty bar that reports 0.00%.
    m_maximum = qMax(0, max);
    // Example: maximum 200 gives 0.5 per unit, so value 90 reads 45.00%.
    m_percentScale = m_maximum > 0 ? 100.0 / m_maximum : 0.0;
    setMaximum(m_maximum);
    m_value = qBound(0, m_value, m_maximum);
    update();
    reportPosition();
}

void RadiusProgressBar::setCurrentValue(int v)
{
    m_value = qBound(0, v, m_maximum);
    update();
    reportPosition();
}

int RadiusProgressBar::frontWidth() const
{
    if (m_maximum <= 0)
        return 0;
    // The 64-bit product keeps width times value from overflowing int before the division.
    return int(qint64(width()) * m_value / m_maximum);
}

QString RadiusProgressBar::positionText() const
{
    // Until setMaxValue is called the scale is 0, so the text stays 0.00% whatever the value.
    return QStringLiteral("%1%").arg(m_value * m_percentScale, 0, 'f', 2);
}

void RadiusProgressBar::reportPosition()
{
    const QString text = positionText();
    // An unchanged text, such as a repeated value, emits nothing.
    if (text == m_reported)
        return;
    m_reported = text;
    emit showCurPos(text);
}

const QPixmap &RadiusProgressBar::image(QPixmap &cache, QString &cachedPath, const QString &name)
{
    const QString path = g_ThemeRoot + name;
    if (path != cachedPath) {
        cache = QPixmap(path);
        cachedPath = path;
    }
    return cache;
}

void RadiusProgressBar::paintEvent(QPaintEvent *)
{
    // The standard bar is not drawn; neither is the percentage.
    QPainter painter(this);
    const QPixmap &back = image(m_back, m_backPath, QStringLiteral("Processbar/radius_back"));
    const QPixmap &front = image(m_front, m_frontPath, QStringLiteral("Processbar/radius_front"));
    if (!back.isNull())
        painter.drawPixmap(rect(), back);
    const int filled = frontWidth();
    if (filled > 0 && !front.isNull()) {
        const QRect part(0, 0, filled, height());
        // Source and target rectangles are the same, so the front image is cropped, not scaled, to
        // the filled width.
        painter.drawPixmap(part, front, part);
    }
}
