#pragma once
// DragDelayForm: the listening-position editor of the main window. A square
// listening area with a listener point inside a box whose corners stand for
// outputs 1 to 4 (top-left, top-right, bottom-left, bottom-right). Dragging
// the point, or moving it with the arrow keys, sets the delays of outputs 1
// to 4 so that the nearest output is delayed most and the farthest not at
// all; when the delays change elsewhere the point is placed again from them.
//
// Edits go through the edit path (no link table). As a pane it is locked with
// the data; while the data are locked its point shows the default delays.
// Only the top-left 260 x 299 of the form is shown by the main window: the
// seat presets below and the markers beside it lie outside. GUI thread only.

#include "ListeningGeometry.h"
#include "Pane.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <memory>

namespace Ui {
class DragDelayForm;
}

class DragDelayWidget;
class QKeyEvent;
class myPushButton;

class DragDelayForm : public QWidget, public Pane
{
    Q_OBJECT

public:
    enum SeatPreset {
        kSeatFrontLeft = 0,
        kSeatFrontRight = 1,
        kSeatRearLeft = 2,
        kSeatRearRight = 3,
        kSeatCenter = 4,
        kSeatRear = 5,
    };

    explicit DragDelayForm(QWidget *parent = nullptr);
    ~DragDelayForm() override;

    // Places the point from the delays of outputs 1 to 4 (the defaults while
    // the data are locked).
    void placePointFromDelays();
    // Arrow keys move the point by one pixel; keyStatus: Return, Enter and
    // Escape are swallowed as well. True when the key was used.
    bool handleKeyEvent(QKeyEvent *event, bool keyStatus);
    void retranslate();
    // Writes the four delays of a seat preset; another number writes nothing.
    void applySeatPreset(int preset);

    void refreshPane(bool channelOnly) override;
    // The delays of outputs 1 to 4, but those the point's own drag gave.
    bool showsChange(const ModelChange &change) const override;
    void retranslatePane() override { retranslate(); }

    QPoint pointPosition() const { return m_PointPos; }
    bool isActive() const { return m_Active; }
    DragDelayWidget *point() const;

public slots:
    void on_QBtn_Postion_clicked();
    void on_QBtn_Listen_clicked();
    void SLOT_MousePressed(QPoint mPoint);
    void on_QBtn_Center_clicked();
    void SLOT_Point_Clicked() {}
    void on_QBtn_FrontLeft_clicked();
    void on_QBtn_AllRear_clicked();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setupControls();
    // Moves the point to p (held in the box) and writes the delays it gives.
    void movePointTo(QPoint p);
    void showPoint(QPoint p);
    void nudgePoint(int dx, int dy);
    void setActive(bool active);
    void selectSeatButton(myPushButton *selected);

    std::unique_ptr<Ui::DragDelayForm> ui;
    QPoint m_PointPos;
    QPoint m_PressOffset;
    int m_Mode = 1;             // 1 delay mode, 0 listening-area mode
    bool m_Active = false;
    QList<myPushButton *> m_Markers;
};
