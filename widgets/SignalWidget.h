#pragma once
// SignalWidget: a green lamp whose opacity pulses while it is animating (one
// step every 160 ms).

#include "PulseLevel.h"

#include <QWidget>

class QTimer;

class SignalWidget : public QWidget
{
    Q_OBJECT
public:
    explicit SignalWidget(QWidget *parent = nullptr);

    void setAnimating(bool on);
    bool isAnimating() const;
    int opacityLevel() const { return m_pulse.level; }

public slots:
    void nextAnimationFrame();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    PulseLevel m_pulse;
};
