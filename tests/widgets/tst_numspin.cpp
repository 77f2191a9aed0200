// Number field: texts and parsing per kind, steps, commits only of edited
// text, focus behaviour and the range warning.

#include "tst_input.h"
#include "records/Conversions.h"
#include "NumLabel.h"
#include "NumSpin.h"
#include "UiGlobals.h"
#include "tst_waits.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include "tst_main.h"

namespace {

// One fixture for a field. kind is cast to NumSpinKind, min and max are raw units, and step and
// offset are passed on unchanged.
struct Setup {
    int kind;
    int min;
    int max;
    double step;
    double offset;
};

void configure(NumSpin &spin, const Setup &s)
{
    // Applied in this order: kind first, then range, step and offset.
    spin.setKind(NumSpinKind(s.kind), false);
    spin.setValueRange(s.min, s.max);
    spin.setStep(s.step);
    spin.setOffset(s.offset);
}

// Closes every warning box that opens, records what it said and whether a
// second one was ever open at the same time. Never lets a test block.
class BoxCloser : public QObject
{
public:
    // Polls every 10 ms from construction until destruction. Qt timers also fire inside the nested
    // loop a QMessageBox runs, so boxes shown from within setCheckedValue still get closed.
    explicit BoxCloser(std::function<void()> whileOpen = {}) : m_whileOpen(std::move(whileOpen))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }
    QStringList texts;
    QStringList titles;
    int maxOpenAtOnce = 0;

private:
    void poll()
    {
        // Only visible QMessageBox top-levels count. maxOpenAtOnce keeps the largest number seen
        // in any single poll.
        QList<QMessageBox *> boxes;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(w))
                if (box->isVisible())
                    boxes << box;
        maxOpenAtOnce = qMax(maxOpenAtOnce, boxes.size());
        if (boxes.isEmpty())
            return;
        if (m_whileOpen) {
            // Runs inside the box's own event loop, from a timer of its own,
            // so that this poll still closes any box the call might open.
            auto f = std::move(m_whileOpen);
            // Cleared so the callback runs only once. The following poll closes the box as usual.
            m_whileOpen = {};
            QTimer::singleShot(0, this, f);
            return;
        }
        // Each box's text and title are recorded before closing. A box with a Yes button is
        // answered Yes; any other box is rejected.
        for (QMessageBox *box : boxes) {
            texts << box->text();
            titles << box->windowTitle();
            if (QAbstractButton *yes = box->button(QMessageBox::Yes))
                yes->click();
            else
                box->reject();
        }
    }
    QTimer m_timer;
    std::function<void()> m_whileOpen;
};

QLineEdit *editOf(NumSpin &spin)
{
    // Returns the first QLineEdit child, which the tests use as the field's editor.
    return spin.findChild<QLineEdit *>();
}

} // namespace

class TestNumSpin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textPerKind_data();
    void textPerKind();
    void typedTextPerKind_data();
    void typedTextPerKind();
    void parseEdgeCases_data();
    void parseEdgeCases();
    void offTextCommitsMinimum();
    void unchangedTextCommitsNothing_data();
    void unchangedTextCommitsNothing();
    void typingDoesNotMoveTheValue();
    void returnCommitsEditedTextOnce();
    void steps_data();
    void steps();
    void wheelWithoutFocusGoesToParent();
    void focusSelectsAllAfter20ms();
    void focusMovedOnBeforeSelect();
    void focusLooksAndLinkedLabel();
    void rangeWarning();
    void rangeWarningBeforeValue();
    void rangeWarningOneBoxAtATime();
    void rangeWarningsOfARefreshMakeOneBox();
    void rangeWarningClosesWithReturnUnderKeyFilter_data();
    void rangeWarningClosesWithReturnUnderKeyFilter();
    void defaultRange();

private:
    // A shown, active window holding the field under test and a second field
    // that takes the focus away.
    struct Window {
        QWidget w;
        NumSpin *spin;
        NumSpin *other;
        Window()
        {
            auto *lay = new QVBoxLayout(&w);
            spin = new NumSpin(&w);
            other = new NumSpin(&w);
            lay->addWidget(spin);
            lay->addWidget(other);
            w.resize(200, 100);
            w.show();
            // Makes the window active so that activate()'s wait can succeed and clicks give
            // keyboard focus.
            QApplication::setActiveWindow(&w);
        }
    };
    bool activate(Window &win)
    {
        return QTest::qWaitForWindowActive(&win.w);
    }
    // Click into the field, wait for the select-all, type, leave the field.
    void typeAndLeave(Window &win, const QString &text)
    {
        QTest::mouseClick(editOf(*win.spin), Qt::LeftButton);
        QTRY_VERIFY(win.spin->hasFocus());
        QTRY_VERIFY(editOf(*win.spin)->hasSelectedText());      // the select-all
        QTest::keyClick(win.spin, Qt::Key_Delete);   // clears the selected text
        QTest::keyClicks(win.spin, text);
        // Clicking the second field takes the focus away, and that focus change is when the tests
        // expect the typed text to be committed.
        QTest::mouseClick(editOf(*win.other), Qt::LeftButton);
        QTRY_VERIFY(!win.spin->hasFocus());
    }
};

void TestNumSpin::initTestCase()
{
    // Fixes the global UI scale at 1 for every test in this file.
    g_UiScale = 1.0f;
}

void TestNumSpin::textPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("text");

    QTest::newRow("Q index 60") << 0 << 0 << 295 << 1.0 << 0.0 << 60 << "2.201";
    QTest::newRow("Q index 0") << 0 << 0 << 295 << 1.0 << 0.0 << 0 << "28.852";
    QTest::newRow("EQ freq") << 1 << 20 << 20000 << 1.0 << 0.0 << 1000 << "1000";
    // EQ gain shows (raw - offset) / step. For example, (525 - 600) / 10 = -7.5 and (300 - 600) /
    // 10 = -30.0 for channel volume.
    QTest::newRow("EQ gain -7.5") << 2 << 480 << 720 << 10.0 << 600.0 << 525 << "-7.5";
    QTest::newRow("EQ gain 0") << 2 << 480 << 720 << 10.0 << 600.0 << 600 << "0.0";
    QTest::newRow("channel volume 0 dB") << 3 << 0 << 600 << 10.0 << 600.0 << 600 << "0.0dB";
    QTest::newRow("channel volume -30") << 3 << 0 << 600 << 10.0 << 600.0 << 300 << "-30.0dB";
    // These rows show 48 raw per millisecond, so 48 gives 1.000 and 244 gives 244 / 48 = 5.083.
    QTest::newRow("delay ms 48") << 4 << 0 << 244 << 0.0 << 0.0 << 48 << "1.000";
    QTest::newRow("delay ms max") << 4 << 0 << 244 << 0.0 << 0.0 << 244 << "5.083";
    QTest::newRow("delay ms 0") << 4 << 0 << 244 << 0.0 << 0.0 << 0 << "0.000";
    QTest::newRow("delay cm max") << 5 << 0 << 244 << 0.0 << 0.0 << 244 << "176";
    QTest::newRow("delay cm 48") << 5 << 0 << 244 << 0.0 << 0.0 << 48 << "35";
    QTest::newRow("delay inch max") << 6 << 0 << 244 << 0.0 << 0.0 << 244 << "69";
    QTest::newRow("delay inch 48") << 6 << 0 << 244 << 0.0 << 0.0 << 48 << "14";
    QTest::newRow("crossover") << 7 << 20 << 20000 << 0.0 << 0.0 << 80 << "80Hz";
    // Master shows raw - 60, so 66 gives 6dB. Attenuation shows 100 - raw, so 70 gives 30. dB
    // value shows raw - 10, so 5 gives -5dB. Noise gate shows raw - 120, so 55 gives -65dBu.
    QTest::newRow("master +6") << 8 << 0 << 66 << 1.0 << 60.0 << 66 << "6dB";
    QTest::newRow("master -30") << 8 << 0 << 66 << 1.0 << 60.0 << 30 << "-30dB";
    QTest::newRow("attenuation") << 9 << 0 << 100 << 1.0 << 100.0 << 70 << "30";
    QTest::newRow("dB value") << 10 << 0 << 99 << 0.0 << 10.0 << 5 << "-5dB";
    QTest::newRow("mix level") << 11 << 0 << 100 << 0.0 << 0.0 << 50 << "50";
    QTest::newRow("plain") << 12 << 0 << 99 << 0.0 << 0.0 << 7 << "7";
    QTest::newRow("bass phase") << 13 << 20 << 200 << 0.0 << 20.0 << 65 << QString("90") + QChar(0xB0);
    QTest::newRow("noise gate") << 14 << 0 << 80 << 1.0 << 120.0 << 55 << "-65dBu";
    QTest::newRow("mixer start") << 15 << 1 << 3 << 1.0 << 0.0 << 2 << "2";
    QTest::newRow("mix release") << 16 << 2 << 30 << 1.0 << 1.0 << 5 << "5";
    QTest::newRow("one decimal") << 17 << 0 << 99 << 10.0 << 0.0 << 15 << "1.5";
    // A kind with no known format shows the text null.
    QTest::newRow("unknown kind") << 18 << 0 << 99 << 0.0 << 0.0 << 5 << "null";
    // A scaled kind with step 0 shows the raw value itself with one decimal: 5.0.
    QTest::newRow("scaled kind without step") << 2 << 0 << 99 << 0.0 << 0.0 << 5 << "5.0";
}

void TestNumSpin::textPerKind()
{
    QFETCH(int, kind);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(double, step);
    QFETCH(double, offset);
    QFETCH(int, raw);
    QFETCH(QString, text);

    NumSpin spin;
    configure(spin, {kind, min, max, step, offset});
    QSignalSpy changed(&spin, &NumSpin::spinValue_Changed);
    // setCheckedValue is the refresh path. It sets both value and text, and the check below
    // confirms it emits nothing.
    spin.setCheckedValue(raw);
    QCOMPARE(spin.value(), raw);
    QCOMPARE(spin.text(), text);
    QCOMPARE(changed.count(), 0);       // a refresh never reports a change
}

void TestNumSpin::typedTextPerKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("raw");

    QTest::newRow("Q") << 0 << 0 << 295 << 1.0 << 0.0 << 0 << "2.201" << 60;
    // Values outside the range are clamped: 5 Hz becomes the minimum 20. In the delay rows, 6 ms =
    // 288 raw, which becomes 244, and -2 ms becomes 0.
    QTest::newRow("EQ freq below range") << 1 << 20 << 20000 << 1.0 << 0.0 << 1000 << "5" << 20;
    // Parsing reverses the display: -7.5 * 10 + 600 = 525. 3.04 * 10 + 600 = 630.4, which comes
    // out as 630. An empty text reads as 0 dB, which is raw 600.
    QTest::newRow("EQ gain -7.5") << 2 << 480 << 720 << 10.0 << 600.0 << 600 << "-7.5" << 525;
    QTest::newRow("EQ gain 3.04") << 2 << 480 << 720 << 10.0 << 600.0 << 600 << "3.04" << 630;
    QTest::newRow("EQ gain no number") << 2 << 480 << 720 << 10.0 << 600.0 << 500 << "" << 600;
    QTest::newRow("delay ms 1") << 4 << 0 << 244 << 0.0 << 0.0 << 0 << "1" << 48;
    // 2.5 ms * 48 = 120 raw.
    QTest::newRow("delay ms 2.5") << 4 << 0 << 244 << 0.0 << 0.0 << 0 << "2.5" << 120;
    QTest::newRow("delay ms beyond") << 4 << 0 << 244 << 0.0 << 0.0 << 10 << "6" << 244;
    QTest::newRow("delay ms negative") << 4 << 0 << 244 << 0.0 << 0.0 << 10 << "-2" << 0;
    QTest::newRow("delay cm 100") << 5 << 0 << 244 << 0.0 << 0.0 << 0 << "100" << 139;
    QTest::newRow("delay cm beyond") << 5 << 0 << 244 << 0.0 << 0.0 << 0 << "500" << 244;
    QTest::newRow("delay inch 30") << 6 << 0 << 244 << 0.0 << 0.0 << 0 << "30" << 106;
    QTest::newRow("delay inch negative") << 6 << 0 << 244 << 0.0 << 0.0 << 50 << "-3" << 0;
    QTest::newRow("crossover") << 7 << 20 << 20000 << 0.0 << 0.0 << 80 << "1234" << 1234;
    // Master -3 + 60 = 57. Attenuation 100 - 45 = 55. dB value 7 + 10 = 17. Noise gate -65 + 120 =
    // 55.
    QTest::newRow("master -3") << 8 << 0 << 66 << 1.0 << 60.0 << 60 << "-3" << 57;
    QTest::newRow("attenuation 45") << 9 << 0 << 100 << 1.0 << 100.0 << 70 << "45" << 55;
    QTest::newRow("dB value") << 10 << 0 << 99 << 0.0 << 10.0 << 0 << "7" << 17;
    QTest::newRow("bass phase 91") << 13 << 20 << 200 << 0.0 << 20.0 << 20 << "91" << 65;
    QTest::newRow("noise gate -65") << 14 << 0 << 80 << 1.0 << 120.0 << 0 << "-65" << 55;
    QTest::newRow("plain long digits") << 12 << 0 << 99 << 0.0 << 0.0 << 5 << "999999999.999999999" << 99;
    QTest::newRow("plain long negative") << 12 << 0 << 99 << 0.0 << 0.0 << 5 << "-999999999" << 0;
    // A kind with no known format parses any text to 0.
    QTest::newRow("unknown kind") << 18 << 0 << 99 << 0.0 << 0.0 << 5 << "42" << 0;
}

// The whole path: click in, type, click elsewhere.
void TestNumSpin::typedTextPerKind()
{
    QFETCH(int, kind);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(double, step);
    QFETCH(double, offset);
    QFETCH(int, start);
    QFETCH(QString, typed);
    QFETCH(int, raw);

    Window win;
    QVERIFY(activate(win));
    configure(*win.spin, {kind, min, max, step, offset});
    win.spin->setCheckedValue(start);
    QSignalSpy changed(win.spin, &NumSpin::spinValue_Changed);

    typeAndLeave(win, typed);
    QCOMPARE(win.spin->value(), raw);
    // Exactly one change signal is expected for the whole click, type and leave, and it carries
    // the new raw value.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), raw);
}

// Text the keyboard cannot produce (the validator refuses it) still parses
// safely: huge numbers, several dots, no digits at all.
void TestNumSpin::parseEdgeCases_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("raw");

    QTest::newRow("huge plain") << 12 << "99999999999999999999999" << 99;
    QTest::newRow("huge negative") << 12 << "-99999999999999999999999" << 0;
    // Every row uses the range 0 to 99 set below, so an overflowing positive number is clamped to
    // 99.
    QTest::newRow("huge scaled") << 2 << "123456789012345678901234567890" << 99;
    QTest::newRow("nothing") << 12 << "abc" << 0;
    QTest::newRow("unit only") << 7 << "Hz" << 0;
    QTest::newRow("huge dB value") << 10 << "99999999999999dB" << 0;
    // A trailing unit is ignored: 45Hz parses as 45.
    QTest::newRow("number with unit") << 7 << "45Hz" << 45;
}

void TestNumSpin::parseEdgeCases()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, raw);

    NumSpin spin;
    configure(spin, {kind, 0, 99, 1.0, 0.0});
    QCOMPARE(spin.parseText(text), raw);
}

void TestNumSpin::offTextCommitsMinimum()
{
    // The owner sets the special text (translated in its own context); the
    // field recognises exactly that text, whatever the language.
    for (const QString &special : {QString::fromUtf8("关闭"), QStringLiteral("OFF")}) {
        NumSpin spin;
        configure(spin, {kSpinChannelVolume, 0, 600, 10.0, 600.0});
        spin.setSpecialValueText(special);
        // At raw 0 the field shows the special text. Moving to 300 afterwards makes the later
        // commit of that text a real change back to 0.
        spin.setCheckedValue(0);
        QCOMPARE(spin.text(), special);
        spin.setCheckedValue(300);
        QCOMPARE(spin.parseText(special), 0);
        editOf(spin)->setText(special);
        QSignalSpy changed(&spin, &NumSpin::spinValue_Changed);
        spin.commitText(true);
        QCOMPARE(spin.value(), 0);
        QCOMPARE(changed.count(), 1);
    }
}

void TestNumSpin::unchangedTextCommitsNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("offset");
    QTest::addColumn<int>("raw");
    QTest::addColumn<QString>("special");

    // 102 samples show as 74 cm, and 74 cm reads back as 103 samples.
    QTest::newRow("cm that drifts") << 5 << 0 << 244 << 0.0 << 0.0 << 102 << "";
    QTest::newRow("inch") << 6 << 0 << 244 << 0.0 << 0.0 << 101 << "";
    QTest::newRow("bass phase") << 13 << 20 << 200 << 0.0 << 20.0 << 65 << "";
    // At raw 0 with special text, the field shows OFF. Confirming OFF unedited must not turn into
    // a new value.
    QTest::newRow("volume at OFF") << 3 << 0 << 600 << 10.0 << 600.0 << 0 << "OFF";
    QTest::newRow("attenuation with suffix") << 9 << 0 << 100 << 1.0 << 100.0 << 30 << "";
}

// Leaving the field or Return on it without an edit emits nothing and keeps
// the value, even where the text would not read back as the same value.
void TestNumSpin::unchangedTextCommitsNothing()
{
    QFETCH(int, kind);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(double, step);
    QFETCH(double, offset);
    QFETCH(int, raw);
    QFETCH(QString, special);

    Window win;
    QVERIFY(activate(win));
    configure(*win.spin, {kind, min, max, step, offset});
    if (!special.isEmpty())
        win.spin->setSpecialValueText(special);
    // The % suffix is set here only for the attenuation row, so its shown text carries the suffix.
    if (kind == kSpinSourceAttenuation)
        win.spin->setSuffix(QStringLiteral("%"));
    win.spin->setCheckedValue(raw);
    if (kind == kSpinDelayCm)
        QVERIFY(win.spin->parseText(win.spin->text()) != raw);   // the fixture drifts
    QSignalSpy changed(win.spin, &NumSpin::spinValue_Changed);
    QSignalSpy baseChanged(win.spin, QOverload<int>::of(&QSpinBox::valueChanged));

    // Three rounds of clicking in, pressing Return and leaving, followed by an explicit
    // commitText. None of these may emit spinValue_Changed or QSpinBox::valueChanged, so the raw
    // value is never rewritten from its own text.
    for (int pass = 0; pass < 3; ++pass) {
        QTest::mouseClick(editOf(*win.spin), Qt::LeftButton);
        QTRY_VERIFY(win.spin->hasFocus());
        QTRY_VERIFY(editOf(*win.spin)->hasSelectedText());      // the select-all
        QTest::keyClick(win.spin, Qt::Key_Return);
        QTest::mouseClick(editOf(*win.other), Qt::LeftButton);
        QTRY_VERIFY(!win.spin->hasFocus());
    }
    win.spin->commitText(true);
    QCOMPARE(win.spin->value(), raw);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(baseChanged.count(), 0);
}

void TestNumSpin::typingDoesNotMoveTheValue()
{
    Window win;
    QVERIFY(activate(win));
    configure(*win.spin, {kSpinEqGain, 480, 720, 10.0, 600.0});
    win.spin->setCheckedValue(600);
    QSignalSpy baseChanged(win.spin, QOverload<int>::of(&QSpinBox::valueChanged));
    QSignalSpy changed(win.spin, &NumSpin::spinValue_Changed);

    QTest::mouseClick(editOf(*win.spin), Qt::LeftButton);
    QTRY_VERIFY(win.spin->hasFocus());
    QTRY_VERIFY(editOf(*win.spin)->hasSelectedText());      // the select-all
    QTest::keyClicks(win.spin, QStringLiteral("-7.5"));
    QCOMPARE(win.spin->text(), QStringLiteral("-7.5"));
    // While typing, the text changes but the value and both signals stay still. The commit waits
    // until focus leaves.
    QCOMPARE(win.spin->value(), 600);
    QCOMPARE(baseChanged.count(), 0);
    QCOMPARE(changed.count(), 0);

    QTest::mouseClick(editOf(*win.other), Qt::LeftButton);
    QTRY_COMPARE(changed.count(), 1);
    // The focus-out commit turns -7.5 into -7.5 * 10 + 600 = 525.
    QCOMPARE(win.spin->value(), 525);
}

void TestNumSpin::returnCommitsEditedTextOnce()
{
    Window win;
    QVERIFY(activate(win));
    configure(*win.spin, {kSpinMixLevel, 0, 100, 1.0, 0.0});
    win.spin->setCheckedValue(10);
    QSignalSpy changed(win.spin, &NumSpin::spinValue_Changed);

    QTest::mouseClick(editOf(*win.spin), Qt::LeftButton);
    QTRY_VERIFY(win.spin->hasFocus());
    QTRY_VERIFY(editOf(*win.spin)->hasSelectedText());      // the select-all
    QTest::keyClicks(win.spin, QStringLiteral("42"));
    QTest::keyClick(win.spin, Qt::Key_Return);
    // Return commits at once, with one signal. The focus-out afterwards finds nothing new to
    // commit.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(win.spin->value(), 42);
    // leaving afterwards does not send it again
    QTest::mouseClick(editOf(*win.other), Qt::LeftButton);
    QTRY_VERIFY(!win.spin->hasFocus());
    QCOMPARE(changed.count(), 1);
}

void TestNumSpin::steps_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("result");

    // Crossover steps move along a grid rather than by one. 52 goes up to 54, 1000 goes down to
    // 972 or up to 1030, and the grid step is capped at the maximum, 1010.
    QTest::newRow("crossover 50 up") << 7 << 20 << 20000 << 50 << true << 51;
    QTest::newRow("crossover 51 up along the grid") << 7 << 20 << 20000 << 51 << true << 52;
    QTest::newRow("crossover 52 up") << 7 << 20 << 20000 << 52 << true << 54;
    QTest::newRow("crossover 1000 down") << 7 << 20 << 20000 << 1000 << false << 972;
    QTest::newRow("crossover 1000 up (grid 1030)") << 7 << 20 << 20000 << 1000 << true << 1030;
    QTest::newRow("crossover 20000 stays") << 7 << 20 << 20000 << 20000 << true << 20000;
    QTest::newRow("crossover grid capped by max") << 7 << 20 << 1010 << 1000 << true << 1010;
    QTest::newRow("crossover 20 down stays") << 7 << 20 << 20000 << 20 << false << 20;
    QTest::newRow("crossover 51 down") << 7 << 20 << 20000 << 51 << false << 49;
    // Attenuation is shown as 100 - raw, so stepping the shown value up lowers raw: 70 goes to 69,
    // and the shown value goes from 30 to 31.
    QTest::newRow("attenuation up lowers raw") << 9 << 0 << 100 << 70 << true << 69;
    QTest::newRow("attenuation down raises raw") << 9 << 0 << 100 << 70 << false << 71;
    // A gain step is one raw unit, which is 0.1 dB at step 10.
    QTest::newRow("gain one raw unit") << 2 << 480 << 720 << 600 << true << 601;
    QTest::newRow("gain down") << 2 << 480 << 720 << 600 << false << 599;
    QTest::newRow("at the maximum") << 12 << 0 << 99 << 99 << true << 99;
    QTest::newRow("at the minimum") << 12 << 0 << 99 << 0 << false << 0;
}

void TestNumSpin::steps()
{
    QFETCH(int, kind);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, result);

    NumSpin spin;
    // Gain gets step 10 and offset 600, attenuation gets step 1 and offset 100, and all other
    // kinds get step 1 and offset 0.
    configure(spin, {kind, min, max, kind == kSpinEqGain ? 10.0 : 1.0,
                     kind == kSpinSourceAttenuation ? 100.0 : (kind == kSpinEqGain ? 600.0 : 0.0)});
    spin.setCheckedValue(start);
    QSignalSpy changed(&spin, &NumSpin::spinValue_Changed);
    if (up)
        spin.stepUpValue();
    else
        spin.stepDownValue();
    QCOMPARE(spin.value(), result);
    QCOMPARE(changed.count(), 1);          // also when nothing moved
    QCOMPARE(changed.at(0).at(0).toInt(), result);
}

void TestNumSpin::wheelWithoutFocusGoesToParent()
{
    struct Parent : QWidget {
        // Counts the wheel events that reach the parent and accepts them, so they go no further.
        int wheels = 0;
        void wheelEvent(QWheelEvent *e) override { ++wheels; e->accept(); }
    } parent;
    auto *spin = new NumSpin(&parent);
    auto *other = new QPushButton(&parent);
    other->move(0, 40);
    configure(*spin, {kSpinPlainNumber, 0, 99, 1.0, 0.0});
    spin->setCheckedValue(10);
    parent.resize(120, 80);
    parent.show();
    QApplication::setActiveWindow(&parent);
    QVERIFY(QTest::qWaitForWindowActive(&parent));

    input::wheelNotch(spin);     // as from the window system: it may propagate
    QCOMPARE(spin->value(), 10);
    // Without focus, the notch leaves the value at 10 and reaches the parent.
    QCOMPARE(parent.wheels, 1);

    QSignalSpy changed(spin, &NumSpin::spinValue_Changed);
    QCOMPARE(changed.count(), 0);
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    input::wheelNotch(spin);
    QCOMPARE(spin->value(), 11);
    // With focus, the field takes the notch itself: the value steps to 11 and the parent's count
    // stays at 1.
    QCOMPARE(parent.wheels, 1);
    // The step is the user's edit and reaches the owner once: the focus-out
    // commit that follows finds the text unchanged.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 11);
    // Up arrow steps again with a second signal. The focus-out that follows finds the text
    // unchanged and adds nothing.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), 12);
    QCOMPARE(changed.count(), 2);
    other->setFocus();
    QTRY_VERIFY(!spin->hasFocus());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(spin->value(), 12);
}

void TestNumSpin::focusSelectsAllAfter20ms()
{
    Window win;
    QVERIFY(activate(win));
    configure(*win.spin, {kSpinCrossoverFreq, 20, 20000, 1.0, 0.0});
    win.spin->setCheckedValue(80);
    QSignalSpy clicked(win.spin, &NumSpin::spinClicked);

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(editOf(*win.spin), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(win.spin->hasFocus());
    // spinClicked fires on the click itself, before the delayed select-all.
    QCOMPARE(clicked.count(), 1);
    // The empty selection is checked only when less than 15 ms have passed. A slow run may already
    // be past the 20 ms delay by this point.
    if (clock.elapsed() < 15)
        QVERIFY(editOf(*win.spin)->selectedText().isEmpty());   // not yet
    // The select-all covers the whole shown text, unit included.
    QTRY_COMPARE(editOf(*win.spin)->selectedText(), QStringLiteral("80Hz"));
}

void TestNumSpin::focusMovedOnBeforeSelect()
{
    Window win;
    QVERIFY(activate(win));
    configure(*win.spin, {kSpinCrossoverFreq, 20, 20000, 1.0, 0.0});
    win.spin->setCheckedValue(80);

    QTest::mouseClick(editOf(*win.spin), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(win.spin->hasFocus());
    // The focus moves away before the 20 ms select-all has fired.
    win.other->setFocus(Qt::OtherFocusReason);     // within the 20 ms
    QVERIFY(!win.spin->hasFocus());
    // Past the select-all's 20 ms: it found the focus gone.
    QTest::qWait(80);
    QVERIFY(editOf(*win.spin)->selectedText().isEmpty());
}

void TestNumSpin::focusLooksAndLinkedLabel()
{
    Window win;
    QVERIFY(activate(win));
    NumLabel label(&win.w);
    win.spin->setLinkedLabel(&label, true);
    // The second field keeps its own colour rule through focus changes.
    win.other->m_KeepStyle = true;
    win.other->setTextColor(QStringLiteral("#fff"));
    QSignalSpy out(win.spin, &NumSpin::spinFocusOut);

    win.spin->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(win.spin->hasFocus());
    // While focused, the field's sheet is a transparent background, and the linked label is
    // highlighted red.
    QCOMPARE(win.spin->styleSheet(), QStringLiteral("background:transparent"));
    QCOMPARE(label.styleSheet(), QStringLiteral("color:#F00"));

    win.other->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(win.other->hasFocus());
    // Losing focus emits spinFocusOut once and returns the label to #666.
    QCOMPARE(out.count(), 1);
    QCOMPARE(label.styleSheet(), QStringLiteral("color:#666"));
    QCOMPARE(win.other->styleSheet(), QStringLiteral("color:#fff"));   // kept
}

void TestNumSpin::rangeWarning()
{
    NumSpin spin;
    configure(spin, {kSpinDelayMs, 0, 244, 0.0, 0.0});
    QSignalSpy changed(&spin, &NumSpin::spinValue_Changed);
    {
        // Each closer lives in its own block, so its polling stops before the next phase starts.
        BoxCloser closer;
        spin.setCheckedValue(245);
        // The warning text is a per-kind prefix followed by the raw value that arrived. The plain
        // kind below has no prefix.
        QCOMPARE(closer.texts, QStringList{QString::fromUtf8("延时Pos数据错误：245")});
        QCOMPARE(closer.titles, QStringList{QString::fromUtf8("警告")});
    }
    QCOMPARE(spin.value(), 244);
    // After the box, 245 is clamped to 244, and the text follows: 244 / 48 = 5.083.
    QCOMPARE(spin.text(), QStringLiteral("5.083"));
    QVERIFY(!NumSpin::isWarningOpen());
    {
        BoxCloser closer;
        spin.setCheckedValue(-1);
        QCOMPARE(closer.texts.size(), 1);
        spin.setCheckedValue(100);            // inside: no box
        QCOMPARE(closer.texts.size(), 1);
    }
    QCOMPARE(spin.value(), 100);
    // Clamping an out-of-range refresh does not emit spinValue_Changed either.
    QCOMPARE(changed.count(), 0);

    // a kind without a name in the warning
    NumSpin plain;
    configure(plain, {kSpinPlainNumber, 0, 10, 1.0, 0.0});
    BoxCloser closer;
    plain.setCheckedValue(11);
    QCOMPARE(closer.texts, QStringList{QString::fromUtf8("Pos数据错误：11")});
}

// The warning shows while the field still holds its old value; the clamped
// value follows once the box is closed, and a field deleted meanwhile is
// left alone.
void TestNumSpin::rangeWarningBeforeValue()
{
    NumSpin spin;
    configure(spin, {kSpinDelayMs, 0, 244, 0.0, 0.0});
    spin.setCheckedValue(48);
    int valueWhileOpen = -1;
    QString textWhileOpen;
    {
        BoxCloser closer([&] {
            // This runs while the box is open. It records the value and text the field holds at
            // that moment.
            valueWhileOpen = spin.value();
            textWhileOpen = spin.text();
        });
        spin.setCheckedValue(300);
        QCOMPARE(closer.texts.size(), 1);
    }
    QCOMPARE(valueWhileOpen, 48);
    QCOMPARE(textWhileOpen, QStringLiteral("1.000"));
    QCOMPARE(spin.value(), 244);

    // The field is deleted from inside its own warning. setCheckedValue must return without
    // touching it, and the QPointer confirms the deletion.
    auto *doomed = new NumSpin;
    configure(*doomed, {kSpinMixLevel, 0, 100, 1.0, 0.0});
    QPointer<NumSpin> watch(doomed);
    BoxCloser closer([&] { delete doomed; });
    doomed->setCheckedValue(101);
    QVERIFY(watch.isNull());
    QCOMPARE(closer.texts.size(), 1);
}

void TestNumSpin::rangeWarningOneBoxAtATime()
{
    NumSpin first, second;
    configure(first, {kSpinMixLevel, 0, 100, 1.0, 0.0});
    configure(second, {kSpinBassPhase, 20, 200, 0.0, 20.0});
    bool ranInside = false;
    // While the first box is open a refresh hands the other field (and the
    // first one again) bad values: no second box, values still clamped.
    BoxCloser closer([&] {
        ranInside = true;
        QVERIFY(NumSpin::isWarningOpen());
        // Both calls happen while the first warning is still open. They clamp their values without
        // opening a second box.
        second.setCheckedValue(500);
        first.setCheckedValue(-3);
    });
    first.setCheckedValue(101);
    QVERIFY(ranInside);
    QCOMPARE(closer.texts.size(), 1);
    QCOMPARE(closer.maxOpenAtOnce, 1);
    QCOMPARE(second.value(), 200);
    // The -3 set during the open box, clamped to 0, is kept rather than the first call's clamp of
    // 101 to 100.
    QCOMPARE(first.value(), 0);             // the later refresh is kept
    QVERIFY(!NumSpin::isWarningOpen());
}

// A refresh of untrusted data may find many fields out of range: one box for
// the refresh, naming the first, after every field was filled and clamped.
void TestNumSpin::rangeWarningsOfARefreshMakeOneBox()
{
    NumSpin gain, q, freq;
    configure(gain, {kSpinEqGain, 480, 720, 10.0, 600.0});
    configure(q, {kSpinQ, 0, 295, 1.0, 0.0});
    configure(freq, {kSpinEqFreq, 20, 20000, 1.0, 0.0});
    BoxCloser closer;
    {
        // Warnings are held while any batch object is alive, including the nested pane batch. One
        // box appears when the outer batch ends, naming only the first bad value (q at 400), not
        // freq at 5 or gain at 900.
        RangeWarningBatch refresh;
        gain.setCheckedValue(600);          // inside: nothing to say
        q.setCheckedValue(400);
        {
            RangeWarningBatch pane;         // a pane's own refresh inside it
            freq.setCheckedValue(5);
            gain.setCheckedValue(900);
        }
        deliverPosted();
        QVERIFY(closer.texts.isEmpty());    // nothing while the refresh runs
        // Values are clamped immediately, even though the box is held back.
        QCOMPARE(q.value(), 295);
        QCOMPARE(freq.value(), 20);
        QCOMPARE(gain.value(), 720);
    }
    QCOMPARE(closer.texts, QStringList{QString::fromUtf8("Q值Pos数据错误：400")});
    QVERIFY(!NumSpin::isWarningOpen());

    // A refresh that meets nothing out of range says nothing, and the next
    // lone value warns at once again.
    {
        RangeWarningBatch refresh;
        q.setCheckedValue(3);
    }
    QCOMPARE(closer.texts.size(), 1);
    // Outside any batch, an out-of-range value warns at once again.
    freq.setCheckedValue(30000);
    QCOMPARE(closer.texts.size(), 2);
    QCOMPARE(closer.texts.last(), QString::fromUtf8("EQ频率Pos数据错误：30000"));
}

void TestNumSpin::rangeWarningClosesWithReturnUnderKeyFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

// The main window filters every key press of the application and swallows
// Return, Enter and Escape; the warning box must still close by keyboard.
void TestNumSpin::rangeWarningClosesWithReturnUnderKeyFilter()
{
    QFETCH(int, key);
    struct Swallow : QObject {
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            const int k = static_cast<QKeyEvent *>(e)->key();
            // Swallows the same three keys as the main window's filter.
            return k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape;
        }
    } swallow;
    qApp->installEventFilter(&swallow);

    NumSpin spin;
    configure(spin, {kSpinMixLevel, 0, 100, 1.0, 0.0});
    bool seen = false, closedByKey = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible())
                continue;
            // Its shortcuts take keys once it is the active window.
            if (!box->isActiveWindow() && waited.elapsed() < kWaitLimitMs)
                continue;
            seen = true;
            QTest::keyClick(box, Qt::Key(key));
            closedByKey = !box->isVisible();
            // A box the key failed to close is rejected, so that setCheckedValue can return and
            // the check on closedByKey reports the failure.
            if (!closedByKey)
                box->reject();      // do not block the test
        }
    });
    poll.start(20);
    // This call blocks until the box closes. Afterwards, 150 has been clamped to the maximum, 100.
    spin.setCheckedValue(150);
    qApp->removeEventFilter(&swallow);
    QVERIFY(seen);
    QVERIFY(closedByKey);
    QCOMPARE(spin.value(), 100);
}

void TestNumSpin::defaultRange()
{
    NumSpin spin;
    // An unconfigured field has the range 0 to 99, so 50 is accepted silently and 100 warns.
    QCOMPARE(spin.minimum(), 0);
    QCOMPARE(spin.maximum(), 99);
    BoxCloser closer;
    spin.setCheckedValue(50);
    QVERIFY(closer.texts.isEmpty());
    QCOMPARE(spin.value(), 50);
    spin.setCheckedValue(100);
    QCOMPARE(closer.texts.size(), 1);
}

VX_TEST_MAIN(TestNumSpin, testmain::widgets())
#include "tst_numspin.moc"
