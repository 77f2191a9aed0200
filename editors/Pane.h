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
//
// What a pane shows follows the model: the main dialog hands every change
// that the model publishes (ModelEvents.h) to every pane; no edit refreshes
// another pane by hand.

#include "edit/ModelChange.h"

#include <QList>
#include <QPointer>

class NumSpin;
class QWidget;

// Where a pane's number fields sit in the keyboard's walk through the page:
// the strips (in the order they were listed), the EQ columns, the crossover
// editor, the master-volume pane. Panes of no section take no part.
enum class NavigationSection { None, Strip, EqColumns, Crossover, MasterVolume };

// What the walk depends on when the main dialog builds it.
struct NavigationContext {
    int output = 0;             // the current output
    bool peqMode = true;        // its EQ is parametric (mode byte 0)
    bool phaseUnlocked = false; // the strips' bass-phase fields take part
};

class Pane
{
public:
    explicit Pane(QWidget *self);
    virtual ~Pane() = default;

    virtual void refreshPane(bool channelOnly) = 0;
    virtual void retranslatePane() = 0;

    // A change of the model, delivered once per turn of the event loop. The
    // default refreshes the whole pane when showsChange says the change
    // touches what the pane shows.
    virtual void modelChanged(const ModelChange &change);
    // What the pane shows; the default: anything.
    virtual bool showsChange(const ModelChange & /*change*/) const { return true; }

    // The walk of Return, Enter, Left and Right. A strip gives its gain field,
    // or all its fields once the phase is unlocked; the EQ columns give, per
    // column, gain (then bandwidth and frequency in PEQ mode) of columns 1 to
    // 10 for outputs 1 and 2, 1 to 5 otherwise; the crossover editor and the
    // master-volume pane give all their fields.
    virtual NavigationSection navigationSection() const { return NavigationSection::None; }
    virtual QList<NumSpin *> navigationFields(const NavigationContext & /*context*/) const
    {
        return {};
    }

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
