// Crossover editor: what a refresh shows, typed frequencies bounded by the
// other side with the left/right link, sides switched off and on, the family
// list at 6 dB/Oct, refreshes that write nothing and do not swallow the next
// choice, and locked data.
#include <QtTest>

#include "records/ChannelTables.h"
#include "ComBoxBtn.h"
#include "records/DeviceData.h"
#include "HLP_Dlg.h"
#include "NumSpin.h"
#include "tst_panesuite.h"
#include "UiGlobals.h"
#include "tst_panesupport.h"

#include <QSignalSpy>
#include <cstring>

#include "tst_main.h"

using ModelEdit::Side;
using namespace panetest;

namespace {

// Shortcuts to the live model's crossover and switched-off records of output o; the cases write
// through them before building the pane and read them back after an edit.
CrossoverItem &xo(int o) { return g_CurData.out[o].crossover; }
CrossoverOffItem &off(int o) { return g_CurData.out[o].xoverOff; }

// Output 0: 100 Hz 12 dB Butterworth / 5000 Hz 24 dB Linkwitz-Riley; output
// 1: 30 Hz / 20000 Hz; outputs 0 and 1 linked left/right.
void crossoverModel()
{
    // Starts from the fixture's reset model, then rewrites every output's crossover under the
    // model mutex, so each case sees the same known values.
    ModelFixture::reset();
    QMutexLocker lock(&g_ModelMutex);
    // Every output first gets 20 Hz / 20000 Hz at slope code 1 with no link group, so outputs 2
    // and up stay plain while outputs 0 and 1 are set apart below.
    for (int o = 0; o < kOutputCount; ++o) {
        xo(o) = CrossoverItem{};
        off(o) = CrossoverOffItem{};
        xo(o).setHpFreq(20);
        xo(o).setLpFreq(20000);
        xo(o).hpSlope = 1;
        xo(o).lpSlope = 1;
        g_LRLinkGroup[o] = 0;
    }
    xo(0).setHpFreq(100);
    xo(0).hpFamily = 1;
    xo(0).setLpFreq(5000);
    xo(0).lpSlope = 3;
    xo(1).setHpFreq(30);
    // Group 1 ties outputs 0 and 1, so an edit on output 0 also reaches output 1; the
    // typed-frequency, switch-off and family cases check that.
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    g_Locked = false;
    // Output 0 is the one the pane shows when it opens.
    g_CurOutput = 0;
}

} // namespace

// Each case builds the pane against the model that init() prepared and closes it in cleanup(), so
// no pane outlives its case.
class TestHLPDlg : public PaneSuite<HLP_Dlg>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refreshShows_data();
    void refreshShows();
    void typedFrequency_data();
    void typedFrequency();
    void sideOffAndOn();
    void familyAndFirstOrder();
    void unofferedCodeTakesEveryChoice_data();
    void unofferedCodeTakesEveryChoice();
    void refreshWritesNothingAndKeepsTheNextChoice();
    void focusFreqSpin();
    void lockedDataTakeNoEdit();

private:
    void makePane();
};

void TestHLPDlg::initTestCase()
{
    g_ThemeRoot = QStringLiteral(":/Theme/Default/");
}

void TestHLPDlg::init()
{
    crossoverModel();
}

void TestHLPDlg::cleanup()
{
    closeHost();
}

void TestHLPDlg::makePane()
{
    // The cases change the model first and call this afterwards, because they check what the pane
    // shows when it opens.
    openPane({260, 160}, {0, 0, 230, 130});
}

void TestHLPDlg::refreshShows_data()
{
    // Each row sets output 0's high-pass slope and family codes and may switch the high-pass off
    // or lock the data, then gives the texts both lists must show and whether the family list is
    // usable.
    QTest::addColumn<int>("hpSlope");
    QTest::addColumn<int>("hpFamily");
    QTest::addColumn<bool>("hpOff");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("slopeText");
    QTest::addColumn<QString>("familyText");
    QTest::addColumn<bool>("familyEnabled");
    QTest::newRow("12 dB") << 1 << 1 << false << false << "12dB/Oct"
                           << "巴特沃斯" << true;
    // Slope code 0 shows the family list as "空" and disables it, although the stored family is
    // still 1.
    QTest::newRow("6 dB: no family") << 0 << 1 << false << false << "6dB/Oct"
                                     << "空" << false;
    // With the side off, the slope list shows the off entry while the family list keeps the stored
    // family and stays usable, even at slope code 0.
    QTest::newRow("off: end stop, family usable") << 0 << 1 << true << false << "关闭"
                                                  << "巴特沃斯" << true;
    QTest::newRow("locked: the live data") << 2 << 1 << false << true << "18dB/Oct"
                                           << "巴特沃斯" << true;
    // Codes the lists do not offer show no entry.
    QTest::newRow("slope code 4 is not the off entry") << 4 << 1 << false << false << ""
                                                       << "巴特沃斯" << true;
    QTest::newRow("slope code 7") << 7 << 2 << false << false << ""
                                  << "贝塞尔" << true;
    // Family code 3 shows no entry, yet the list stays usable because the slope is 12 dB/Oct.
    QTest::newRow("unknown family") << 1 << 3 << false << false << "12dB/Oct"
                                    << "" << true;
    QTest::newRow("unknown family, off side") << 1 << 255 << true << false << "关闭"
                                              << "" << true;
}

void TestHLPDlg::refreshShows()
{
    QFETCH(int, hpSlope);
    QFETCH(int, hpFamily);
    QFETCH(bool, hpOff);
    QFETCH(bool, locked);
    QFETCH(QString, slopeText);
    QFETCH(QString, familyText);
    QFETCH(bool, familyEnabled);
    xo(0).hpSlope = uint8_t(hpSlope);
    xo(0).hpFamily = uint8_t(hpFamily);
    // Switching off keeps the frequency in hpSaved and parks hpFreq at 20, the same state that the
    // pane's own switch-off leaves in sideOffAndOn.
    if (hpOff) {
        off(0).hpOff = 1;
        off(0).setHpSaved(100);
        xo(0).setHpFreq(20);
    }
    g_Locked = locked;
    makePane();

    // The slope list holds five entries in every row, whatever code is stored.
    QCOMPARE(m_pane->slopeCombo(Side::HighPass)->count(), 5);
    QCOMPARE(m_pane->slopeCombo(Side::HighPass)->currentText(), slopeText);
    // The shown text is checked in the line edit as well as through currentText, and both must
    // agree with the chosen index.
    QCOMPARE(m_pane->slopeCombo(Side::HighPass)->lineEdit()->text(), slopeText);
    QCOMPARE(m_pane->familyCombo(Side::HighPass)->currentText(), familyText);
    QCOMPARE(m_pane->familyCombo(Side::HighPass)->lineEdit()->text(), familyText);
    QCOMPARE(m_pane->familyCombo(Side::HighPass)->isEnabled(), familyEnabled);
    NumSpin *hp = m_pane->frequencySpin(Side::HighPass);
    // A switched-off side shows the parked 20 Hz, not the saved 100 Hz, and its field is disabled.
    QCOMPARE(hp->value(), hpOff ? 20 : 100);
    QCOMPARE(hp->isEnabled(), !hpOff);
    // The low-pass side, which no row changes, shows 5000 Hz, slope code 3 as 24dB/Oct, and the
    // family it got from the default record.
    QCOMPARE(m_pane->frequencySpin(Side::LowPass)->value(), 5000);
    QCOMPARE(m_pane->slopeCombo(Side::LowPass)->currentText(), QStringLiteral("24dB/Oct"));
    QCOMPARE(m_pane->familyCombo(Side::LowPass)->currentText(), QStringLiteral("宁克-锐"));
}

void TestHLPDlg::typedFrequency_data()
{
    // Each row types a value into one of output 0's fields, then gives what output 0 stores and
    // where linked output 1's high-pass and low-pass end up.
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<bool>("hpOff");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("linkedHp");
    QTest::addColumn<int>("linkedLp");
    // Output 1 moves by the same difference, at 20 at the least and never
    // above its own low-pass.
    QTest::newRow("high-pass") << true << false << "400" << 400 << 330 << 20000;
    // 8000 is held at output 0's low-pass of 5000, so the change applied is 4900 and output 1's
    // high-pass goes from 30 to 4930.
    QTest::newRow("high-pass above the low-pass stops there") << true << false << "8000" << 5000 << 4930 << 20000;
    // 50 is -50 from 100, so output 1 would reach -20 and stops at 20.
    QTest::newRow("linked high-pass stops at 20") << true << false << "50" << 50 << 20 << 20000;
    // 3000 is -2000 from 5000, which takes output 1's low-pass from 20000 to 18000.
    QTest::newRow("low-pass") << false << false << "3000" << 3000 << 30 << 18000;
    // 60 is raised to output 0's high-pass of 100, a change of -4900, so output 1's low-pass lands
    // at 15100.
    QTest::newRow("low-pass below the high-pass stops there") << false << false << "60" << 100 << 30 << 15100;
    // The switched-off high-pass field reads 20, but the bound is the saved 100, so the result
    // matches the row above.
    QTest::newRow("low-pass below a switched-off high-pass's saved frequency")
        << false << true << "60" << 100 << 30 << 15100;
}

void TestHLPDlg::typedFrequency()
{
    QFETCH(bool, highPass);
    QFETCH(bool, hpOff);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(int, linkedHp);
    QFETCH(int, linkedLp);
    if (hpOff) {
        off(0).hpOff = 1;
        off(0).setHpSaved(100);
        xo(0).setHpFreq(20);
    }
    makePane();
    // The spy starts after the pane is open, so only the typed edit is counted.
    QSignalSpy changed(m_pane, &HLP_Dlg::hlpChanged);
    const Side side = highPass ? Side::HighPass : Side::LowPass;
    typeInto(m_pane->frequencySpin(side), typed);

    QCOMPARE(int(highPass ? xo(0).hpFreq() : xo(0).lpFreq()), stored);
    QCOMPARE(m_pane->frequencySpin(side)->value(), stored);
    QCOMPARE(int(xo(1).hpFreq()), linkedHp);
    QCOMPARE(int(xo(1).lpFreq()), linkedLp);
    // One typed value gives exactly one hlpChanged, carrying 31 for the high-pass side and 32 for
    // the low-pass side.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), highPass ? 31 : 32);
}

void TestHLPDlg::sideOffAndOn()
{
    // Gives output 1 a high-pass of its own, so its saved value can be told apart from output 0's
    // 100.
    xo(1).setHpFreq(300);
    makePane();
    QSignalSpy changed(m_pane, &HLP_Dlg::hlpChanged);
    ComBoxBtn *slope = m_pane->slopeCombo(Side::HighPass);
    NumSpin *hp = m_pane->frequencySpin(Side::HighPass);

    chooseEntry(slope, ModelEdit::kSlopeOffIndex);
    QCOMPARE(int(off(0).hpOff), 1);
    QCOMPARE(int(off(0).hpSaved()), 100);
    QCOMPARE(int(xo(0).hpFreq()), 20);
    QCOMPARE(int(xo(0).hpSlope), 1);        // the slope is kept
    QCOMPARE(hp->value(), 20);
    QVERIFY(!hp->isEnabled());
    QCOMPARE(int(off(1).hpOff), 1);         // the linked output too
    QCOMPARE(int(off(1).hpSaved()), 300);
    QCOMPARE(changed.count(), 1);
    // A switch off or on signals -1 instead of a side code.
    QCOMPARE(changed.first().at(0).toInt(), -1);

    // Back on at 18 dB: the saved frequency, bounded by the low-pass.
    xo(0).setLpFreq(80);
    // Entry 2 is 18dB/Oct: the side turns on with slope code 2 and takes back its saved 100, held
    // down to the new low-pass of 80.
    chooseEntry(slope, 2);
    QCOMPARE(int(off(0).hpOff), 0);
    QCOMPARE(int(xo(0).hpFreq()), 80);
    QCOMPARE(int(xo(0).hpSlope), 2);
    QCOMPARE(hp->value(), 80);
    QVERIFY(hp->isEnabled());
    // Output 1 gets its saved 300 back unchanged, since its own low-pass is still 20000, and it
    // follows the slope code.
    QCOMPARE(int(xo(1).hpFreq()), 300);
    QCOMPARE(int(xo(1).hpSlope), 2);
    QCOMPARE(changed.count(), 2);
}

void TestHLPDlg::familyAndFirstOrder()
{
    makePane();
    QSignalSpy changed(m_pane, &HLP_Dlg::hlpChanged);
    ComBoxBtn *family = m_pane->familyCombo(Side::LowPass);
    // A family choice on the low-pass side writes both linked outputs and signals 32.
    chooseEntry(family, 2);
    QCOMPARE(int(xo(0).lpFamily), 2);
    QCOMPARE(int(xo(1).lpFamily), 2);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), 32);

    // 6 dB/Oct: the list reads "空" and cannot be used; 12 dB/Oct shows the
    // stored family again. The family itself is never touched.
    chooseEntry(m_pane->slopeCombo(Side::LowPass), 0);
    QCOMPARE(int(xo(0).lpSlope), 0);
    QCOMPARE(family->currentText(), QStringLiteral("空"));
    QVERIFY(!family->isEnabled());
    // The pane only shows "空"; the stored low-pass family stays 2, which is why 12 dB/Oct shows
    // Bessel again.
    QCOMPARE(int(xo(0).lpFamily), 2);
    chooseEntry(m_pane->slopeCombo(Side::LowPass), 1);
    QCOMPARE(family->currentText(), QStringLiteral("贝塞尔"));
    QVERIFY(family->isEnabled());
    // "空" is no family a user can choose.
    QVERIFY(!(family->model()->flags(family->model()->index(3, 0)) & Qt::ItemIsEnabled));
}

// Each row stores a code the list does not offer, so the list opens with no current entry, and
// even the first entry must count as a change when chosen.
void TestHLPDlg::unofferedCodeTakesEveryChoice_data()
{
    QTest::addColumn<bool>("slope"); // the slope list, else the family list
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("signalled");
    // The first entry is the one an unknown code used to stand for.
    QTest::newRow("slope 5, 6 dB/Oct chosen") << true << 5 << 0 << -1;
    // A slope choice signals -1, like a switch off or on, while a family choice on the high-pass
    // side signals 31.
    QTest::newRow("slope 7, 24 dB/Oct chosen") << true << 7 << 3 << -1;
    QTest::newRow("family 3, Link-Ril chosen") << false << 3 << 0 << 31;
    QTest::newRow("family 200, Bessel chosen") << false << 200 << 2 << 31;
}

void TestHLPDlg::unofferedCodeTakesEveryChoice()
{
    QFETCH(bool, slope);
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(int, signalled);
    (slope ? xo(0).hpSlope : xo(0).hpFamily) = uint8_t(stored);
    makePane();
    ComBoxBtn *list =
        slope ? m_pane->slopeCombo(Side::HighPass) : m_pane->familyCombo(Side::HighPass);
    // Index -1 means no entry matched the stored code, so choosing any entry is a real change.
    QCOMPARE(list->currentIndex(), -1);
    QSignalSpy changed(m_pane, &HLP_Dlg::hlpChanged);

    chooseEntry(list, chosen);
    QCOMPARE(int(slope ? xo(0).hpSlope : xo(0).hpFamily), chosen);
    QCOMPARE(int(slope ? xo(1).hpSlope : xo(1).hpFamily), chosen); // linked
    QCOMPARE(list->currentIndex(), chosen);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toInt(), signalled);
}

void TestHLPDlg::refreshWritesNothingAndKeepsTheNextChoice()
{
    makePane();
    QSignalSpy changed(m_pane, &HLP_Dlg::hlpChanged);
    // Another output's data, shown by a switch of the output and a language
    // change: the lists move, nothing is written.
    xo(2).hpSlope = 3;
    // Output 2's data are changed before the switch, so the refresh has something different to
    // show.
    xo(2).lpFamily = 2;
    off(2).lpOff = 1;
    g_CurOutput = 2;
    PresetData before;
    // A raw byte copy of the whole preset, so any write by the refresh or the language change
    // shows up in the memcmp.
    std::memcpy(&before, &g_CurData, sizeof before);
    m_pane->refreshPane(true);
    m_pane->retranslate();
    QCOMPARE(std::memcmp(&before, &g_CurData, sizeof before), 0);
    QCOMPARE(changed.count(), 0);
    // Output 2's low-pass is off, so after the switch the low-pass slope list sits on the off
    // entry without anything being written.
    QCOMPARE(m_pane->slopeCombo(Side::LowPass)->currentIndex(), ModelEdit::kSlopeOffIndex);

    // The user's first choice right after the switch counts.
    chooseEntry(m_pane->familyCombo(Side::HighPass), 2);
    // The first choice after the refresh writes output 2, the current output, and is not swallowed
    // as part of the refresh.
    QCOMPARE(int(xo(2).hpFamily), 2);
    QCOMPARE(changed.count(), 1);
}

void TestHLPDlg::focusFreqSpin()
{
    makePane();
    // The model changes after the pane opened, so the field still shows the old 5000 until it is
    // reloaded.
    xo(0).setLpFreq(7000);          // dragged on the graph
    // Code 5 leaves the low-pass field alone, while 32, the code hlpChanged uses for the low-pass,
    // reloads it with 7000 and focuses it.
    m_pane->focusFreqSpin(5);
    QCOMPARE(m_pane->frequencySpin(Side::LowPass)->value(), 5000);
    m_pane->focusFreqSpin(32);
    QCOMPARE(m_pane->frequencySpin(Side::LowPass)->value(), 7000);
    // Focus can arrive only after events are processed, so the check retries instead of testing
    // once.
    QTRY_VERIFY(m_pane->frequencySpin(Side::LowPass)->hasFocus());
    // Reloading the field writes nothing back: the model keeps the value dragged on the graph.
    QCOMPARE(int(xo(0).lpFreq()), 7000);
}

void TestHLPDlg::lockedDataTakeNoEdit()
{
    makePane();
    QSignalSpy changed(m_pane, &HLP_Dlg::hlpChanged);
    // Locked while the pane is open and usable: the edit path refuses, the
    // field shows the model again.
    g_Locked = true;
    PresetData before;
    std::memcpy(&before, &g_CurData, sizeof before);
    typeInto(m_pane->frequencySpin(Side::HighPass), QStringLiteral("700"));
    chooseEntry(m_pane->slopeCombo(Side::LowPass), ModelEdit::kSlopeOffIndex);
    chooseEntry(m_pane->familyCombo(Side::HighPass), 2);
    QCOMPARE(std::memcmp(&before, &g_CurData, sizeof before), 0);
    QCOMPARE(changed.count(), 0);
    // Each refused edit puts the field back to the model's value: 100 Hz, 24dB/Oct and
    // Butterworth.
    QCOMPARE(m_pane->frequencySpin(Side::HighPass)->value(), 100);
    QCOMPARE(m_pane->slopeCombo(Side::LowPass)->currentText(), QStringLiteral("24dB/Oct"));
    QCOMPARE(m_pane->familyCombo(Side::HighPass)->currentText(), QStringLiteral("巴特沃斯"));

    // Locked as a pane: no mouse reaches it.
    m_pane->setPaneLocked(true);
    // The click goes to the spin box's inner line edit, where a click would normally give focus.
    QTest::mouseClick(m_pane->frequencySpin(Side::HighPass)->findChild<QLineEdit *>(), Qt::LeftButton);
    QVERIFY(!m_pane->frequencySpin(Side::HighPass)->hasFocus());
}

VX_TEST_MAIN(TestHLPDlg, testmain::widgets())
#include "tst_hlpdlg.moc"
