// LinkButton: the strip's left/right link button and its menu.
#include "LinkButton.h"

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "SkinImages.h"
#include "UiGlobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMutexLocker>
#include <QPainter>
#include <QWidgetAction>

namespace {
// The group rows show their group's colour; the two text rows (no colour)
// take the skin's look by their label's object name.
const char *const kRowColours[] = {nullptr, nullptr, "#ae00ff", "#d2d504", "#00d4d6"};
// Only LinkBtn_0 to LinkBtn_4 are loaded into the kImageCount slots; the remaining slots stay null
// and paint nothing.
constexpr int kLoadedImages = 5;
}

LinkBtnMenuItem::LinkBtnMenuItem(const QString &text, const QString &colour, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A row without colour is left to the skin through its object name; a coloured row gets its
    // background from its own style sheet.
    m_Label = new QLabel(text, this);
    if (colour.isEmpty())
        m_Label->setObjectName(QStringLiteral("QLabel_LinkBtnRow"));
    else
        m_Label->setStyleSheet(QStringLiteral("background:") + colour);
    m_Label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_Label);
    // The minimum size follows the UI scale: at g_UiScale 1.5 a row is at least 105 by 39 pixels.
    setMinimumHeight(int(26 * g_UiScale));
    setMinimumWidth(int(70 * g_UiScale));
}

void LinkBtnMenuItem::setText(const QString &text)
{
    m_Label->setText(text);
}

LinkButton::LinkButton(QWidget *parent) : QPushButton(parent)
{
    for (int n = 0; n < kLoadedImages; ++n)
        m_Images[n] = skinImage(g_ThemeButton + QStringLiteral("LinkBtn_") + QString::number(n));
    connect(this, &QPushButton::clicked, this, &LinkButton::Slot_LinkButtonClicked);
    m_CancelText = tr("取消联调");
    m_DefaultText = tr("默认联调");
    // For the button alone: its menu, a child, takes the skin's menu look.
    setStyleSheet(QStringLiteral("LinkButton{border:none;background:transparent;}"));
}

void LinkButton::buildMenu()
{
    m_Menu = new QMenu(this);
    m_Menu->setObjectName(QStringLiteral("QMenu_LinkBtn"));
    for (int n = 0; n < kRowCount; ++n) {
        // Rows 0 and 1 carry the texts; rows 2 to 4 have no text and show only their colour.
        const QString text = n == 0 ? m_CancelText : n == 1 ? m_DefaultText : QString();
        // A null colour entry becomes an empty string, which picks the text-row look.
        auto *row = new LinkBtnMenuItem(text, QString::fromLatin1(kRowColours[n]));
        auto *action = new QWidgetAction(m_Menu);
        action->setDefaultWidget(row);
        // The row index is the choice handed to the edit path.
        action->setData(n);
        m_Menu->addAction(action);
        m_Rows.append(row);
    }
    connect(m_Menu, &QMenu::triggered, this, &LinkButton::LinkBtn_Map_Changed);
}

QMenu *LinkButton::menu()
{
    // Built on the first call, so a button that is never clicked holds no menu.
    if (!m_Menu)
        buildMenu();
    return m_Menu;
}

void LinkButton::setRouteID(int route)
{
    m_Route = route;
    update();
}

void LinkButton::retranslate()
{
    m_CancelText = tr("取消联调");
    m_DefaultText = tr("默认联调");
    if (m_Rows.size() < 2)
        return;     // the menu, once built, takes the texts
    m_Rows.at(0)->setText(m_CancelText);
    m_Rows.at(1)->setText(m_DefaultText);
}

void LinkButton::Slot_LinkButtonClicked()
{
    const QPoint at = mapToGlobal(pos())
                      - QPoint(int(72 * g_UiScale), int(255 * g_UiScale));
    menu()->exec(at);
}

void LinkButton::LinkBtn_Map_Changed(QAction *actID)
{
    if (!actID)
        return;
    bool ok = false;
    const int choice = actID->data().toInt(&ok);
    if (!ok)
        return;
    // A refused choice, for example while locked, leaves the button as drawn and emits nothing;
    // any other choice repaints it with the output's new group.
    const ModelEdit::Result r = ModelEdit::chooseLRLink(m_Route, choice);
    if (r.refused)
        return;
    emit linkClicked();
    update();
}

int LinkButton::shownImage() const
{
    int group = -1;
    // An out-of-range route reads no group and paints no image.
    if (m_Route >= 0 && m_Route < kOutputCount)
        group = ModelRead::linkGroup(m_Route, ModelEdit::Link::LeftRight);
    // Groups outside 0..kImageCount-1 draw nothing; group 0 draws LinkBtn_0.
    return group >= 0 && group < kImageCount ? group : -1;
}

void LinkButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    const int n = shownImage();
    if (n < 0 || m_Images[n].isNull())
        return;
    // The scaled copy is cached by image index and rebuilt only when the shown group changes: a 20
    // by 30 image at scale 1.5 is scaled once to 30 by 45.
    if (m_ScaledIndex != n || m_Scaled.isNull()) {
        const QPixmap &image = m_Images[n];
        m_Scaled = g_UiScale == 1.0f
                       ? image
                       : image.scaled(int(image.width() * g_UiScale),
                                      int(image.height() * g_UiScale), Qt::KeepAspectRatio,
                                      Qt::SmoothTransformation);
        m_ScaledIndex = n;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_Scaled);
}
