#pragma once
// PulsingWidget: the base of the widgets whose opacity pulses while they are
// animating, one PulseLevel step a frame. A subclass gives the frame time
// and paints itself at pulseOpacity().

#include "PulseLevel.h"

#include <QWidget>

class QTimer;

class PulsingWidget : public QWidget
{
    Q_OBJECT
public:
    void setAnimating(bool on);
    bool isAnimating() const;
    int opacityLevel() const { return m_pulse.level; }

public slots:
    void nextAnimationFrame();

protected:
    PulsingWidget(QWidget *parent, int frameMs);
    double pulseOpacity() const { return m_pulse.opacity(); }

private:
    QTimer *m_timer;
    int m_frameMs;
    PulseLevel m_pulse;
};
