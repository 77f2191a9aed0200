/*
 * A label that keeps its text colour in a one-rule style sheet and switches it between a highlight
 * and a normal colour. It also keeps its own font for the size and weight it is given. A click
 * emits only when the label is clickable; a double click always emits.
 */
#include "NumLabel.h"

#include <QMouseEvent>

NumLabel::NumLabel(QWidget *parent) : QLabel(parent)
{
}

void NumLabel::setTextColor(const QString &color)
{
    m_currentColor = color;
    setStyleSheet(QStringLiteral("color:") + color);
}

void NumLabel::highlight()
{
    setTextColor(m_highlightColor);
}

void NumLabel::unhighlight()
{
    setTextColor(m_normalColor);
}

void NumLabel::setFontPointSize(int size)
{
    if (size <= 0)
        return;
    m_font.setPointSize(size);
    setFont(m_font);
}

void NumLabel::setBold(bool bold)
{
    // 75 and 50 are Qt's Bold and Normal weights.
    m_font.setWeight(bold ? 75 : 50);
    setFont(m_font);
}

void NumLabel::setClickable(bool clickable)
{
    m_clickable = clickable;
}

void NumLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_clickable && event->button() == Qt::LeftButton)
        emit clicked();
}

void NumLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}
