// LinkRowForm: the channel and group buttons of a dialog row and the marks
// of the linked rows.
#include "LinkRowForm.h"

#include "ButtonFace.h"
#include "records/DeviceData.h"
#include "PaneHost.h"
#include "myPushButton.h"

void LinkRowForm::setLinkButtons(myPushButton *channel, const QList<myPushButton *> &groups,
                                 const QStringList &imageNames)
{
    m_ChannelButton = channel;
    m_GroupButtons = groups;
    // Buttons or names past the end of the shorter list get no face.
    for (int i = 0; i < groups.size() && i < imageNames.size(); ++i) {
        groups.at(i)->setFace(faces::linkGroupButton(imageNames.at(i)));
    }
}

myPushButton *LinkRowForm::groupButton(int group) const
{
    // Buttons are numbered from 1. Group 0, or a number past the list, gives null.
    return group >= 1 && group <= m_GroupButtons.size() ? m_GroupButtons.at(group - 1) : nullptr;
}

int LinkRowForm::group() const
{
    // A row with no output yet counts as unlinked, group 0.
    return m_Output < 0 ? 0 : linkGroupOf(m_Output);
}

bool LinkRowForm::setOutput(int output)
{
    if (output < 0 || output >= kOutputCount)
        return false;
    m_Output = output;
    m_ChannelButton->setFace(faces::channelNameButton(output));
    // The channel button is only selected here, never cleared. showLinkMarks clears it for a row
    // that is not current.
    if (g_CurOutput == output)
        m_ChannelButton->setSelected(true);
    return true;
}

void LinkRowForm::showLinkMarks()
{
    const int g = group();
    for (int i = 1; i <= m_GroupButtons.size(); ++i)
        groupButton(i)->setSelected(g == i);
    if (m_Output != g_CurOutput)
        m_ChannelButton->setSelected(false);
    // Only the row of the last output marks the linked rows, so that marking is done by one row
    // instead of by each row.
    if (m_Output == kOutputCount - 1)
        markLinkedRows();
}

void LinkRowForm::markLinkedRows()
{
    if (g_CurOutput < 0 || g_CurOutput >= kOutputCount)
        return;
    const int current = linkGroupOf(g_CurOutput);
    // When the current output is unlinked, no other row is marked.
    if (current == 0)
        return;
    for (int i = 0; i < kOutputCount; ++i) {
        LinkRowForm *r = siblingRow(i);
        if (i != g_CurOutput && r && linkGroupOf(i) == current)
            r->channelButton()->setSelected(true);
    }
}

void LinkRowForm::unmarkUnlinkedRows()
{
    if (g_CurOutput < 0 || g_CurOutput >= kOutputCount)
        return;
    const int own = group();
    // The current row clears the marks of rows in other non-zero groups. Any other row clears only
    // its own mark, and only when its group differs from the current output's.
    if (m_Output == g_CurOutput) {
        for (int i = 0; i < kOutputCount; ++i) {
            const int g = linkGroupOf(i);
            LinkRowForm *r = siblingRow(i);
            if (r && g != 0 && g != own)
                r->channelButton()->setSelected(false);
        }
    } else if (own != linkGroupOf(g_CurOutput)) {
        m_ChannelButton->setSelected(false);
    }
}

void LinkRowForm::groupClicked(int g)
{
    if (m_Output < 0)
        return;
    const bool wasSelected = groupButton(g)->isSelected();
    // Clicking the selected group's button unlinks the output. For a row in group 2, clicking 2
    // writes 0 and clicking 3 writes 3.
    const ModelEdit::Result r = setLinkGroup(m_Output, wasSelected ? 0 : g);
    const int now = group();
    // The buttons follow the stored group, so a refused edit still shows the old group.
    for (int i = 1; i <= m_GroupButtons.size(); ++i)
        groupButton(i)->setSelected(now == i);
    if (r.refused)
        return;
    // Old marks are cleared before the rows of the new group are marked.
    unmarkUnlinkedRows();
    markLinkedRows();
}

void LinkRowForm::makeCurrentOutput()
{
    if (m_Output < 0)
        return;
    paneHost()->selectOutput(m_Output);
    // Among the rows, only the new current output's channel button stays selected; then the linked
    // rows are marked.
    for (int i = 0; i < kOutputCount; ++i) {
        if (LinkRowForm *r = siblingRow(i))
            r->channelButton()->setSelected(i == m_Output);
    }
    markLinkedRows();
}
