// Master-volume pane: the volume of the current source and the master sound
// shown and edited with the slider, the field and the mute button, the
// status-report hold, and edits while the tuning data are locked.
#include <QtTest>

#include "records/DeviceData.h"
#include "MainGain_Dlg.h"
#include "edit/ModelEdit.h"
#include "NumSpin.h"
#include "tst_panesuite.h"
#include "PixmapSlider.h"
#include "UiGlobals.h"
#include "myPushButton.h"
#include "tst_panesupport.h"

#include <QSignalSpy>

#include "tst_main.h"

using namespace panetest;

namespace {

// Bytes 2 to 7 each hold 40; the wanted volume then goes to byte 7 for the player, to byte 2 plus
// the code for sources up to the low level, and to no byte for any other code, such as 4.
void systemModel(int source, int volume, bool soundOn)
{
    ModelFixture::reset();
    QMutexLocker lock(&g_ModelMutex);
    setDefaultSys(g_CurSys);
    for (int i = 2; i < 8; ++i)
        g_CurSys.b[i] = 40;
    g_CurSys.b[kSysSource] = uint8_t(source);
    if (source == kSourcePlayer)
        g_CurSys.b[7] = uint8_t(volume);
    else if (source <= kSourceLowLevel)
        g_CurSys.b[2 + source] = uint8_t(volume);
    g_CurSys.b[kSysSoundOn] = soundOn ? 1 : 0;
    g_Locked = false;
}

} // namespace

// Each case builds its own model through systemModel before opening the pane, and cleanup() closes
// the pane again.
class TestMainGainDlg : public PaneSuite<MainGain_Dlg>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void refreshShows_data();
    void refreshShows();
    void volumeEdits_data();
    void volumeEdits();
    void muteButton();

private:
    void makePane();
};

void TestMainGainDlg::initTestCase()
{
    g_ThemeOutput = QStringLiteral(":/Theme/Default/Output/");
}

void TestMainGainDlg::cleanup()
{
    closeHost();
}

void TestMainGainDlg::makePane()
{
    openPane({120, 220}, {0, 0, 94, 184});
}

void TestMainGainDlg::refreshShows_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("soundOn");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("text");
    // The shown value is the dB reading plus 60, so 60 reads 0dB, 66 reads 6dB and 35 reads -25dB.
    QTest::newRow("high level at 0 dB") << int(kSourceHighLevel) << 60 << true << 60 << "0dB";
    QTest::newRow("bluetooth at +6 dB, muted") << int(kSourceBluetooth) << 66 << false << 66 << "6dB";
    QTest::newRow("player at -25 dB") << int(kSourcePlayer) << 35 << true << 35 << "-25dB";
    // Value 0 reads "关闭" instead of a dB figure.
    QTest::newRow("optical off") << int(kSourceOptical) << 0 << true << 0 << "关闭";
    // Source 4 gets no byte in systemModel, so the pane shows 0 and the text "关闭".
    QTest::newRow("source 4 has no volume") << 4 << 50 << true << 0 << "关闭";
}

void TestMainGainDlg::refreshShows()
{
    QFETCH(int, source);
    QFETCH(int, volume);
    QFETCH(bool, soundOn);
    QFETCH(int, shown);
    QFETCH(QString, text);
    systemModel(source, volume, soundOn);
    makePane();
    QCOMPARE(m_pane->gainSlider()->value(), shown);
    QCOMPARE(m_pane->gainSpin()->value(), shown);
    QCOMPARE(m_pane->gainSpin()->displayedText(), text);
    QCOMPARE(m_pane->muteButton()->isSelected(), soundOn);
    // Only a full refresh reads the system settings.
    g_CurSys.b[kSysSoundOn] = soundOn ? 0 : 1;
    m_pane->refreshPane(true);
    QCOMPARE(m_pane->muteButton()->isSelected(), soundOn);
}

void TestMainGainDlg::volumeEdits_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("volume");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("typed");     // empty: a click below the slider's handle
    QTest::addColumn<int>("stored");        // -1: no volume byte
    QTest::addColumn<int>("shown");
    // Every row starts muted.
    QTest::newRow("slider step un-mutes") << int(kSourceBluetooth) << 30 << false << "" << 29 << 29;
    // One step down from 1 reaches 0, the off value, and 0 is stored like any other volume.
    QTest::newRow("slider to off stores 0 and un-mutes") << int(kSourceHighLevel) << 1 << false << "" << 0 << 0;
    // -12 dB plus 60 gives 48.
    QTest::newRow("typed dB") << int(kSourcePlayer) << 30 << false << "-12" << 48 << 48;
    // 9 dB would be 69; the field stops at 66, which is +6 dB.
    QTest::newRow("typed above +6 dB is clamped") << int(kSourcePlayer) << 30 << false << "9" << 66 << 66;
    // No byte is written and the field shows 0, yet the edit still switches the sound on.
    QTest::newRow("no volume byte: nothing stored, un-mutes") << 4 << 0 << false << "-20" << -1 << 0;
    // -3 dB gives 57, written to the low-level byte even though g_Locked is set.
    QTest::newRow("usable while the tuning data are locked") << int(kSourceLowLevel) << 50 << true << "-3" << 57 << 57;
}

void TestMainGainDlg::volumeEdits()
{
    QFETCH(int, source);
    QFETCH(int, volume);
    QFETCH(bool, locked);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(int, shown);
    systemModel(source, volume, false);
    g_Locked = locked;
    makePane();
    // Kept so the loop below can prove that only the source's own byte changed.
    const SysData before = g_CurSys;
    QSignalSpy stopLamp(m_pane, &MainGain_Dlg::stopLamp);

    if (typed.isEmpty()) {
        PixmapSlider *s = m_pane->gainSlider();
        // Maximum at the top: below the handle is one step down.
        const QPoint below(s->width() / 2, qMin(s->height() - 1, s->handleRect().bottom() + 3));
        QTest::mouseClick(s, Qt::LeftButton, {}, below);
    } else {
        typeInto(m_pane->gainSpin(), typed);
    }

    // Each edit emits stopLamp exactly once, whether it comes from the slider or from typing.
    QCOMPARE(stopLamp.count(), 1);
    QCOMPARE(int(g_CurSys.b[kSysSoundOn]), 1);
    QVERIFY(m_pane->muteButton()->isSelected());
    for (int i = 2; i < 8; ++i) {
        // When stored is -1 no byte counts as the source's own, so all six bytes must equal their
        // earlier values.
        const bool own = stored >= 0 && i == ModelEdit::masterVolumeByte(source);
        QCOMPARE(int(g_CurSys.b[i]), own ? stored : int(before.b[i]));
    }
    QCOMPARE(m_pane->gainSpin()->value(), shown);
    QCOMPARE(m_pane->gainSlider()->value(), shown);
}

void TestMainGainDlg::muteButton()
{
    CountingHost host;
    systemModel(kSourceHighLevel, 60, true);
    g_Locked = true;        // the lock does not reach the master sound
    makePane();
    myPushButton *mute = m_pane->muteButton();
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(int(g_CurSys.b[kSysSoundOn]), 0);
    QVERIFY(!mute->isSelected());
    // Each click is held once for the status report, so two clicks give two holds.
    QCOMPARE(host.lampHolds, 1);
    QTest::mouseClick(mute, Qt::LeftButton);
    QCOMPARE(int(g_CurSys.b[kSysSoundOn]), 1);
    QVERIFY(mute->isSelected());
    QCOMPARE(host.lampHolds, 2);
    // The high-level volume set by systemModel is untouched by either click.
    QCOMPARE(int(g_CurSys.b[3]), 60);
}

VX_TEST_MAIN(TestMainGainDlg, testmain::widgets())
#include "tst_maingaindlg.moc"
