// The pulsing frame and lamp, the icon-font helper and the gauge number
// field: the pulse's sequence and timers, what each draws, the font with and
// without its resource, the gauge's text rules, arc, focus, wheel and right
// click, and settings that would divide by zero.

#include "tst_widgetsupport.h"
#include "tst_waits.h"
#include "CHGainSpin.h"
#include "ChannelAnimationFrame.h"
#include "IconHelper.h"
#include "SignalWidget.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include "tst_main.h"

namespace {

// Fill colour of every render target: any pixel the widget leaves unpainted keeps it, so comparing
// a pixel against kEmpty shows that nothing was drawn there.
const QColor kEmpty(0, 0, 0);

// Collects what Qt reports on the console while it is in scope.
class ConsoleCapture
{
public:
    // The list is static and shared, so it is cleared before the handler goes in; otherwise lines
    // from an earlier capture would be counted here. The previous handler is kept so it can be
    // restored.
    ConsoleCapture() { s_lines.clear(); m_old = qInstallMessageHandler(handler); }
    // Restoring the saved handler ends the capture; the captured lines stay in s_lines until the
    // next capture starts.
    ~ConsoleCapture() { qInstallMessageHandler(m_old); }
    QStringList lines() const { return s_lines; }

private:
    // qInstallMessageHandler takes a plain function pointer, so the handler must be static and can
    // only write into the static list.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &msg) { s_lines << msg; }
    static QStringList s_lines;
    QtMessageHandler m_old;
};
QStringList ConsoleCapture::s_lines;

// Renders the widget into an image of its own size with no render flags, so no parent background
// or window background is drawn; only the widget's own painting covers the kEmpty fill.
QImage renderAlone(QWidget &w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(kEmpty);
    w.render(&img, QPoint(), QRegion(), QWidget::RenderFlags());
    return img;
}

} // namespace

using widgettest::showActive;

class TestPulseIconsGauge : public QObject
{
    Q_OBJECT

private slots:
    void pulseSequence_data();
    void pulseSequence();
    void pulseTimers();
    void pulseDrawsAtItsOpacity();

    void iconFontIsEmbedded();
    void iconsOnLabelsAndButtons();
    void missingFontIsSilent();

    void gaugeText_data();
    void gaugeText();
    void gaugeTyping();
    void gaugeSteps();
    void gaugeArc_data();
    void gaugeArc();
    void gaugeFocusWheelAndRightClick();
    void gaugeZeroScaleAndMaximum();

private:
    // Returns n + 1 levels: the level before any tick, then the level after each of n calls to
    // nextAnimationFrame. It is a template so the same code drives both pulse classes.
    template <class W>
    static QList<int> ticks(W &w, int n)
    {
        QList<int> levels{w.opacityLevel()};
        for (int i = 0; i < n; ++i) {
            w.nextAnimationFrame();
            levels << w.opacityLevel();
        }
        return levels;
    }
};

void TestPulseIconsGauge::pulseSequence_data()
{
    QTest::addColumn<bool>("lamp");
    QTest::newRow("frame") << false;
    QTest::newRow("lamp") << true;
}

void TestPulseIconsGauge::pulseSequence()
{
    QFETCH(bool, lamp);
    ChannelAnimationFrame frame;
    SignalWidget signal;
    // Twenty ticks give 21 levels, enough to cover one full cycle down and back up.
    const QList<int> levels = lamp ? ticks(signal, 20) : ticks(frame, 20);
    // The level holds at 10 for one tick, falls by one to 2, holds at 2, rises back to 10, holds,
    // and then starts down again at 9. Both the frame and the lamp must follow the same sequence.
    const QList<int> expected{10, 10, 9, 8, 7, 6, 5, 4, 3, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 9};
    QCOMPARE(levels, expected);
}

void TestPulseIconsGauge::pulseTimers()
{
    ChannelAnimationFrame frame;
    SignalWidget signal;
    QVERIFY(!frame.isAnimating() && !signal.isAnimating());
    frame.setAnimating(true);
    signal.setAnimating(true);
    // findChild returns the first QTimer child it finds, so each widget is assumed to own exactly
    // one timer. The frame pulses every 120 ms and the lamp every 160 ms.
    QCOMPARE(frame.findChild<QTimer *>()->interval(), 120);
    QCOMPARE(signal.findChild<QTimer *>()->interval(), 160);
    // Following the sequence 10, 10, 9, 8, a level below 9 needs three ticks. That is about 360 ms
    // for the frame and 480 ms for the lamp, all within kWaitLimitMs.
    QTRY_VERIFY_WITH_TIMEOUT(frame.opacityLevel() < 9 && signal.opacityLevel() < 9, kWaitLimitMs);
    frame.setAnimating(false);
    signal.setAnimating(false);
    // Levels are read just after stopping; they must still hold after the deliverPosted() call
    // below.
    const int frameLevel = frame.opacityLevel();
    const int signalLevel = signal.opacityLevel();
    // Stopped: the pulse timers no longer run, so the levels stay.
    QVERIFY(!frame.findChild<QTimer *>()->isActive());
    QVERIFY(!signal.findChild<QTimer *>()->isActive());
    deliverPosted();
    QCOMPARE(frame.opacityLevel(), frameLevel);
    QCOMPARE(signal.opacityLevel(), signalLevel);
}

void TestPulseIconsGauge::pulseDrawsAtItsOpacity()
{
    ChannelAnimationFrame frame;
    frame.resize(20, 20);
    SignalWidget lamp;
    lamp.resize(20, 20);
    QImage f = renderAlone(frame);
    QImage l = renderAlone(lamp);
    // full opacity: the colours themselves
    QCOMPARE(QColor(f.pixel(10, 10)), QColor(0x05, 0x31, 0x54));
    QCOMPARE(QColor(f.pixel(0, 0)), QColor(0x05, 0x31, 0x54));
    QCOMPARE(QColor(l.pixel(10, 10)), QColor(0x05, 0xff, 0x01));
    // The lamp leaves its corner unpainted, so the corner pixel keeps the kEmpty fill.
    QCOMPARE(QColor(l.pixel(0, 0)), kEmpty);            // a round lamp
    // From the sequence above, ticks 1 to 9 give 10, 9, 8, 7, 6, 5, 4, 3, 2, so the level is 2
    // after nine ticks.
    for (int i = 0; i < 9; ++i) {                       // down to level 2
        frame.nextAnimationFrame();
        lamp.nextAnimationFrame();
    }
    QCOMPARE(lamp.opacityLevel(), 2);
    f = renderAlone(frame);
    l = renderAlone(lamp);
    // At level 2 the colour is drawn at 2/10 over black: 0x54 * 2 / 10 = 16 for blue and 0xff * 2
    // / 10 = 51 for green. A margin of 2 allows for rounding.
    QVERIFY(qAbs(QColor(f.pixel(10, 10)).blue() - 0x54 * 2 / 10) <= 2);
    QVERIFY(qAbs(QColor(l.pixel(10, 10)).green() - 0xff * 2 / 10) <= 2);
}

void TestPulseIconsGauge::iconFontIsEmbedded()
{
    // The resource path comes from the helper itself, so a build without the font skips this test
    // instead of failing it.
    if (!QFile::exists(IconHelper::kFontResource))
        QSKIP("built without the icon font");
    IconHelper icons;
    // A default-constructed helper ends up parented to the application object.
    QVERIFY(icons.parent() == qApp);
    QVERIFY(icons.hasIconFont());
    QVERIFY(!icons.iconFont().family().isEmpty());
    QVERIFY(QFontDatabase().families().contains(icons.iconFont().family()));
}

void TestPulseIconsGauge::iconsOnLabelsAndButtons()
{
    // The capture starts before the helper is built, so any message printed while the font loads
    // also counts.
    ConsoleCapture console;         // with the font or without it: nothing to say
    IconHelper icons;
    QLabel label;
    QPushButton button;
    const QChar gear(0xf013);
    icons.setLabelIcon(&label, gear, 14);
    icons.setButtonIcon(&button, QChar(0xf00d), 9);
    QCOMPARE(label.text(), QString(gear));
    QCOMPARE(label.font().pointSize(), 14);
    QCOMPARE(button.text(), QString(QChar(0xf00d)));
    QCOMPARE(button.font().pointSize(), 9);
    // Only when the font is loaded can the label's resolved family be expected to match it.
    if (icons.hasIconFont())
        QCOMPARE(QFontInfo(label.font()).family(), icons.iconFont().family());
    // A point size of 0 is raised to 1 (checked below), which keeps QFont from warning about a
    // size at or below zero.
    icons.setLabelIcon(&label, gear, 0);               // no point size warning
    // Null targets must be ignored without any output.
    icons.setLabelIcon(nullptr, gear, 10);
    icons.setButtonIcon(nullptr, gear, 10);
    QCOMPARE(label.font().pointSize(), 1);
    QCOMPARE(console.lines(), QStringList());
}

void TestPulseIconsGauge::missingFontIsSilent()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString junk = dir.filePath(QStringLiteral("junk.ttf"));
    QFile f(junk);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("not a font at all");
    f.close();

    ConsoleCapture console;
    // Both a missing resource and a file that is not a font give an empty family. Registering the
    // junk file a second time must fail silently as well.
    QCOMPARE(IconHelper::registerFont(QStringLiteral(":/Theme/no-such-font.ttf")), QString());
    QCOMPARE(IconHelper::registerFont(junk), QString());
    QCOMPARE(IconHelper::registerFont(junk), QString());
    QCOMPARE(console.lines(), QStringList());
}

void TestPulseIconsGauge::gaugeText_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    // Text is value / scale - offset with truncating integer division: 120/10-5 = 7, 129/10-5 =
    // 12-5 = 7, 20/10-5 = -3, and 42/1-0 = 42.
    QTest::newRow("scaled") << 10 << 5 << 120 << "7";
    QTest::newRow("truncated") << 10 << 5 << 129 << "7";
    QTest::newRow("negative") << 10 << 5 << 20 << "-3";
    QTest::newRow("plain") << 1 << 0 << 42 << "42";
}

void TestPulseIconsGauge::gaugeText()
{
    QFETCH(int, scale);
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, text);
    CHGainSpin spin;
    spin.setValueRange(0, 200);
    spin.setScale(scale);
    spin.setOffset(offset);
    spin.setValue(value);
    QCOMPARE(spin.text(), text);
    QCOMPARE(spin.value(), value);
    // a new scale or offset shows the same value anew and does not change it
    spin.setOffset(offset + 1);
    QCOMPARE(spin.value(), value);
    QCOMPARE(spin.text(), QString::number(value / scale - offset - 1));
}

void TestPulseIconsGauge::gaugeTyping()
{
    QWidget w;
    CHGainSpin *spin = new CHGainSpin(&w);
    spin->setGeometry(10, 10, 40, 40);
    spin->setValueRange(0, 200);
    spin->setScale(10);
    spin->setOffset(5);
    spin->setValue(120);
    w.resize(60, 60);
    showActive(w);
    spin->setFocus();
    spin->selectAll();
    // Typed text maps back to a value as (text + offset) * scale, so "3" gives (3+5)*10 = 80.
    QTest::keyClick(spin, Qt::Key_3);
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), 80);

    // the pattern lets through at most two digits, and a sign
    spin->selectAll();
    // The 'x' is rejected, and so is the '3' once two digits are in, which leaves "12".
    QTest::keyClicks(spin, QStringLiteral("1x23"));
    QCOMPARE(spin->text(), QStringLiteral("12"));
    spin->selectAll();
    // (90+5)*10 = 950 is clamped to the maximum of 200, and 200 shows as 200/10-5 = 15.
    QTest::keyClicks(spin, QStringLiteral("90"));   // (90 + 5) x 10: beyond the range
    QTest::keyClick(spin, Qt::Key_Return);
    QCOMPARE(spin->value(), 200);
    QCOMPARE(spin->text(), QStringLiteral("15"));
}

void TestPulseIconsGauge::gaugeSteps()
{
    CHGainSpin spin;
    spin.setValueRange(0, 100);
    spin.setScale(30);
    spin.setValue(50);
    QSignalSpy changed(&spin, QOverload<int>::of(&QSpinBox::valueChanged));
    // Each step moves the value by the scale and clamps it to the range: 50→80, 80+30→100, and
    // 10-30→0.
    spin.stepUpValue();
    QCOMPARE(spin.value(), 80);
    spin.stepUpValue();
    QCOMPARE(spin.value(), 100);
    spin.setValue(10);
    spin.stepDownValue();
    QCOMPARE(spin.value(), 0);
    // Four changes are recorded: 80, 100, the setValue(10) and 0.
    QCOMPARE(changed.count(), 4);

    CHGainSpin wide;                // no overflow at the ends of int
    wide.setValueRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    wide.setScale(1000);
    // Adding the step of 1000 to max - 1 would overflow int; the step must clamp to the maximum
    // instead.
    wide.setValue(std::numeric_limits<int>::max() - 1);
    wide.stepUpValue();
    QCOMPARE(wide.value(), std::numeric_limits<int>::max());
}

void TestPulseIconsGauge::gaugeArc_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("angle");
    QTest::addColumn<bool>("left");     // the rim at 9 o'clock is coloured
    QTest::addColumn<bool>("top");
    QTest::addColumn<bool>("right");
    // The angle is value * 360 / maximum, so 25 of 100 gives 90. The three flags record which rim
    // points the arc reaches.
    QTest::newRow("empty") << 0 << true << 0 << false << false << false;
    QTest::newRow("quarter") << 25 << true << 90 << true << false << false;
    QTest::newRow("half") << 50 << true << 180 << true << true << false;
    QTest::newRow("full") << 100 << true << 360 << true << true << true;
    QTest::newRow("full, disabled") << 100 << false << 360 << true << true << true;
}

void TestPulseIconsGauge::gaugeArc()
{
    QFETCH(int, value);
    QFETCH(bool, enabled);
    QFETCH(int, angle);
    QFETCH(bool, left);
    QFETCH(bool, top);
    QFETCH(bool, right);
    CHGainSpin spin;
    spin.resize(60, 40);            // the gauge is the 40 x 40 circle at the left
    spin.setValueRange(0, 100);
    spin.setValue(value);
    spin.setEnabled(enabled);
    QCOMPARE(spin.gaugeAngle(), angle);
    const QImage img = renderAlone(spin);
    // A disabled gauge draws its arc in a different colour; a full arc still covers all three
    // sample points.
    const QColor arc = enabled ? QColor(49, 154, 244) : QColor(0x32, 0x41, 0x4c);
    const QColor rim(0x26, 0x33, 0x3b);
    // the rim is one pixel wide; its pixels blend with the inner circle
    auto near = [](QColor a, QColor b) {
        // A sum of channel differences below 20 counts as a match, which allows for antialiased
        // blending on the one-pixel rim.
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 20;
    };
    auto coloured = [&](int x, int y) { return near(img.pixel(x, y), arc); };
    QCOMPARE(coloured(0, 20), left);
    QCOMPARE(coloured(20, 0), top);
    QCOMPARE(coloured(39, 20), right);
    // With no arc at 9 o'clock, that pixel shows the plain rim colour.
    if (!left)
        QVERIFY(near(img.pixel(0, 20), rim));
    QCOMPARE(QColor(img.pixel(20, 20)), QColor(26, 33, 39));
    // At x = 55 the point lies outside the 40 x 40 gauge, so nothing is painted there.
    QCOMPARE(QColor(img.pixel(55, 20)), kEmpty);
}

void TestPulseIconsGauge::gaugeFocusWheelAndRightClick()
{
    // Counts wheel events that reach the parent and accepts them, which shows whether the gauge
    // let a wheel event through.
    struct Parent : QWidget {
        int wheels = 0;
        void wheelEvent(QWheelEvent *e) override { ++wheels; e->accept(); }
    } w;
    CHGainSpin *spin = new CHGainSpin(&w);
    spin->setGeometry(10, 10, 40, 40);
    spin->setValueRange(0, 100);
    spin->setValue(50);
    QLineEdit *other = new QLineEdit(&w);
    other->setGeometry(10, 60, 40, 20);
    w.resize(80, 90);
    showActive(w);
    other->setFocus();
    QVERIFY(other->hasFocus());
    QSignalSpy clicked(spin, &CHGainSpin::spinClicked);
    QSignalSpy right(spin, &CHGainSpin::rightButtonClicked);

    auto turn = [&] {
        // An angle delta of 120 is one wheel notch.
        QWheelEvent wheel(QPointF(20, 20), spin->mapToGlobal(QPoint(20, 20)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Marked spontaneous and sent through notify(), the event is handled as if it came from
        // the window system, so an ignored event travels on to the parent.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(spin, &wheel);
    };
    turn();                          // without the focus: left to the parent
    QCOMPARE(spin->value(), 50);
    QCOMPARE(w.wheels, 1);

    // Point (30, 30) in the window lies inside the gauge at (10..50, 10..50), so the click lands
    // on it.
    QTest::mouseClick(w.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(spin->hasFocus());
    QCOMPARE(clicked.count(), 1);
    // With the focus, one notch moves the value up by one, and the parent's count stays at 1.
    turn();
    QCOMPARE(spin->value(), 51);
    QCOMPARE(w.wheels, 1);

    // a right click reports only once the owner asks for custom menus
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 6), spin->mapToGlobal(QPoint(5, 6)));
    // Under NoContextMenu the right click is not reported; under CustomContextMenu it is, once,
    // with the event's global position.
    spin->setContextMenuPolicy(Qt::NoContextMenu);
    QApplication::sendEvent(spin, &menu);
    QCOMPARE(right.count(), 0);
    spin->setContextMenuPolicy(Qt::CustomContextMenu);
    QApplication::sendEvent(spin, &menu);
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toPoint(), spin->mapToGlobal(QPoint(5, 6)));
}

void TestPulseIconsGauge::gaugeZeroScaleAndMaximum()
{
    CHGainSpin spin;
    spin.resize(40, 40);
    spin.setValueRange(0, 100);
    // The scale stays at 1, so 30 is shown as 30.
    spin.setScale(0);                // refused: the text divides by it
    QCOMPARE(spin.scale(), 1);
    spin.setValue(30);
    QCOMPARE(spin.text(), QStringLiteral("30"));
    // A gauge maximum of 0 gives an angle of 0, which avoids a division by zero.
    spin.setValueRange(-10, 0);      // a gauge maximum of 0: no arc
    QCOMPARE(spin.gaugeMaximum(), 0);
    QCOMPARE(spin.gaugeAngle(), 0);
    spin.setValueRange(-100, 100);
    spin.setValue(-50);              // below 0: no arc rather than a backward one
    QCOMPARE(spin.gaugeAngle(), 0);
    // Rendering with a negative value and these settings must still complete.
    renderAlone(spin);
    // A fresh gauge shows 7 as "7", so its defaults act as a scale of 1 and an offset of 0.
    CHGainSpin fresh;                // shows a value before any set-up
    fresh.setValue(7);
    QCOMPARE(fresh.text(), QStringLiteral("7"));
}

VX_TEST_MAIN(TestPulseIconsGauge, testmain::widgets())
#include "tst_pulseiconsgauge.moc"
