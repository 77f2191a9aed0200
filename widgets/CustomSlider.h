#pragma once
// CustomSlider: a standard slider drawn from images (a groove, the filled
// part up to the value and a handle), horizontally. A left press can hand the
// keyboard focus to a companion field; the wheel turns it only while it has
// the focus, otherwise the wheel goes on to the parent.

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSlider>

class CustomSlider : public QSlider
{
    Q_OBJECT
public:
    explicit CustomSlider(QWidget *parent = nullptr);

    void setSliderValue(int value);
    void setSliderRange(int min, int max);
    void stepUp();
    void stepDown();
    void setFocusTarget(QWidget *target, bool enable);
    void setGrooveImages(const QString &groove, const QString &filled);
    void setHandleImages(const QString &handle, const QString &second);

    QRect grooveRect() const;
    // Width of the filled part, which is also the handle's left edge.
    int filledWidth() const;

signals:
    void sliderClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_valueCopy = 0;
    int m_minimumCopy = 0;
    int m_maximumCopy = 99;
    bool m_focusTargetEnabled = false;
    QPointer<QWidget> m_focusTarget;
    QPixmap m_grooveImage;
    QPixmap m_filledImage;
    QPixmap m_handleImage;
    QPixmap m_secondHandleImage;    // loaded, never drawn
    QRect m_grooveRect;             // the groove image's rectangle
};
