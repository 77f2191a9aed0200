#pragma once
// The end of a start-up measurement, the same for the program and both
// yardsticks: called once the first paint of the window has begun, it posts
// the report, which runs once that paint and the flush of its frame have
// returned. The frame counts as shown when the window system has it: under
// X the report first waits until the server has taken every request sent
// so far, the frame included; then "SHOWN <peak kB> <minor page faults>
// <resident kB> <CPU us>" goes to stdout and the event loop ends. The CPU
// time is the user and system time of every thread of the process up to
// that moment.
//
// The wait runs no events of the program (QGuiApplication::sync() would run
// the event loop first, and with it work the program posted for after its
// first frame).

#include "bench_peak.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#ifdef VX_BENCH_X11
#include <QX11Info>
#include <xcb/xcb.h>
#endif

// Waits until the window system has taken everything sent so far.
inline void waitForWindowSystem()
{
#ifdef VX_BENCH_X11
    if (QX11Info::isPlatformX11()) {
        if (xcb_connection_t *c = QX11Info::connection())
            std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return;
    }
#endif
    // Offscreen the frame is in memory once it is flushed; other window
    // systems get Qt's own wait.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QGuiApplication::sync();
}

inline void reportShownSoon()
{
    QTimer::singleShot(0, [] {
        waitForWindowSystem();
        std::printf("SHOWN %ld %ld %ld %lld\n", peakKb(), minorFaults(), residentKb(),
                    cpuMicroseconds());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}
