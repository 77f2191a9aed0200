// FieldNavigation: the moves and steps over a list of number fields.
#include "FieldNavigation.h"

#include "NumSpin.h"

namespace FieldNavigation {

namespace {

bool navigate(const QList<NumSpin *> &fields, int key, Commit commit)
{
    const int n = fields.size();
    int i = 0;
    // A linear scan finds the focused field; when no field of the list has the focus, including
    // with an empty list, the key is left unused.
    while (i < n && !fields.at(i)->hasFocus())
        ++i;
    if (i == n)
        return false;
    NumSpin *spin = fields.at(i);
    int next = i;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (commit != Commit::Never)
            spin->commitText(true);
        // The modulo wraps the move: with 3 fields, a move on index 2 goes to 0, and a lone field
        // moves to itself.
        next = (i + 1) % n;
        break;
    case Qt::Key_Right:
        if (commit == Commit::OnEveryMove)
            spin->commitText(true);
        next = (i + 1) % n;
        break;
    case Qt::Key_Left:
        if (commit == Commit::OnEveryMove)
            spin->commitText(true);
        // Adding n before subtracting keeps the index non-negative: with 3 fields, Left on index 0
        // gives (0 + 3 - 1) % 3 = 2.
        next = (i + n - 1) % n;
        break;
    // Steps change the value in place and move no focus.
    case Qt::Key_Up:
        spin->stepUpValue();
        return true;
    case Qt::Key_Down:
        spin->stepDownValue();
        return true;
    default:
        return false;
    }
    // A keyboard move: the field shows it as Tab would (FocusMark.h).
    fields.at(next)->setFocus(key == Qt::Key_Left ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

} // namespace

bool handleKey(const QList<NumSpin *> &fields, int key, Commit commit, bool swallowDialogKeys)
{
    if (navigate(fields, key, commit))
        return true;
    // Reached only when navigate left the key unused.
    return swallowDialogKeys
           && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape);
}

} // namespace FieldNavigation
