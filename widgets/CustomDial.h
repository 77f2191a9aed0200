#pragma once
// CustomDial: a knob turned by dragging around its centre. Angles run
// clockwise from straight down (left 90, up 180, right 270); the value maps
// 0..valueMax onto the angle range. Drawn from a background and a knob image,
// or as a white needle when no knob image is set.

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CustomDial : public QWidget
{
    Q_OBJECT
public:
    explicit CustomDial(QWidget *parent = nullptr);

    void setAngleRange(int min, int max);
    void setValueRange(int min, int max);
    void setValue(int v);
    void setBackgroundImage(const QString &path);
    void setKnobImage(const QString &path);
    void setFocusTarget(QWidget *target);

    int value() const { return m_value; }
    int angle() const { return m_angle; }
    int angleMinimum() const { return m_angleMin; }
    int angleMaximum() const { return m_angleMax; }
    int valueMinimum() const { return m_valueMin; }
    int valueMaximum() const { return m_valueMax; }

    // The pointer angle of a point in widget coordinates.
    int angleAt(const QPoint &pos) const;

signals:
    void valueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int angleOfValue(int v) const;
    int valueOfAngle(int a) const;

    bool m_pressed = false;
    int m_angleMin = 0;
    int m_angleMax = 360;
    int m_value = 0;
    int m_angle = 0;
    int m_lastAngle = 0;
    int m_valueMin = 0;
    int m_valueMax = 100;
    QString m_backgroundPath;
    QString m_knobPath;
    QPixmap m_backgroundImage;
    QPixmap m_knobImage;
    QPointer<QWidget> m_focusTarget;
};
