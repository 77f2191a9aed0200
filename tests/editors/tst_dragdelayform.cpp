// Listening-position editor: point to delays and delays to point, a drag by
// real mouse events that keeps its grab offset, the arrow keys at the box
// edges, the seat buttons, and the locked view that shows the defaults.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "DragDelayForm.h"
#include "DragDelayWidget.h"
#include "ListeningGeometry.h"
#include "UiGlobals.h"
#include "myPushButton.h"
#include "tst_panesupport.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "tst_main.h"

using ListeningGeometry::Delays;
// Registers Delays so it can be used as a QTest data column.
Q_DECLARE_METATYPE(Delays)

namespace {

// Reads outputs 0 to 3, the four outputs the editor drives.
Delays liveDelays()
{
    Delays d;
    for (int k = 0; k < 4; ++k)
        d[k] = g_CurData.out[k].main.delay();
    return d;
}

// Each value is cast to uint16_t, so it must lie in 0..65535 to be stored as given.
void setLiveDelays(const Delays &d)
{
    for (int k = 0; k < 4; ++k)
        g_CurData.out[k].main.setDelay(uint16_t(d[k]));
}

// A move with the left button held, sent to w as the window system would.
void dragMove(QWidget *w, QPoint pos)
{
    // The event carries no changed button but has the left button held, as during a drag; the
    // global position is derived from the local one so the two agree.
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

} // namespace

class TestDragDelayForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void delaysFromPoint_data();
    void delaysFromPoint();
    void pointFromDelays_data();
    void pointFromDelays();
    void dragKeepsGrabOffsetAndWritesDelays();
    void otherButtonsDoNotDrag();
    void keys_data();
    void keys();
    void seatButtons();
    void lockedShowsDefaultsAndTakesNoInput();

private:
    void showForm(DragDelayForm &f);
};

void TestDragDelayForm::initTestCase()
{
    // The skin's folders, as the program's start-up sets them.
    panetest::useDefaultSkin();
}

void TestDragDelayForm::init()
{
    ModelFixture::reset();
    // Outputs 0 to 3 start at zero, which places the point at (127, 174).
    setLiveDelays({0, 0, 0, 0});
}

void TestDragDelayForm::showForm(DragDelayForm &f)
{
    // The form size is fixed so the box coordinates used throughout match the layout.
    f.resize(260, 299);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
}

void TestDragDelayForm::delaysFromPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<Delays>("delays");
    // At this corner output 0 gets the largest delay (243) and output 3 none; the opposite corner
    // mirrors it.
    QTest::newRow("top-left corner") << QPoint(89, 130) << Delays{243, 84, 59, 0};
    QTest::newRow("bottom-right corner") << QPoint(167, 220) << Delays{0, 59, 84, 243};
    // (128, 175) is equally distant from all four, so every delay is zero; mapping zeros back
    // gives (127, 174), one pixel off, as the "none" row below shows.
    QTest::newRow("equal distances") << QPoint(128, 175) << Delays{0, 0, 0, 0};
    // clampPoint pulls (10, 10) to the top-left corner (89, 130) before the conversion, so the
    // result equals the first row's.
    QTest::newRow("outside: held at the corner") << QPoint(10, 10) << Delays{243, 84, 59, 0};
}

void TestDragDelayForm::delaysFromPoint()
{
    QFETCH(QPoint, point);
    QFETCH(Delays, delays);
    QCOMPARE(ListeningGeometry::delaysFromPoint(ListeningGeometry::clampPoint(point)), delays);
}

void TestDragDelayForm::pointFromDelays_data()
{
    QTest::addColumn<Delays>("delays");
    QTest::addColumn<QPoint>("point");
    QTest::newRow("none") << Delays{0, 0, 0, 0} << QPoint(127, 174);
    // These delays imply an x past the left edge, which is held at 89, while y 140 lies inside.
    QTest::newRow("driver seat, x held") << Delays{244, 162, 183, 0} << QPoint(89, 140);
    QTest::newRow("rear, y held") << Delays{0, 0, 183, 183} << QPoint(127, 220);
    // Even extreme delays give a point inside the box, here on its top edge at y 130.
    QTest::newRow("out of range") << Delays{65535, 65535, 0, 0} << QPoint(127, 130);
}

void TestDragDelayForm::pointFromDelays()
{
    QFETCH(Delays, delays);
    QFETCH(QPoint, point);
    QCOMPARE(ListeningGeometry::pointFromDelays(delays), point);
    // The editor places its point from the live delays on a refresh.
    setLiveDelays(delays);
    DragDelayForm f;
    // refreshPane(false) places the point without the form being shown.
    f.refreshPane(false);
    QCOMPARE(f.pointPosition(), point);
    QCOMPARE(f.point()->pos(), point);
    QCOMPARE(liveDelays(), delays);             // placing writes nothing
}

void TestDragDelayForm::dragKeepsGrabOffsetAndWritesDelays()
{
    DragDelayForm f;
    showForm(f);
    DragDelayWidget *p = f.point();
    // Zero delays place the point at (127, 174).
    QCOMPARE(p->pos(), QPoint(127, 174));
    // Grab the point 5 pixels right and 7 down of its corner.
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    // The press position inside the point widget is the grab offset the drag keeps.
    QVERIFY(f.isActive());
    // No jump to the cursor: the corner follows the cursor minus the grab.
    dragMove(p, QPoint(5 - 38, 7 - 44));        // by (-38, -44)
    // Positions are in the point widget's own coordinates; moving by (-38, -44) takes its corner
    // from (127, 174) to (89, 130).
    QCOMPARE(f.pointPosition(), QPoint(89, 130));
    QCOMPARE(p->pos(), QPoint(89, 130));
    QCOMPARE(liveDelays(), (Delays{243, 84, 59, 0}));
    // Beyond the box: held at the opposite corner.
    dragMove(p, p->mapFrom(&f, QPoint(400, 400)));
    // mapFrom turns a form position far beyond the box into the point's coordinates, and the point
    // is clamped to the bottom-right corner.
    QCOMPARE(f.pointPosition(), QPoint(167, 220));
    QCOMPARE(liveDelays(), (Delays{0, 59, 84, 243}));
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    // Releasing the button ends the drag.
    QVERIFY(!p->isPressed());
    // After the release, moves move nothing.
    dragMove(p, QPoint(-30, -30));
    // The move is relative to the point now sitting at (167, 220), and it changes nothing.
    QCOMPARE(f.pointPosition(), QPoint(167, 220));
}

void TestDragDelayForm::otherButtonsDoNotDrag()
{
    DragDelayForm f;
    showForm(f);
    DragDelayWidget *p = f.point();
    QSignalSpy clicks(p, &QPushButton::clicked);
    // Press, move and release all use the right button.
    QTest::mousePress(p, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    dragMove(p, QPoint(-20, -20));
    QTest::mouseRelease(p, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(f.pointPosition(), QPoint(127, 174));
    QCOMPARE(liveDelays(), (Delays{0, 0, 0, 0}));
    // Even a left click emits no clicked signal.
    QTest::mouseClick(p, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);                // never a push button
}

void TestDragDelayForm::keys_data()
{
    QTest::addColumn<Delays>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keyStatus");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QPoint>("point");
    const Delays centre{0, 0, 0, 0};
    const Delays driver{244, 162, 183, 0};      // places the point at (89, 140)
    const Delays rear{0, 0, 183, 183};          // places the point at (127, 220)
    // Each arrow key moves the point by one pixel.
    QTest::newRow("left") << centre << int(Qt::Key_Left) << false << true << QPoint(126, 174);
    QTest::newRow("right") << centre << int(Qt::Key_Right) << false << true << QPoint(128, 174);
    QTest::newRow("up") << centre << int(Qt::Key_Up) << false << true << QPoint(127, 173);
    QTest::newRow("down") << centre << int(Qt::Key_Down) << false << true << QPoint(127, 175);
    // At the box edge the move is clamped, but the key still counts as handled.
    QTest::newRow("left at the edge") << driver << int(Qt::Key_Left) << false << true << QPoint(89, 140);
    QTest::newRow("down at the edge") << rear << int(Qt::Key_Down) << false << true << QPoint(127, 220);
    // With keyStatus set, Return and Escape are consumed without moving the point; without it
    // Return is not handled, and a letter is not handled either way.
    QTest::newRow("return, key status") << centre << int(Qt::Key_Return) << true << true << QPoint(127, 174);
    QTest::newRow("escape, key status") << centre << int(Qt::Key_Escape) << true << true << QPoint(127, 174);
    QTest::newRow("return") << centre << int(Qt::Key_Return) << false << false << QPoint(127, 174);
    QTest::newRow("letter, key status") << centre << int(Qt::Key_A) << true << false << QPoint(127, 174);
}

void TestDragDelayForm::keys()
{
    QFETCH(Delays, start);
    QFETCH(int, key);
    QFETCH(bool, keyStatus);
    QFETCH(bool, handled);
    QFETCH(QPoint, point);
    setLiveDelays(start);
    DragDelayForm f;
    showForm(f);
    const QPoint before = f.pointPosition();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // handleKeyEvent is called directly, the way the main window passes a key on, and its result
    // says whether the key was taken.
    QCOMPARE(f.handleKeyEvent(&press, keyStatus), handled);
    QCOMPARE(f.pointPosition(), point);
    const bool moved = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
                       || key == Qt::Key_Down;
    // For arrow keys the live delays are recomputed from the point.
    if (moved) {
        // The delays are those of the point, also when it stayed at the edge.
        QCOMPARE(liveDelays(), ListeningGeometry::delaysFromPoint(point));
    } else {
        QCOMPARE(before, point);
        QCOMPARE(liveDelays(), start);
    }
}

void TestDragDelayForm::seatButtons()
{
    // Output 4 is outside the four outputs the seats set, so its 17 must survive.
    g_CurData.out[4].main.setDelay(17);
    DragDelayForm f;
    showForm(f);
    auto *driver = f.findChild<myPushButton *>("QBtn_FrontLeft");
    auto *rear = f.findChild<myPushButton *>("QBtn_AllRear");
    auto *centre = f.findChild<myPushButton *>("QBtn_Center");
    // The seat buttons lie outside the shown part: Tab and Space reach them.
    driver->setFocus(Qt::TabFocusReason);
    // Space on the focused button clicks it just as the mouse would.
    QTest::keyClick(driver, Qt::Key_Space);
    QCOMPARE(liveDelays(), (Delays{244, 162, 183, 0}));
    QCOMPARE(f.pointPosition(), QPoint(89, 140));
    // Only the chosen seat button is marked.
    QVERIFY(driver->isSelected() && !rear->isSelected() && !centre->isSelected());
    rear->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rear, Qt::Key_Space);
    QCOMPARE(liveDelays(), (Delays{0, 0, 183, 183}));
    QCOMPARE(f.pointPosition(), QPoint(127, 220));
    QVERIFY(!driver->isSelected() && rear->isSelected());
    QTest::mouseClick(centre, Qt::LeftButton);
    QCOMPARE(liveDelays(), (Delays{0, 0, 0, 0}));
    QCOMPARE(f.pointPosition(), QPoint(127, 174));
    // The centre button zeroes the delays but leaves the rear mark as it was.
    QVERIFY(rear->isSelected());                // the marks stay
    QCOMPARE(int(g_CurData.out[4].main.delay()), 17);
    // applySeatPreset(6) is called directly; the delays, already zero, stay zero.
    f.applySeatPreset(6);
    QCOMPARE(liveDelays(), (Delays{0, 0, 0, 0}));
}

void TestDragDelayForm::lockedShowsDefaultsAndTakesNoInput()
{
    setLiveDelays({244, 162, 183, 0});
    // The defaults are all zero, so the locked view should place the point where zero delays do.
    for (int k = 0; k < 4; ++k)
        g_DefaultData.out[k].main.setDelay(0);
    DragDelayForm f;
    showForm(f);
    QCOMPARE(f.pointPosition(), QPoint(89, 140));
    g_Locked = true;
    // Both the global lock and the pane's own lock are set, and the refresh that follows places
    // the point from the defaults.
    f.setPaneLocked(true);
    f.refreshPane(false);
    QCOMPARE(f.pointPosition(), QPoint(127, 174));
    DragDelayWidget *p = f.point();
    QTest::mousePress(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    dragMove(p, QPoint(-30, -30));
    QTest::mouseRelease(p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The locked press does not give the form focus.
    QVERIFY(!f.hasFocus());
    // Even a key handed on by the main window moves no delay.
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    f.handleKeyEvent(&left, false);
    // The live delays keep their values; only the view shows the defaults.
    QCOMPARE(liveDelays(), (Delays{244, 162, 183, 0}));
    QCOMPARE(f.pointPosition(), QPoint(127, 174));
    g_Locked = false;
}

VX_TEST_MAIN(TestDragDelayForm, testmain::widgets())
#include "tst_dragdelayform.moc"
