#pragma once
// Where the controls of the program's windows lie, asked of the program's
// own code: the suite builds the main window (and a message box, a list's
// pop-up, the delay dialog and the mixer) offscreen in its own process, with
// the same forms, skin, language and layout code as the program, and reads
// the places there. Nothing is added to the program for it.

#include "QMsgBox.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class MixInputDlg;
class NewDelayDlg;
class TARNEX;

namespace xsuite {

// The program's windows that hold controls: the main window and the two
// editor dialogs it runs modally.
enum class Window { Main, Delay, Mixer };

// A control: the object `name` inside the index-th pane of class `pane`,
// the panes counted left to right (then top to bottom), in `window`; a pane
// named by the window's own class ("TARNEX", "NewDelayDlg", "MixInputDlg")
// is the window itself. In the delay dialog the index of a
// "SingleDelayForm" is the output that row edits; in the mixer the index of
// a "MixControl" is 6 x output + its cell (0..5, top to bottom), as the
// dialogs themselves number them.
struct Control {
    const char *pane;
    int index;
    const char *name;
    Window window = Window::Main;
};

class LayoutProbe
{
public:
    LayoutProbe();
    ~LayoutProbe();
    // Builds the main window and waits until it is laid out and shown.
    bool build();

    // The control's rectangle in its window; empty when there is none.
    QRect rect(const Control &c) const;
    // The centre of an entry of the list or menu that the control opens (a
    // pop-up combo's row, a menu button's action) from the pop-up's top-left
    // corner.
    QPoint entryOffset(const Control &opener, int row) const;
    // The centre of a dialog's button from the dialog's bottom-right corner:
    // the buttons of the message box sit at its bottom right, so this holds
    // whatever size its text gives the box.
    enum Dialog { YesNoBox, OkCancelBox, LinkDirection };
    QPoint buttonFromCorner(Dialog dialog, const char *button) const;

private:
    QWidget *windowOf(Window w) const;
    QWidget *find(const Control &c) const;
    TARNEX *m_window = nullptr;
    // Built when a control of theirs is first asked for.
    mutable std::unique_ptr<NewDelayDlg> m_delay;
    mutable std::unique_ptr<MixInputDlg> m_mixer;
};

} // namespace xsuite
