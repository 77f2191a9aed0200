// Output strip: what a refresh shows (live, locked, bad phase values), the
// edits by real mouse, key and wheel input with the left/right and EQ links
// (gain with clamping at both ends, mute, polarity), the solo sequence, the
// bass phase on its phase band, and no edit of locked data.
#include "tst_input.h"
#include <QtTest>

#include "CH_Map_Button.h"
#include "CH_OutRoute.h"
#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "LinkButton.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"
#include "tst_panesupport.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

#include "tst_main.h"

namespace {

OutputMainItem &mainOf(int o)
{
    return g_CurData.out[o].main;
}

// Six strips side by side, with the host calls the main dialog answers.
class StripHost : public PaneHost
{
public:
    QVector<CH_OutRoute *> strips;
    QVector<int> selected;
    int channelRefreshes = 0;
    int linkShows = 0;

    void selectOutput(int output) override
    {
        selected << output;
        g_CurOutput = output;
        for (CH_OutRoute *s : qAsConst(strips))
            s->refreshPane(true);
    }
    void refreshChannelData(bool) override { ++channelRefreshes; }
    void showLinkedStrips() override { ++linkShows; }
    void pauseLampUpdates() override {}
};

// Wheel notches over the widget, as the window system delivers them.
void wheel(QWidget *w, int steps)
{
    input::wheelNotch(w, steps);
}

void linkLR(std::initializer_list<int> outputs, int group)
{
    QMutexLocker lock(&g_ModelMutex);
    for (int o : outputs)
        g_LRLinkGroup[o] = group;
    g_LRLinkMode = 1;
}

QVector<int> soundOn()
{
    QVector<int> v;
    for (int o = 0; o < kOutputCount; ++o)
        v << mainOf(o).soundOn;
    return v;
}

} // namespace

class TestChOutRoute : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refreshShows_data();
    void refreshShows();
    void gainFollowsLeftRightLink();
    void muteAndPolarityFollowLeftRightLink();
    void soloSequence();
    void bassPhaseOnPhaseBand_data();
    void bassPhaseOnPhaseBand();
    void selectAndMark();
    void lockedStripTakesNoEdit();

private:
    CH_OutRoute *strip(int o) { return m_host.strips.at(o); }

    QWidget *m_window = nullptr;
    StripHost m_host;
    panetest::ChangeDelivery m_delivery;
};

void TestChOutRoute::initTestCase()
{
    panetest::useDefaultSkin();
}

void TestChOutRoute::init()
{
    ModelFixture::reset();
    ModelFixture::build().everyOutput().gain(600).soundOn().polarity(0);
    g_DefaultData = g_CurData;
    m_window = new QWidget;
    m_window->resize(6 * 160, 300);
    m_host.strips.clear();
    for (int o = 0; o < kOutputCount; ++o) {
        auto *s = new CH_OutRoute(m_window);
        s->setRouteID(o);
        s->setGeometry(o * 160, 0, 155, 270);
        s->refreshData();
        m_host.strips << s;
    }
    m_delivery.panes = {m_host.strips.begin(), m_host.strips.end()};
    setPaneHost(&m_host);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestChOutRoute::cleanup()
{
    clearPaneHost(&m_host);
    delete m_window;
    m_window = nullptr;
    m_host = StripHost();
    g_Locked = false;
}

void TestChOutRoute::refreshShows_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("phaseType");
    QTest::addColumn<int>("phaseRaw");
    QTest::addColumn<QString>("gainText");
    QTest::addColumn<int>("phaseShown");

    QTest::newRow("live") << false << 455 << int(kBandTypeAllPass) << 65 << "-14.5dB" << 65;
    QTest::newRow("gain off") << false << 0 << int(kBandTypeAllPass) << 200 << "OFF" << 200;
    QTest::newRow("phase above 200 shows off")
        << false << 600 << int(kBandTypeAllPass) << 201 << "0.0dB" << 20;
    QTest::newRow("peaking phase band shows off")
        << false << 600 << int(kBandTypePeak) << 65 << "0.0dB" << 20;
    QTest::newRow("locked: defaults") << true << 455 << int(kBandTypeAllPass) << 65 << "0.0dB"
                                      << 20;
}

void TestChOutRoute::refreshShows()
{
    QFETCH(bool, locked);
    QFETCH(int, gain);
    QFETCH(int, phaseType);
    QFETCH(int, phaseRaw);
    QFETCH(QString, gainText);
    QFETCH(int, phaseShown);
    // The test runs untranslated: "关闭" stands for the special text.
    if (gainText == QLatin1String("OFF"))
        gainText = QString::fromUtf8("关闭");
    const int band = phaseBandIndex(4);
    mainOf(4).setGain(uint16_t(gain));
    mainOf(4).soundOn = 0;
    mainOf(4).polarity = 1;
    g_CurData.out[4].band[band].type = uint8_t(phaseType);
    g_CurData.out[4].band[band].setFrequency(uint16_t(phaseRaw));
    g_CurSys.b[kSysChannelType + 4] = kSub;
    const PresetData before = g_CurData;
    g_Locked = locked;
    strip(4)->refreshData();

    QCOMPARE(strip(4)->gainSpin()->text(), gainText);
    QCOMPARE(strip(4)->gainSlider()->value(), locked ? 600 : gain);
    QCOMPARE(strip(4)->muteButton()->isSelected(), !locked);
    QCOMPARE(strip(4)->polarityButton()->isSelected(), !locked);
    QCOMPARE(strip(4)->phaseSpin()->value(), phaseShown);
    // The locked view keeps the type button's text.
    QCOMPARE(strip(4)->typeButton()->shownType(), locked ? 13 : int(kSub));
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
}

void TestChOutRoute::gainFollowsLeftRightLink()
{
    linkLR({0, 2, 3}, 1);
    mainOf(2).setGain(550);
    mainOf(3).setGain(50);
    mainOf(0).soundOn = 0;
    mainOf(2).soundOn = 0;
    mainOf(0).setGain(500);
    for (CH_OutRoute *s : qAsConst(m_host.strips))
        s->refreshData();

    // +10 dB typed on output 1: it and every linked output sound; output 3
    // stops at 0 dB, output 4 moves by the same step; output 2 is not linked.
    panetest::typeInto(strip(0)->gainSpin(), QStringLiteral("0"));
    QCOMPARE(int(mainOf(0).gain()), 600);
    QCOMPARE(int(mainOf(2).gain()), 600);
    QCOMPARE(int(mainOf(3).gain()), 150);
    QCOMPARE(int(mainOf(1).gain()), 600);
    QCOMPARE(soundOn(), (QVector<int>{1, 1, 1, 1, 1, 1}));
    QVERIFY(!strip(0)->muteButton()->isSelected());
    QCOMPARE(strip(0)->gainSlider()->value(), 600);
    // The other strips follow the change the edit published.
    QTRY_COMPARE(strip(2)->gainSpin()->value(), 600);
    QVERIFY(!strip(2)->muteButton()->isSelected());
    QCOMPARE(strip(3)->gainSlider()->value(), 150);

    // Two wheel steps down on output 4's field (-2 dB): no remainder was
    // kept for output 3, and the others follow, output 4 at the low end.
    mainOf(3).setGain(10);
    strip(3)->refreshData();
    QTest::mouseClick(strip(3)->gainSpin()->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_VERIFY(strip(3)->gainSpin()->hasFocus());
    wheel(strip(3)->gainSpin(), -2);
    QCOMPARE(int(mainOf(3).gain()), 0);
    QCOMPARE(int(mainOf(0).gain()), 590);
    QCOMPARE(int(mainOf(2).gain()), 590);
    QCOMPARE(strip(3)->gainSpin()->text(), QString::fromUtf8("关闭"));
    QTRY_COMPARE(strip(0)->gainSpin()->value(), 590);

    // A press on the slider near its bottom moves output 1 down, the field
    // follows; a linked output at 0 stays there.
    PixmapSlider *slider = strip(0)->gainSlider();
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, slider->height() - 3));
    QVERIFY(int(mainOf(0).gain()) < 590);
    QCOMPARE(strip(0)->gainSpin()->value(), int(mainOf(0).gain()));
    QCOMPARE(int(mainOf(3).gain()), 0);
    QCOMPARE(int(mainOf(2).gain()), int(mainOf(0).gain()));
    QVERIFY(strip(0)->gainSpin()->hasFocus());
}

void TestChOutRoute::muteAndPolarityFollowLeftRightLink()
{
    linkLR({1, 4}, 2);
    mainOf(4).polarity = 1;
    mainOf(4).soundOn = 0;
    strip(4)->refreshData();

    // Mute on output 2: output 5, already muted, ends muted too; both shown.
    QTest::mouseClick(strip(1)->muteButton(), Qt::LeftButton);
    QCOMPARE(soundOn(), (QVector<int>{1, 0, 1, 1, 0, 1}));
    QVERIFY(strip(1)->muteButton()->isSelected());
    QTRY_VERIFY(strip(4)->muteButton()->isSelected());
    // Un-mute from the linked strip: both sound again.
    QTest::mouseClick(strip(4)->muteButton(), Qt::LeftButton);
    QCOMPARE(soundOn(), (QVector<int>{1, 1, 1, 1, 1, 1}));
    QTRY_VERIFY(!strip(1)->muteButton()->isSelected());

    // Polarity: the two keep their difference; an unlinked output is untouched.
    QTest::mouseClick(strip(1)->polarityButton(), Qt::LeftButton);
    QCOMPARE(int(mainOf(1).polarity), 1);
    QCOMPARE(int(mainOf(4).polarity), 0);
    QVERIFY(strip(1)->polarityButton()->isSelected());
    QTRY_VERIFY(!strip(4)->polarityButton()->isSelected());
    QCOMPARE(int(mainOf(0).polarity), 0);
    QTest::mouseClick(strip(0)->polarityButton(), Qt::LeftButton);
    QCOMPARE(int(mainOf(0).polarity), 1);
    QCOMPARE(int(mainOf(1).polarity), 1);
}

void TestChOutRoute::soloSequence()
{
    // Linked outputs play no part in solo.
    linkLR({1, 2}, 1);
    auto click = [this](int o) { QTest::mouseClick(strip(o)->soloButton(), Qt::LeftButton); };
    auto checked = [this] {
        QVector<int> v;
        for (CH_OutRoute *s : qAsConst(m_host.strips))
            v << s->soloButton()->isChecked();
        return v;
    };
    auto muteShown = [this] {
        QVector<int> v;
        for (CH_OutRoute *s : qAsConst(m_host.strips))
            v << !s->muteButton()->isSelected();
        return v;
    };

    click(1);
    QCOMPARE(soundOn(), (QVector<int>{0, 1, 0, 0, 0, 0}));
    QTRY_COMPARE(checked(), (QVector<int>{0, 1, 0, 0, 0, 0}));
    QTRY_COMPARE(muteShown(), soundOn());
    click(2);
    QCOMPARE(soundOn(), (QVector<int>{0, 1, 1, 0, 0, 0}));
    QTRY_COMPARE(checked(), (QVector<int>{0, 1, 1, 0, 0, 0}));
    // Solo off on output 2 while output 3 stays soloed: output 2 falls silent.
    click(1);
    QCOMPARE(soundOn(), (QVector<int>{0, 0, 1, 0, 0, 0}));
    QTRY_COMPARE(checked(), (QVector<int>{0, 0, 1, 0, 0, 0}));
    QTRY_COMPARE(muteShown(), soundOn());
    // Solo off on the last soloed output: all six sound.
    click(2);
    QCOMPARE(soundOn(), (QVector<int>{1, 1, 1, 1, 1, 1}));
    QTRY_COMPARE(checked(), (QVector<int>{0, 0, 0, 0, 0, 0}));
    QTRY_COMPARE(muteShown(), soundOn());
    // Space on a focused solo switch is a click too.
    strip(5)->soloButton()->setFocus();
    QTest::keyClick(strip(5)->soloButton(), Qt::Key_Space);
    QCOMPARE(soundOn(), (QVector<int>{0, 0, 0, 0, 0, 1}));
    QVERIFY(g_Solo[5]);
}

void TestChOutRoute::bassPhaseOnPhaseBand_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("linked");
    QTest::newRow("output 1 with output 3 (band 10)") << 0 << 2;
    QTest::newRow("output 6 with output 1 (band 6 and 10)") << 5 << 0;
}

void TestChOutRoute::bassPhaseOnPhaseBand()
{
    QFETCH(int, output);
    QFETCH(int, linked);
    g_LinkGroup[linked] = g_LinkGroup[output];
    const int band = phaseBandIndex(output);
    const int linkedBand = phaseBandIndex(linked);
    const int defaultFreq = g_DefaultData.out[output].band[band].frequency();
    const int linkedDefault = g_DefaultData.out[linked].band[linkedBand].frequency();
    QSignalSpy redraws(strip(output), &CH_OutRoute::updateEQMap);

    // 90 degrees typed: raw 65 on the phase band of both outputs.
    panetest::typeInto(strip(output)->phaseSpin(), QStringLiteral("90"));
    const EqBand &b = g_CurData.out[output].band[band];
    const EqBand &lb = g_CurData.out[linked].band[linkedBand];
    QCOMPARE(int(b.type), int(kBandTypeAllPass));
    QCOMPARE(int(b.frequency()), 65);
    QCOMPARE(int(b.bandwidth()), kBassPhaseBandwidth);
    QCOMPARE(int(lb.frequency()), 65);
    QCOMPARE(int(lb.type), int(kBandTypeAllPass));
    QTRY_COMPARE(strip(linked)->phaseSpin()->value(), 65);

    // Two more steps by the wheel: one redraw, 500 ms after the last step.
    wheel(strip(output)->phaseSpin(), 1);
    wheel(strip(output)->phaseSpin(), 1);
    QCOMPARE(int(b.frequency()), 67);
    QCOMPARE(redraws.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(redraws.count(), 1, kWaitLimitMs);
    // No second redraw within the delay the strip keeps after a step.
    QTest::qWait(600);
    QCOMPARE(redraws.count(), 1);

    // Off: a peaking band again at each output's own default frequency.
    panetest::typeInto(strip(output)->phaseSpin(), QStringLiteral("0"));
    QCOMPARE(int(b.type), int(kBandTypePeak));
    QCOMPARE(int(b.frequency()), defaultFreq);
    QCOMPARE(int(lb.type), int(kBandTypePeak));
    QCOMPARE(int(lb.frequency()), linkedDefault);
    QTRY_COMPARE(strip(linked)->phaseSpin()->value(), int(kBassPhaseOff));
    // An unlinked output is untouched.
    const int other = output == 0 ? 1 : 3;
    QCOMPARE(int(g_CurData.out[other].band[phaseBandIndex(other)].type), int(kBandTypePeak));
}

void TestChOutRoute::selectAndMark()
{
    QTest::mouseClick(strip(3)->selectButton(), Qt::LeftButton);
    QCOMPARE(m_host.selected, QVector<int>{3});
    QVERIFY(strip(3)->selectButton()->isSelected());
    QVERIFY(!strip(0)->selectButton()->isSelected());
    // The current strip carries the green frame, the others none.
    const QImage current = strip(3)->grab().toImage();
    const QImage other = strip(0)->grab().toImage();
    QCOMPARE(current.pixelColor(0, 40), QColor(QStringLiteral("#2ca82c")));
    QVERIFY(other.pixelColor(0, 40) != QColor(QStringLiteral("#2ca82c")));
    // Linked to the current output: selected too, after the next refresh.
    linkLR({3, 5}, 3);
    strip(5)->refreshPane(true);
    QVERIFY(strip(5)->selectButton()->isSelected());
}

void TestChOutRoute::lockedStripTakesNoEdit()
{
    g_CurData.out[0].lock.marker = g_LockedMark;
    g_Locked = true;
    mainOf(0).setGain(450);
    const PresetData before = g_CurData;
    const SysData sysBefore = g_CurSys;
    CH_OutRoute *s = strip(0);
    s->setPaneLocked(true);
    s->refreshData();

    QTest::mouseClick(s->muteButton(), Qt::LeftButton);
    QTest::mouseClick(s->polarityButton(), Qt::LeftButton);
    QTest::mouseClick(s->soloButton(), Qt::LeftButton);
    QTest::mouseClick(s->gainSlider(), Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseClick(s->gainSpin()->findChild<QLineEdit *>(), Qt::LeftButton);
    wheel(s->gainSpin(), 3);
    QTest::mouseClick(s->phaseSpin()->findChild<QLineEdit *>(), Qt::LeftButton);
    wheel(s->phaseSpin(), 3);
    QVERIFY(!s->gainSpin()->hasFocus() && !s->phaseSpin()->hasFocus());
    QTest::mouseClick(s->linkButton(), Qt::LeftButton);
    s->soloButton()->setFocus();
    QTest::keyClick(s->soloButton(), Qt::Key_Space);
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
    QVERIFY(std::memcmp(&sysBefore, &g_CurSys, sizeof sysBefore) == 0);
    QVERIFY(!g_Solo[0]);
    QCOMPARE(m_host.linkShows, 0);

    // Even a signal that reaches the strip while the data are locked
    // changes nothing: the edit path refuses and the strip shows the model.
    s->setPaneLocked(false);
    emit s->gainSpin()->spinValue_Changed(100);
    s->on_QCH_B_Mute_clicked();
    s->on_QRbtn_Solo_clicked();
    emit s->phaseSpin()->spinValue_Changed(90);
    QVERIFY(std::memcmp(&before, &g_CurData, sizeof before) == 0);
    QCOMPARE(s->gainSpin()->value(), 600);
    QVERIFY(!s->soloButton()->isChecked());
    QCOMPARE(s->phaseSpin()->value(), int(kBassPhaseOff));
}

VX_TEST_MAIN(TestChOutRoute, testmain::widgets())
#include "tst_ch_outroute.moc"
