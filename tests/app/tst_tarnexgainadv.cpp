// The channel-gain and advanced dialogs run by the main window, against the
// simulated processor: a gain row's edit and an advanced switch reach the
// processor as frames, the main window's keys and wheel reach the open
// dialogs, a refresh reaches the gain rows, and locked data refuse both the
// opening and the edits of a dialog that is already open.
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "AdvDlg.h"
#include "CH_GainDlg.h"
#include "CH_OutRoute.h"
#include "records/ChannelTables.h"
#include "protocol/DeviceFrames.h"
#include "NumSpin.h"
#include "SingleGainForm.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <functional>

namespace {

// One notch over the field, as the window system delivers it.
void turnWheel(QWidget *w, int delta)
{
    input::wheelNotch(w, delta > 0 ? 1 : -1);
}

} // namespace

class TestTarnexGainAdv : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gainRowEditReachesTheProcessor();
    void advancedSwitchReachesTheProcessor();
    void lockedDataRefuseBothDialogs();

private:
    SimDevice *device() { return simDevice(); }
    OutputMainItem lastMainWrite(int output);
};

void TestTarnexGainAdv::init()
{
    openWindow();
}

void TestTarnexGainAdv::cleanup()
{
    closeWindow();
}

OutputMainItem TestTarnexGainAdv::lastMainWrite(int output)
{
    OutputMainItem m{};
    const QByteArray item = lastWritePayload(kClassOutput, output, kOutMain);
    if (item.size() >= int(sizeof m))
        std::memcpy(&m, item.constData(), sizeof m);
    return m;
}

void TestTarnexGainAdv::gainRowEditReachesTheProcessor()
{
    QVERIFY(!m_w->findChild<QPushButton *>("QBtn_CHGain")->isVisible());
    QVERIFY(connectRock(m_w, false));
    ModelFixture::build().gainLinked({0, 1}, 1).output(1).muted();
    qApp->installEventFilter(m_w);
    whileModalOpen<CH_GainDlg>([this] { m_w->on_QBtn_CHGain_clicked(); }, [this](CH_GainDlg *dlg) {
        QCOMPARE(m_w->gainDialog(), dlg);
        const int own = dlg->row(0)->gainSpin()->value();
        const int before = dlg->row(1)->gainSpin()->value();
        // Output 1 to -10 dB: both group members move and are sent, output 2
        // un-muted; its strip shows it.
        panetest::typeInto(dlg->row(0)->gainSpin(), QStringLiteral("-10"));
        const int diff = 500 - own;
        QVERIFY(waitUntil([&] {
            return lastMainWrite(0).gain() == 500
                   && lastMainWrite(1).gain() == before + diff && lastMainWrite(1).soundOn == 1;
        }));
        QCOMPARE(m_w->strip(1)->gainSpin()->value(), before + diff);
        // The main window's filter: Return on a field moved to the next one;
        // a wheel turn steps the focused field by one raw step.
        QTRY_VERIFY(dlg->row(1)->gainSpin()->hasFocus());
        turnWheel(dlg->row(1)->gainSpin(), -120);
        QCOMPARE(dlg->row(1)->gainSpin()->value(), before + diff - 1);
        QVERIFY(waitUntil([&] { return lastMainWrite(0).gain() == 499; }));
        QTest::keyClick(dlg->row(1)->gainSpin()->findChild<QLineEdit *>(), Qt::Key_Escape);
        QVERIFY(dlg->isVisible());
        // A device refresh while open reaches the rows.
        ModelFixture::build().output(4).gain(123);
        m_w->refreshChannelData(false);
        QCOMPARE(dlg->row(4)->gainSpin()->value(), 123);
    });
    QVERIFY(!m_w->gainDialog());
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexGainAdv::advancedSwitchReachesTheProcessor()
{
    QVERIFY(connectRock(m_w, false));
    qApp->installEventFilter(m_w);
    whileModalOpen<AdvDlg>([this] { m_w->showAdvancedDialog(); }, [this](AdvDlg *dlg) {
        QCOMPARE(m_w->advancedDialog(), dlg);
        auto *amp = dlg->findChild<QPushButton *>("QBtn_AMP_Switch");
        const bool on = amp->isChecked();
        QTest::mouseClick(amp, Qt::LeftButton);
        QVERIFY(waitUntil([&] {
            const QByteArray item = lastWritePayload(kClassSys, kSysMisc);
            return item.size() >= 8 && uint8_t(item.at(kSysAmpSwitch - 8)) == (on ? 0 : 1);
        }));
        QVERIFY(waitUntil([&] { return uint8_t(device()->sys().at(kSysAmpSwitch)) == (on ? 0 : 1); }));
        // The attenuation field stepped by the main window's wheel handling.
        NumSpin *atten = dlg->findChild<NumSpin *>("QSpin_MainSourceDec");
        atten->setFocus();
        QTRY_VERIFY(atten->hasFocus());
        const int stored = atten->value();
        // Down lowers the shown ratio: the stored byte goes up.
        const int expected = stored < 100 ? stored + 1 : stored - 1;
        turnWheel(atten, stored < 100 ? -120 : 120);
        QCOMPARE(atten->value(), expected);
        QVERIFY(waitUntil([&] {
            const QByteArray item = lastWritePayload(kClassSys, kSysMixer);
            return item.size() >= 8 && uint8_t(item.at(kSysMainAtten - 32)) == expected;
        }));
    });
    QVERIFY(!m_w->advancedDialog());
    QVERIFY(m_catcher.messages.isEmpty());
}

void TestTarnexGainAdv::lockedDataRefuseBothDialogs()
{
    // Open while unlocked; the data become locked: no edit is taken.
    whileModalOpen<CH_GainDlg>([this] { m_w->on_QBtn_CHGain_clicked(); }, [this](CH_GainDlg *dlg) {
        {
            QMutexLocker lock(&g_ModelMutex);
            setLockMarker(true);
        }
        m_w->refreshChannelData(false);
        QVERIFY(g_Locked);
        const int gain = g_CurData.out[2].main.gain();
        const int soundOn = g_CurData.out[2].main.soundOn;
        panetest::typeInto(dlg->row(2)->gainSpin(), QStringLiteral("-20"));
        QTest::mouseClick(dlg->row(2)->muteButton(), Qt::LeftButton);
        QCOMPARE(int(g_CurData.out[2].main.gain()), gain);
        QCOMPARE(int(g_CurData.out[2].main.soundOn), soundOn);
        QCOMPARE(dlg->row(2)->gainSpin()->value(), gain);
    });
    // Locked: neither opens.
    m_catcher.clear();
    m_w->on_QBtn_CHGain_clicked();
    m_w->showAdvancedDialog();
    QVERIFY(m_catcher.waitFor(2));
    for (const SeenMessage &m : m_catcher.messages) {
        QCOMPARE(m.text, QStringLiteral("数据已加密!"));
        QCOMPARE(m.autoCloseMs, 2200);
    }
    QVERIFY(!m_w->gainDialog());
    QVERIFY(!m_w->advancedDialog());
}

VX_TEST_MAIN(TestTarnexGainAdv, programStart())
#include "tst_tarnexgainadv.moc"
