#pragma once
// ChannelAnimationFrame: a rectangle of one colour whose opacity pulses while
// it is animating (one step every 120 ms).

#include "PulseLevel.h"

#include <QColor>
#include <QWidget>

class QTimer;

class ChannelAnimationFrame : public QWidget
{
    Q_OBJECT
public:
    explicit ChannelAnimationFrame(QWidget *parent = nullptr);

    void setAnimating(bool on);
    bool isAnimating() const;
    int opacityLevel() const { return m_pulse.level; }

public slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PulseLevel m_pulse;
    QColor m_colour{0x05, 0x31, 0x54};
    QTimer *m_timer;
};
