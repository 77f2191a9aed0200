// Advanced options dialog: the stored settings shown at opening, the two
// switches and the attenuation field writing their system bytes, the hidden
// fields writing theirs, key navigation that keeps to the shown field, and
// no edit of locked data.
#include <QtTest>

#include "AdvDlg.h"
#include "records/DeviceData.h"
#include "NumSpin.h"
#include "tst_panesupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "tst_main.h"

using namespace panetest;

namespace {

// Reads one system byte from the global g_CurSys as an int, so comparisons against plain numbers
// need no casts.
int byteOf(int b) { return g_CurSys.b[b]; }

} // namespace

// Each slot opens a fresh dialog over the system bytes that init sets, and cleanup deletes it
// before the next slot.
class TestAdvDlg : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openingShowsStoredSettings();
    void switchesWriteTheirBytes_data();
    void switchesWriteTheirBytes();
    void attenuationField();
    void hiddenFieldsWriteTheirBytes();
    void keysKeepToTheShownField();
    void lockedDataRefuseEdits();

private:
    void openDialog();
    // Looks a spin field up among the dialog's children by its object name, as the dialog names
    // them.
    NumSpin *field(const char *name) { return m_dlg->findChild<NumSpin *>(name); }
    QPushButton *button(const char *name) { return m_dlg->findChild<QPushButton *>(name); }
    // Hands one key to the dialog through handKey and returns whether it was taken; the tests show
    // that with no field focused, Escape is taken only when keyStatus is true.
    bool press(int key, bool keyStatus = false) { return handKey(m_dlg, key, keyStatus); }

    // Owned by the test: created by openDialog, deleted and reset to null in cleanup.
    AdvDlg *m_dlg = nullptr;
};

void TestAdvDlg::init()
{
    // Starts from the default system data, then sets the bytes the slots depend on: noise gate 55
    // shows its switch on, amplifier 0 shows off.
    setDefaultSys(g_CurSys);
    g_Locked = false;
    g_CurSys.b[kSysNoiseGate] = 55;
    g_CurSys.b[kSysAmpSwitch] = 0;
    // The field shows 100 minus this byte as a ratio: 30 shows "70%", and typing 80 later stores
    // 20.
    g_CurSys.b[kSysMainAtten] = 30;
    g_CurSys.b[kSysMixStart] = 2;
    g_CurSys.b[kSysMixDelayOpen] = 10;
}

void TestAdvDlg::cleanup()
{
    delete m_dlg;
    m_dlg = nullptr;
}

void TestAdvDlg::openDialog()
{
    panetest::openDialog(m_dlg);
}

void TestAdvDlg::openingShowsStoredSettings()
{
    // Snapshot taken before opening, so any byte the dialog wrote while filling its controls would
    // show up in the memcmp.
    const SysData before = g_CurSys;
    openDialog();
    QCOMPARE(m_dlg->size(), QSize(270, 210));
    QVERIFY(m_dlg->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(shownText(field("QSpin_MainSourceDec")), QStringLiteral("70%"));
    QVERIFY(button("QBtn_InputNoise")->isChecked());     // 55: on
    QVERIFY(!button("QBtn_AMP_Switch")->isChecked());
    for (const char *hidden : {"QSpin_noise", "QSpin_MixerStart", "QSpin_MixDelayOpen"})
        QVERIFY(!field(hidden)->isVisible());
    QVERIFY(field("QSpin_MainSourceDec")->isVisible());
    QVERIFY(std::memcmp(before.b, g_CurSys.b, sizeof before.b) == 0);   // showing writes nothing
}

void TestAdvDlg::switchesWriteTheirBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("byte");
    QTest::newRow("noise gate") << "QBtn_InputNoise" << int(kSysNoiseGate);
    QTest::newRow("amplifier") << "QBtn_AMP_Switch" << int(kSysAmpSwitch);
}

void TestAdvDlg::switchesWriteTheirBytes()
{
    QFETCH(QString, name);
    QFETCH(int, byte);
    openDialog();
    QPushButton *b = m_dlg->findChild<QPushButton *>(name);
    // Reading the starting state lets one expectation cover both rows: the noise gate starts on
    // (55) and its first click writes 0, the amplifier starts off (0) and its first click writes
    // 1.
    const bool on = b->isChecked();
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(byteOf(byte), on ? 0 : 1);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(byteOf(byte), on ? 1 : 0);
    QCOMPARE(b->isChecked(), on);
    // The attenuation byte stays at 30, so a switch click writes only its own byte.
    QCOMPARE(byteOf(kSysMainAtten), 30);
}

void TestAdvDlg::attenuationField()
{
    openDialog();
    NumSpin *spin = field("QSpin_MainSourceDec");
    typeInto(spin, QStringLiteral("80"));
    QCOMPARE(byteOf(kSysMainAtten), 20);
    QCOMPARE(shownText(spin), QStringLiteral("80%"));
    // Up raises the shown ratio: the stored byte goes down.
    QTRY_VERIFY(spin->hasFocus());
    QVERIFY(press(Qt::Key_Up));
    QCOMPARE(byteOf(kSysMainAtten), 19);
    QVERIFY(press(Qt::Key_Down));
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(byteOf(kSysMainAtten), 21);
    QCOMPARE(byteOf(kSysNoiseGate), 55);
    QCOMPARE(byteOf(kSysAmpSwitch), 0);
}

void TestAdvDlg::hiddenFieldsWriteTheirBytes()
{
    openDialog();
    // The threshold field: its value also shows on the switch.
    field("QSpin_noise")->setCheckedValue(1);
    field("QSpin_noise")->stepDownValue();
    QCOMPARE(byteOf(kSysNoiseGate), 0);
    QVERIFY(!button("QBtn_InputNoise")->isChecked());
    field("QSpin_MixerStart")->setCheckedValue(2);
    field("QSpin_MixerStart")->stepUpValue();
    QCOMPARE(byteOf(kSysMixStart), 3);
    field("QSpin_MixDelayOpen")->setCheckedValue(10);
    field("QSpin_MixDelayOpen")->stepUpValue();
    QCOMPARE(byteOf(kSysMixDelayOpen), 11);
}

void TestAdvDlg::keysKeepToTheShownField()
{
    openDialog();
    // No field focused: only Return, Enter and Escape with the key status.
    m_dlg->setFocus();
    QVERIFY(!press(Qt::Key_Right));
    QVERIFY(!press(Qt::Key_Escape));
    QVERIFY(press(Qt::Key_Escape, true));
    // A real Escape click, not through handKey, leaves the dialog open.
    QTest::keyClick(m_dlg, Qt::Key_Escape);
    QVERIFY(m_dlg->isVisible());

    NumSpin *spin = field("QSpin_MainSourceDec");
    spin->setFocus();
    QTRY_VERIFY(spin->hasFocus());
    // With a single shown field, Right, Left and Return are taken but the focus has nowhere else
    // to go.
    for (int key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return}) {
        QVERIFY(press(key));
        QVERIFY(spin->hasFocus());
    }
    // Return takes the typed text although the focus stays.
    spin->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(spin->findChild<QLineEdit *>(), QStringLiteral("45"));
    QVERIFY(press(Qt::Key_Return));
    // Typed 45% is stored as 100 - 45 = 55.
    QCOMPARE(byteOf(kSysMainAtten), 55);
    QVERIFY(spin->hasFocus());
    // A key the dialog does not handle returns false.
    QVERIFY(!press(Qt::Key_A));
}

void TestAdvDlg::lockedDataRefuseEdits()
{
    openDialog();
    const SysData before = g_CurSys;
    // The lock is set only after the dialog has opened and the snapshot is taken, so each edit
    // below meets locked data.
    g_Locked = true;
    QTest::mouseClick(button("QBtn_InputNoise"), Qt::LeftButton);
    QTest::mouseClick(button("QBtn_AMP_Switch"), Qt::LeftButton);
    typeInto(field("QSpin_MainSourceDec"), QStringLiteral("10"));
    field("QSpin_MixerStart")->stepUpValue();
    field("QSpin_noise")->stepUpValue();
    g_Locked = false;
    QVERIFY(std::memcmp(before.b, g_CurSys.b, sizeof before.b) == 0);
    // The controls show what is stored.
    QVERIFY(button("QBtn_InputNoise")->isChecked());
    QVERIFY(!button("QBtn_AMP_Switch")->isChecked());
    QCOMPARE(shownText(field("QSpin_MainSourceDec")), QStringLiteral("70%"));
}

VX_TEST_MAIN(TestAdvDlg, testmain::widgets())
#include "tst_advdlg.moc"
