// The delay value button and the delay link button: texts and boxes by
// unit, the locked view, hover; the link menu after a single click, its
// choices by mouse (groups 5 and 6 included), no menu on a double click,
// refusal of locked data, the right button and a rebuilt menu.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "DelayButton.h"
#include "DelayLinkButton.h"
#include "records/DeviceData.h"
#include "edit/ModelEdit.h"

#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QWidgetAction>

#include "tst_panesuite.h"
#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

// Runs step on the menu that pops up next; a menu left open is closed after
// a while so that a failing step cannot hang the test.
template <typename Step>
void onNextPopup(Step step, int delayMs)
{
    // The step looks the popup up when the timer fires, not when it is scheduled, so it receives a
    // null menu if nothing is open by then; each caller checks for that with QVERIFY inside the
    // step.
    QTimer::singleShot(delayMs, [step] { step(qobject_cast<QMenu *>(QApplication::activePopupWidget())); });
    // This fallback fires 3000 ms after scheduling whether or not the step ran, and it closes
    // popups one at a time until none is active.
    QTimer::singleShot(3000, [] {
        while (QWidget *p = QApplication::activePopupWidget())
            p->close();
    });
}

// Grabs the widget into an image and reads a single pixel, so the colour checks see what the
// widget actually paints, including its hover frame.
QColor pixel(QWidget *w, QPoint at) { return w->grab().toImage().pixelColor(at); }

} // namespace

class TestDelayButtons : public PaneSuite<>
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void valueTextsByUnit_data();
    void valueTextsByUnit();
    void lockedShowsZeroMilliseconds();
    void hoverFrame();

    void menuChoiceByMouse_data();
    void menuChoiceByMouse();
    void doubleClickOpensNoMenu();
    void lockedChoiceChangesNothing();
    void rightButtonAndRebuiltMenu();

private:
};

// The buttons read the global unit and the live data directly, so every test starts from reset
// model data in milliseconds, inside a 300 by 300 host.
void TestDelayButtons::init()
{
    ModelFixture::reset();
    g_DelayUnit = kUnitMs;
    openHost({300, 300});
}

void TestDelayButtons::cleanup()
{
    closeHost();
    // The global unit is restored after the host closes, so a data row that chose another unit
    // cannot carry it into the next test.
    g_DelayUnit = kUnitMs;
}

void TestDelayButtons::valueTextsByUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("unitText");
    QTest::addColumn<int>("unitWidth");
    // 96 samples are 2 ms; sound at 25 C runs 346 m/s: 69.2 cm, 27.2 inch.
    QTest::newRow("ms") << int(kUnitMs) << 96 << "2.000" << "ms" << 13;
    // At the top of the delay range, the ms text still keeps three decimals.
    QTest::newRow("ms at the top") << int(kUnitMs) << kDelayMax << "5.083" << "ms" << 13;
    QTest::newRow("cm") << int(kUnitCm) << 96 << "69" << "cm" << 13;
    // Only the inch unit needs a wider unit box (20 instead of 13), and the box geometry checks
    // below depend on that width.
    QTest::newRow("inch") << int(kUnitInch) << 96 << "27" << "inch" << 20;
    // A unit the button does not know leaves the texts it had (0 samples, ms).
    QTest::newRow("unknown unit") << 9 << 96 << "0.000" << "ms" << 13;
}

void TestDelayButtons::valueTextsByUnit()
{
    QFETCH(int, unit);
    QFETCH(int, samples);
    QFETCH(QString, value);
    QFETCH(QString, unitText);
    QFETCH(int, unitWidth);
    DelayButton button(m_window);
    button.resize(60, 20);
    // The button reads its delay from g_CurData.out[output], so both the output and the stored
    // delay must be set before refreshDelay is called.
    button.output = 4;
    g_CurData.out[4].main.setDelay(uint16_t(samples));
    g_DelayUnit = unit;
    // refreshDelay reads g_DelayUnit when it is called, so the unit has to be set before the
    // refresh or the old texts remain.
    button.refreshDelay();
    QCOMPARE(button.shownValue(), value);
    QCOMPARE(button.shownUnit(), unitText);
    QCOMPARE(button.unitWidth(), unitWidth);
    // The unit box sits 3 px in from the right edge: for ms in a 60 px button it starts at 60 - 13
    // - 3 = 44 and is 13 wide, and the value box starts at 0 and is 60 - 13 - 1 = 46 wide.
    QCOMPARE(button.unitBox(), QRect(60 - unitWidth - 3, 0, unitWidth, 20));
    QCOMPARE(button.valueBox(), QRect(0, 0, 60 - unitWidth - 1, 20));
}

void TestDelayButtons::lockedShowsZeroMilliseconds()
{
    // A locked button in inches draws exactly what an unlocked one shows
    // for no delay in ms.
    DelayButton reference(m_window);
    reference.resize(60, 20);
    // The reference is a button that was never refreshed, which, as the "unknown unit" row shows,
    // displays 0.000 ms.
    const QImage zeroMs = reference.grab().toImage();

    DelayButton button(m_window);
    button.resize(60, 20);
    button.output = 1;
    g_CurData.out[1].main.setDelay(200);
    g_DelayUnit = kUnitInch;
    button.refreshDelay();
    const QImage unlocked = button.grab().toImage();
    // 200 samples shown in inches must draw differently from the reference; otherwise the equality
    // checks below would prove nothing.
    QVERIFY(unlocked != zeroMs);
    // The lock is set without calling refreshDelay, yet the texts change at once, so the button
    // reads g_Locked whenever it is asked or painted.
    g_Locked = true;
    QCOMPARE(button.shownValue(), QStringLiteral("0.000"));
    QCOMPARE(button.shownUnit(), QStringLiteral("ms"));
    // 60 - 16 = 44: this is the same 13 px ms box with its 3 px margin as in the "ms" row.
    QCOMPARE(button.unitBox(), QRect(60 - 16, 0, 13, 20));
    QCOMPARE(button.grab().toImage(), zeroMs);
    g_Locked = false;
    // Clearing the lock restores the inch drawing, again without a refresh.
    QCOMPARE(button.grab().toImage(), unlocked);
}

void TestDelayButtons::hoverFrame()
{
    auto *button = new DelayButton(m_window);
    button->setGeometry(20, 20, 60, 20);
    auto *disabled = new DelayButton(m_window);
    disabled->setGeometry(20, 60, 60, 20);
    disabled->setEnabled(false);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The left edge at half height lies on the frame, so its colour reveals the hover state.
    const QPoint edge(0, 10);
    QCOMPARE(pixel(button, edge), QColor("#485e6e"));
    // The pointer first goes to a point outside both buttons, so that the next move enters the
    // button from outside.
    QTest::mouseMove(m_window->windowHandle(), QPoint(200, 200));
    // In window coordinates (50, 30) lies inside the first button, which covers x 20 to 80 and y
    // 20 to 40.
    QTest::mouseMove(m_window->windowHandle(), QPoint(50, 30));
    QTRY_VERIFY(button->isHovered());
    QCOMPARE(pixel(button, edge), QColor("#3599ff"));
    // (50, 70) is inside the disabled button, so the enabled one loses its hover while the pointer
    // is still over a button.
    QTest::mouseMove(m_window->windowHandle(), QPoint(50, 70));
    QTRY_VERIFY(!button->isHovered());
    QCOMPARE(pixel(button, edge), QColor("#485e6e"));
    QTRY_VERIFY(disabled->underMouse());
    // The disabled button is under the mouse but never reports itself as hovered.
    QVERIFY(!disabled->isHovered());
}

void TestDelayButtons::menuChoiceByMouse_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("colour");
    // Each row index is both the menu row that is clicked and the group it sets; the colour is
    // what the checked style must carry afterwards.
    QTest::newRow("cancel") << 0 << "#ffffff";
    QTest::newRow("link 3") << 3 << "#3adbe7";
    QTest::newRow("link 5") << 5 << "#fabd2a";
    QTest::newRow("link 6") << 6 << "#3eb9ff";
}

void TestDelayButtons::menuChoiceByMouse()
{
    QFETCH(int, row);
    QFETCH(QString, colour);
    auto *button = new DelayLinkButton(m_window);
    button->setGeometry(100, 100, 40, 22);
    button->output = 2;
    // Output 2 starts in group 1 and output 4 is placed in the chosen group, so after the choice
    // output 4 is linked to output 2 exactly when the row is not 0.
    g_DelayLinkGroup[2] = 1;
    g_DelayLinkGroup[4] = row;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy clicked(button, &DelayLinkButton::mouseClicked);

    QPoint menuAt;
    QElapsedTimer sinceClick;
    qint64 openedAfter = -1;
    // The step runs 400 ms after scheduling, which is comfortably after the roughly 200 ms the
    // button waits before opening the menu.
    onNextPopup([&](QMenu *menu) {
        QVERIFY(menu);
        openedAfter = sinceClick.elapsed();
        // The position is recorded before the click, because choosing a row closes the menu.
        menuAt = menu->pos();
        // Each menu row is a QWidgetAction; clicking its widget, rather than triggering the
        // action, tests the mouse path.
        auto *action = qobject_cast<QWidgetAction *>(menu->actions().at(row));
        QVERIFY(action);
        QTest::mouseClick(action->defaultWidget(), Qt::LeftButton);
    }, 400);
    // The timer starts right before the click, so openedAfter measures the time from the click to
    // the menu opening.
    sinceClick.start();
    QTest::mouseClick(button, Qt::LeftButton);
    // Right after a single click the menu is only scheduled, not shown, because a second click
    // could still turn it into a double click.
    QVERIFY(button->isMenuPending());
    QVERIFY(!QApplication::activePopupWidget());
    QTRY_COMPARE(clicked.count(), 1);
    // Only a lower bound is checked, so a slow machine cannot make this fail.
    QVERIFY(openedAfter >= 200);     // 220 ms, give or take a coarse timer
    // The menu opens 2 px to the left of the button's bottom-left corner and 2 px below it, in
    // global coordinates.
    QCOMPARE(menuAt, button->mapToGlobal(QPoint(-2, button->height() + 2)));
    QCOMPARE(g_DelayLinkGroup[2], row);
    QCOMPARE(button->styleSheet(),
             "QPushButton#QBtn_CH_DelayBTN:checked{border:1px solid " + colour + ";color:" + colour + ";}");
    // Group 0 links nothing; any other group links its members.
    const QVector<int> linked = ModelEdit::linkedOutputs(2, ModelEdit::Link::Delay);
    QCOMPARE(linked, row == 0 ? QVector<int>() : QVector<int>({4}));
}

void TestDelayButtons::doubleClickOpensNoMenu()
{
    auto *button = new DelayLinkButton(m_window);
    button->setGeometry(100, 100, 40, 22);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy doubled(button, &DelayLinkButton::doubleClicked);
    QSignalSpy clicked(button, &DelayLinkButton::mouseClicked);
    bool popped = false;
    QTimer probe;
    // Polls every 20 ms and latches true once any popup is seen, so even a menu that appears only
    // briefly during the clicks is caught.
    connect(&probe, &QTimer::timeout, [&popped] { popped = popped || QApplication::activePopupWidget(); });
    probe.start(20);
    QTest::mouseClick(button, Qt::LeftButton);
    // The single click before it plus this double click make up the full event sequence of a real
    // double click.
    QTest::mouseDClick(button, Qt::LeftButton);
    QCOMPARE(doubled.count(), 1);
    // The menu would come from the press timer, which no longer runs.
    QVERIFY(!button->isMenuPending());
    QVERIFY(!popped);
    // A double click emits no mouseClicked, and the group of output 0 stays 0.
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(g_DelayLinkGroup[0], 0);
}

void TestDelayButtons::lockedChoiceChangesNothing()
{
    auto *button = new DelayLinkButton(m_window);
    button->setGeometry(100, 100, 40, 22);
    button->output = 5;
    g_DelayLinkGroup[5] = 2;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QSignalSpy clicked(button, &DelayLinkButton::mouseClicked);
    // The lock is set before the click: the menu still opens, so the refusal has to happen when a
    // row is chosen.
    g_Locked = true;
    bool chosen = false;
    onNextPopup([&chosen](QMenu *menu) {
        QVERIFY(menu);
        QTest::mouseClick(qobject_cast<QWidgetAction *>(menu->actions().at(4))->defaultWidget(),
                          Qt::LeftButton);
        chosen = true;
    }, 400);
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(chosen);
    // Choosing a row closes the menu even while the data is locked.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(g_DelayLinkGroup[5], 2);
    QCOMPARE(clicked.count(), 0);
    // No checked style is applied while locked.
    QVERIFY(button->styleSheet().isEmpty());
}

void TestDelayButtons::rightButtonAndRebuiltMenu()
{
    auto *button = new DelayLinkButton(m_window);
    button->setGeometry(100, 100, 40, 22);
    auto *value = new DelayButton(m_window);
    value->setGeometry(100, 150, 60, 20);
    // The value button reports its right button through a context-menu event, which is sent
    // directly below instead of by a mouse click.
    value->setContextMenuPolicy(Qt::CustomContextMenu);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    QSignalSpy right(button, &DelayLinkButton::rightButtonClicked);
    // The link button handles the right button from the click itself, and the signal carries the
    // press position (5, 6) mapped to global coordinates.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(5, 6));
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toPoint(), button->mapToGlobal(QPoint(5, 6)));
    // A right click schedules no menu.
    QVERIFY(!button->isMenuPending());

    QSignalSpy valueRight(value, &DelayButton::rightButtonClicked);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(7, 8));
    QApplication::sendEvent(value, &menuEvent);
    QCOMPARE(valueRight.count(), 1);
    QCOMPARE(valueRight.at(0).at(0).toPoint(), value->mapToGlobal(QPoint(7, 8)));

    // The rows: "cancel link", then groups 1..6; a rebuilt menu replaces the old one.
    auto rowTexts = [button] {
        QStringList texts;
        for (QAction *a : button->menu()->actions()) {
            auto *w = qobject_cast<QWidgetAction *>(a);
            texts << qobject_cast<LinkMenuItem *>(w->defaultWidget())->label()->text();
        }
        return texts;
    };
    // There are seven rows in this order, and a row's index is the group it sets, as the check
    // that row 4 sets group 4 shows below.
    const QStringList expected = {"取消联调", "联调1", "联调2", "联调3", "联调4", "联调5", "联调6"};
    QCOMPARE(rowTexts(), expected);
    QCOMPARE(button->menu()->objectName(), QStringLiteral("QMenu_LinkBtn"));
    button->rebuildMenu();
    // After rebuilding, only one QMenu child remains, so the old menu no longer hangs off the
    // button.
    QCOMPARE(button->findChildren<QMenu *>().size(), 1);
    QCOMPARE(rowTexts(), expected);
    QSignalSpy clicked(button, &DelayLinkButton::mouseClicked);
    // Triggering the action without the mouse also sets the group and emits mouseClicked; this
    // button's output is 0, so the group lands in g_DelayLinkGroup[0].
    button->menu()->actions().at(4)->trigger();
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(g_DelayLinkGroup[0], 4);
}

VX_TEST_MAIN(TestDelayButtons, testmain::widgets())
#include "tst_delaybuttons.moc"
