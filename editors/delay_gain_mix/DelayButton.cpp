// DelayButton: the delay texts by unit and their painting.
#include "DelayButton.h"

#include "records/Conversions.h"
#include "records/DeviceData.h"

#include <QPainter>

namespace {
// Widths of the unit box in pixels. cm and ms share the narrower box; the four-letter "inch" gets
// the wider one.
constexpr int kUnitWidthMs = 13;     // also the box of the locked view
constexpr int kUnitWidthInch = 20;
// The unit is a caption: dimmer than the value, still readable (4.5:1) on
// the box's fill.
const char *const kUnitColour = "#a0b0bf";
}

DelayButton::DelayButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    refreshDelay();
    connect(this, &QWidget::customContextMenuRequested, this,
            &DelayButton::CustomRightButtonClicked);
}

void DelayButton::refreshDelay()
{
    // The texts are worked out only here, from g_DelayUnit and output at the time of the call. A
    // later change of unit or delay shows only after the next call. An unknown unit keeps the
    // previous texts.
    switch (g_DelayUnit) {
    case kUnitCm:
        m_ValueText = QString::number(delayInUnit(output, kUnitCm), 'g', 6);
        m_UnitText = QStringLiteral("cm");
        m_UnitWidth = kUnitWidthMs;
        break;
    case kUnitInch:
        m_ValueText = QString::number(delayInUnit(output, kUnitInch), 'g', 6);
        m_UnitText = QStringLiteral("inch");
        m_UnitWidth = kUnitWidthInch;
        break;
    case kUnitMs:
        m_ValueText = QString::number(delayInUnit(output, kUnitMs), 'f', 3);
        m_UnitText = QStringLiteral("ms");
        m_UnitWidth = kUnitWidthMs;
        break;
    default:
        break;
    }
    update();
}

QString DelayButton::shownValue() const
{
    // The locked view replaces only what is drawn, while the refreshed texts are kept. After
    // unlocking, the last refreshed value comes back without a new refresh.
    return g_Locked ? QStringLiteral("0.000") : m_ValueText;
}

QString DelayButton::shownUnit() const
{
    return g_Locked ? QStringLiteral("ms") : m_UnitText;
}

// The value and unit boxes split the width. For example, at width 60 with the ms unit (13), the
// value box spans x 0 to 45 (width 46) and the unit box spans x 44 to 56.
QRect DelayButton::valueBox() const
{
    const int unit = g_Locked ? kUnitWidthMs : m_UnitWidth;
    return QRect(0, 0, width() - unit - 1, height());
}

QRect DelayButton::unitBox() const
{
    const int unit = g_Locked ? kUnitWidthMs : m_UnitWidth;
    return QRect(width() - unit - 3, 0, unit, height());
}

// Qt emits customContextMenuRequested only under the custom context-menu policy, with the position
// in widget coordinates. It is mapped to global so a receiver can open a menu at the cursor.
void DelayButton::CustomRightButtonClicked(QPoint mPos)
{
    emit rightButtonClicked(mapToGlobal(mPos));
}

void DelayButton::enterEvent(QEvent *event)
{
    QPushButton::enterEvent(event);
    // Hover turns on only while the button is enabled. Leaving always clears it, so a button
    // disabled under the mouse loses its highlight when the mouse leaves.
    if (isEnabled()) {
        m_Hover = true;
        update();
    }
}

void DelayButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_Hover = false;
    update();
}

void DelayButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(m_Hover ? "#3599ff" : "#485e6e"));
    painter.setBrush(QColor("#1e252d"));
    // The frame ends at width-2 and height-2, so the one-pixel pen stays inside the widget. It is
    // painted over the base button, and the blue pen marks hover.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
    QFont f = painter.font();
    f.setPixelSize(10);
    painter.setFont(f);
    painter.setPen(QColor(isEnabled() ? "#cdd6e1" : "#5c6c7b"));
    painter.drawText(valueBox(), Qt::AlignCenter, shownValue());
    painter.setPen(QColor(kUnitColour));
    painter.drawText(unitBox(), Qt::AlignCenter, shownUnit());
}
