/*
 * Turns pointer drags into a bounded angle and a value derived from it, and paints a background
 * plus a rotated knob or needle. angleAt converts a point to a clockwise angle from straight down.
 * Moves add only the small angle difference since the last event, so the dial turns relative to
 * the drag, not to where it was pressed. setValue and a drag keep m_value and m_angle in step
 * through angleOfValue and valueOfAngle, and only a drag emits valueChanged.
 */
#include "CustomDial.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr double kPi = 3.1415926;
constexpr int kMaxStep = 20;    // a larger jump between two moves is dropped
}

CustomDial::CustomDial(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void CustomDial::setAngleRange(int min, int max)
{
    // Each end is taken only when it is valid on its own.
    if (max >= min && min >= 0)
        m_angleMin = min;
    if (max >= min && max <= 360)
        m_angleMax = max;
    // Keeps the current angle, and so the painted turn, inside the new range; the value is left as
    // it was.
    m_angle = qBound(m_angleMin, m_angle, m_angleMax);
    update();
}

void CustomDial::setValueRange(int min, int max)
{
    m_valueMin = min;
    m_valueMax = qMax(min, max);
    m_value = qBound(m_valueMin, m_value, m_valueMax);
}

// Divides by m_valueMax rather than the value span: with angles 0..360 and valueMax 100, v = 25
// gives 0 + 25*360/100 = 90. A zero maximum returns the minimum angle instead of dividing by zero.
int CustomDial::angleOfValue(int v) const
{
    if (m_valueMax == 0)
        return m_angleMin;
    return int(m_angleMin + qint64(v) * (m_angleMax - m_angleMin) / m_valueMax);
}

// Inverse of angleOfValue: a = 90 over a 360 span with valueMax 100 gives 90*100/360 = 25, then
// clamped into the value range.
int CustomDial::valueOfAngle(int a) const
{
    const int span = m_angleMax - m_angleMin;
    if (span == 0)
        return m_valueMin;
    const qint64 v = qint64(a - m_angleMin) * m_valueMax / span;
    return int(qBound<qint64>(m_valueMin, v, m_valueMax));
}

void CustomDial::setValue(int v)
{
    m_value = qBound(m_valueMin, v, m_valueMax);
    m_angle = qBound(m_angleMin, angleOfValue(m_value), m_angleMax);
    update();
}

void CustomDial::setBackgroundImage(const QString &path)
{
    m_backgroundPath = path;
    m_backgroundImage = QPixmap(path);
    if (!m_backgroundImage.isNull())
        setFixedSize(m_backgroundImage.size());
    update();
}

void CustomDial::setKnobImage(const QString &path)
{
    m_knobPath = path;
    m_knobImage = QPixmap(path);
    // The knob image sizes the widget only when there is no background path, which otherwise sets
    // the size.
    if (m_backgroundPath.isEmpty() && !m_knobImage.isNull())
        setFixedSize(m_knobImage.size());
    update();
}

void CustomDial::setFocusTarget(QWidget *target)
{
    m_focusTarget = target;
}

int CustomDial::angleAt(const QPoint &pos) const
{
    const int dx = pos.x() - width() / 2;
    const int dy = pos.y() - height() / 2;
    if (dx == 0)
        return dy <= 0 ? 180 : 360;
    // Example: dx = -10, dy = 10 gives atan(-1) = -45, plus 360 = 315, then 315 - 270 = 45. dx =
    // 10, dy = 0 gives 0 + 180 = 180, then 270.
    double g = std::atan(double(dy) / double(dx)) * 180.0 / kPi;
    if (dx > 0)
        g += 180.0;
    else if (dy > 0)
        g += 360.0;
    const int whole = int(g);
    return whole > 270 ? whole - 270 : whole + 90;
}

void CustomDial::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    // The starting angle, so the first move measures its step from the press point.
    m_lastAngle = angleAt(event->pos());
    if (m_focusTarget)
        m_focusTarget->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void CustomDial::mouseMoveEvent(QMouseEvent *event)
{
    // Only a drag that began with a left press turns the dial.
    if (!m_pressed)
        return;
    const int a = angleAt(event->pos());
    const int d = a - m_lastAngle;
    // Stored before the check: after a jump from 358 to 2 (d = -356, dropped), the next move
    // measures from 2.
    m_lastAngle = a;
    if (d < -kMaxStep || d > kMaxStep)
        return;     // across the seam below the centre
    m_angle = qBound(m_angleMin, m_angle + d, m_angleMax);
    const int v = valueOfAngle(m_angle);
    // Several angle steps can give one value, so the signal fires only on a real change.
    if (v != m_value) {
        m_value = v;
        emit valueChanged(v);
    }
    update();
}

void CustomDial::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

void CustomDial::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int turn = qBound(m_angleMin, m_angle, m_angleMax);
    // Drawn before the rotation, so the background stays still.
    if (!m_backgroundPath.isEmpty())
        painter.drawPixmap(rect(), m_backgroundImage);
    const QPoint centre(width() / 2, height() / 2);
    painter.translate(centre);
    painter.rotate(turn);
    painter.translate(-centre);
    // A knob image replaces the needle entirely.
    if (!m_knobPath.isEmpty()) {
        painter.drawPixmap(rect(), m_knobImage);
        return;
    }
    // The needle points straight down before the turn.
    QPen pen(QColor(QStringLiteral("#44888b")), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(QColor(QStringLiteral("#fff")));
    // The 4 by 16 rectangle starts 2 px above the centre, so after the turn it points away from
    // it.
    painter.drawRoundedRect(QRectF(centre.x() - 2, centre.y() - 2, 4, 16), 120, 90, Qt::RelativeSize);
}
