// EQ band column: what a refresh shows (live, phase band, locked, GEQ), the
// edits by real mouse and key input with the EQ links, the phase-band rules,
// the per-band bypass, and no edit of locked data from field, slider, wheel
// or key.
#include "tst_panesuite.h"
#include "tst_input.h"
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "NumLabel.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "UiGlobals.h"
#include "PixmapSlider.h"
#include "myPushButton.h"
#include "tst_panesupport.h"

#include <QLineEdit>
#include <QSignalSpy>

#include "tst_main.h"

namespace {

constexpr int kFlatBw = 95;

EqBand &band(int output, int b)
{
    return g_CurData.out[output].band[b];
}

// Every output: all bands peaking at 0 dB, each output in its own EQ group.
void flatModel()
{
    ModelFixture::reset();
    QMutexLocker lock(&g_ModelMutex);
    for (OutputRecord &o : g_CurData.out) {
        for (int b = 0; b < kBandCount; ++b) {
            o.band[b].setGainValue(kGainZero);
            o.band[b].setBandwidth(kFlatBw);
            o.band[b].setFrequency(uint16_t(100 + 10 * b));
            o.band[b].type = kBandTypePeak;
        }
        o.main.eqMode = 0;
    }
    g_DefaultData = g_CurData;
    g_BandBypassData = g_CurData;
    g_EqBypassData = g_CurData;
    for (int i = 0; i < kOutputCount; ++i)
        g_LinkGroup[i] = i;
    g_Locked = false;
    g_CurOutput = 0;
}

void linkEq(std::initializer_list<int> outputs)
{
    ModelFixture::build().eqLinked(outputs);
}

QPoint sliderPoint(PixmapSlider *s, int dy)
{
    return QPoint(s->width() / 2, s->handleCentre() + dy);
}

} // namespace

class TestOutEQControls : public PaneSuite<>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refreshShows_data();
    void refreshShows();
    void gainEditsFollowLinks_data();
    void gainEditsFollowLinks();
    void frequencyEdits_data();
    void frequencyEdits();
    void bandwidthCancelsThePhaseAndReportsIt();
    void bypassAndRestore();
    void lockedDataTakeNoEdit_data();
    void lockedDataTakeNoEdit();

private:
    void makeColumn(int output, int band);

    OutEQControls *m_column = nullptr;
};

void TestOutEQControls::initTestCase()
{
    // The default skin's output images, as the program's start-up sets them.
    g_ThemeOutput = QStringLiteral(":/Theme/Default/Output/");
}

void TestOutEQControls::init()
{
    flatModel();
}

void TestOutEQControls::cleanup()
{
    closeHost();
    m_column = nullptr;
}

void TestOutEQControls::makeColumn(int output, int b)
{
    openHost({200, 400});
    m_column = new OutEQControls(m_window);
    m_column->setEQNumber(b);
    {
        QMutexLocker lock(&g_ModelMutex);
        g_CurOutput = output;
    }
    m_column->refreshPane(false);       // takes the current output
    QCOMPARE(m_column->route(), output);
    showHost();
}

void TestOutEQControls::refreshShows_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("band");
    QTest::addColumn<bool>("carriesPhase");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("geq");
    QTest::newRow("active band") << 1 << 3 << false << false << false;
    QTest::newRow("phase band, outputs 1-4: band 10") << 2 << 9 << true << false << false;
    QTest::newRow("phase band, outputs 5-6: band 6") << 5 << 5 << true << false << false;
    QTest::newRow("band 6 of output 1 is no phase band") << 0 << 5 << true << false << false;
    QTest::newRow("locked: the defaults") << 1 << 3 << false << true << false;
    QTest::newRow("GEQ: no frequency, no bandwidth") << 3 << 2 << false << false << true;
}

void TestOutEQControls::refreshShows()
{
    QFETCH(int, output);
    QFETCH(int, band);
    QFETCH(bool, carriesPhase);
    QFETCH(bool, locked);
    QFETCH(bool, geq);
    {
        QMutexLocker lock(&g_ModelMutex);
        EqBand &b = ::band(output, band);
        b.setGainValue(655);
        b.setBandwidth(40);
        if (carriesPhase) {
            b.type = kBandTypeAllPass;
            b.setFrequency(80);         // the phase value
        } else {
            b.setFrequency(2500);
        }
        g_CurData.out[output].main.eqMode = geq ? 1 : 0;
        g_Locked = locked;
    }
    makeColumn(0, band);
    {
        QMutexLocker lock(&g_ModelMutex);
        g_CurOutput = output;
    }
    m_column->refreshPane(true);        // takes the current output
    QCOMPARE(m_column->route(), output);
    QCOMPARE(m_window->findChild<NumLabel *>("QLabel_EQ_Number")->text(),
             QString::number(band + 1));

    const EqBand &def = g_DefaultData.out[output].band[band];
    const bool phaseShown = carriesPhase && band == phaseBandIndex(output);
    const int gain = locked ? def.gainValue() : 655;
    const int freq = locked || phaseShown ? def.frequency() : (carriesPhase ? 80 : 2500);
    QCOMPARE(m_column->gainSpin()->value(), gain);
    QCOMPARE(m_column->gainSpin()->text(), QString::number((gain - 600) / 10.0, 'f', 1));
    QCOMPARE(m_column->gainSlider()->value(), gain);
    QCOMPARE(m_column->bandwidthSpin()->value(), locked ? int(def.bandwidth()) : 40);
    QCOMPARE(m_column->frequencySpin()->value(), freq);
    QCOMPARE(m_column->bypassButton()->isSelected(), !locked);
    QCOMPARE(m_column->frequencySpin()->isEnabled(), !geq);
    QCOMPARE(m_column->bandwidthSpin()->isEnabled(), !geq);
    QVERIFY(m_column->gainSpin()->isEnabled());

    // A refresh writes nothing back.
    QCOMPARE(int(::band(output, band).gainValue()), 655);
}

void TestOutEQControls::gainEditsFollowLinks_data()
{
    QTest::addColumn<bool>("bySlider");
    QTest::newRow("typed into the field") << false;
    QTest::newRow("clicked on the slider") << true;
}

// Output 0 at +2 dB, linked output 3 at +11 dB: +3 dB on output 0 leaves
// output 3 at +12 dB, the top of the range; an unlinked output stays.
void TestOutEQControls::gainEditsFollowLinks()
{
    QFETCH(bool, bySlider);
    linkEq({0, 3});
    ModelFixture::build().output(0).band(4).gain(620).output(3).band(4).gain(710);
    ModelFixture::build().output(1).band(4).gain(700);
    makeColumn(0, 4);
    QSignalSpy changed(m_column, &OutEQControls::eqChanged);

    int expected = 650;
    if (bySlider) {
        // Above the handle: one step up (0.1 dB); the field follows.
        PixmapSlider *slider = m_column->gainSlider();
        QTest::mouseClick(slider, Qt::LeftButton, {}, sliderPoint(slider, -20));
        expected = 621;
        QCOMPARE(m_column->gainSpin()->value(), expected);
        QVERIFY(m_column->gainSpin()->hasFocus());     // the press hands it the focus
    } else {
        panetest::typeInto(m_column->gainSpin(), QStringLiteral("5"));
        QCOMPARE(m_column->gainSlider()->value(), expected);
    }
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 4);
    QCOMPARE(int(band(0, 4).gainValue()), expected);
    QCOMPARE(int(band(3, 4).gainValue()), qMin(710 + expected - 620, kBandGainMax));
    QCOMPARE(int(band(1, 4).gainValue()), 700);
    QVERIFY(m_column->bypassButton()->isSelected());

    // The same value again is no edit.
    panetest::typeInto(m_column->gainSpin(), m_column->gainSpin()->text() + QStringLiteral("0"));
    QCOMPARE(changed.count(), 1);

    // Back to 0 dB: the bypass lamp goes off.
    panetest::typeInto(m_column->gainSpin(), QStringLiteral("0"));
    QCOMPARE(int(band(0, 4).gainValue()), kGainZero);
    QVERIFY(!m_column->bypassButton()->isSelected());
    QCOMPARE(changed.count(), 2);
}

void TestOutEQControls::frequencyEdits_data()
{
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("band");
    QTest::addColumn<QList<int>>("linked");
    QTest::addColumn<QList<int>>("cancelled");    // outputs whose phase is cancelled
    // Band 6 is the phase band of outputs 5 and 6 only; band 10 of 1 to 4.
    QTest::newRow("band 6 of output 5, linked to 1 and 6")
        << 4 << 5 << QList<int>{0, 5} << QList<int>{4, 5};
    QTest::newRow("band 10 of output 2, linked to 4 and 5")
        << 1 << 9 << QList<int>{3, 4} << QList<int>{1, 3};
    QTest::newRow("band 10 of output 6, no link") << 5 << 9 << QList<int>{} << QList<int>{};
}

void TestOutEQControls::frequencyEdits()
{
    QFETCH(int, output);
    QFETCH(int, band);
    QFETCH(QList<int>, linked);
    QFETCH(QList<int>, cancelled);
    QList<int> all = linked;
    all.prepend(output);
    {
        QMutexLocker lock(&g_ModelMutex);
        for (int o = 0; o < kOutputCount; ++o) {
            ::band(o, band).type = kBandTypeAllPass;
            ::band(o, band).setFrequency(60);    // phase values where it is a phase band
            g_LinkGroup[o] = all.contains(o) ? output : o;
        }
    }
    makeColumn(output, band);
    QSignalSpy changed(m_column, &OutEQControls::eqChanged);
    NumSpin *freq = m_column->frequencySpin();

    // Typing the frequency it shows again is no edit.
    const int shown = freq->value();
    panetest::typeInto(freq, QString::number(shown));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(int(::band(output, band).type), int(kBandTypeAllPass));

    panetest::typeInto(freq, QStringLiteral("3150"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(freq->value(), 3150);
    for (int o = 0; o < kOutputCount; ++o) {
        QCOMPARE(int(::band(o, band).frequency()), all.contains(o) ? 3150 : 60);
        QCOMPARE(int(::band(o, band).type),
                 cancelled.contains(o) ? int(kBandTypePeak) : int(kBandTypeAllPass));
    }

    // Beyond the range: the field and the band keep 20000.
    panetest::typeInto(freq, QStringLiteral("99999"));
    QCOMPARE(freq->value(), kFreqMax);
    QCOMPARE(int(::band(output, band).frequency()), kFreqMax);
}

// The bandwidth of a band carrying the bass phase: the phase is cancelled
// (default frequency back) and reported even when the index stays the same.
void TestOutEQControls::bandwidthCancelsThePhaseAndReportsIt()
{
    linkEq({0, 2});
    ModelFixture::build().outputs({0, 2}).band(9).bandType(kBandTypeAllPass).frequency(70);
    makeColumn(0, 9);
    QSignalSpy changed(m_column, &OutEQControls::eqChanged);
    NumSpin *bw = m_column->bandwidthSpin();
    QCOMPARE(bw->value(), kFlatBw);

    // The same index, stepped there and back by the keyboard (as the key
    // routing steps a focused field): the first step cancels the phase.
    QTest::mouseClick(bw->findChild<QLineEdit *>(), Qt::LeftButton);
    QTRY_VERIFY(bw->hasFocus());
    bw->stepUpValue();
    bw->stepDownValue();
    QCOMPARE(changed.count(), 2);
    QCOMPARE(int(band(0, 9).bandwidth()), kFlatBw);
    QCOMPARE(int(band(0, 9).type), int(kBandTypePeak));
    QCOMPARE(band(0, 9).frequency(), g_DefaultData.out[0].band[9].frequency());
    // The linked output follows with its own phase band.
    QCOMPARE(int(band(2, 9).type), int(kBandTypePeak));
    QCOMPARE(int(band(2, 9).bandwidth()), kFlatBw);

    // No phase left: the same index again is no edit.
    {
        QMutexLocker lock(&g_ModelMutex);
        band(0, 9).setBandwidth(kFlatBw + 1);
    }
    m_column->On_Change_EQBW(kFlatBw + 1);
    QCOMPARE(changed.count(), 2);

    // Typed as Q: the index of that Q.
    panetest::typeInto(bw, QStringLiteral("4"));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(int(band(0, 9).bandwidth()), bw->value());
    QCOMPARE(int(band(2, 9).bandwidth()), bw->value());
    QCOMPARE(bw->text(), QString::number(g_QTable[size_t(bw->value())], 'f', 3));
}

void TestOutEQControls::bypassAndRestore()
{
    linkEq({1, 4});
    {
        QMutexLocker lock(&g_ModelMutex);
        band(1, 2).setGainValue(540);
        band(4, 2).setGainValue(690);
        g_BandBypassData.out[1].band[2].setGainValue(kGainZero);
    }
    makeColumn(1, 2);
    QSignalSpy changed(m_column, &OutEQControls::eqChanged);
    myPushButton *bypass = m_column->bypassButton();
    QVERIFY(bypass->isSelected());
    QVERIFY(!bypass->size().isEmpty());     // its image is there

    QTest::mouseClick(bypass, Qt::LeftButton);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(int(band(1, 2).gainValue()), kGainZero);
    QCOMPARE(int(band(4, 2).gainValue()), kGainZero);
    QCOMPARE(int(g_BandBypassData.out[1].band[2].gainValue()), 540);
    QCOMPARE(int(g_BandBypassData.out[4].band[2].gainValue()), 690);
    QVERIFY(!bypass->isSelected());
    QCOMPARE(m_column->gainSpin()->value(), kGainZero);
    QCOMPARE(m_column->gainSlider()->value(), kGainZero);

    QTest::mouseClick(bypass, Qt::LeftButton);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(int(band(1, 2).gainValue()), 540);
    QCOMPARE(int(band(4, 2).gainValue()), 690);
    QVERIFY(bypass->isSelected());
    QCOMPARE(m_column->gainSpin()->value(), 540);
    QCOMPARE(m_column->gainSlider()->value(), 540);

    // A saved gain out of range comes back within it.
    {
        QMutexLocker lock(&g_ModelMutex);
        band(1, 2).setGainValue(kGainZero);
        band(4, 2).setGainValue(kGainZero);
        g_BandBypassData.out[1].band[2].setGainValue(2000);
    }
    m_column->refreshData();
    QTest::mouseClick(bypass, Qt::LeftButton);
    QCOMPARE(int(band(1, 2).gainValue()), kBandGainMax);
    QCOMPARE(m_column->gainSpin()->value(), kBandGainMax);
}

void TestOutEQControls::lockedDataTakeNoEdit_data()
{
    QTest::addColumn<bool>("paneLocked");
    // The main dialog locks the pane with the data; the edit path refuses
    // even when an input reaches the column anyway (a key routed to a field).
    QTest::newRow("pane locked") << true;
    QTest::newRow("only the data locked") << false;
}

void TestOutEQControls::lockedDataTakeNoEdit()
{
    QFETCH(bool, paneLocked);
    ModelFixture::build().output(0).band(3).gain(650).frequency(4000);
    makeColumn(0, 3);
    QSignalSpy changed(m_column, &OutEQControls::eqChanged);
    const OutputRecord before = g_CurData.out[0];
    g_Locked = true;
    m_column->refreshData();
    m_column->setPaneLocked(paneLocked);
    const EqBand &def = g_DefaultData.out[0].band[3];
    QCOMPARE(m_column->gainSpin()->value(), int(def.gainValue()));
    QVERIFY(!m_column->bypassButton()->isSelected());

    NumSpin *gain = m_column->gainSpin();
    NumSpin *freq = m_column->frequencySpin();
    PixmapSlider *slider = m_column->gainSlider();
    QLineEdit *gainEdit = gain->findChild<QLineEdit *>();

    // After every try: nothing written, nothing reported, the defaults shown.
    auto unchanged = [&] {
        return changed.isEmpty() && std::memcmp(&before, &g_CurData.out[0], sizeof before) == 0
               && gain->value() == int(def.gainValue()) && slider->value() == int(def.gainValue())
               && freq->value() == int(def.frequency()) && !m_column->bypassButton()->isSelected();
    };
    QTest::mouseClick(slider, Qt::LeftButton, {}, sliderPoint(slider, -20));
    QVERIFY(unchanged());
    QTest::mouseClick(gainEdit, Qt::LeftButton);
    QTest::keyClicks(gainEdit, QStringLiteral("7"));
    QTest::keyClick(gainEdit, Qt::Key_Return);
    QVERIFY(unchanged());
    // Keys and the wheel on a focused field (when the field can take the focus).
    gain->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(gain, Qt::Key_Up);
    QVERIFY(unchanged());
    input::wheelNotch(gain, 1, QPoint(5, 5));
    QVERIFY(unchanged());
    // What the key routing calls on the focused field and slider.
    gain->stepUpValue();
    QVERIFY(unchanged());
    freq->stepDownValue();
    QVERIFY(unchanged());
    slider->stepUp();
    QVERIFY(unchanged());
    QTest::mouseClick(m_column->bypassButton(), Qt::LeftButton);
    QVERIFY(unchanged());
    m_column->on_QB_ByPass_clicked();
    QVERIFY(unchanged());
}

VX_TEST_MAIN(TestOutEQControls, testmain::widgets())
#include "tst_outeqcontrols.moc"
