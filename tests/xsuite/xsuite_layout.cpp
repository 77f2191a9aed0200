/*
 * Builds the program's main window in the test's own process and, on demand, its delay and mixer
 * dialogs, then finds controls by pane class, pane index and object name to report where they lie.
 * build must run before anything that asks for the main window. windowOf creates each dialog once
 * and leaves it shown, so later queries reuse the same layout. entryOffset lays out a combo's
 * pop-up or a link button's menu to measure an entry. buttonFromCorner builds and closes a dialog
 * on every call.
 */
#include "xsuite_layout.h"

#include "LinkButton.h"
#include "MixControl.h"
#include "MixInputDlg.h"
#include "Msg_LinkCH_Dlg.h"
#include "NewDelayDlg.h"
#include "SingleDelayForm.h"
#include "TARNEX.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace xsuite {

LayoutProbe::LayoutProbe() = default;

LayoutProbe::~LayoutProbe()
{
    // The dialogs, which have no parent, are released before the main window that build allocated.
    m_delay.reset();
    m_mixer.reset();
    delete m_window;
}

bool LayoutProbe::build()
{
    m_window = new TARNEX;
    m_window->show();
    // False when the window is not exposed within QTest's wait.
    return QTest::qWaitForWindowExposed(m_window);
}

QWidget *LayoutProbe::windowOf(Window w) const
{
    // The dialogs as the main window builds them (no parent), shown as it
    // shows them, so that their layout is done.
    QDialog *dialog = nullptr;
    switch (w) {
    case Window::Main:
        return m_window;
    case Window::Delay:
        if (!m_delay)
            m_delay = std::make_unique<NewDelayDlg>(nullptr);
        dialog = m_delay.get();
        break;
    case Window::Mixer:
        if (!m_mixer)
            m_mixer = std::make_unique<MixInputDlg>(nullptr);
        dialog = m_mixer.get();
        break;
    }
    // A dialog is shown only once, and later calls return it as it is.
    if (!dialog->isVisible()) {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            return nullptr;
    }
    return dialog;
}

QWidget *LayoutProbe::find(const Control &c) const
{
    QWidget *window = windowOf(c.window);
    if (!window)
        return nullptr;
    QWidget *pane = window;
    if (c.window == Window::Delay && qstrcmp(c.pane, "SingleDelayForm") == 0) {
        pane = m_delay->row(c.index);
    } else if (c.window == Window::Mixer && qstrcmp(c.pane, "MixControl") == 0) {
        // The mixer index splits into column index / 6 and cell index % 6; for example, 14 gives
        // column 2, cell 2. A negative index finds nothing.
        MixRouteWidget *column = c.index >= 0 ? m_mixer->column(c.index / 6) : nullptr;
        pane = column ? column->cell(c.index % 6) : nullptr;
    } else if (qstrcmp(c.pane, window->metaObject()->className()) != 0) {
        QList<QWidget *> panes;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (qstrcmp(w->metaObject()->className(), c.pane) == 0 && w->isVisible())
                panes << w;
        }
        const auto at = [window](QWidget *w) { return w->mapTo(window, QPoint(0, 0)); };
        // Sorts by left edge and then by top edge in window coordinates, so index 0 is the
        // leftmost pane, and the top one among panes in the same column.
        std::sort(panes.begin(), panes.end(), [&at](QWidget *a, QWidget *b) {
            const QPoint pa = at(a), pb = at(b);
            return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
        });
        if (c.index < 0 || c.index >= panes.size())
            return nullptr;
        pane = panes.at(c.index);
    }
    // The control is looked up by object name anywhere beneath the pane.
    return pane ? pane->findChild<QWidget *>(QString::fromLatin1(c.name)) : nullptr;
}

QRect LayoutProbe::rect(const Control &c) const
{
    QWidget *w = find(c);
    if (!w || !w->isVisible())
        return QRect();
    // The position is relative to the control's top-level window, not to the screen.
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

QPoint LayoutProbe::entryOffset(const Control &opener, int row) const
{
    QWidget *w = find(opener);
    if (auto *box = qobject_cast<QComboBox *>(w)) {
        if (row < 0 || row >= box->count())
            return QPoint(-1, -1);
        // The pop-up is opened so the view has a layout, measured, and then closed again. (-1, -1)
        // means a bad row or a pop-up that never appeared.
        box->showPopup();
        QAbstractItemView *view = box->view();
        QWidget *popup = view->window();
        QPoint offset(-1, -1);
        if (QTest::qWaitForWindowExposed(popup)) {
            const QRect r = view->visualRect(box->model()->index(row, box->modelColumn()));
            offset = view->viewport()->mapTo(popup, r.center());
        }
        box->hidePopup();
        return offset;
    }
    // A strip's link button builds its menu when it first opens.
    auto *link = qobject_cast<LinkButton *>(w);
    // Anything other than a link button that has a menu gives (-1, -1).
    QMenu *menu = link ? link->menu() : nullptr;
    if (!menu || row < 0 || row >= menu->actions().size())
        return QPoint(-1, -1);
    // Polishing and sizing lay out the actions, so their geometry can be read without showing the
    // menu; the result is relative to the menu's top-left corner.
    menu->ensurePolished();
    menu->adjustSize();
    return menu->actionGeometry(menu->actions().at(row)).center();
}

QPoint LayoutProbe::buttonFromCorner(Dialog dialog, const char *button) const
{
    std::unique_ptr<QDialog> d;
    if (dialog == LinkDirection)
        d = std::make_unique<Msg_LinkCH_Dlg>(m_window);
    else
        d = std::make_unique<QMsgBox>(nullptr, QStringLiteral("?"), kMsgWarning,
                                      dialog == YesNoBox ? kButtonsYesNo : kButtonsOkCancel, 0);
    d->show();
    // The centre of a visible button inside the dialog lies up and to the left of the bottom-right
    // corner, giving negative coordinates, so (1, 1) marks failure.
    QPoint offset(1, 1);
    if (QTest::qWaitForWindowExposed(d.get())) {
        if (auto *b = d->findChild<QPushButton *>(QString::fromLatin1(button)); b && b->isVisible())
            offset = b->mapTo(d.get(), b->rect().center()) - QPoint(d->width(), d->height());
    }
    // The dialog is closed, and the unique_ptr deletes it on return.
    d->close();
    return offset;
}

} // namespace xsuite
