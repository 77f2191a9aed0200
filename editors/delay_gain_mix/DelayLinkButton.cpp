// DelayLinkButton: the press timer, the menu of delay link groups and the
// choice.
#include "DelayLinkButton.h"

#include "edit/ModelEdit.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QWidgetAction>

namespace {
// The menu waits this long after a left press, so the second click of a double click can arrive
// and stop the timer before the menu opens.
constexpr int kMenuDelayMs = 220;
constexpr int kRowWidth = 80;
constexpr int kRowHeight = 28;
// One colour per menu row, indexed by group: row 0 is the cancel-link row and rows 1 to 6 are the
// groups. colour() and the checked style read the same entries.
const char *const kGroupColours[DelayLinkButton::kRowCount] = {
    "#ffffff", "#57ee23", "#cef533", "#3adbe7", "#d667ff", "#fabd2a", "#3eb9ff"};
}

LinkMenuItem::LinkMenuItem(const QString &text, const QString &colour, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kRowWidth, kRowHeight);
    m_Label = new QLabel(text, this);
    m_Label->setGeometry(rect());
    m_Label->setAlignment(Qt::AlignCenter);
    // The negative top padding lifts the text two pixels within the fixed 80 x 28 row.
    m_Label->setStyleSheet(QStringLiteral("padding-top:-2px;color:") + colour);
}

DelayLinkButton::DelayLinkButton(QWidget *parent) : QPushButton(parent)
{
    setCheckable(true);
    for (int i = 0; i < kRowCount; ++i)
        m_Colours[i] = QString::fromLatin1(kGroupColours[i]);
    connect(&m_PressTimer, &QTimer::timeout, this, &DelayLinkButton::slotTimerTimeOut);
    buildMenu();
}

QString DelayLinkButton::colour(int group) const
{
    // A group outside 0 to 6 gives an empty string instead of reading past the table.
    return group >= 0 && group < kRowCount ? m_Colours[group] : QString();
}

void DelayLinkButton::buildMenu()
{
    m_Menu = new QMenu(this);
    m_Menu->setObjectName(QStringLiteral("QMenu_LinkBtn"));
    for (int i = 0; i < kRowCount; ++i) {
        // Row 0 cancels the link and row i joins group i, so each action's data equals the group
        // it writes.
        const QString text = i == 0 ? tr("取消联调") : tr("联调") + QString::number(i);
        m_Rows[i] = new LinkMenuItem(text, m_Colours[i]);
        m_Actions[i] = new QWidgetAction(m_Menu);
        // SLOT_Link_Changed reads this number back to learn which group was chosen.
        m_Actions[i]->setData(i);
        m_Actions[i]->setDefaultWidget(m_Rows[i]);
        m_Menu->addAction(m_Actions[i]);
    }
    connect(m_Menu, &QMenu::triggered, this, &DelayLinkButton::SLOT_Link_Changed);
}

void DelayLinkButton::rebuildMenu()
{
    // Deleting the menu also deletes its actions and their row widgets, so buildMenu refills both
    // arrays. The texts come from tr() again, so the new menu carries the current language.
    disconnect(m_Menu, &QMenu::triggered, this, &DelayLinkButton::SLOT_Link_Changed);
    delete m_Menu;
    buildMenu();
}

void DelayLinkButton::mousePressEvent(QMouseEvent *event)
{
    // The menu waits for the press timer, so that a double click can cancel it.
    if (event->button() == Qt::LeftButton)
        m_PressTimer.start(kMenuDelayMs);
}

void DelayLinkButton::slotTimerTimeOut()
{
    m_PressTimer.stop();
    // exec blocks until a row is chosen or the menu closes. The menu opens 2 pixels left of the
    // button and 2 pixels below its bottom edge.
    m_Menu->exec(mapToGlobal(QPoint(-2, height() + 2)));
}

void DelayLinkButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Stopping the timer here drops the menu that the first press of the double click started.
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        m_PressTimer.stop();
        emit doubleClicked();
    }
}

void DelayLinkButton::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
}

void DelayLinkButton::SLOT_Link_Changed(QAction *mAct)
{
    if (!mAct)
        return;
    bool ok = false;
    // A missing or non-numeric data value, or a group outside 0 to 6, is ignored.
    const int group = mAct->data().toInt(&ok);
    if (!ok || group < 0 || group >= kRowCount)
        return;
    // A refused edit leaves the button's colour unchanged and emits nothing.
    if (ModelEdit::setDelayLinkGroup(output, group).refused)
        return;
    const QString c = m_Colours[group];
    // The border and text take the group's colour only while the button is checked, and only for
    // an object named QBtn_CH_DelayBTN. Group 0 gives white.
    setStyleSheet(QStringLiteral("QPushButton#QBtn_CH_DelayBTN:checked{border:1px solid ") + c
                  + QStringLiteral(";color:") + c + QStringLiteral(";}"));
    emit mouseClicked();
}
