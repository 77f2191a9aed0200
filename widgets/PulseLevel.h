#pragma once
// The opacity level shared by the pulsing widgets: it swings between 2 and 10
// (in tenths) one unit a tick, resting one tick at each end.

struct PulseLevel {
    int level = 10;
    bool falling = false;

    void next()
    {
        if (falling) {
            if (level > 2)
                --level;
            else
                falling = false;
        } else {
            if (level <= 9)
                ++level;
            else
                falling = true;
        }
    }
    double opacity() const { return level * 0.1; }
};
