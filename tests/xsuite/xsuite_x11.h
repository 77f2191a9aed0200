#pragma once
// Real X input and X windows for the real-input suite: xdotool moves the
// pointer, clicks, turns the wheel and types through the X server's test
// extension, as a user's mouse and keyboard do; xwd takes a window's picture.
// Every tool runs on $DISPLAY, bounded by a time limit.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

namespace xsuite {

struct XWindow {
    QString id;
    QRect rect; // on the screen
};

// The mapped top-level windows of a process (by their _NET_WM_PID).
QList<XWindow> visibleWindows(qint64 pid);

// Moves the pointer to p (screen coordinates) and then acts there; a
// notch after a click that focuses what lies there, with clickFirst.
bool click(QPoint p);
bool wheelNotch(QPoint p, bool up, bool clickFirst = false);
// Key presses by X key name ("ctrl+a", "Return", "Tab").
bool pressKeys(const QStringList &keys);
bool typeText(const QString &text);

struct Shot {
    QSize size;
    int colours = 0; // distinct colours seen in a sample of the pixels, at most 64
};
Shot screenshot(const QString &windowId);

// False with a message when a tool is not installed.
bool toolsPresent(QString *missing);

} // namespace xsuite
