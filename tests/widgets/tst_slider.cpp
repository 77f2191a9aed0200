// Image slider: value/position mapping, clicks, drags, steps, painting and
// the degenerate ranges.

#include "tst_input.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include "tst_main.h"

namespace {

// Solid colours, so one pixel of a grab tells the groove, the filled part and the handle apart.
const QColor kGroove(0, 0, 255);
const QColor kFilled(0, 255, 0);
const QColor kHandle(255, 0, 0);

} // namespace

class TestSlider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mapping_data();
    void mapping();
    void verticalHasMaximumAtTop();
    void setValueLimitsAndNotifies();
    void steps();
    void clickBesideHandleStepsOnce_data();
    void clickBesideHandleStepsOnce();
    void dragFollowsPointer();
    void dragVertical();
    void wheelIsLeftToTheRouting();
    void lockedIgnoresPresses();
    void pressHandsFocusToTarget();
    void painting();
    void emptyRangeAndTravel();
    void uiScale();

private:
    // Unlike the push-button tests, the returned path includes the .png extension.
    QString image(const QString &name, QSize size, QColor colour)
    {
        QImage img(size, QImage::Format_ARGB32);
        img.fill(colour);
        const QString path = m_dir.filePath(name + QStringLiteral(".png"));
        img.save(path);
        return path;
    }
    // groove w x h, handle hw x hh, margins l, t, r, b
    void build(PixmapSlider &s, QSize groove, QSize handle, int l, int t, int r, int b)
    {
        s.setGrooveImages(image(QStringLiteral("groove"), groove, kGroove),
                          image(QStringLiteral("filled"), groove, kFilled));
        const QString h = image(QStringLiteral("handle"), handle, kHandle);
        s.setHandleImages(h, h);
        s.setGrooveMargins(l, t, r, b);
    }
    // A shown window around the slider; mouse events go through the window
    // system queue, as real ones do.
    QWidget *show(PixmapSlider &s)
    {
        // The top-level window, which is the QWidget passed as the slider's parent in these tests.
        QWidget *w = s.window();
        w->show();
        // Focus checks need an active window; failing to become active only warns.
        QApplication::setActiveWindow(w);
        if (!QTest::qWaitForWindowActive(w))
            qWarning("window not active");
        return w;
    }
    // Maps slider coordinates into the window, since the events below go to the window handle.
    QPoint at(PixmapSlider &s, QPoint p) { return s.mapTo(s.window(), p); }
    void press(PixmapSlider &s, QPoint p)
    {
        QTest::mousePress(s.window()->windowHandle(), Qt::LeftButton, {}, at(s, p));
    }
    void move(PixmapSlider &s, QPoint p) { QTest::mouseMove(s.window()->windowHandle(), at(s, p)); }
    void release(PixmapSlider &s, QPoint p)
    {
        QTest::mouseRelease(s.window()->windowHandle(), Qt::LeftButton, {}, at(s, p));
    }

    QTemporaryDir m_dir;
};

void TestSlider::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The expected numbers in these tests assume scale 1; uiScale sets 1.5 and resets it itself.
    g_UiScale = 1.0f;
}

void TestSlider::mapping_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("pos");
    // groove 120 wide, margins 2 and 2, handle 16: travel 100 over 0..600
    QTest::newRow("middle") << 300 << 60;
    // Travel = 120 - 2 - 2 - 16 = 100 px. The minimum's handle centre is margin 2 + 16 / 2 = 10,
    // the maximum's is 110, and 300 gives 10 + 100 x 300 / 600 = 60.
    QTest::newRow("minimum") << 0 << 10;
    QTest::newRow("maximum") << 600 << 110;
    // 100 x 7 / 600 is 1 in integer division, so the position is 11.
    QTest::newRow("truncated") << 7 << 11;
    // 100 x 174 / 600 is exactly 29; 100 x (174 / 600) is just below it
    QTest::newRow("whole pixel") << 174 << 39;
}

void TestSlider::mapping()
{
    QFETCH(int, value);
    QFETCH(int, pos);
    QWidget w;
    PixmapSlider s(&w);
    build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
    s.setRange(0, 600);
    QVERIFY(!s.isVertical());
    // The slider takes the groove image's size.
    QCOMPARE(s.size(), QSize(120, 20));
    QCOMPARE(s.valueToPos(value), pos);
    // One pixel is 6 units here, so only multiples of 6 map back exactly; pos 11 for value 7 would
    // give 6.
    if (value % 6 == 0)
        QCOMPARE(s.posToValue(pos), value);
    s.setValue(value, false);
    QCOMPARE(s.handleCentre(), pos);
}

void TestSlider::verticalHasMaximumAtTop()
{
    QWidget w;
    PixmapSlider s(&w);
    build(s, {21, 101}, {16, 25}, 5, 2, 0, 3);   // travel 101 - 2 - 3 - 25 = 71
    s.setRange(480, 720);
    // No orientation is set; the 21 x 101 groove is the only difference from the horizontal case.
    QVERIFY(s.isVertical());
    s.setValue(720, false);
    // The maximum is at the top: top margin 2 plus half the handle, 25 / 2 = 12.
    QCOMPARE(s.handleCentre(), 2 + 12);
    s.update();
    QCOMPARE(s.valueToPos(480), 14);
    s.setValue(480, false);
    QCOMPARE(s.handleCentre(), 2 + 71 + 12);
    s.setValue(600, false);
    // 600 lies 120 below the maximum: 71 x 120 / 240 = 35.5, truncated to 35 pixels below the top
    // position.
    QCOMPARE(s.handleCentre(), 2 + 35 + 12);
}

void TestSlider::setValueLimitsAndNotifies()
{
    PixmapSlider s;
    s.setRange(0, 600);
    QSignalSpy changed(&s, &PixmapSlider::valueChanged);
    // Clamped to the maximum; false as the second argument emits nothing.
    s.setValue(900, false);
    QCOMPARE(s.value(), 600);
    QCOMPARE(changed.count(), 0);
    // Clamped to the minimum, and true emits the clamped value 0.
    s.setValue(-5, true);
    QCOMPARE(s.value(), 0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
    // a new range does not move the value
    s.setValue(300, false);
    // Shrinking the range does not clamp the current value.
    s.setRange(0, 100);
    QCOMPARE(s.value(), 300);
}

void TestSlider::steps()
{
    PixmapSlider s;
    s.setRange(0, 10);
    s.setValue(9, false);
    QSignalSpy changed(&s, &PixmapSlider::valueChanged);
    s.stepUp();
    // 9 goes to 10 with one emission; the second stepUp stays at 10 but still emits.
    s.stepUp();                 // at the maximum: stays, still reported
    QCOMPARE(s.value(), 10);
    s.setStep(3);
    // With step 3, 10 goes to 7.
    s.stepDown();
    QCOMPARE(s.value(), 7);
    s.setValue(1, false);
    // 1 minus 3 is clamped to 0; setValue with false emitted nothing, so the total is four
    // emissions, one per step call.
    s.stepDown();
    QCOMPARE(s.value(), 0);
    QCOMPARE(changed.count(), 4);
}

void TestSlider::clickBesideHandleStepsOnce_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("expected");
    // horizontal 0..600 at 300 (centre 60); vertical 480..720 at 600 (centre 49)
    QTest::newRow("horizontal right") << false << QPoint(100, 10) << 301;
    QTest::newRow("horizontal left") << false << QPoint(20, 10) << 299;
    QTest::newRow("horizontal on handle") << false << QPoint(62, 10) << 300;
    // Vertical: centre 49, so the handle spans 37 to 61. Above it is towards the maximum (+1),
    // below is -1, and y 47 is on the handle.
    QTest::newRow("vertical above") << true << QPoint(10, 10) << 601;
    QTest::newRow("vertical below") << true << QPoint(10, 90) << 599;
    QTest::newRow("vertical on handle") << true << QPoint(10, 47) << 600;
}

void TestSlider::clickBesideHandleStepsOnce()
{
    QFETCH(bool, vertical);
    QFETCH(QPoint, point);
    QFETCH(int, expected);

    QWidget w;
    PixmapSlider s(&w);
    if (vertical) {
        build(s, {21, 101}, {16, 25}, 5, 2, 0, 3);
        s.setRange(480, 720);
        s.setValue(600, false);
    } else {
        build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
        s.setRange(0, 600);
        s.setValue(300, false);
    }
    s.move(10, 10);
    w.resize(160, 140);
    show(s);
    QSignalSpy changed(&s, &PixmapSlider::valueChanged);
    QSignalSpy clicked(&s, &PixmapSlider::sliderClicked);

    press(s, point);
    // Holding the button for 250 ms still moves only one step.
    QTest::qWait(250);          // holding does not repeat
    release(s, point);
    QCOMPARE(s.value(), expected);
    // A press on the handle changes nothing, so valueChanged is not emitted.
    QCOMPARE(changed.count(), expected == (vertical ? 600 : 300) ? 0 : 1);
    QCOMPARE(clicked.count(), 1);
    // The press gives the slider focus and the focused look.
    QVERIFY(s.hasFocus());
    QVERIFY(s.hasFocusedLook());
}

void TestSlider::dragFollowsPointer()
{
    QWidget w;
    PixmapSlider s(&w);
    build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
    s.setRange(0, 600);
    s.setValue(300, false);
    s.move(20, 20);
    w.resize(200, 80);
    show(s);
    QSignalSpy changed(&s, &PixmapSlider::valueChanged);

    // The grab offset of 4 px from the centre is kept while dragging, and the value does not
    // change on the press.
    press(s, {64, 10});         // 4 pixels right of the centre: grabbed there
    QCOMPARE(s.value(), 300);
    // The pointer at 89 puts the centre at 85: (85 - 10) x 600 / 100 = 450.
    move(s, {89, 10});          // centre follows to 85
    QCOMPARE(s.value(), 450);
    move(s, {200, 10});         // far beyond the end: the maximum, no more
    QCOMPARE(s.value(), 600);
    move(s, {-40, 10});
    QCOMPARE(s.value(), 0);
    move(s, {34, 10});          // centre 30: (30 - 10) / 100 * 600
    QCOMPARE(s.value(), 120);
    release(s, {34, 10});
    const int emitted = changed.count();
    // Each of the four moves changed the value, so at least four emissions.
    QVERIFY(emitted >= 4);
    // Without a pressed button, moving does not drag.
    move(s, {80, 10});          // no button: no drag
    QCOMPARE(s.value(), 120);
    QCOMPARE(changed.count(), emitted);
}

void TestSlider::dragVertical()
{
    QWidget w;
    PixmapSlider s(&w);
    build(s, {21, 101}, {16, 25}, 5, 2, 0, 3);
    s.setRange(480, 720);
    // The handle spans 73 to 97, so the press at y 85 lands on it.
    s.setValue(480, false);     // handle at the bottom, centre 85
    s.move(10, 10);
    w.resize(60, 140);
    show(s);

    press(s, {10, 85});
    // Up past the top gives the maximum, and far down gives the minimum, because the maximum is at
    // the top.
    move(s, {10, -30});         // up beyond the top: the maximum
    QCOMPARE(s.value(), 720);
    move(s, {10, 300});
    QCOMPARE(s.value(), 480);
    release(s, {10, 300});
}

void TestSlider::wheelIsLeftToTheRouting()
{
    // The slider takes no wheel itself; the application's routing steps it.
    struct Parent : QWidget {
        int wheels = 0;
        // Accepting the wheel event here makes the count a check that it reached the parent.
        void wheelEvent(QWheelEvent *e) override { ++wheels; e->accept(); }
    } parent;
    PixmapSlider s(&parent);
    build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
    s.setRange(0, 600);
    s.setValue(300, false);
    parent.resize(200, 60);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    input::wheelNotch(&s, 1, QPoint(30, 10));   // as from the window system: it may propagate
    // The slider's value is untouched, and the event went on to the parent.
    QCOMPARE(s.value(), 300);
    QCOMPARE(parent.wheels, 1);
}

void TestSlider::lockedIgnoresPresses()
{
    QWidget w;
    PixmapSlider s(&w);
    build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
    s.setRange(0, 600);
    s.setValue(300, false);
    s.setLocked(true);
    // A locked slider shows the arrow cursor; unlocking restores the pointing hand.
    QCOMPARE(s.cursor().shape(), Qt::ArrowCursor);
    show(s);
    QSignalSpy changed(&s, &PixmapSlider::valueChanged);
    QSignalSpy clicked(&s, &PixmapSlider::sliderClicked);
    press(s, {100, 10});
    move(s, {20, 10});
    release(s, {20, 10});
    QCOMPARE(s.value(), 300);
    // The press, drag and release change nothing and emit neither signal.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(clicked.count(), 0);
    s.setLocked(false);
    QCOMPARE(s.cursor().shape(), Qt::PointingHandCursor);
}

void TestSlider::pressHandsFocusToTarget()
{
    QWidget w;
    PixmapSlider s(&w);
    QLineEdit field(&w);
    field.move(0, 40);
    build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
    s.setRange(0, 600);
    // Pressing the slider moves keyboard focus to the field.
    s.setFocusTarget(&field, true);
    w.resize(160, 80);
    show(s);
    QSignalSpy clicked(&s, &PixmapSlider::sliderClicked);
    press(s, {100, 10});
    release(s, {100, 10});
    QVERIFY(field.hasFocus());
    QCOMPARE(clicked.count(), 1);
    // The slider keeps its focused look even though the field now has focus.
    QVERIFY(s.hasFocusedLook());
}

void TestSlider::painting()
{
    QWidget w;
    PixmapSlider s(&w);
    build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
    s.setRange(0, 600);
    s.setValue(300, false);     // centre 60, handle 52..67
    QImage img = s.grab().toImage();
    // Pixels 5 and 50 lie before the handle, 60 is on it, and 100 is past it.
    QCOMPARE(QColor(img.pixel(5, 10)), kFilled);     // minimum end up to the handle
    QCOMPARE(QColor(img.pixel(50, 10)), kFilled);
    QCOMPARE(QColor(img.pixel(60, 10)), kHandle);
    QCOMPARE(QColor(img.pixel(100, 10)), kGroove);

    PixmapSlider v(&w);
    build(v, {21, 101}, {16, 25}, 5, 2, 0, 3);
    v.setRange(480, 720);
    v.setValue(480, false);     // handle at the bottom, centre 85
    img = v.grab().toImage();
    // Centre 85 puts the handle at 73 to 97: y 20 is above it, and y 99 is in the bottom margin
    // below it.
    QCOMPARE(QColor(img.pixel(10, 20)), kFilled);    // from the top down to the handle
    QCOMPARE(QColor(img.pixel(10, 85)), kHandle);
    QCOMPARE(QColor(img.pixel(10, 99)), kGroove);
}

void TestSlider::emptyRangeAndTravel()
{
    QWidget w;
    PixmapSlider s(&w);
    build(s, {120, 20}, {16, 20}, 2, 0, 2, 0);
    s.setRange(5, 5);
    // An empty range 5..5 clamps any value to 5, maps it to the start of travel (10), and maps any
    // position back to 5.
    s.setValue(9, true);
    QCOMPARE(s.value(), 5);
    QCOMPARE(s.valueToPos(5), 10);
    QCOMPARE(s.posToValue(80), 5);
    // A maximum below the minimum is raised to the minimum.
    s.setRange(10, 3);          // inverted: collapses to its minimum
    QCOMPARE(s.maximum(), 10);

    // a handle wider than the groove leaves no travel
    PixmapSlider narrow(&w);
    narrow.move(0, 40);
    // Travel would be 20 - 2 - 2 - 30 = -26; positions still map to values in range.
    build(narrow, {20, 20}, {30, 20}, 2, 0, 2, 0);
    narrow.setRange(0, 100);
    QCOMPARE(narrow.posToValue(12), 0);
    w.resize(160, 80);
    // Showing s shows w, which also holds narrow at (0, 40).
    show(s);
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, narrow.mapTo(&w, QPoint(18, 10)));
    QTest::mouseMove(w.windowHandle(), narrow.mapTo(&w, QPoint(2, 10)));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, narrow.mapTo(&w, QPoint(2, 10)));
    // Dragging with negative travel keeps the value within 0..100.
    QVERIFY(narrow.value() >= 0 && narrow.value() <= 100);
    narrow.grab();              // paints without trouble

    // Without any images, painting still works, and the default range holds the value 50.
    PixmapSlider bare;          // no images at all
    bare.resize(50, 10);
    bare.setValue(50, false);
    bare.grab();
    QCOMPARE(bare.value(), 50);
}

void TestSlider::uiScale()
{
    g_UiScale = 1.5f;
    PixmapSlider s;
    build(s, {21, 101}, {16, 25}, 5, 2, 0, 3);
    // The scale is reset before any check, yet the sizes stay scaled: images and margins are
    // scaled when they are set.
    g_UiScale = 1.0f;
    // 21 x 1.5 = 31.5 and 101 x 1.5 = 151.5 are truncated to 31 and 151.
    QCOMPARE(s.size(), QSize(31, 151));
    // margins scaled and truncated: top 3, bottom 4; handle 24 x 37
    s.setRange(0, 100);
    s.setValue(100, false);
    QCOMPARE(s.handleCentre(), 3 + 37 / 2);
    s.setValue(0, false);
    // Travel 151 - 3 - 4 - 37 = 107, so the minimum's centre is 3 + 107 + 18 = 128.
    QCOMPARE(s.handleCentre(), 3 + (151 - 3 - 4 - 37) + 37 / 2);
}

VX_TEST_MAIN(TestSlider, testmain::widgets())
#include "tst_slider.moc"
