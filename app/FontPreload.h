#pragma once
// Loading the font configuration (the system's font settings and font
// cache) is the biggest single step of the first text layout. Under a
// display server the application object spends its construction waiting on
// the server, so the load is started on a thread before it and joined before
// the first text is laid out. Headless platforms ("offscreen", "minimal")
// have no such wait; there the load stays where the first font asks for it.

void startFontPreload();
void finishFontPreload();
bool fontPreloadPending();      // started and not yet joined
