// The listener point: left presses reported, moves passed on to the editor.
#include "DragDelayWidget.h"

#include <QMouseEvent>

DragDelayWidget::DragDelayWidget(QWidget *parent) : QPushButton(parent) {}

void DragDelayWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    m_pressed = true;
    emit mousePress(event->globalPos());
    event->accept();
}

void DragDelayWidget::mouseMoveEvent(QMouseEvent *event)
{
    // The editor moves the point.
    event->ignore();
}

void DragDelayWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    event->accept();
}
