#pragma once
// The contract of every pane of the main dialog: it refreshes itself from
// the model (all of it, or only what depends on the current output),
// re-applies its texts after a language change, and can be locked.
//
// A locked pane takes no input at all: no mouse, no keys, no wheel and no
// keyboard focus (neither by click nor by Tab), for every child it has. The
// main dialog locks the panes that the password lock covers, in one place;
// a pane never tests g_Locked to refuse input itself (its refresh shows the
// defaults while the data are locked, and the edit path refuses edits).
//
// Refreshes fill the controls with their signals blocked and never write
// the model. GUI thread only.

#include <QPointer>

class QWidget;

class Pane
{
public:
    explicit Pane(QWidget *self);
    virtual ~Pane() = default;

    virtual void refreshPane(bool channelOnly) = 0;
    virtual void retranslatePane() = 0;

    void setPaneLocked(bool locked);
    bool isPaneLocked() const { return m_locked; }
    QWidget *paneWidget() const { return m_self; }

protected:
    // Called after the lock state changed (the pane may redraw).
    virtual void paneLockChanged(bool /*locked*/) {}

private:
    QPointer<QWidget> m_self;
    bool m_locked = false;
};
