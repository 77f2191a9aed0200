// The unplaced delay panels: the car-plan panel's channel buttons (one per
// assigned type, the later output of a shared type), their marks by the
// route's left/right group (group 0 links nothing), its output controls
// without links and with the route's gain link, locked data; the delay
// read-out's two lines by display unit; the single delay row with its unit
// buttons, which moves only the current output.
#include <QtTest>

#include "records/ChannelTables.h"
#include "ComBoxBtn.h"
#include "records/Conversions.h"
#include "CustomButton.h"
#include "DelayArrowWidget.h"
#include "DelayDlg.h"
#include "DelayForm.h"
#include "records/DeviceData.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "tst_panesuite.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"
#include "tst_panesupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include "tst_main.h"

namespace {

using Ints = QVector<int>;

// Shorthand for the main record of output o in the live data.
OutputMainItem &mainOf(int o) { return g_CurData.out[o].main; }

// Writes one channel type per output into the system bytes, so types needs at least kOutputCount
// entries.
void setTypes(const Ints &types)
{
    for (int o = 0; o < kOutputCount; ++o)
        g_CurSys.b[kSysChannelType + o] = uint8_t(types.at(o));
}

// A host that records every selectOutput request and ignores the other callbacks, so tests can
// check which output a button asked for.
class RecordingHost : public PaneHost
{
public:
    void selectOutput(int output) override { selected << output; }
    void refreshChannelData(bool) override {}
    void showLinkedStrips() override {}
    void pauseLampUpdates() override {}

    QList<int> selected;
};

} // namespace

class TestDelayPanels : public PaneSuite<>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelShowsOneButtonPerAssignedType();
    void panelMarksTheRoutesGroup_data();
    void panelMarksTheRoutesGroup();
    void panelOutputControls();
    void panelRefusesLockedEdits();
    void panelUnitAndRequests();

    void arrowLinesByUnit_data();
    void arrowLinesByUnit();

    void formEditsOnlyTheCurrentOutput();
    void formUnitButtons();

private:
    DelayDlg *openPanel();

    RecordingHost m_host;
};

void TestDelayPanels::initTestCase()
{
    panetest::useDefaultSkin();
    // The panels find their host through setPaneHost; m_host lives as long as the test object
    // does.
    setPaneHost(&m_host);
}

void TestDelayPanels::init()
{
    ModelFixture::reset();
    g_DelayUnit = kUnitMs;
    // Every output starts with no delay, gain 500, sound on and polarity 0, with output 0 current;
    // the checks below compare against these values.
    ModelFixture::build().currentOutput(0).everyOutput().delay(0).gain(500).soundOn().polarity(0);
    // Assigning a fresh host clears selected between tests, while the pointer registered in
    // initTestCase still points to the same object.
    m_host = RecordingHost();
    openHost({860, 680});
}

void TestDelayPanels::cleanup()
{
    closeHost();
    g_DelayUnit = kUnitMs;
}

DelayDlg *TestDelayPanels::openPanel()
{
    // The panel's flags make it a child of the window it is given.
    auto *dlg = new DelayDlg(m_window);
    dlg->move(0, 0);
    dlg->show();
    m_window->show();
    // QVERIFY returns from the function it sits in when it fails, so it is wrapped in a lambda to
    // be usable in a function that returns a pointer.
    [&] { QVERIFY(QTest::qWaitForWindowExposed(m_window)); }();
    return dlg;
}

void TestDelayPanels::panelShowsOneButtonPerAssignedType()
{
    // Outputs 4 and 5 share type 22; type 30 is no type.
    setTypes({1, 7, 0, 22, 22, 30});
    DelayDlg *dlg = openPanel();
    // Type buttons run from 1 to kTypeButtonCount, and each is visible only if some output has
    // that type.
    for (int t = 1; t <= DelayDlg::kTypeButtonCount; ++t) {
        const bool shown = t == 1 || t == 7 || t == 22;
        QCOMPARE(dlg->channelButton(t)->isVisible(), shown);
        QVERIFY(!dlg->delaySpin(t)->isVisible());
        QVERIFY(!dlg->channelButton(t)->isSelected());      // no route: nothing marked
    }
    QCOMPARE(dlg->buttonRoute(1), 0);
    QCOMPARE(dlg->buttonRoute(7), 1);
    // Outputs 3 and 4 both have type 22, and the button routes to the later one, output 4.
    QCOMPARE(dlg->buttonRoute(22), 4);
    // Each type has a fixed position and buttons are not packed together: hidden type 21 keeps its
    // place.
    QCOMPARE(dlg->channelButton(22)->pos(), QPoint(80, 280));
    QCOMPARE(dlg->channelButton(21)->pos(), QPoint(133, 40));
    for (const char *hidden : {"QWidget_Title_Label", "QB_minimize", "QB_CloseDlg", "QCOMBOX_DelayUint"})
        QVERIFY(!dlg->findChild<QWidget *>(hidden)->isVisible());
    QVERIFY(dlg->findChild<QWidget *>("QBtn_B_Delay")->isVisible());
    // The delay read-out stays hidden in this panel.
    QVERIFY(!dlg->arrow()->isVisible());

    QTest::mouseClick(dlg->channelButton(22), Qt::LeftButton);
    QTest::mouseClick(dlg->channelButton(7), Qt::LeftButton);
    // Each click asks the host to select the button's routed output: type 22 gives 4 and type 7
    // gives 1.
    QCOMPARE(m_host.selected, QList<int>({4, 1}));

    // A changed type moves the button; the old one goes.
    setTypes({1, 8, 0, 22, 22, 30});
    // refresh re-reads the types, and the type 7 button loses its route, which reads as -1.
    dlg->refresh();
    QVERIFY(!dlg->channelButton(7)->isVisible());
    QVERIFY(dlg->channelButton(8)->isVisible());
    QCOMPARE(dlg->buttonRoute(7), -1);
}

void TestDelayPanels::panelMarksTheRoutesGroup_data()
{
    QTest::addColumn<Ints>("groups");      // g_LRLinkGroup
    QTest::addColumn<int>("route");
    QTest::addColumn<Ints>("marked");      // outputs whose buttons are selected
    // Outputs 0 and 3 share group 1, outputs 4 and 5 share group 2, and outputs 1 and 2 are in
    // group 0, so route 1 marks only itself.
    QTest::newRow("group 1") << Ints{1, 0, 0, 1, 2, 2} << 0 << Ints{0, 3};
    QTest::newRow("group 2") << Ints{1, 0, 0, 1, 2, 2} << 5 << Ints{4, 5};
    QTest::newRow("no group") << Ints{1, 0, 0, 1, 2, 2} << 1 << Ints{1};
    // Route -1 marks nothing, even when every output is in the same group.
    QTest::newRow("route cleared") << Ints{1, 1, 1, 1, 1, 1} << -1 << Ints{};
}

void TestDelayPanels::panelMarksTheRoutesGroup()
{
    QFETCH(Ints, groups);
    QFETCH(int, route);
    QFETCH(Ints, marked);
    setTypes({1, 7, 2, 8, 19, 24});
    // Copies kOutputCount group numbers from the data row into the global table.
    std::copy(groups.begin(), groups.end(), g_LRLinkGroup);
    DelayDlg *dlg = openPanel();
    dlg->selectRoute(route);
    // This must match the setTypes call above, so each output is checked on its own type's button.
    const int typeOf[kOutputCount] = {1, 7, 2, 8, 19, 24};
    auto check = [&] {
        for (int o = 0; o < kOutputCount; ++o)
            QVERIFY2(dlg->channelButton(typeOf[o])->isSelected() == marked.contains(o),
                     qPrintable(QString::number(o)));
    };
    check();
    dlg->refresh();     // the refresh marks the same buttons again
    check();
}

void TestDelayPanels::panelOutputControls()
{
    setTypes({1, 7, 2, 8, 19, 24});
    // Outputs 2 and 3 form a left/right pair, and output 3 starts 90 above the common gain of 500.
    g_LRLinkGroup[2] = g_LRLinkGroup[3] = 1;
    g_CurOutput = 2;
    mainOf(3).setGain(590);
    DelayDlg *dlg = openPanel();
    auto *phase = dlg->findChild<myPushButton *>("QBtn_Phase");
    auto *mute = dlg->findChild<myPushButton *>("QBtn_Mute");
    auto *gain = dlg->findChild<NumSpin *>("QSP_CH_Gain");
    // The spin shows the stored 500 of the current output, output 2.
    QCOMPARE(gain->value(), 500);

    // Polarity and mute of the current output only; its left/right partner stays.
    QTest::mouseClick(phase, Qt::LeftButton);
    QCOMPARE(int(mainOf(2).polarity), 1);
    QCOMPARE(int(mainOf(3).polarity), 0);
    QVERIFY(phase->isSelected());
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(int(mainOf(2).soundOn), 0);
    QCOMPARE(int(mainOf(3).soundOn), 1);
    QVERIFY(mute->isSelected());

    // No route: a typed gain moves the current output alone and leaves its mute.
    panetest::typeInto(gain, QStringLiteral("-5"));
    // The spin takes dB with ten stored steps per dB: -5 stores 550 here and -3 stores 570 below.
    QCOMPARE(int(mainOf(2).gain()), 550);
    QCOMPARE(int(mainOf(3).gain()), 590);
    QCOMPARE(int(mainOf(2).soundOn), 0);
    // With a route its left/right group follows, limited at 0 dB.
    dlg->selectRoute(2);
    panetest::typeInto(gain, QStringLiteral("-3"));
    QCOMPARE(int(mainOf(2).gain()), 570);
    // Output 3 started at 590; following the +20 change would take it past the top, so it ends at
    // kOutputGainMax.
    QCOMPARE(int(mainOf(3).gain()), kOutputGainMax);
    // Output 0 is outside the pair and stays at 500.
    QCOMPARE(int(mainOf(0).gain()), 500);

    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(int(mainOf(2).soundOn), 1);
    QVERIFY(!mute->isSelected());
    QTest::mouseClick(phase, Qt::LeftButton);
    QCOMPARE(int(mainOf(2).polarity), 0);
    QVERIFY(!phase->isSelected());
}

void TestDelayPanels::panelRefusesLockedEdits()
{
    setTypes({1, 7, 2, 8, 19, 24});
    g_CurOutput = 1;
    DelayDlg *dlg = openPanel();
    auto *phase = dlg->findChild<myPushButton *>("QBtn_Phase");
    auto *mute = dlg->findChild<myPushButton *>("QBtn_Mute");
    auto *gain = dlg->findChild<NumSpin *>("QSP_CH_Gain");
    // A snapshot of the whole preset, so the memcmp below catches any byte the panel writes while
    // locked.
    const PresetData before = g_CurData;
    g_Locked = true;
    QTest::mouseClick(phase, Qt::LeftButton);
    QTest::mouseClick(mute, Qt::LeftButton);
    panetest::typeInto(gain, QStringLiteral("-2"));
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
    QVERIFY(!phase->isSelected());
    QVERIFY(!mute->isSelected());
    QCOMPARE(gain->value(), 500);
    // The editor text equals the spin's displayed text, so the typed -2 did not stay in the field.
    QCOMPARE(panetest::shownText(gain), gain->displayedText());
    g_Locked = false;
}

void TestDelayPanels::panelUnitAndRequests()
{
    DelayDlg *dlg = openPanel();
    QSignalSpy unit(dlg, &DelayDlg::delayUintChanged);
    QSignalSpy open(dlg, &DelayDlg::openDelayDlg);
    QSignalSpy closed(dlg, &DelayDlg::closeDelayDlg);
    // Combo index 2 is inch and index 1 is cm.
    dlg->On_DelayUint_CurChanged(2);
    QCOMPARE(g_DelayUnit, int(kUnitInch));
    dlg->On_DelayUint_CurChanged(1);
    QCOMPARE(g_DelayUnit, int(kUnitCm));
    dlg->On_DelayUint_CurChanged(1);        // the same unit is announced again
    // Three signals were emitted: every valid index announces itself, even when the unit does not
    // change.
    QCOMPARE(unit.count(), 3);
    // Index 7 is outside the three combo entries, so the unit and the signal count stay as they
    // were.
    dlg->On_DelayUint_CurChanged(7);        // no such entry
    QCOMPARE(g_DelayUnit, int(kUnitCm));
    QCOMPARE(unit.count(), 3);
    QTest::mouseClick(dlg->findChild<QPushButton *>("QBtn_B_Delay"), Qt::LeftButton);
    QCOMPARE(open.count(), 1);
    // Closing emits the signal and hides the panel.
    dlg->on_QB_CloseDlg_clicked();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!dlg->isVisible());
    auto *combo = dlg->findChild<ComBoxBtn *>("QCOMBOX_DelayUint");
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QStringLiteral("英寸"));
}

void TestDelayPanels::arrowLinesByUnit_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("lines");
    // 96 samples: 2 ms, 69 cm, 27 inch.
    QTest::newRow("ms shown elsewhere") << int(kUnitMs) << QStringList{"69 厘米", "27 英寸"};
    // The read-out lists the two units other than the display unit, each as a value followed by
    // its unit name.
    QTest::newRow("cm shown elsewhere") << int(kUnitCm) << QStringList{"2.000 毫秒", "27 英寸"};
    QTest::newRow("inch shown elsewhere") << int(kUnitInch) << QStringList{"2.000 毫秒", "69 厘米"};
}

void TestDelayPanels::arrowLinesByUnit()
{
    QFETCH(int, unit);
    QFETCH(QStringList, lines);
    // Only output 2 has a type; before any setOutput call, the title is the name at index 0.
    setTypes({0, 0, 13, 0, 0, 0});
    mainOf(2).setDelay(96);
    DelayArrowWidget arrow;
    // The read-out has a fixed size of 80 by 86.
    QCOMPARE(arrow.size(), QSize(80, 86));
    QCOMPARE(arrow.title(), g_ChTypeNames.at(0));   // output 1 has no type
    arrow.setOutput(2);
    // The unit is set after setOutput, yet lines() follows it, so the lines reflect the unit at
    // the time they are read.
    g_DelayUnit = unit;
    QStringList shown;
    for (const DelayArrowWidget::Line &l : arrow.lines())
        shown << l.value + QLatin1Char(' ') + l.unit;
    QCOMPARE(shown, lines);
    QCOMPARE(arrow.title(), g_ChTypeNames.at(13));
    QVERIFY(!arrow.grab().isNull());

    // No output: no title, and the texts stay as they were.
    arrow.setOutput(-1);
    // Output -1 clears the title but keeps the last two lines.
    QVERIFY(arrow.title().isEmpty());
    QCOMPARE(arrow.lines().size(), 2);
    // section takes the value part of the expected line, for example "27" from the inch line.
    QCOMPARE(arrow.lines().at(1).value, lines.at(1).section(' ', 0, 0));
    // A type byte from the device beyond the names shows no title.
    g_CurSys.b[kSysChannelType + 2] = 200;
    // Painting still works with the empty title.
    arrow.setOutput(2);
    QVERIFY(arrow.title().isEmpty());
    QVERIFY(!arrow.grab().isNull());
}

void TestDelayPanels::formEditsOnlyTheCurrentOutput()
{
    // Outputs 1 and 4 share delay link group 1, and the checks on output 4 below show that this
    // form ignores the link.
    g_DelayLinkGroup[1] = g_DelayLinkGroup[4] = 1;     // not followed here
    g_CurOutput = 1;
    mainOf(1).setDelay(48);
    auto *form = new DelayForm(m_window);
    form->refresh();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QCOMPARE(form->spin()->value(), 48);
    QCOMPARE(form->slider()->value(), 48);

    // Typing 2.5 ms stores 120 samples: 96 samples are 2 ms, so 48 per ms, and 2.5 × 48 = 120.
    panetest::typeInto(form->spin(), QStringLiteral("2.5"));
    QCOMPARE(int(mainOf(1).delay()), 120);
    QCOMPARE(form->slider()->value(), 120);
    QCOMPARE(int(mainOf(4).delay()), 0);
    auto *plus = form->findChild<CustomButton *>("QBtn_DelayAdd");
    // One step of the plus button adds one sample; QTRY_COMPARE waits in case the change is not
    // immediate.
    QTest::mouseClick(plus, Qt::LeftButton);
    QTRY_COMPARE(int(mainOf(1).delay()), 121);
    QCOMPARE(form->spin()->value(), 121);
    QCOMPARE(int(mainOf(4).delay()), 0);

    // Locked data: the edit is refused and both controls show what is stored.
    g_Locked = true;
    panetest::typeInto(form->spin(), QStringLiteral("1"));
    // The minus button is stepped while locked, after the typed edit was refused.
    panetest::clickStep(form->findChild<CustomButton *>("QBtn_DelayRedu"));
    QCOMPARE(int(mainOf(1).delay()), 121);
    QCOMPARE(form->spin()->value(), 121);
    // Both controls show the stored 121, so neither the typed 1 nor the step reached the data.
    QCOMPARE(form->slider()->value(), 121);
    g_Locked = false;
}

void TestDelayPanels::formUnitButtons()
{
    g_CurOutput = 3;
    mainOf(3).setDelay(96);
    auto *form = new DelayForm(m_window);
    form->refresh();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // 96 samples display as 2.000 in ms.
    QCOMPARE(panetest::shownText(form->spin()), QStringLiteral("2.000"));
    QVERIFY(form->unitButton(kUnitMs)->isSelected());
    QCOMPARE(form->findChild<QLabel *>("Qlabel_Func_Text")->text(), QStringLiteral("延时："));

    struct Step { int unit; QString text; };
    // Cycles through cm, inch and back to ms; after each click only that unit's button is selected
    // and the spin shows the same 96 samples in the new unit.
    for (const Step &s : {Step{kUnitCm, "69"}, Step{kUnitInch, "27"}, Step{kUnitMs, "2.000"}}) {
        QTest::mouseClick(form->unitButton(s.unit), Qt::LeftButton);
        QCOMPARE(g_DelayUnit, s.unit);
        QCOMPARE(panetest::shownText(form->spin()), s.text);
        for (int u : {int(kUnitMs), int(kUnitCm), int(kUnitInch)})
            QCOMPARE(form->unitButton(u)->isSelected(), u == s.unit);
    }
    QCOMPARE(int(mainOf(3).delay()), 96);       // a unit change is no edit
}

VX_TEST_MAIN(TestDelayPanels, testmain::widgets())
#include "tst_delaypanels.moc"
