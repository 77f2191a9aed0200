// Input-source pane: the source tables both ways, a choice with its
// status-report hold and master-volume refresh, refreshes that never write
// a source (one the list does not offer shows no entry, and any choice then
// counts), and the mixer source colour.
#include <QtTest>

#include "ComBoxBtn.h"
#include "records/DeviceData.h"
#include "InputSourceDlg.h"
#include "MainGain_Dlg.h"
#include "edit/ModelEdit.h"
#include "tst_panesuite.h"
#include "UiGlobals.h"
#include "tst_main.h"
#include "tst_panesupport.h"

using namespace panetest;

class TestInputSourceDlg : public PaneSuite<InputSourceDlg>
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sourceTables();
    void refreshShows_data();
    void refreshShows();
    void choiceIsWritten();
    void unofferedSourceTakesEveryChoice_data();
    void unofferedSourceTakesEveryChoice();
    void refreshesWriteNothing();
    void mixerSource();

private:
    void makePane();
};

void TestInputSourceDlg::initTestCase()
{
    g_ThemePublic = QStringLiteral(":/Theme/Default/Public/");
}

void TestInputSourceDlg::init()
{
    ModelFixture::reset();
    setDefaultSys(g_CurSys);
    g_CurSys.b[kSysSource] = kSourceHighLevel;
    g_CurSys.b[kSysMixSource] = kSourceOptical;
    g_Locked = false;
}

void TestInputSourceDlg::cleanup()
{
    closeHost();
}

void TestInputSourceDlg::makePane()
{
    // The form's full size: the test reaches the hidden mixer list too.
    openPane({460, 220}, {0, 0, 457, 208});
}

void TestInputSourceDlg::sourceTables()
{
    const int input[] = {kSourceHighLevel, kSourceBluetooth, kSourcePlayer};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(InputSourceDlg::inputSourceCode(i), input[i]);
        QCOMPARE(InputSourceDlg::inputSourceIndex(input[i]), i);
    }
    QCOMPARE(InputSourceDlg::inputSourceCode(-1), -1);
    QCOMPARE(InputSourceDlg::inputSourceCode(3), -1);
    for (int other : {int(kSourceOptical), int(kSourceLowLevel), 4, int(kSourceOff), -1})
        QCOMPARE(InputSourceDlg::inputSourceIndex(other), -1);
    const int mixer[] = {kSourceHighLevel, kSourceLowLevel, kSourceOptical, kSourceBluetooth, kSourceOff};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(InputSourceDlg::mixerSourceCode(i), mixer[i]);
    QCOMPARE(InputSourceDlg::mixerSourceCode(5), -1);
}

void TestInputSourceDlg::refreshShows_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("high level") << int(kSourceHighLevel) << "高电平";
    QTest::newRow("bluetooth") << int(kSourceBluetooth) << "蓝牙";
    QTest::newRow("player") << int(kSourcePlayer) << "播放器";
    // A source the list does not offer shows no entry.
    QTest::newRow("optical is not offered") << int(kSourceOptical) << "";
    QTest::newRow("low level is not offered") << int(kSourceLowLevel) << "";
    QTest::newRow("an unknown code") << 9 << "";
}

void TestInputSourceDlg::refreshShows()
{
    QFETCH(int, source);
    QFETCH(QString, text);
    CountingHost host;
    makePane();
    // The list shows another entry first: the refresh moves it.
    m_pane->showReportedSource(kSourcePlayer);
    g_CurSys.b[kSysSource] = uint8_t(source);
    const SysData before = g_CurSys;
    m_pane->refreshPane(false);
    QCOMPARE(m_pane->inputCombo()->currentText(), text);
    QCOMPARE(m_pane->inputCombo()->lineEdit()->text(), text);
    QCOMPARE(m_pane->inputCombo()->currentIndex(),
             text.isEmpty() ? -1 : m_pane->inputCombo()->findText(text));
    // Shown, never written: the stored source stays, nothing is held.
    QCOMPARE(std::memcmp(before.b, g_CurSys.b, sizeof before.b), 0);
    QCOMPARE(host.lampHolds, 0);
}

void TestInputSourceDlg::choiceIsWritten()
{
    CountingHost host;
    makePane();
    // The master volume belongs to the source: its pane follows the choice.
    g_CurSys.b[ModelEdit::masterVolumeByte(kSourceBluetooth)] = 33;
    MainGain_Dlg volume;
    volume.refreshFromData();
    ChangeDelivery delivery;
    delivery.panes = {&volume};
    chooseEntry(m_pane->inputCombo(), 1);
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourceBluetooth));
    QCOMPARE(host.lampHolds, 1);
    QTRY_COMPARE(volume.gainSpin()->value(), 33);

    // The model already holds the chosen source (the list showed another):
    // nothing is written or held.
    g_CurSys.b[kSysSource] = kSourcePlayer;
    chooseEntry(m_pane->inputCombo(), 2);
    QCOMPARE(host.lampHolds, 1);
}

void TestInputSourceDlg::unofferedSourceTakesEveryChoice_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("written");
    // "高电平" is the entry such a source used to be shown as.
    QTest::newRow("optical, high level chosen")
        << int(kSourceOptical) << 0 << int(kSourceHighLevel);
    QTest::newRow("low level, high level chosen")
        << int(kSourceLowLevel) << 0 << int(kSourceHighLevel);
    QTest::newRow("low level, player chosen") << int(kSourceLowLevel) << 2 << int(kSourcePlayer);
}

void TestInputSourceDlg::unofferedSourceTakesEveryChoice()
{
    QFETCH(int, stored);
    QFETCH(int, chosen);
    QFETCH(int, written);
    CountingHost host;
    g_CurSys.b[kSysSource] = uint8_t(stored);
    makePane();
    QCOMPARE(m_pane->inputCombo()->currentIndex(), -1);
    chooseEntry(m_pane->inputCombo(), chosen);
    QCOMPARE(int(g_CurSys.b[kSysSource]), written);
    QCOMPARE(m_pane->inputCombo()->currentIndex(), chosen);
    QCOMPARE(host.lampHolds, 1);
}

void TestInputSourceDlg::refreshesWriteNothing()
{
    CountingHost host;
    makePane();
    const SysData before = g_CurSys;
    m_pane->showReportedSource(kSourceBluetooth);
    QCOMPARE(m_pane->inputCombo()->currentText(), QStringLiteral("蓝牙"));
    m_pane->retranslate();
    QCOMPARE(m_pane->inputCombo()->count(), 3);
    QCOMPARE(m_pane->mixerCombo()->count(), 5);
    QCOMPARE(m_pane->inputCombo()->currentText(), QStringLiteral("高电平"));
    QCOMPARE(std::memcmp(before.b, g_CurSys.b, sizeof before.b), 0);
    QCOMPARE(host.lampHolds, 0);

    // Right after a language change the user's choice counts.
    chooseEntry(m_pane->inputCombo(), 2);
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourcePlayer));
    QCOMPARE(host.lampHolds, 1);
}

void TestInputSourceDlg::mixerSource()
{
    CountingHost host;
    makePane();
    ComBoxBtn *mixer = m_pane->mixerCombo();
    chooseEntry(mixer, 4);
    QCOMPARE(int(g_CurSys.b[kSysMixSource]), int(kSourceOff));
    QCOMPARE(host.lampHolds, 1);
    QVERIFY(mixer->styleSheet().startsWith(QStringLiteral("color:#fff;")));
    // Red exactly when it equals the input source.
    chooseEntry(mixer, 0);
    QCOMPARE(int(g_CurSys.b[kSysMixSource]), int(kSourceHighLevel));
    QVERIFY(mixer->styleSheet().startsWith(QStringLiteral("color:#f00;")));
}

VX_TEST_MAIN(TestInputSourceDlg, testmain::widgets())
#include "tst_inputsourcedlg.moc"
