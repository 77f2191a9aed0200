// Key and wheel routing: the walk through the page's number fields (strips,
// EQ columns, crossover editor, master volume), one action
// per key press, the locked walk, Return and Escape kept by foreign windows;
// the window shell: the drag band and the hidden maximise button.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "CH_OutRoute.h"
#include "HLP_Dlg.h"
#include "MainGain_Dlg.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "Pane.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWheelEvent>

namespace {

} // namespace

class TestTarnexKeys : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void walk_data();
    void walk();
    void oneStepPerKeyAndWheel();
    void lockedWalk();
    void foreignWindowsKeepTheirKeys();
    void ownWindowsSwallowReturnAndEscape();
    void dragBand_data();
    void dragBand();
    void maximiseButtonToggles();

private:
    NumSpin *focused() { return qobject_cast<NumSpin *>(QApplication::focusWidget()); }
    // "eq<row><column>": row 0 gain, 1 bandwidth, 2 frequency of an EQ column.
    NumSpin *eq(int index) const
    {
        OutEQControls *column = m_w->eqColumn(index % 10);
        const int row = index / 10;
        return row == 0 ? column->gainSpin() : row == 1 ? column->bandwidthSpin() : column->frequencySpin();
    }
    NumSpin *master() const { return m_w->masterVolumePane()->gainSpin(); }
    NumSpin *field(const QString &name) const
    {
        if (name.startsWith(QLatin1String("eq")))
            return eq(name.mid(2).toInt());
        if (name == QLatin1String("cross0"))
            return m_w->crossoverEditor()->frequencySpin(ModelEdit::Side::HighPass);
        if (name == QLatin1String("master0"))
            return master();
        if (name.startsWith(QLatin1String("strip")))     // "strip<n>": output n's gain
            return m_w->strip(name.mid(5).toInt() - 1)->gainSpin();
        return m_w->findChild<NumSpin *>(name);
    }
    void press(int key) { QTest::keyClick(m_w->windowHandle(), Qt::Key(key)); }
};

void TestTarnexKeys::init()
{
    // Listed out of order: the sections decide the walk.
    openWindow(Routed | Active);
    m_w->selectOutput(0);
}

void TestTarnexKeys::cleanup()
{
    // Every message box was one a test answered.
    QCOMPARE(m_catcher.texts(), QStringList());
    closeWindow();
}

void TestTarnexKeys::walk_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("end");
    const int R = Qt::Key_Right, L = Qt::Key_Left, E = Qt::Key_Return;
    // eq<row*10+col>: row 0 gain, 1 bandwidth, 2 frequency.
    QTest::newRow("return: strip 1 to strip 2") << 0 << "strip1" << QList<int>{E} << "strip2";
    QTest::newRow("return wraps from master") << 0 << "master0" << QList<int>{E} << "strip1";
    QTest::newRow("right: gain row") << 0 << "eq0" << QList<int>{R} << "eq1";
    QTest::newRow("right: gain 10 to bandwidth 1") << 0 << "eq9" << QList<int>{R} << "eq10";
    QTest::newRow("right: bandwidth 10 to freq 1") << 0 << "eq19" << QList<int>{R} << "eq20";
    QTest::newRow("right: freq 10 to crossover") << 0 << "eq29" << QList<int>{R} << "cross0";
    QTest::newRow("left: bandwidth 1 to gain 10") << 0 << "eq10" << QList<int>{L} << "eq9";
    QTest::newRow("left: freq 1 to bandwidth 10") << 0 << "eq20" << QList<int>{L} << "eq19";
    QTest::newRow("left: gain 1 to strip 6") << 0 << "eq0" << QList<int>{L} << "strip6";
    QTest::newRow("left wraps to master") << 0 << "strip1" << QList<int>{L} << "master0";
    QTest::newRow("output 3: gain 5 to bandwidth 1") << 2 << "eq4" << QList<int>{R} << "eq10";
    QTest::newRow("output 3: freq 5 to crossover") << 2 << "eq24" << QList<int>{R} << "cross0";
    QTest::newRow("output 3: return past column 5") << 2 << "eq24" << QList<int>{E} << "cross0";
    QTest::newRow("output 3: left from crossover") << 2 << "cross0" << QList<int>{L} << "eq24";
}

void TestTarnexKeys::walk()
{
    QFETCH(int, output);
    QFETCH(QString, start);
    QFETCH(QList<int>, keys);
    QFETCH(QString, end);
    m_w->selectOutput(output);
    NumSpin *first = field(start);
    first->setFocus();
    QTRY_COMPARE(focused(), first);
    for (int key : keys)
        press(key);
    QVERIFY(focused());
    QCOMPARE(focused(), field(end));
    // Columns 6 to 10 are not reached from outputs 3 to 6.
    if (output >= 2)
        QVERIFY(!m_w->navigationList().contains(eq(5)));
}

void TestTarnexKeys::oneStepPerKeyAndWheel()
{
    NumSpin *spin = eq(0);
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    const int before = spin->value();
    // Through the window, as a real key press travels: the window, the
    // field, then its parents.
    press(Qt::Key_Up);
    const int one = spin->value() - before;
    QVERIFY(one > 0);
    press(Qt::Key_Up);
    QCOMPARE(spin->value() - before, 2 * one);
    press(Qt::Key_Down);
    QCOMPARE(spin->value() - before, one);
    // Straight to the field (no window stage), and the same key again.
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(spin->value(), before);

    // The wheel over another field steps the focused one, once per turn.
    NumSpin *other = eq(1);
    const int otherBefore = other->value();
    input::wheelNotch(other, 1, QPoint(5, 5));
    QCOMPARE(spin->value() - before, one);
    QCOMPARE(other->value(), otherBefore);
}

void TestTarnexKeys::lockedWalk()
{
    setLockMarker(true);
    m_w->refreshChannelData(false);
    QVERIFY(g_Locked);
    // Nothing under the overlay takes the focus, by click or by Tab.
    QTest::mouseClick(eq(0), Qt::LeftButton);
    QVERIFY(!eq(0)->hasFocus());
    master()->setFocus();
    QTRY_VERIFY(master()->hasFocus());
    for (int key : {Qt::Key_Return, Qt::Key_Right, Qt::Key_Left}) {
        press(key);
        QCOMPARE(focused(), master());
    }
    for (int i = 0; i < 40; ++i) {
        press(Qt::Key_Tab);
        QWidget *f = QApplication::focusWidget();
        for (const QWidget *covered : {static_cast<QWidget *>(m_w->eqColumn(0)), static_cast<QWidget *>(m_w->crossoverEditor()),
                                       static_cast<QWidget *>(m_w->strip(0))})
            QVERIFY(!f || !covered->isAncestorOf(f));
        QVERIFY(!f || !f->objectName().startsWith(QLatin1String("QBtn_EQ")));
    }
    master()->setFocus();
    QTRY_VERIFY(master()->hasFocus());
    const int before = master()->value();
    press(Qt::Key_Up);
    QVERIFY(master()->value() > before);
}

void TestTarnexKeys::foreignWindowsKeepTheirKeys()
{
    QFileDialog files(m_w);
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.show();
    QVERIFY(QTest::qWaitForWindowExposed(&files));
    QTest::keyClick(files.windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!files.isVisible());

    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No, m_w);
    box.setDefaultButton(QMessageBox::Yes);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(box.windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QMessageBox::Yes));
}

void TestTarnexKeys::ownWindowsSwallowReturnAndEscape()
{
    // A dialog of ours without a number field: Escape does not close it,
    // and neither does Return on its default button.
    QDialog own(m_w);
    auto *ok = new QPushButton("ok", &own);
    ok->setDefault(true);
    own.show();
    QVERIFY(QTest::qWaitForWindowExposed(&own));
    QTest::keyClick(own.windowHandle(), Qt::Key_Escape);
    QTest::keyClick(own.windowHandle(), Qt::Key_Return);
    deliverPosted();
    QVERIFY(own.isVisible());
    own.hide();
    // Nor the main window, which would end the program.
    QTest::keyClick(m_w->windowHandle(), Qt::Key_Escape);
    QVERIFY(m_w->isVisible());
}

void TestTarnexKeys::dragBand_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("drags");
    QTest::newRow("y 49") << 49 << true;
    QTest::newRow("y 50") << 50 << false;
}

void TestTarnexKeys::dragBand()
{
    QFETCH(int, y);
    QFETCH(bool, drags);
    m_w->move(10, 10);
    const QPoint start = m_w->pos();
    QWindow *win = m_w->windowHandle();
    // x 700: clear of the buttons of the top band.
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, QPoint(700, y));
    QTest::mouseMove(win, QPoint(730, y + 20));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier,
                        drags ? QPoint(700, y) : QPoint(730, y + 20));
    deliverPosted();            // the window system's report of the move
    QCOMPARE(m_w->pos(), drags ? start + QPoint(30, 20) : start);
}

void TestTarnexKeys::maximiseButtonToggles()
{
    auto *max = m_w->findChild<myPushButton *>(QStringLiteral("btnMenu_Max"));
    QVERIFY(max);
    m_w->move(10, 10);
    QTRY_COMPARE(m_w->pos(), QPoint(10, 10));
    const QRect normal = m_w->geometry();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(available != normal);
    // The button is hidden: its clicked() is all that reaches it.
    max->click();
    QTRY_COMPARE(m_w->geometry(), available);
    QVERIFY(max->isSelected());
    QCOMPARE(max->toolTip(), QStringLiteral("还原"));
    max->click();
    QTRY_COMPARE(m_w->geometry(), normal);
    QVERIFY(!max->isSelected());
    QCOMPARE(max->toolTip(), QStringLiteral("最大化"));
}

VX_TEST_MAIN(TestTarnexKeys, programStart())
#include "tst_tarnexkeys.moc"
