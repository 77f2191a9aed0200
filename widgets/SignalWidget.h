#pragma once
// SignalWidget: a green lamp whose opacity pulses while it is animating (one
// step every 160 ms).

#include "PulsingWidget.h"

class SignalWidget : public PulsingWidget
{
    Q_OBJECT
public:
    explicit SignalWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
