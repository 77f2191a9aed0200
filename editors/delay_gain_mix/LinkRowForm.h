#pragma once
// LinkRowForm: what a row of the gain and of the delay dialog share around
// its output's link group: the output it edits, the channel button that makes
// that output the current one, the group buttons (1 = A, 2 = B, ...) and the
// marks on the channel buttons of the current output's row and of the rows
// linked to it. A row reaches its siblings through the dialog it lies on.
// GUI thread only.

#include "edit/ModelEdit.h"

#include <QList>
#include <QWidget>

class myPushButton;

class LinkRowForm : public QWidget
{
    Q_OBJECT

public:
    int output() const { return m_Output; }

    void markLinkedRows();
    void unmarkUnlinkedRows();

    myPushButton *groupButton(int group) const;
    myPushButton *channelButton() const { return m_ChannelButton; }

protected:
    using QWidget::QWidget;

    // The row's buttons. Group button g shows the skin's button images
    // imageNames[g - 1] + "_Normal", "_Focus" and "_Sel".
    void setLinkButtons(myPushButton *channel, const QList<myPushButton *> &groups,
                        const QStringList &imageNames);
    // The output's number on the channel button, marked when it is the
    // current output. False, and nothing changes, outside 0..5.
    bool setOutput(int output);
    // The stored group on the group buttons and the channel mark dropped
    // unless the row is the current one; the last row marks the linked rows.
    void showLinkMarks();
    // A group button: joins its group, or leaves the group it shows.
    void groupClicked(int group);
    // The channel button: the row's output becomes the current one.
    void makeCurrentOutput();
    // The row's stored group; 0 before the output is set.
    int group() const;

    virtual int linkGroupOf(int output) const = 0;
    virtual ModelEdit::Result setLinkGroup(int output, int group) = 0;
    // A sibling row of the dialog, null when there is none.
    virtual LinkRowForm *siblingRow(int output) const = 0;

private:
    int m_Output = -1;
    myPushButton *m_ChannelButton = nullptr;
    QList<myPushButton *> m_GroupButtons;
};
