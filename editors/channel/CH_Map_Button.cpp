// CH_Map_Button: the channel-type button and its menu.
#include "CH_Map_Button.h"

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "edit/ModelEdit.h"
#include "edit/ModelRead.h"
#include "UiGlobals.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QWidgetAction>

namespace {

// Minimum height in pixels of a title row, so the single-label row keeps a usable height in the
// menu.
constexpr int kTitleMinHeight = 28;

// Formats with up to six significant digits, so 12 * 1.25 gives "font-size:15px" and 9 * 1.5 gives
// "font-size:13.5px".
QString pixelSizeStyle(double px)
{
    return QStringLiteral("font-size:") + QString::number(px, 'g', 6) + QStringLiteral("px");
}

bool isEnglish()
{
    return g_LanguageId == kLanguageEnglish;
}

} // namespace

// Zero margins and spacing let the centred label fill the row; the object name lets a style sheet
// address it.
MyMenuItem::MyMenuItem(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *label = new QLabel(title, this);
    label->setObjectName(QStringLiteral("MyQMenuTitle"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    setMinimumHeight(kTitleMinHeight);
}

CH_Map_Button::CH_Map_Button(QWidget *parent) : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, &CH_Map_Button::popupmenu);
}

// Each type gets one checkable action whose data is its index, which CH_Map_Changed reads back;
// the submenus only group these same actions.
void CH_Map_Button::buildMenu()
{
    const QString high = tr("高频"), mid = tr("中频"), low = tr("低频");
    const QString midHigh = tr("中高频"), midLow = tr("中低频"), full = tr("全频");
    const QString left = tr("左"), right = tr("右");

    // The actions and title rows are children of the menu: a rebuild after a
    // language change deletes them with it.
    m_Menu = new QMenu(this);
    m_TypeActions.clear();
    for (int t = 0; t < kChannelTypeCount; ++t) {
        auto *a = new QAction(m_Menu);
        a->setCheckable(true);
        a->setData(t);
        m_TypeActions.append(a);
    }
    // Title rows are disabled, so they can never be triggered; the QWidgetAction takes ownership
    // of the row widget, which is created without a parent.
    auto title = [](QMenu *menu, const QString &text) {
        auto *row = new QWidgetAction(menu);
        row->setDefaultWidget(new MyMenuItem(text));
        row->setEnabled(false);
        menu->addAction(row);
    };
    // Every index listed must be below kChannelTypeCount, since m_TypeActions is indexed here
    // without a check.
    auto entries = [this](QMenu *menu, std::initializer_list<std::pair<int, QString>> list) {
        for (const auto &e : list) {
            m_TypeActions[e.first]->setText(e.second);
            menu->addAction(m_TypeActions[e.first]);
        }
    };

    m_TypeActions[kChNone]->setText(tr("空"));
    m_Menu->addAction(m_TypeActions[kChNone]);

    // Types 1..12 in two groups of six, each group under its own title row and with the same six
    // texts.
    QMenu *front = m_Menu->addMenu(tr("前置"));
    title(front, left);
    entries(front, {{1, high}, {2, mid}, {3, low}, {4, midHigh}, {5, midLow}, {6, full}});
    title(front, right);
    entries(front, {{7, high}, {8, mid}, {9, low}, {10, midHigh}, {11, midLow}, {12, full}});

    // Types 13..18 in two groups of three; the next submenu holds 19..21 without title rows.
    QMenu *rear = m_Menu->addMenu(tr("后置"));
    title(rear, left);
    entries(rear, {{13, high}, {14, low}, {15, full}});
    title(rear, right);
    entries(rear, {{16, high}, {17, low}, {18, full}});

    QMenu *centre = m_Menu->addMenu(tr("中置"));
    entries(centre, {{19, high}, {20, low}, {21, full}});

    // Types 22..24 take their texts from the model's type names; value() yields an empty text for
    // an index the list lacks.
    QMenu *sub = m_Menu->addMenu(tr("超低"));
    const QStringList names = ModelRead::channelTypeNames();
    entries(sub, {{22, names.value(22)}, {23, names.value(23)}, {24, names.value(24)}});

    m_Menu->setStyleSheet(pixelSizeStyle((isEnglish() ? 9 : 12) * g_UiScale));
    // One connection on the top menu is enough: QMenu emits triggered on the top menu for actions
    // chosen in its submenus too.
    connect(m_Menu, &QMenu::triggered, this, &CH_Map_Button::CH_Map_Changed);
}

void CH_Map_Button::ensureMenu()
{
    if (!m_Menu)
        buildMenu();
}

// Deleting the menu deletes its actions as its children; the vector is cleared so that no stale
// pointer is left before ensureMenu rebuilds both.
void CH_Map_Button::retranslate()
{
    // The next use builds the menu with the new texts.
    delete m_Menu;
    m_Menu = nullptr;
    m_TypeActions.clear();
    refreshText();
}

QMenu *CH_Map_Button::menu()
{
    ensureMenu();
    return m_Menu;
}

// Builds the menu if needed; a type outside 0..kChannelTypeCount-1, such as -1, gives null.
QAction *CH_Map_Button::typeAction(int type)
{
    ensureMenu();
    return type >= 0 && type < m_TypeActions.size() ? m_TypeActions.at(type) : nullptr;
}

// m_Route starts at -1, so the button stays inert until setRoute gives it an output index of the
// output class.
bool CH_Map_Button::routeValid() const
{
    return m_DeviceClass == kClassOutput && m_Route >= 0 && m_Route < kOutputCount;
}

void CH_Map_Button::setRoute(int route, int deviceClass)
{
    m_Route = route;
    m_DeviceClass = deviceClass;
    refreshText();
}

void CH_Map_Button::refreshText()
{
    // A stored code without a type shows as none; the refresh writes nothing.
    const ModelRead::ShownChannelType shown =
        routeValid() ? ModelRead::shownChannelType(m_Route) : ModelRead::ShownChannelType();
    const int type = shown.type;
    const QString name = shown.name;
    m_ShownType = type;
    // Setting a style sheet polishes the button anew: only when it differs.
    const QString style = pixelSizeStyle((isEnglish() ? 10 : 12) * g_UiScale);
    if (styleSheet() != style)
        setStyleSheet(style);
    setText(name);
}

void CH_Map_Button::setLocked(bool locked)
{
    m_Locked = locked;
    setCursor(locked ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setEnabled(!locked);
}

// Every action is reset to unchecked and enabled first, so nothing from an earlier click survives;
// a type stored on any output ends up checked.
void CH_Map_Button::applyTypeRules()
{
    ensureMenu();
    int types[kOutputCount];
    const QByteArray stored = ModelRead::sysBytes(kSysChannelType, kOutputCount);
    for (int i = 0; i < kOutputCount; ++i)
        types[i] = uint8_t(stored.at(i));
    for (QAction *a : qAsConst(m_TypeActions)) {
        a->setChecked(false);
        a->setEnabled(true);
    }
    for (int i = 0; i < kOutputCount; ++i) {
        const int t = types[i];
        if (t == kChNone || t >= kChannelTypeCount)
            continue;
        m_TypeActions[t]->setChecked(true);
        // Example: if outputs 1 and 4 both list type 3 as related and this is output 1's button,
        // output 4 comes later and disables type 3 here.
        for (int related : g_ChannelRelated.at(t))
            m_TypeActions[related]->setEnabled(i == m_Route);
    }
    if (routeValid()) {
        const int own = types[m_Route];
        if (own != kChNone && own < kChannelTypeCount)
            m_TypeActions[own]->setChecked(true);
    }
}

// applyTypeRules builds the menu first, so m_Menu is set before exec, which blocks until the menu
// closes; the menu opens at the button's lower left corner.
void CH_Map_Button::popupmenu()
{
    if (m_Locked || !routeValid())
        return;
    applyTypeRules();
    m_Menu->exec(mapToGlobal(QPoint(0, height())));
}

// The text is refreshed even on refusal, so the button names the model's type; CHTypeChanged
// follows every accepted edit, including a choice of the type already stored.
void CH_Map_Button::CH_Map_Changed(QAction *mAct)
{
    if (!mAct || !routeValid())
        return;
    bool ok = false;
    const int type = mAct->data().toInt(&ok);
    if (!ok)
        return;
    const ModelEdit::Result r = ModelEdit::setChannelType(m_Route, type);
    refreshText();
    if (!r.refused)
        emit CHTypeChanged();
}

// The base handler runs first; only a left double click emits doubleClicked.
void CH_Map_Button::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPushButton::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

// The base handler still turns a left release into clicked; a right release reports its global
// position.
void CH_Map_Button::mouseReleaseEvent(QMouseEvent *event)
{
    QPushButton::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonClicked(event->globalPos());
}
