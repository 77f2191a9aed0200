#pragma once
// The program's start-up and end around the main window.

class QApplication;
class TARNEX;

// Before the application object exists: Qt's high-DPI scaling on, so that
// on a scaled desktop (X11's Xft.dpi, Qt's scale variables) the window keeps
// its physical size, as Windows scales the whole window of the program: its
// geometry stays in device-independent pixels and g_UiScale stays 1.0, text
// and what the program draws as vectors are drawn at the screen's pixels,
// images are scaled. The factor is rounded to a whole one, halves down:
// a screen's own resolution near 96 dpi (Qt takes it where Xft.dpi is not
// set, 100 dpi on Xvfb) stays 1, and so does a 150 % desktop, on whose
// screens a doubled window (2560 x 1460) would not fit; 175 % and 200 % are
// 2. Whole factors keep the skin's images and the one-pixel lines of the
// style sheets on whole pixels and the texts in their fixed boxes. Pixmaps
// may carry a device pixel ratio. Part of prepareStartupEnvironment; tests
// that start as the program does call it too.
void enableHighDpiScaling();

// Before the application object exists: enableHighDpiScaling(). The
// program draws no OpenGL, so
// Qt's X platform is told to load no GL integration (and with it no GL
// driver, tens of MB of memory and time at start), unless the user's
// environment names one. Qt reads the setting from the environment when it
// creates the first window. Also starts loading the font configuration on a
// thread (FontPreload.h); startMainWindow joins it.
void prepareStartupEnvironment();

// After the application object exists: UTF-8 as the locale codec, the
// organisation and application names, the skin, the language from the
// settings, then the main window, built, installed as the application's
// event filter and shown; its silent connect attempt follows 1000 ms later.
TARNEX *startMainWindow(QApplication &app);

// After the event loop: the link is stopped, its thread waited for
// (bounded), the device closed, and the window destroyed.
void endMainWindow(TARNEX *window);

// The whole program: device defaults, application object, start-up, event
// loop, end. Returns the loop's exit code.
int runVornexa(int argc, char **argv);
