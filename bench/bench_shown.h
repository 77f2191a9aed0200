#pragma once
// The end of a start-up measurement, the same for the program and the bare
// dialog: called once the first paint of the window has been handed out.
// The frame counts as shown when the window system has it, so both first
// sync with it (under X this waits until the server has taken every request
// sent so far, the frames included); then "SHOWN <peak kB>" goes to stdout
// and the event loop ends.

#include "bench_peak.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

inline void reportShownSoon()
{
    QTimer::singleShot(0, [] {
        QGuiApplication::sync();
        std::printf("SHOWN %ld\n", peakKb());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
