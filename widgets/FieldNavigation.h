#pragma once
// Key navigation over a dialog's number fields, in list order: Return, Enter
// and Right move the focus to the next field, Left to the previous one (both
// wrap around), Up and Down step the focused field. Dialogs differ in when
// the typed text is taken before the focus moves. GUI thread only.

#include <QList>

class NumSpin;

namespace FieldNavigation {

enum class Commit {
    Never,          // leaving the field takes the text
    OnReturn,       // Return and Enter take it first
    OnEveryMove,    // every move takes it first (a lone field keeps the focus)
};

// True when the key was used: a field of the list has the focus and the key
// is one of the six. With swallowDialogKeys, Return, Enter and Escape count
// as used otherwise too, so that the dialog's default handling never sees
// them.
bool handleKey(const QList<NumSpin *> &fields, int key, Commit commit,
               bool swallowDialogKeys = false);

} // namespace FieldNavigation
