#pragma once
// PixmapSlider: a slider drawn from a groove, a filled part and a handle
// image. Horizontal or vertical by the shape of its groove; a vertical slider
// has its maximum at the top. A click beside the handle moves one step toward
// the click, a press on the handle drags it, and a press can hand the focus to
// the control's number field.

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

class PixmapSlider : public QWidget
{
    Q_OBJECT
public:
    explicit PixmapSlider(QWidget *parent = nullptr);

    void setGrooveImages(const QString &groove, const QString &filled);
    void setHandleImages(const QString &normal, const QString &focused);
    void setGrooveMargins(int left, int top, int right, int bottom);
    void setRange(int min, int max);
    void setValue(int v, bool notify);
    void setStep(int step);
    void stepUp();
    void stepDown();
    void setFocusTarget(QWidget *target, bool enable);
    void setLocked(bool locked);

    int value() const { return m_value; }
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    int step() const { return m_step; }
    bool isVertical() const { return m_vertical; }
    bool isLocked() const { return m_locked; }
    bool hasFocusedLook() const { return m_focusedLook; }

    // Handle centre along the travel for a value, and the value at a centre
    // position (not inverted for vertical sliders).
    int valueToPos(int v) const;
    int posToValue(int p) const;
    // Handle centre of the current value, as drawn (inverted when vertical).
    int handleCentre() const;
    QRect handleRect() const { return m_handleRect; }
    QRect grooveRect() const { return m_grooveRect; }

signals:
    void sliderClicked();
    void valueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Travel {
        int start;      // first pixel of the travel
        int handle;     // handle length along the travel
        int length;     // travel of the handle's edge, never negative
        int lowCentre;  // allowed handle centres
        int highCentre;
    };
    Travel travel() const;
    int boundCentre(int p) const;
    int valueAtCentre(int p) const;     // inverted for vertical sliders
    void stepTowards(int target);
    void updateRects();

    bool m_focusedLook = false;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_locked = false;
    int m_grabOffset = 0;
    bool m_vertical = false;
    int m_step = 1;
    int m_value = 0;
    int m_maximum = 99;     // a usable range from the start
    int m_minimum = 0;
    int m_handleHeight = 0;
    int m_handleWidth = 0;
    bool m_focusTargetEnabled = false;
    QPointer<QWidget> m_focusTarget;
    QPixmap m_grooveImage;
    QPixmap m_filledImage;
    QPixmap m_handleImage;
    QPixmap m_handleFocusedImage;
    QRect m_grooveRect;
    QRect m_handleRect;
    QRect m_filledRect;
    int m_marginLeft = 0;
    int m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
};
