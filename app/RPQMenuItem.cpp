/*
 * Builds a list row from a word-wrapped plain-text label in a zero-margin layout, with a delete
 * button laid over it outside the layout. A left-button release on the row emits clicked, and the
 * button emits delItem, both with the text the row was built with. Entering and leaving set the
 * hover flag and repaint, and the paint fills the row blue only while it is hovered.
 */
#include "RPQMenuItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

RPQMenuItem::RPQMenuItem(QWidget *parent, const QString &text) : QWidget(parent), m_Text(text)
{
    setMinimumHeight(30);

    m_Title = new QLabel(this);
    m_Title->setObjectName(QStringLiteral("RQP_MenuTitle"));
    m_Title->setTextFormat(Qt::PlainText);     // a file name, never markup
    m_Title->setText(text);
    m_Title->setWordWrap(true);

    // The delete button sits outside the layout, over the row's left edge.
    m_DelBtn = new QPushButton(this);
    m_DelBtn->setObjectName(QStringLiteral("RQP_MenuDelBtn"));
    m_DelBtn->setFixedSize(20, 20);
    m_DelBtn->setCursor(Qt::PointingHandCursor);
    // Centred in the 30-pixel minimum height: 5 + 20 + 5 = 30.
    m_DelBtn->move(0, 5);

    m_Layout = new QHBoxLayout;
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_Layout->setSpacing(0);
    m_Layout->addWidget(m_Title);
    setLayout(m_Layout);

    connect(m_DelBtn, &QPushButton::clicked, this, &RPQMenuItem::On_Del_Item_Func);
}

void RPQMenuItem::On_Del_Item_Func()
{
    emit delItem(m_Text);
}

void RPQMenuItem::mouseReleaseEvent(QMouseEvent *event)
{
    // Presses on the delete button stay with the button, so they never reach this handler.
    if (event->button() == Qt::LeftButton)
        emit clicked(m_Text);
}

void RPQMenuItem::enterEvent(QEvent *event)
{
    m_Hover = true;
    update();
    QWidget::enterEvent(event);
}

void RPQMenuItem::leaveEvent(QEvent *event)
{
    m_Hover = false;
    update();
    QWidget::leaveEvent(event);
}

void RPQMenuItem::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_Hover)
        return;         // the row shows its parent's background
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#4fa5ff")));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
