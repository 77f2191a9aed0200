#pragma once
// ChannelAnimationFrame: a rectangle of one colour whose opacity pulses while
// it is animating (one step every 120 ms).

#include "PulsingWidget.h"

#include <QColor>

class ChannelAnimationFrame : public PulsingWidget
{
    Q_OBJECT
public:
    explicit ChannelAnimationFrame(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour{0x05, 0x31, 0x54};
};
