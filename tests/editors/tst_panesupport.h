#pragma once
// Real user input for pane tests: typing into a number field and choosing
// a list entry with the mouse.
#include <QtTest>

#include "ComBoxBtn.h"
#include "NumSpin.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>

namespace panetest {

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

} // namespace panetest

#include "PaneHost.h"

namespace panetest {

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
    void refreshStrip(int) override {}
    void refreshStripBassPhase(int) override {}
    void setStripSoloChecked(int, bool) override {}
    void refreshMasterVolume() override { ++masterVolumeRefreshes; }
    void placeListeningPoint() override {}

    int lampHolds = 0;
    int masterVolumeRefreshes = 0;
};

} // namespace panetest
