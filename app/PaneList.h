#pragma once
// PaneList: the panes of the main dialog's page, in the page's order, and
// the ones the password lock covers. The dialog owns it and builds it before
// the EQ page and the key router, which take it: the EQ page lists its
// graph, curve column and band columns here, the key router builds the walk
// from it. Every refresh, retranslation, lock and change of the model
// reaches the panes through this list, in its order. GUI thread only.

#include <QList>

class Pane;
struct ModelChange;

class PaneList
{
public:
    // Whether the password lock covers a pane (master volume and input
    // source are no tuning data: not covered).
    enum class LockCover { Covered, NotCovered };

    // Lists a pane at the end; a covered one takes the data's lock state at
    // once. A pane already listed, or null, is ignored.
    void add(Pane *pane, LockCover cover = LockCover::Covered);
    // Lists a (covered) pane just after another one, so that the list keeps
    // the order of the page; at the end when `after` is not listed.
    void addAfter(Pane *pane, const Pane *after);

    const QList<Pane *> &panes() const { return m_Panes; }
    const QList<Pane *> &lockedPanes() const { return m_LockedPanes; }

    // channelOnly: only what depends on the current output.
    void refresh(bool channelOnly) const;
    void retranslate() const;
    // The lock rule, for every covered pane at once: no mouse, keys, wheel
    // or focus while locked.
    void lock(bool locked) const;
    // A change of the model, handed to every pane once.
    void deliver(const ModelChange &change) const;

private:
    QList<Pane *> m_Panes;
    QList<Pane *> m_LockedPanes; // the panes the password lock covers
};
