/*
 * Draws a slider from skin images and turns presses and drags into values. travel() derives the
 * handle's span from the groove size, margins and handle length. valueToPos and posToValue map
 * values to handle centres on that span, and vertical sliders mirror the value so the maximum is
 * at the top. The image and margin setters rebuild the cached rects, and paintEvent rebuilds them
 * again before drawing the groove, the filled part and the handle.
 */
#include "PixmapSlider.h"

#include "records/Conversions.h"
#include "SkinImages.h"
#include "UiGlobals.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <cmath>
#include <limits>

namespace {

// Multiplies both sides by g_UiScale and truncates, so a 40×20 image at 1.5 becomes 60×30. When
// the size comes out unchanged, the original is returned without resampling.
QPixmap scaledByUi(const QPixmap &pixmap)
{
    if (pixmap.isNull())
        return pixmap;
    const int w = int(pixmap.width() * g_UiScale);
    const int h = int(pixmap.height() * g_UiScale);
    if (w == pixmap.width() && h == pixmap.height())
        return pixmap;
    return pixmap.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

PixmapSlider::PixmapSlider(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    // The limit is in kilobytes and applies to the application-wide QPixmapCache, not only to this
    // slider.
    QPixmapCache::setCacheLimit(1);
    m_grooveRect = rect();
}

void PixmapSlider::setGrooveImages(const QString &groove, const QString &filled)
{
    m_grooveImage = scaledByUi(skinImage(groove));
    // The filled image is not scaled by g_UiScale itself. Instead it is stretched to the scaled
    // groove, because paintEvent cuts it with groove coordinates.
    m_filledImage = skinImage(filled);
    if (!m_filledImage.isNull() && !m_grooveImage.isNull()
        && m_filledImage.size() != m_grooveImage.size())
        m_filledImage = m_filledImage.scaled(m_grooveImage.size(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
    if (!m_grooveImage.isNull()) {
        m_grooveRect = QRect(QPoint(0, 0), m_grooveImage.size());
        setFixedSize(m_grooveImage.size());
    } else {
        m_grooveRect = rect();      // no image: the widget is the groove
    }
    // A square groove counts as vertical.
    m_vertical = m_grooveRect.height() >= m_grooveRect.width();
    updateRects();
    update();
}

void PixmapSlider::setHandleImages(const QString &normal, const QString &focused)
{
    m_handleImage = scaledByUi(skinImage(normal));
    m_handleFocusedImage = skinImage(focused);
    if (!m_handleFocusedImage.isNull() && !m_handleImage.isNull()
        && m_handleFocusedImage.size() != m_handleImage.size())
        m_handleFocusedImage = m_handleFocusedImage.scaled(m_handleImage.size(), Qt::IgnoreAspectRatio,
                                                           Qt::SmoothTransformation);
    m_handleHeight = m_handleImage.height();
    m_handleWidth = m_handleImage.width();
    updateRects();
    update();
}

void PixmapSlider::setGrooveMargins(int left, int top, int right, int bottom)
{
    m_marginLeft = int(left * g_UiScale);
    m_marginTop = int(top * g_UiScale);
    m_marginRight = int(right * g_UiScale);
    m_marginBottom = int(bottom * g_UiScale);
    updateRects();
    update();
}

void PixmapSlider::setRange(int min, int max)
{
    // The value is left as it is; an inverted range collapses to its minimum.
    m_minimum = min;
    m_maximum = qMax(min, max);
    update();
}

void PixmapSlider::setValue(int v, bool notify)
{
    m_value = qBound(m_minimum, v, m_maximum);
    // The signal is sent even when the clamped value did not change.
    if (notify)
        emit valueChanged(m_value);
    update();
}

void PixmapSlider::setStep(int step)
{
    m_step = step;
}

void PixmapSlider::stepUp()
{
    // qint64 keeps value + step from overflowing int near its maximum.
    setValue(int(qMin(qint64(m_value) + m_step, qint64(m_maximum))), true);
}

void PixmapSlider::stepDown()
{
    setValue(int(qMax(qint64(m_value) - m_step, qint64(m_minimum))), true);
}

void PixmapSlider::setFocusTarget(QWidget *target, bool enable)
{
    m_focusTarget = target;
    m_focusTargetEnabled = enable;
}

void PixmapSlider::setLocked(bool locked)
{
    m_locked = locked;
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

PixmapSlider::Travel PixmapSlider::travel() const
{
    // Worked example, horizontal: a 200 px groove with margins of 10 and a 20 px handle gives
    // length 160, lowCentre 20 and highCentre 180.
    Travel t;
    const QRect groove = m_grooveImage.isNull() ? rect() : m_grooveRect;
    int grooveLength, endMargin;
    if (m_vertical) {
        t.start = m_marginTop;
        t.handle = m_handleHeight;
        grooveLength = groove.height();
        endMargin = m_marginBottom;
    } else {
        t.start = m_marginLeft;
        t.handle = m_handleWidth;
        grooveLength = groove.width();
        endMargin = m_marginRight;
    }
    t.length = qMax(0, grooveLength - t.start - endMargin - t.handle);
    t.lowCentre = t.start + t.handle / 2;
    t.highCentre = qMax(t.lowCentre, grooveLength - endMargin - t.handle / 2);
    return t;
}

// With the travel above and range 0..99, value 50 gives 10 + trunc(160 × 50 / 99 = 80.8) + 10 =
// 100.
int PixmapSlider::valueToPos(int v) const
{
    const Travel t = travel();
    const double span = double(m_maximum) - m_minimum;
    if (span <= 0.0)                // an empty range sits at the start
        return t.start + t.handle / 2;
    // travel x (v - min) first, then / span: a centre that falls on a whole
    // pixel must not come out one short through the rounding of the quotient.
    return t.start + truncToInt(double(t.length) * (double(v) - m_minimum) / span) + t.handle / 2;
}

// The reverse mapping, also truncated: centre 100 gives (100 − 10 − 10) / 160 × 99 = 49.5, so 49.
int PixmapSlider::posToValue(int p) const
{
    const Travel t = travel();
    if (t.length <= 0)              // no travel: every position is the minimum
        return m_minimum;
    return truncToInt(m_minimum + (double(p) - t.start - t.handle / 2) / t.length
                                      * (double(m_maximum) - m_minimum));
}

int PixmapSlider::handleCentre() const
{
    // Vertical sliders draw the mirrored value max + min − value, computed in 64 bits and bounded
    // to int. With range 0..99, value 99 sits where 0 would, so the handle is at the top.
    if (m_vertical)
        return valueToPos(int(qBound(qint64(std::numeric_limits<int>::min()),
                                     qint64(m_maximum) + m_minimum - m_value,
                                     qint64(std::numeric_limits<int>::max()))));
    return valueToPos(m_value);
}

int PixmapSlider::boundCentre(int p) const
{
    const Travel t = travel();
    return qBound(t.lowCentre, p, t.highCentre);
}

int PixmapSlider::valueAtCentre(int p) const
{
    if (m_vertical)
        return int(qBound(qint64(std::numeric_limits<int>::min()),
                          qint64(m_maximum) + m_minimum - posToValue(p),
                          qint64(std::numeric_limits<int>::max())));
    return posToValue(p);
}

// Moves one m_step toward the target however far away it is. A target that bounds to the current
// handle centre does nothing.
void PixmapSlider::stepTowards(int target)
{
    target = boundCentre(target);
    if (target == handleCentre())
        return;
    const qint64 at = posToValue(target);
    bool up;
    // posToValue is not mirrored, so a vertical slider compares it with the mirrored current
    // value. A smaller figure lies above the handle and means up.
    if (m_vertical)
        up = !(at >= qint64(m_maximum) + m_minimum - m_value);
    else
        up = at >= m_value;
    if (up)
        setValue(int(qMin(qint64(m_value) + m_step, qint64(m_maximum))), true);
    else
        setValue(int(qMax(qint64(m_value) - m_step, qint64(m_minimum))), true);
}

void PixmapSlider::updateRects()
{
    if (m_grooveImage.isNull())
        m_grooveRect = rect();
    const int pos = handleCentre();
    if (m_vertical) {
        // The filled part runs from the groove's top-left to the pixel before the handle centre.
        // That is the part above the handle when vertical, and left of it when horizontal.
        m_filledRect = QRect(QPoint(m_grooveRect.left(), m_grooveRect.top()),
                             QPoint(m_grooveRect.right(), pos - 1));
        m_handleRect = QRect(m_marginLeft, pos - m_handleHeight / 2, m_handleWidth, m_handleHeight);
    } else {
        m_filledRect = QRect(QPoint(m_grooveRect.left(), m_grooveRect.top()),
                             QPoint(pos - 1, m_grooveRect.bottom()));
        m_handleRect = QRect(pos - m_handleWidth / 2, m_marginTop, m_handleWidth, m_handleHeight);
    }
}

void PixmapSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_locked) {
        m_pressed = true;
        const QPoint pt = event->localPos().toPoint();
        // Refreshed first so the hit test uses the handle's place for the current value.
        updateRects();
        m_dragging = m_handleRect.contains(pt);
        const int coord = m_vertical ? pt.y() : pt.x();
        // A press within half a handle of the centre keeps its offset, so a drag never makes the
        // handle jump. A press on the handle therefore targets its own centre and takes no step,
        // while one beside it steps once.
        m_grabOffset = coord - handleCentre();
        if (qAbs(m_grabOffset) > travel().handle / 2)
            m_grabOffset = 0;
        stepTowards(coord - m_grabOffset);
        // If a target is set, enabled and still alive, the focus goes to it; otherwise the slider
        // takes it.
        if (m_focusTargetEnabled && m_focusTarget) {
            if (!m_focusTarget->hasFocus())
                m_focusTarget->setFocus(Qt::OtherFocusReason);
        } else {
            setFocus(Qt::OtherFocusReason);
        }
        // After the hand-over: the click focus that the slider got on the
        // press and lost to its target must not clear the look again.
        m_focusedLook = true;
        update();
        emit sliderClicked();
    }
    QWidget::mousePressEvent(event);
}

void PixmapSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging) {
        const QPoint pt = event->localPos().toPoint();
        // Uses the pointer less the grab offset, bounded to the allowed centres. The value changes
        // only when that centre differs from the drawn one.
        const int p = boundCentre((m_vertical ? pt.y() : pt.x()) - m_grabOffset);
        if (p != handleCentre())
            setValue(valueAtCentre(p), true);
    }
    QWidget::mouseMoveEvent(event);
}

void PixmapSlider::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void PixmapSlider::focusOutEvent(QFocusEvent *event)
{
    m_focusedLook = false;
    update();
    QWidget::focusOutEvent(event);
}

void PixmapSlider::paintEvent(QPaintEvent *)
{
    // Rects are rebuilt on every paint, so setRange and setValue need only call update().
    updateRects();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_grooveImage.isNull())
        painter.drawPixmap(m_grooveRect, m_grooveImage);
    // The filled image is groove-sized, so the source rect is the visible filled part moved into
    // the image's own coordinates.
    const QRect filled = m_filledRect.intersected(m_grooveRect);
    if (!m_filledImage.isNull() && !filled.isEmpty())
        painter.drawPixmap(filled.topLeft(), m_filledImage, filled.translated(-m_grooveRect.topLeft()));
    const QPixmap &handle = (m_focusedLook && !m_handleFocusedImage.isNull()) ? m_handleFocusedImage
                                                                             : m_handleImage;
    if (!handle.isNull())
        painter.drawPixmap(m_handleRect, handle);
}
