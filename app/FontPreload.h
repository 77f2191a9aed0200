#pragma once
// The fonts' first use, in two steps started ahead of it. Loading the font
// configuration (the system's font settings and font cache) is the biggest
// single step of the first text layout. Under a display server the
// application object spends its construction waiting on the server, so the
// load is started on a thread before it and joined before the first text is
// laid out. Headless platforms ("offscreen", "minimal") have no such wait;
// there the font list's load below brings the configuration's with it.

void startFontPreload();
void finishFontPreload();
bool fontPreloadPending();      // started and not yet joined

// Once the application object exists: Qt's list of the installed fonts is
// filled on a thread (loading the font configuration first where the preload
// did not) while the main window is built; the first text layout would
// otherwise fill it, and waits for the thread if it is not done. Finished
// when the window is.
void startFontDatabaseLoad();
void finishFontDatabaseLoad();
bool fontDatabaseLoadPending();
