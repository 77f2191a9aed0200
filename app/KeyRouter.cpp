// KeyRouter: key and wheel routing for the whole program (the main dialog is
// the application's event filter and hands the events here) and the
// keyboard's walk through the number fields of the page. GUI thread only.
#include "KeyRouter.h"

#include "AdvDlg.h"
#include "CH_GainDlg.h"
#include "NewDelayDlg.h"
#include "MixInputDlg.h"
#include "DragDelayForm.h"

#include "records/DeviceData.h"
#include "edit/ModelRead.h"
#include "NumSpin.h"
#include "Pane.h"
#include "PaneList.h"
#include "PixmapSlider.h"

#include <QApplication>
#include <QColorDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QWheelEvent>
#include <QWizard>

#include <algorithm>
#include <utility>

bool g_KeyStatus = true;

namespace {
bool isReturnKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

KeyRouter::KeyRouter(QWidget *page, const PaneList &panes, std::function<OpenEditors()> editors)
    : m_Page(page), m_Panes(panes), m_Editors(std::move(editors))
{
}

// ---- the filter --------------------------------------------------------------------

bool KeyRouter::isRepeatDelivery(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    // The window-level delivery comes first; the widget that then receives
    // the event is where it is acted on.
    if (!widget)
        return true;
    // Qt hands an event that a widget left unused on to its parent: the same
    // event object, one level up.
    if (event == m_SeenEvent && m_SeenAt && m_SeenAt->parentWidget() == widget) {
        m_SeenAt = widget;
        return true;
    }
    m_SeenEvent = event;
    m_SeenAt = widget;
    return false;
}

bool KeyRouter::routes(const QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::KeyRelease:
        return true;
    default:
        // Shortcut overrides and everything else go on untouched.
        return false;
    }
}

bool KeyRouter::filter(QObject *watched, QEvent *event)
{
    bool used = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (isRepeatDelivery(watched, event))
            return false;
        used = handleKeyEvent(static_cast<QKeyEvent *>(event), static_cast<QWidget *>(watched));
        break;
    case QEvent::Wheel:
        if (isRepeatDelivery(watched, event))
            return false;
        used = handleWheelEvent(static_cast<QWheelEvent *>(event));
        break;
    case QEvent::KeyRelease:
        // A new press may reuse the old one's address.
        m_SeenEvent = nullptr;
        m_SeenAt = nullptr;
        return false;
    default:
        return false;
    }
    // What the filter uses it also accepts: Qt offers a wheel turn that comes
    // back unaccepted to every parent of the widget under the pointer in turn
    // (each delivery passing this filter again and reaching the widget's own
    // handler), so one notch would step a field again at every level.
    if (used)
        event->accept();
    return used;
}

bool KeyRouter::isOwnWindow(const QWidget *window)
{
    if (!window)
        return false;
    // Menus and drop-down lists handle their own Return and Escape.
    if (window->windowType() == Qt::Popup)
        return false;
    static const QMetaObject *const kForeign[] = {
        &QFileDialog::staticMetaObject,   &QMessageBox::staticMetaObject,
        &QColorDialog::staticMetaObject,  &QFontDialog::staticMetaObject,
        &QInputDialog::staticMetaObject,  &QProgressDialog::staticMetaObject,
        &QErrorMessage::staticMetaObject, &QWizard::staticMetaObject,
        &QMenu::staticMetaObject,
    };
    for (const QMetaObject *meta : kForeign)
        if (window->inherits(meta->className()))
            return false;
    return true;
}

bool KeyRouter::handleKeyEvent(QKeyEvent *event, QWidget *target)
{
    if (g_Locked ? navigateSpinList(event, masterVolumeFields())
                 : navigateSpinList(event, m_NavigationList))
        return true;
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const QList<PixmapSlider *> sliders = m_Page->findChildren<PixmapSlider *>();
        for (PixmapSlider *slider : sliders) {
            if (!slider->hasFocus())
                continue;
            if (key == Qt::Key_Up)
                slider->stepUp();
            else
                slider->stepDown();
            return true;
        }
    }
    if (handleDialogKeys(event))
        return true;
    if (!(g_KeyStatus && (isReturnKey(key) || key == Qt::Key_Escape) && target
          && isOwnWindow(target->window())))
        return false;
    // Return swallowed on a number field outside every walk (a strip's
    // phase field) still commits its typed text, as leaving the field does.
    if (isReturnKey(key)) {
        NumSpin *field = qobject_cast<NumSpin *>(target);
        if (!field && target->parentWidget())
            field = qobject_cast<NumSpin *>(target->parentWidget());
        if (field && field->hasFocus())
            field->commitText(true);
    }
    return true;
}

bool KeyRouter::handleWheelEvent(QWheelEvent *event)
{
    // While locked only the master-volume pane can hold the focus: the
    // covered panes are disabled.
    if (stepFocusedSpin(m_Page->findChildren<NumSpin *>(), event))
        return true;
    if (stepFocusedSlider(m_Page->findChildren<PixmapSlider *>(), event))
        return true;
    return handleDialogWheel(event);
}

bool KeyRouter::handleDialogKeys(QKeyEvent *event)
{
    // First match wins: the open delay dialog's answer is final; the focused
    // listening-position editor sees the key and the search goes on; then
    // the open channel-gain, advanced or mixer dialog.
    const OpenEditors open = m_Editors ? m_Editors() : OpenEditors();
    if (open.delay)
        return open.delay->handleKeyEvent(event, g_KeyStatus);
    if (open.listeningPosition && open.listeningPosition->hasFocus())
        open.listeningPosition->handleKeyEvent(event, g_KeyStatus);
    if (open.gain)
        return open.gain->handleKeyEvent(event, g_KeyStatus);
    if (open.advanced)
        return open.advanced->handleKeyEvent(event, g_KeyStatus);
    if (open.mixer)
        return open.mixer->handleKeyEvent(event);
    return false;
}

bool KeyRouter::handleDialogWheel(QWheelEvent *event)
{
    const OpenEditors open = m_Editors ? m_Editors() : OpenEditors();
    if (open.delay) {
        if (stepFocusedSpin(open.delay->findChildren<NumSpin *>(), event))
            return true;
        if (stepFocusedSlider(open.delay->findChildren<PixmapSlider *>(), event))
            return true;
    }
    if (open.gain) {
        if (stepFocusedSpin(open.gain->findChildren<NumSpin *>(), event))
            return true;
        if (stepFocusedSlider(open.gain->findChildren<PixmapSlider *>(), event))
            return true;
    }
    if (open.advanced && stepFocusedSpin(open.advanced->findChildren<NumSpin *>(), event))
        return true;
    if (open.mixer && stepFocusedSpin(open.mixer->findChildren<NumSpin *>(), event))
        return true;
    return false;
}

bool KeyRouter::stepFocusedSpin(const QList<NumSpin *> &list, QWheelEvent *event)
{
    for (NumSpin *spin : list) {
        if (!spin || !spin->hasFocus())
            continue;
        if (event->angleDelta().y() <= 0)
            spin->stepDownValue();
        else
            spin->stepUpValue();
        return true;
    }
    return false;
}

bool KeyRouter::stepFocusedSlider(const QList<PixmapSlider *> &list, QWheelEvent *event)
{
    for (PixmapSlider *slider : list) {
        if (!slider || !slider->hasFocus())
            continue;
        if (event->angleDelta().y() <= 0)
            slider->stepDown();
        else
            slider->stepUp();
        return true;
    }
    return false;
}

// ---- the walk ----------------------------------------------------------------------

NavigationContext KeyRouter::navigationContext() const
{
    NavigationContext context;
    const ModelRead::CurrentMode current = ModelRead::currentOutputMode();
    context.output = current.output;
    context.peqMode = !current.geq;
    context.phaseUnlocked = m_PhaseUnlocked;
    return context;
}

void KeyRouter::buildNavigationList()
{
    const NavigationContext context = navigationContext();
    QList<Pane *> ordered = m_Panes.panes();
    std::stable_sort(ordered.begin(), ordered.end(), [](const Pane *a, const Pane *b) {
        return int(a->navigationSection()) < int(b->navigationSection());
    });
    QList<NumSpin *> list;
    m_EqFirst = m_EqEnd = 0;
    bool eqSeen = false;
    for (const Pane *pane : qAsConst(ordered)) {
        const NavigationSection section = pane->navigationSection();
        if (section == NavigationSection::None)
            continue;
        if (section == NavigationSection::EqColumns && !eqSeen) {
            eqSeen = true;
            m_EqFirst = list.size();
        }
        for (NumSpin *spin : pane->navigationFields(context))
            if (spin)
                list.append(spin);
        if (section == NavigationSection::EqColumns)
            m_EqEnd = list.size();
    }
    if (!eqSeen) {
        m_EqFirst = list.size();
        m_EqEnd = m_EqFirst;
    }
    m_NavigationList = list;
}

QList<NumSpin *> KeyRouter::masterVolumeFields() const
{
    const NavigationContext context = navigationContext();
    QList<NumSpin *> fields;
    for (const Pane *pane : m_Panes.panes())
        if (pane->navigationSection() == NavigationSection::MasterVolume)
            fields += pane->navigationFields(context);
    fields.removeAll(nullptr);
    return fields;
}

bool KeyRouter::navigateSpinList(QKeyEvent *event, const QList<NumSpin *> &list)
{
    const int count = list.size();
    int i = 0;
    while (i < count && !(list.at(i) && list.at(i)->hasFocus()))
        ++i;
    if (i == count)
        return false;
    NumSpin *field = list.at(i);
    const int last = count - 1;
    // The markers are those of the walk; the locked walk has no EQ part.
    const bool eqWalk = &list == &m_NavigationList;
    const int n = eqWalk ? m_EqFirst : -1;
    const int e = eqWalk ? m_EqEnd : -1;
    const bool peq = eqWalk && navigationContext().peqMode && e - n >= 6;
    int next = i;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        field->commitText(true);
        next = i == last ? 0 : i + 1;
        break;
    case Qt::Key_Up:
        field->stepUpValue();
        return true;
    case Qt::Key_Down:
        field->stepDownValue();
        return true;
    case Qt::Key_Left:
        field->commitText(true);
        if (i == 0)
            next = last;
        else if (m_PhaseUnlocked)
            next = i;
        else if (peq && n < i && i < e)
            next = i == n + 1 ? e - 3 : i == n + 2 ? e - 2 : i - 3;
        else
            next = i - 1;
        break;
    case Qt::Key_Right:
        field->commitText(true);
        if (i == last)
            next = 0;
        else if (m_PhaseUnlocked)
            next = i;
        else if (peq && n <= i && i < e - 1)
            next = i == e - 3 ? n + 1 : i == e - 2 ? n + 2 : i + 3;
        else
            next = i + 1;
        break;
    default:
        return false;
    }
    // A keyboard move: the field shows it as Tab would (FocusMark.h).
    if (next != i && next >= 0 && next < count && list.at(next))
        list.at(next)->setFocus(event->key() == Qt::Key_Left ? Qt::BacktabFocusReason
                                                             : Qt::TabFocusReason);
    return true;
}
