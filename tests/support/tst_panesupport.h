#pragma once
// Real user input for pane and dialog tests: typing into a number field,
// choosing a list entry with the mouse, keys handed on as the main window
// hands them, and answering a message box; the skin and the hosts that
// stand in for the main window.
#include <QtTest>

#include "ComBoxBtn.h"
#include "CustomButton.h"
#include "NumSpin.h"
#include "QMsgBox.h"
#include "UiGlobals.h"
#include "tst_boxwatch.h"
#include "tst_modelfixture.h"
#include "tst_waits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <memory>

namespace panetest {

// The default skin's image folders.
// Counts and accepts the range-warning boxes that fields show while it lives.
class RangeWarningCounter
{
public:
    RangeWarningCounter()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible() && !m_seen.contains(box)) {
                    m_seen << box;      // a box that ended is no longer seen
                    box->accept();
                }
            }
        });
        m_timer.start(10);
    }
    int count() const { return m_seen.size(); }

private:
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_seen;
};

inline void useDefaultSkin()
{
    g_ThemeRoot = QStringLiteral(":/Theme/Default/");
    g_ThemeButton = g_ThemeRoot + QStringLiteral("Button/");
    g_ThemeOutput = g_ThemeRoot + QStringLiteral("Output/");
}

// The text a number field shows.
inline QString shownText(NumSpin *spin) { return spin->findChild<QLineEdit *>()->text(); }

// Click, select all, type, Return.
inline void typeInto(NumSpin *spin, const QString &text)
{
    QLineEdit *edit = spin->findChild<QLineEdit *>();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(spin->hasFocus());
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Opens the list by a click on its face and clicks the entry.
inline void chooseEntry(ComBoxBtn *box, int index)
{
    QWindow *win = box->window()->windowHandle();
    QVERIFY(win);
    const QPoint p = box->popupLineEdit()->mapTo(box->window(), box->popupLineEdit()->rect().center());
    QTest::mouseClick(win, Qt::LeftButton, {}, p);
    QTRY_VERIFY(box->view()->isVisible());
    // The pop-up ignores a release that follows its opening too closely.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    QAbstractItemView *view = box->view();
    const QRect r = view->visualRect(box->model()->index(index, 0));
    QTest::mouseMove(view->viewport(), r.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    QTRY_VERIFY(!view->isVisible());
}

inline void showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// A new dialog of class Dialog, shown.
template <typename Dialog>
void openDialog(Dialog *&dlg)
{
    dlg = new Dialog;
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
}

// A key press handed to a dialog's key handling (with the key status where
// the dialog takes one); true when the dialog used it.
template <typename Dialog, typename... Status>
bool handKey(Dialog *dlg, int key, Status... keyStatus)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    return dlg->handleKeyEvent(&e, keyStatus...);
}

// Answers the next message box that runs while the returned handle lives:
// ok (accept) or cancel; records its text.
[[nodiscard]] inline std::unique_ptr<BoxWatch> answerNextBox(bool ok, QString *text)
{
    return onNextBox([ok, text](QMsgBox *box) {
        *text = box->text();
        ok ? box->accept() : box->reject();
    });
}

// Clicks a press-and-hold +/- button and waits for its step, which the
// button's own timer emits after the press.
inline void clickStep(CustomButton *button)
{
    QSignalSpy stepped(button, &CustomButton::mouseClicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(stepped.count(), 1, kWaitLimitMs);
}

} // namespace panetest

#include "records/DeviceData.h"
#include "edit/ModelEvents.h"
#include "Pane.h"
#include "PaneHost.h"

namespace panetest {

// Hands every change the model publishes to the panes listed, as the main
// dialog does with its pane list.
class ChangeDelivery
{
public:
    ChangeDelivery()
    {
        QObject::connect(ModelEvents::hub(), &ModelEvents::Hub::changed, &m_context,
                         [this](const ModelChange &c) {
                             for (Pane *p : qAsConst(panes))
                                 p->modelChanged(c);
                         });
    }
    QList<Pane *> panes;

private:
    QObject m_context;
};

// A host that counts what a pane asks of the main dialog.
class CountingHost final : public PaneHost
{
public:
    CountingHost() { setPaneHost(this); }
    ~CountingHost() { clearPaneHost(this); }
    void selectOutput(int) override {}
    void refreshChannelData(bool) override {}
    void showLinkedStrips() override {}
    void pauseLampUpdates() override { ++lampHolds; }

    int lampHolds = 0;
};

// A host that records what the rows of a dialog ask of the main window; a
// selected output becomes the current one.
class RecordingHost : public PaneHost
{
public:
    void selectOutput(int output) override { g_CurOutput = output; selected << output; }
    void refreshChannelData(bool) override {}
    void showLinkedStrips() override {}
    void pauseLampUpdates() override {}

    QList<int> selected;
};

} // namespace panetest
