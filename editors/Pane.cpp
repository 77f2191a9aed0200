#include "Pane.h"

#include <QApplication>
#include <QWidget>

Pane::Pane(QWidget *self) : m_self(self) {}

void Pane::modelChanged(const ModelChange &change)
{
    if (showsChange(change))
        refreshPane(false);
}

void Pane::setPaneLocked(bool locked)
{
    if (locked == m_locked || !m_self)
        return;
    m_locked = locked;
    // A disabled widget tree receives no mouse, key or wheel events and
    // cannot take the focus; children that the pane disabled itself keep
    // their own state when it is enabled again.
    if (locked) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == m_self || m_self->isAncestorOf(focus)))
            focus->clearFocus();
    }
    m_self->setEnabled(!locked);
    paneLockChanged(locked);
}
