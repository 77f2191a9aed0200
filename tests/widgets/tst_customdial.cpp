// Image-drawn slider and turning dial: value and angle mapping, drags around
// the dial's centre (with the seam and jump rule), focus hand-over, wheel
// routing, painting, and ranges that would divide by zero.

#include "tst_widgetsupport.h"
#include "CustomDial.h"
#include "CustomSlider.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>

#include "tst_main.h"

namespace {

// Each generated image is one solid colour, so a single pixel read from a grabbed slider tells
// whether the groove, the filled part or the handle was drawn there.
const QColor kGroove(0, 0, 255);
const QColor kFilled(0, 255, 0);
const QColor kHandle(255, 0, 0);

// A point at a dial angle (clockwise from straight down) around the centre.
QPoint onCircle(const QWidget &dial, int angle, int radius = 40)
{
    // Degrees to radians for std::sin and std::cos.
    const double a = angle * M_PI / 180.0;
    const QPoint c(dial.width() / 2, dial.height() / 2);
    // Screen y grows downward, so angle 0 lands below the centre and 90 to its left. On a 100 x
    // 100 widget with radius 40, angle 90 gives (10, 50), the point the "left" row of angleAt_data
    // expects.
    return c + QPoint(int(std::lround(-std::sin(a) * radius)), int(std::lround(std::cos(a) * radius)));
}

} // namespace

using widgettest::showActive;

class TestCustomDial : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void angleAt_data();
    void angleAt();
    void setValueMapsOntoAngles_data();
    void setValueMapsOntoAngles();
    void angleRangeTakesValidEnds_data();
    void angleRangeTakesValidEnds();
    void dragTurnsAndStopsAtTheEnd();
    void jumpsAreDropped();
    void onlyALeftDragTurns();
    void emptyRangesDoNotDivideByZero();
    void needleFollowsTheAngle();
    void imagesFixTheSize();

    void sliderPainting_data();
    void sliderPainting();
    void sliderPressHandsFocus();
    void sliderWheelNeedsFocus();
    void sliderSettersKeepTheRange();

private:
    // Writes a solid-colour PNG named after the argument into m_dir and returns its path, which
    // the image setters of both widgets are given.
    QString image(const QString &name, QSize size, QColor colour)
    {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(colour);
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        img.save(path);
        return path;
    }
    // A dial 100 x 100 in a shown window, at (10, 10).
    struct DialWindow {
        QWidget w;
        CustomDial *dial;
        DialWindow()
        {
            dial = new CustomDial(&w);
            dial->setGeometry(10, 10, 100, 100);
            w.resize(120, 120);
            showActive(w);
        }
        // Events go to the window handle, so the dial-local point is mapped into w. With the dial
        // at (10, 10), angle 0 is (50, 90) in the dial and (60, 100) in w.
        QPoint at(int angle) const { return dial->mapTo(&w, onCircle(*dial, angle)); }
        void press(int angle, Qt::MouseButton b = Qt::LeftButton)
        {
            QTest::mousePress(w.windowHandle(), b, {}, at(angle));
        }
        void move(int angle) { QTest::mouseMove(w.windowHandle(), at(angle)); }
        void release(int angle, Qt::MouseButton b = Qt::LeftButton)
        {
            QTest::mouseRelease(w.windowHandle(), b, {}, at(angle));
        }
        // Moves in small steps from one angle to another.
        void sweep(int from, int to)
        {
            // The loop stops short of the target and the last move lands on it exactly, so
            // sweep(90, 180) visits 95, 100, ..., 175 and then 180. Small steps matter because
            // jumpsAreDropped shows that a single 90-degree move does not turn the dial.
            const int step = to > from ? 5 : -5;
            for (int a = from + step; step > 0 ? a < to : a > to; a += step)
                move(a);
            move(to);
        }
    };

    QTemporaryDir m_dir;
};

void TestCustomDial::angleAt_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("angle");
    // 100 x 100: the centre is (50, 50)
    QTest::newRow("left") << QPoint(10, 50) << 90;
    QTest::newRow("above") << QPoint(50, 10) << 180;
    QTest::newRow("right") << QPoint(90, 50) << 270;
    // Straight below the centre is reported as 360, the end of the turn, not 0.
    QTest::newRow("below") << QPoint(50, 90) << 360;
    QTest::newRow("centre") << QPoint(50, 50) << 180;
    QTest::newRow("upper left") << QPoint(10, 10) << 135;
    QTest::newRow("lower right") << QPoint(90, 90) << 315;
    QTest::newRow("just left of below") << QPoint(40, 90) << 14;   // atan(-4) + 360 = 284.03
    QTest::newRow("just right of below") << QPoint(60, 90) << 345; // atan(4) + 180 = 255.96
}

void TestCustomDial::angleAt()
{
    QFETCH(QPoint, pos);
    QFETCH(int, angle);
    CustomDial dial;
    dial.resize(100, 100);
    // angleAt measures from the centre of the widget's size, so the resize fixes the centre at
    // (50, 50), which the rows assume.
    QCOMPARE(dial.angleAt(pos), angle);
}

void TestCustomDial::setValueMapsOntoAngles_data()
{
    QTest::addColumn<int>("angleMin");
    QTest::addColumn<int>("angleMax");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("angle");
    QTest::newRow("quarter points left") << 0 << 360 << 25 << 25 << 90;
    // The value range is 0..100, so 50 maps to 30 + 300 * 50 / 100 = 180, halfway along the
    // 30..330 arc.
    QTest::newRow("offset range") << 30 << 330 << 50 << 50 << 180;
    QTest::newRow("truncated") << 30 << 330 << 33 << 33 << 129;     // 30 + 9900 / 100
    // Values outside 0..100 are clamped first: 150 becomes 100 and maps to the end of the arc,
    // 360.
    QTest::newRow("above the maximum") << 0 << 360 << 150 << 100 << 360;
    QTest::newRow("below the minimum") << 30 << 330 << -5 << 0 << 30;
}

void TestCustomDial::setValueMapsOntoAngles()
{
    QFETCH(int, angleMin);
    QFETCH(int, angleMax);
    QFETCH(int, set);
    QFETCH(int, value);
    QFETCH(int, angle);
    CustomDial dial;
    dial.setAngleRange(angleMin, angleMax);
    QSignalSpy changed(&dial, &CustomDial::valueChanged);
    dial.setValue(set);
    QCOMPARE(dial.value(), value);
    QCOMPARE(dial.angle(), angle);
    // Setting the value in code emits no valueChanged, so the drag tests below see only changes
    // made with the mouse.
    QCOMPARE(changed.count(), 0);
}

void TestCustomDial::angleRangeTakesValidEnds_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("angleMin");
    QTest::addColumn<int>("angleMax");
    QTest::newRow("both") << 45 << 315 << 45 << 315;
    // Each end is clamped into 0..360 on its own, so -10 becomes 0 and, in the next row, 400
    // becomes 360. A start above the end is not swapped; the range falls back to the full turn.
    QTest::newRow("negative start") << -10 << 200 << 0 << 200;
    QTest::newRow("end past a turn") << 100 << 400 << 100 << 360;
    QTest::newRow("inverted") << 300 << 100 << 0 << 360;
}

void TestCustomDial::angleRangeTakesValidEnds()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, angleMin);
    QFETCH(int, angleMax);
    CustomDial dial;
    dial.setAngleRange(min, max);
    QCOMPARE(dial.angleMinimum(), angleMin);
    QCOMPARE(dial.angleMaximum(), angleMax);
}

void TestCustomDial::dragTurnsAndStopsAtTheEnd()
{
    DialWindow win;
    CustomDial &dial = *win.dial;
    dial.setAngleRange(0, 180);
    dial.setValueRange(0, 100);
    dial.setValue(0);
    QSignalSpy changed(&dial, &CustomDial::valueChanged);

    win.press(90);
    QVERIFY(dial.hasFocus());
    win.sweep(90, 180);          // a quarter turn clockwise
    // The drag turns the dial by how far the pointer moved, not to the pointer's angle. From angle
    // 0, a move of 90 degrees gives 90, and 90 of the 0..180 arc is value 50.
    QCOMPARE(dial.angle(), 90);
    QCOMPARE(dial.value(), 50);
    QVERIFY(changed.count() > 1);
    QCOMPARE(changed.last().at(0).toInt(), 50);

    win.sweep(180, 350);         // far past the end of the range
    // The angle is clamped at the arc's end and holds there however far the pointer goes on.
    QCOMPARE(dial.angle(), 180);
    QCOMPARE(dial.value(), 100);
    QCOMPARE(changed.last().at(0).toInt(), 100);
    win.sweep(350, 340);         // back a little: the angle leaves the end at once
    // The overshoot past 180 is not stored, so 10 degrees back from 350 takes the angle from 180
    // to 170 at once. 170 * 100 / 180 = 94.4 gives the value 94 below.
    QCOMPARE(dial.angle(), 170);
    QCOMPARE(changed.last().at(0).toInt(), 94);
    win.release(340);

    const int emitted = changed.count();
    win.move(300);               // no button held: nothing turns
    QCOMPARE(dial.angle(), 170);
    QCOMPARE(changed.count(), emitted);
}

void TestCustomDial::jumpsAreDropped()
{
    DialWindow win;
    CustomDial &dial = *win.dial;
    dial.setValue(50);           // angle 180
    QSignalSpy changed(&dial, &CustomDial::valueChanged);

    win.press(90);
    win.move(180);               // 90 degrees in one move
    QCOMPARE(dial.angle(), 180);
    win.move(190);               // measured from where the pointer now is
    QCOMPARE(dial.angle(), 190);
    // 190 * 100 / 360 = 52.8 is truncated to 52.
    QCOMPARE(dial.value(), 52);
    win.release(190);

    // across the seam below the centre: 10 degrees to the pointer, 340 as measured
    win.press(10);
    win.move(350);
    // The move is dropped like any other jump, so the angle stays at 190.
    QCOMPARE(dial.angle(), 190);
    win.release(350);
    // The single change is the step to 190; the dropped moves and the second press emit nothing.
    QCOMPARE(changed.count(), 1);
}

void TestCustomDial::onlyALeftDragTurns()
{
    DialWindow win;
    CustomDial &dial = *win.dial;
    QLineEdit field(&win.w);
    field.setGeometry(0, 0, 5, 5);
    field.show();
    // With a focus target set, a left press on the dial passes the keyboard focus to that field
    // instead of keeping it.
    dial.setFocusTarget(&field);
    dial.setValue(50);
    QSignalSpy changed(&dial, &CustomDial::valueChanged);

    win.press(5);                // left press just beside straight down
    QVERIFY(field.hasFocus());   // handed to the target
    win.release(5);
    win.press(30, Qt::RightButton);
    win.move(25);
    win.move(20);
    win.release(20, Qt::RightButton);
    // The right-button drag leaves the angle at 180, where value 50 put it, and emits no change.
    QCOMPARE(dial.angle(), 180);
    QCOMPARE(changed.count(), 0);
}

void TestCustomDial::emptyRangesDoNotDivideByZero()
{
    DialWindow win;
    CustomDial &dial = *win.dial;
    dial.setValueRange(0, 0);
    dial.setValue(7);
    // An empty value range clamps any value to its single value and puts the angle at the arc's
    // start, 0.
    QCOMPARE(dial.value(), 0);
    QCOMPARE(dial.angle(), 0);
    dial.setValueRange(0, 100);
    dial.setAngleRange(90, 90);
    dial.setValue(60);
    QCOMPARE(dial.angle(), 90);
    win.press(90);
    win.sweep(90, 130);
    win.release(130);
    QCOMPARE(dial.angle(), 90);
    // Dragging over the empty arc cannot turn the dial, and afterwards the value reads the range
    // minimum.
    QCOMPARE(dial.value(), 0);
    dial.setValueRange(50, 10);  // inverted: collapses to its minimum
    QCOMPARE(dial.valueMaximum(), 50);
    QCOMPARE(dial.value(), 50);
    dial.grab();
}

void TestCustomDial::needleFollowsTheAngle()
{
    CustomDial dial;
    dial.resize(60, 60);         // centre (30, 30)
    auto white = [](const QImage &img, int x, int y) {
        return QColor(img.pixel(x, y)) == QColor(Qt::white);
    };
    // Each probe lies 10 pixels from the centre (30, 30) in one direction, far enough to be on the
    // needle when it points that way and off it otherwise.
    dial.setValue(0);
    QImage img = dial.grab().toImage();
    QVERIFY(white(img, 30, 40));     // straight down
    QVERIFY(!white(img, 20, 30));
    dial.setValue(25);               // 90 degrees: to the left
    img = dial.grab().toImage();
    QVERIFY(white(img, 20, 30));
    QVERIFY(!white(img, 30, 40));
    dial.setValue(50);               // up
    img = dial.grab().toImage();
    QVERIFY(white(img, 30, 20));
}

void TestCustomDial::imagesFixTheSize()
{
    const QString back = image(QStringLiteral("back"), {80, 70}, Qt::black);
    const QString knob = image(QStringLiteral("knob"), {40, 40}, Qt::white);
    CustomDial withBack;
    withBack.setBackgroundImage(back);
    withBack.setKnobImage(knob);
    QCOMPARE(withBack.size(), QSize(80, 70));
    CustomDial knobOnly;
    knobOnly.setKnobImage(knob);
    QCOMPARE(knobOnly.size(), QSize(40, 40));
    // the knob is drawn over the whole widget instead of the needle
    const QImage img = knobOnly.grab().toImage();
    QCOMPARE(QColor(img.pixel(5, 20)), QColor(Qt::white));
}

void TestCustomDial::sliderPainting_data()
{
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("filled");
    QTest::newRow("minimum") << 0 << 100 << 0 << 0;
    QTest::newRow("middle") << 0 << 100 << 50 << 50;
    // The filled width scales the value's place in the range onto the 100-pixel groove: (0 + 10) *
    // 100 / 30 = 33.3, truncated to 33.
    QTest::newRow("truncated") << -10 << 20 << 0 << 33;
    // An empty range fills nothing.
    QTest::newRow("empty range") << 5 << 5 << 5 << 0;
}

void TestCustomDial::sliderPainting()
{
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, value);
    QFETCH(int, filled);
    CustomSlider s;
    s.setGrooveImages(image(QStringLiteral("groove"), {100, 10}, kGroove),
                      image(QStringLiteral("filled"), {100, 10}, kFilled));
    s.setHandleImages(image(QStringLiteral("handle"), {10, 10}, kHandle),
                      image(QStringLiteral("second"), {10, 10}, Qt::yellow));
    QCOMPARE(s.size(), QSize(100, 10));
    s.setSliderRange(min, max);
    s.setSliderValue(value);
    QCOMPARE(s.filledWidth(), filled);
    const QImage img = s.grab().toImage();
    // Probes run along row 5. For the middle row, pixel 49 is the fill, 50 to 59 the 10-pixel
    // handle and 60 the groove again. The fill probe is skipped when nothing is filled.
    if (filled > 0)
        QCOMPARE(QColor(img.pixel(filled - 1, 5)), kFilled);
    QCOMPARE(QColor(img.pixel(filled, 5)), kHandle);      // the handle starts at the fill's end
    QCOMPARE(QColor(img.pixel(filled + 9, 5)), kHandle);
    QCOMPARE(QColor(img.pixel(filled + 10, 5)), kGroove);
}

void TestCustomDial::sliderPressHandsFocus()
{
    QWidget w;
    CustomSlider *s = new CustomSlider(&w);
    s->setGeometry(10, 10, 200, 20);
    s->setRange(0, 100);
    QLineEdit field(&w);
    field.setGeometry(10, 40, 50, 20);
    w.resize(220, 70);
    showActive(w);
    QSignalSpy clicked(s, &CustomSlider::sliderClicked);
    // (190, 10) lies near the right end of the 200-pixel slider, well away from the handle at
    // value 0.
    const QPoint farRight = s->mapTo(&w, QPoint(190, 10));

    QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, farRight);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(s->value(), 0);

    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, farRight);
    QCOMPARE(clicked.count(), 1);
    QVERIFY(s->hasFocus());
    QVERIFY(s->value() > 0);     // the standard handling still pages toward the press

    // From here on, left presses still emit sliderClicked once per click, but the focus ends on
    // the field.
    s->setFocusTarget(&field, true);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, farRight);
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, farRight);
    QVERIFY(field.hasFocus());
    QCOMPARE(clicked.count(), 3);
}

void TestCustomDial::sliderWheelNeedsFocus()
{
    // Counts the wheel events that reach the parent, to show whether the slider passed one on.
    struct Parent : QWidget {
        int wheels = 0;
        void wheelEvent(QWheelEvent *e) override { ++wheels; e->accept(); }
    } parent;
    CustomSlider *s = new CustomSlider(&parent);
    s->setGeometry(0, 0, 100, 20);
    s->setRange(0, 100);
    s->setSliderValue(50);
    parent.resize(120, 40);
    showActive(parent);
    auto turn = [&] {
        QWheelEvent wheel(QPointF(30, 10), s->mapToGlobal(QPoint(30, 10)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event is marked spontaneous and delivered through notify, as a window-system event
        // would be, so an event the slider leaves ignored goes on to the parent.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(s, &wheel);
    };
    turn();
    QCOMPARE(s->value(), 50);
    QCOMPARE(parent.wheels, 1);
    s->setFocus();
    QVERIFY(s->hasFocus());
    turn();
    QVERIFY(s->value() != 50);
    QCOMPARE(parent.wheels, 1);
}

void TestCustomDial::sliderSettersKeepTheRange()
{
    CustomSlider s;
    s.setSliderRange(0, 10);
    // Values are clamped to the range: 15 becomes 10, and stepUp at the maximum stays at 10.
    s.setSliderValue(15);
    QCOMPARE(s.value(), 10);
    s.stepUp();
    QCOMPARE(s.value(), 10);
    s.stepDown();
    QCOMPARE(s.value(), 9);
    s.setSliderValue(-3);
    s.stepDown();
    QCOMPARE(s.value(), 0);
    s.setSliderRange(20, 5);     // inverted: collapses to its minimum, value follows
    QCOMPARE(s.maximum(), 20);
    QCOMPARE(s.value(), 20);
}

VX_TEST_MAIN(TestCustomDial, testmain::widgets())
#include "tst_customdial.moc"
