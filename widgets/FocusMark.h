#pragma once
// The focus mark of the controls that draw their own faces: a thin white ring
// just inside the face. It is neither the blue rim of hover nor the green body
// of selection, so a focused control shows it in every state. The skin's
// style sheet gives the buttons it draws the same ring as their outline.
//
// The ring shows for keyboard focus only: a control the keyboard moved the
// focus to (Tab, Backtab, a shortcut, or a window's own key routing, which
// moves the focus with a Tab or Backtab reason). A click anywhere takes the
// ring away; a click, a focus set by code, and the focus Qt hands on when
// the focused control is hidden or disabled show none, unless a key was the
// last input. A control that gets its focus back from a closed menu or
// another window keeps what it had.
//
// The application-wide tracker keeps the dynamic property
// kKeyboardFocusProperty (bool) of the widget with the focus up to date and
// polishes a button again when it changes, so that style sheets can key on
// it: QPushButton#name[keyboardFocus="true"]:focus. GUI thread only.

class QPainter;
class QRect;
class QWidget;

void drawFocusMark(QPainter &painter, const QRect &face);

extern const char kKeyboardFocusProperty[];

// Installs the tracker on the application once; later calls do nothing.
void trackKeyboardFocus();
// w has the focus and the keyboard moved it there.
bool hasKeyboardFocus(const QWidget *w);
