/*
 * Keeps a horizontal QSlider's standard value handling and paints it from images. The filled part
 * and the handle both follow filledWidth, the value's share of the groove width. A left press
 * moves the focus, to a companion widget when one is enabled, before the base press handling runs.
 */
#include "CustomSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

CustomSlider::CustomSlider(QWidget *parent)
    : QSlider(Qt::Horizontal, parent)
{
    // Drawn horizontally only, so the standard press and drag handling works
    // along x as well.
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
}

void CustomSlider::setSliderValue(int value)
{
    setValue(value);            // the slider keeps it inside its range
    // Records the value after the slider has clamped it.
    m_valueCopy = this->value();
}

void CustomSlider::setSliderRange(int min, int max)
{
    setRange(min, max);         // an inverted range collapses to its minimum
    m_minimumCopy = minimum();
    m_maximumCopy = maximum();
    m_valueCopy = value();
}

// Always one unit, whatever singleStep is; does nothing at the maximum.
void CustomSlider::stepUp()
{
    if (value() < maximum())
        setValue(value() + 1);
}

void CustomSlider::stepDown()
{
    if (value() > minimum())
        setValue(value() - 1);
}

void CustomSlider::setFocusTarget(QWidget *target, bool enable)
{
    m_focusTarget = target;
    // The target is used only while enabled and still alive; the QPointer becomes null once it is
    // deleted.
    m_focusTargetEnabled = enable;
}

void CustomSlider::setGrooveImages(const QString &groove, const QString &filled)
{
    m_grooveImage = QPixmap(groove);
    m_filledImage = QPixmap(filled);
    // Placed at the origin with the image's size; a null image leaves it empty, and grooveRect
    // then uses the widget.
    m_grooveRect = QRect(QPoint(0, 0), m_grooveImage.size());
    if (!m_grooveImage.isNull())
        setFixedSize(m_grooveImage.size());
    update();
}

void CustomSlider::setHandleImages(const QString &handle, const QString &second)
{
    m_handleImage = QPixmap(handle);
    m_secondHandleImage = QPixmap(second);
    update();
}

QRect CustomSlider::grooveRect() const
{
    // Without a groove image the widget itself is the groove.
    return m_grooveImage.isNull() ? rect() : m_grooveRect;
}

int CustomSlider::filledWidth() const
{
    const qint64 span = qint64(maximum()) - minimum();
    if (span <= 0)
        return 0;
    // Example: a 200 px groove, range 0..100, value 25 gives 200*25/100 = 50. An empty range gives
    // 0 instead of dividing by zero.
    return int(double(grooveRect().width()) * (double(value()) - minimum()) / double(span));
}

void CustomSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_focusTargetEnabled && m_focusTarget)
            m_focusTarget->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
        emit sliderClicked();
    }
    // Still run, so a press and drag also move the value.
    QSlider::mousePressEvent(event);
}

void CustomSlider::wheelEvent(QWheelEvent *event)
{
    // Ignored so the parent gets the wheel.
    if (hasFocus())
        QSlider::wheelEvent(event);
    else
        event->ignore();
}

void CustomSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect groove = grooveRect();
    if (!m_grooveImage.isNull())
        painter.drawPixmap(groove, m_grooveImage);
    const int filled = filledWidth();
    if (filled > 0 && !m_filledImage.isNull())
        painter.drawPixmap(groove.topLeft(), m_filledImage, QRect(0, 0, filled, groove.height()));
    if (!m_handleImage.isNull())
        painter.drawPixmap(filled, 0, m_handleImage);
}
