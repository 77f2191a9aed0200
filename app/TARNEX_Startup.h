#pragma once
// The program's start-up and end around the main window.

class QApplication;
class TARNEX;

// Before the application object exists. The program draws no OpenGL, so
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
