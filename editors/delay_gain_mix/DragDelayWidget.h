#pragma once
// The listener point of the listening-position editor: a push button that
// reports a left press with its screen position and passes the moves that
// follow on to the editor. It never acts as a push button.

#include <QPushButton>

class DragDelayWidget : public QPushButton
{
    Q_OBJECT

public:
    explicit DragDelayWidget(QWidget *parent = nullptr);
    bool isPressed() const { return m_pressed; }

signals:
    void mousePress(QPoint globalPos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
