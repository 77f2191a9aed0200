#include "CHGainSpin.h"

#include <QFocusEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QWheelEvent>
#include <limits>

namespace {

int clampToInt(qint64 v)
{
    return int(qBound<qint64>(std::numeric_limits<int>::min(), v, std::numeric_limits<int>::max()));
}

} // namespace

CHGainSpin::CHGainSpin(QWidget *parent)
    : QSpinBox(parent),
      m_validator(new QRegularExpressionValidator(
          QRegularExpression(QStringLiteral("-?[0-9]?[0-9]")), this))
{
    // Click focus, as the kit's other number fields: with the spin box's own
    // wheel focus a turn over the field would take the focus first, and the
    // wheel would never go on to the parent.
    setFocusPolicy(Qt::ClickFocus);
    // Fires only when an owner switches to the custom context-menu policy.
    connect(this, &QWidget::customContextMenuRequested, this, &CHGainSpin::RightButtonMenuClicked);
}

void CHGainSpin::setValueRange(int min, int max)
{
    m_gaugeMaximum = max;
    setRange(min, max);
    update();
}

void CHGainSpin::setScale(int scale)
{
    if (scale == 0)
        return;     // the text divides by it
    m_scale = scale;
    refreshText();
}

void CHGainSpin::setOffset(int offset)
{
    m_offset = offset;
    refreshText();
}

void CHGainSpin::refreshText()
{
    // Renders the current value's text again without interpreting it (the
    // spin box rewrites its editor with its signals blocked).
    setSpecialValueText(specialValueText());
}

void CHGainSpin::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    update();
}

void CHGainSpin::stepUpValue()
{
    setValue(clampToInt(qint64(value()) + m_scale));
}

void CHGainSpin::stepDownValue()
{
    setValue(clampToInt(qint64(value()) - m_scale));
}

int CHGainSpin::gaugeAngle() const
{
    if (m_gaugeMaximum <= 0)
        return 0;
    return int(qBound<qint64>(0, qint64(value()) * 360 / m_gaugeMaximum, 360));
}

void CHGainSpin::RightButtonMenuClicked(QPoint mPos)
{
    emit rightButtonClicked(mapToGlobal(mPos));
}

void CHGainSpin::wheelEvent(QWheelEvent *event)
{
    if (hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore();
}

void CHGainSpin::focusInEvent(QFocusEvent *event)
{
    if (hasFocus())
        emit spinClicked();
    QSpinBox::focusInEvent(event);
}

void CHGainSpin::paintEvent(QPaintEvent *)
{
    // The spin box's own frame is not drawn; its line edit shows the text.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    m_angle = gaugeAngle();
    const int d = qMin(width(), height());
    painter.setBrush(QColor(0x26, 0x33, 0x3b));
    painter.drawEllipse(QRect(0, 0, d, d));
    if (m_angle > 0) {
        painter.setBrush(isEnabled() ? QColor(49, 154, 244) : QColor(0x32, 0x41, 0x4c));
        painter.drawPie(QRect(0, 0, d, d), (260 - m_angle) * 16, m_angle * 16);
    }
    painter.setBrush(QColor(26, 33, 39));
    painter.drawEllipse(QRect(1, 1, d - 2, d - 2));
}

QValidator::State CHGainSpin::validate(QString &input, int &pos) const
{
    return m_validator->validate(input, pos);
}

int CHGainSpin::valueFromText(const QString &text) const
{
    return clampToInt((qint64(text.toInt()) + m_offset) * m_scale);
}

QString CHGainSpin::textFromValue(int value) const
{
    return QString::number(qint64(value) / m_scale - m_offset);
}
