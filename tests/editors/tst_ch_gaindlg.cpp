// Channel-gain dialog: the rows and their fields, typed and stepped gains
// that move the gain link group by the same difference within 0..600 and
// un-mute what they reach, mutes along the left/right links only, the groups
// and their marks, the key navigation, the group reset, and no edit of
// locked data.
#include <QtTest>

#include "CH_GainDlg.h"
#include "CH_OutRoute.h"
#include "records/ChannelTables.h"
#include "CustomButton.h"
#include "records/DeviceData.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "QMsgBox.h"
#include "SingleGainForm.h"
#include "UiGlobals.h"
#include "myPushButton.h"
#include "tst_panesupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>

#include "tst_main.h"

using namespace panetest;

namespace {

int gainOf(int o) { return g_CurData.out[o].main.gain(); }
bool mutedOf(int o) { return g_CurData.out[o].main.soundOn == 0; }

} // namespace

class TestChGainDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsAndNavigationList();
    void outOfRangeGainsWarnOnce();
    void linkedGainsAreRelativeAndHeld();
    void gainChangeUnmutesWhatItReaches();
    void muteFollowsLeftRightLinksOnly();
    void groupsAndMarks();
    void keyNavigation();
    void resetAsksFirst();
    void lockedDataRefuseEdits();

private:
    void openDialog();
    SingleGainForm *row(int o) { return m_dlg->row(o); }
    void clickPlus(int o);

    RecordingHost m_host;
    CH_GainDlg *m_dlg = nullptr;
};

void TestChGainDlg::initTestCase()
{
    useDefaultSkin();
    setPaneHost(&m_host);
}

void TestChGainDlg::init()
{
    ModelFixture::reset();
    ModelFixture::build().everyOutput().gain(300).soundOn();
    m_host = RecordingHost();
}

void TestChGainDlg::cleanup()
{
    delete m_dlg;
    m_dlg = nullptr;
}

void TestChGainDlg::openDialog()
{
    panetest::openDialog(m_dlg);
}

void TestChGainDlg::clickPlus(int o)
{
    const int before = gainOf(o);
    QTest::mouseClick(row(o)->findChild<CustomButton *>("QBtn_Delay_Add"), Qt::LeftButton);
    QTRY_VERIFY(gainOf(o) != before);   // the step comes 100 ms after the press
}

void TestChGainDlg::rowsAndNavigationList()
{
    g_CurData.out[2].main.setGain(0);
    g_CurData.out[3].main.setGain(455);
    g_CurData.out[4].main.soundOn = 0;
    openDialog();
    QCOMPARE(m_dlg->size(), QSize(958, 566));
    QCOMPARE(m_dlg->objectName(), QStringLiteral("CH_GainDlg"));
    QVERIFY(m_dlg->windowFlags() & Qt::FramelessWindowHint);
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    QCOMPARE(nav.size(), kOutputCount);
    for (int i = 0; i < kOutputCount; ++i) {
        QCOMPARE(row(i)->output(), i);
        QCOMPARE(row(i)->geometry(), QRect(20 + 157 * i, 100, 130, 210));
        QCOMPARE(nav.at(i), row(i)->gainSpin());
        QCOMPARE(row(i)->muteButton()->isSelected(), i == 4);   // selected = muted
    }
    QCOMPARE(shownText(row(2)->gainSpin()), QStringLiteral("关闭"));
    QCOMPARE(shownText(row(3)->gainSpin()), QStringLiteral("-14.5dB"));
    QCOMPARE(row(3)->slider()->value(), 455);
    QVERIFY(row(3)->slider()->isVertical());
    QVERIFY(row(0)->channelButton()->isSelected());
    QVERIFY(!row(1)->channelButton()->isSelected());
}

void TestChGainDlg::outOfRangeGainsWarnOnce()
{
    g_CurData.out[2].main.setGain(700);
    g_CurData.out[4].main.setGain(650);
    // Counts and closes the range warnings while the dialog opens.
    RangeWarningCounter warnings;
    openDialog();
    QCOMPARE(warnings.count(), 1);          // shown while the dialog opened
    QCOMPARE(row(2)->gainSpin()->value(), kOutputGainMax);
    QCOMPARE(row(4)->slider()->value(), kOutputGainMax);
    QCOMPARE(gainOf(2), 700);                   // showing writes nothing back
}

void TestChGainDlg::linkedGainsAreRelativeAndHeld()
{
    g_GainLinkGroup[0] = g_GainLinkGroup[3] = 1;
    g_GainLinkGroup[1] = 2;
    g_LRLinkGroup[0] = g_LRLinkGroup[2] = 1;    // the strips' link: not followed here
    g_CurData.out[0].main.setGain(100);
    g_CurData.out[3].main.setGain(590);
    openDialog();
    // Output 4's strip on the page follows the change, as do the rows.
    CH_OutRoute strip;
    strip.setRouteID(3);
    strip.refreshData();
    ChangeDelivery delivery;
    delivery.panes = {&strip};
    typeInto(row(0)->gainSpin(), QStringLiteral("-48"));    // 100 -> 120
    QCOMPARE(gainOf(0), 120);
    // Return committed the field and pressed no button of the rows.
    QCOMPARE(g_GainLinkGroup[0], 1);
    QVERIFY(row(0)->groupButton(1)->isSelected());
    QCOMPARE(row(0)->slider()->value(), 120);
    QCOMPARE(gainOf(3), 600);
    QTRY_COMPARE(row(3)->gainSpin()->value(), 600);
    QCOMPARE(row(3)->slider()->value(), 600);
    QCOMPARE(strip.gainSpin()->value(), 600);
    QCOMPARE(gainOf(1), 300);
    QCOMPARE(gainOf(2), 300);
    typeInto(row(0)->gainSpin(), QStringLiteral("-50"));    // back to 100
    QCOMPARE(gainOf(0), 100);
    QCOMPARE(gainOf(3), 580);
    // One raw step by the plus button, shown on the spin too.
    clickPlus(3);
    QCOMPARE(gainOf(3), 581);
    QCOMPARE(row(3)->gainSpin()->value(), 581);
    QCOMPARE(gainOf(0), 101);
    QTRY_COMPARE(row(0)->slider()->value(), 101);
}

void TestChGainDlg::gainChangeUnmutesWhatItReaches()
{
    g_GainLinkGroup[1] = g_GainLinkGroup[5] = 2;
    for (int o : {1, 4, 5})
        g_CurData.out[o].main.soundOn = 0;
    openDialog();
    // The gain it already has: the mute stays.
    typeInto(row(1)->gainSpin(), QStringLiteral("-30"));
    QVERIFY(mutedOf(1));
    QVERIFY(row(1)->muteButton()->isSelected());
    typeInto(row(1)->gainSpin(), QStringLiteral("-29"));
    QCOMPARE(gainOf(1), 310);
    QCOMPARE(gainOf(5), 310);
    QVERIFY(!mutedOf(1) && !mutedOf(5));
    QVERIFY(!row(1)->muteButton()->isSelected());
    QTRY_VERIFY(!row(5)->muteButton()->isSelected());
    QVERIFY(mutedOf(4));
}

void TestChGainDlg::muteFollowsLeftRightLinksOnly()
{
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    g_GainLinkGroup[0] = g_GainLinkGroup[2] = 1;
    g_CurData.out[1].main.soundOn = 0;
    openDialog();
    QTest::mouseClick(row(0)->muteButton(), Qt::LeftButton);
    // Both inverted, so they keep differing; the gain group is not muted.
    QVERIFY(mutedOf(0));
    QVERIFY(!mutedOf(1));
    QVERIFY(!mutedOf(2));
    QVERIFY(row(0)->muteButton()->isSelected());
    QTRY_VERIFY(!row(1)->muteButton()->isSelected());
    QTest::mouseClick(row(0)->muteButton(), Qt::LeftButton);
    QVERIFY(!mutedOf(0));
    QVERIFY(mutedOf(1));
    QTRY_VERIFY(row(1)->muteButton()->isSelected());
}

void TestChGainDlg::groupsAndMarks()
{
    g_GainLinkGroup[5] = 1;
    openDialog();
    // Built with output 6 in A and output 1 current in no group: nothing marked.
    QVERIFY(!row(5)->channelButton()->isSelected());
    myPushButton *a2 = row(2)->groupButton(1);
    myPushButton *b2 = row(2)->groupButton(2);
    QTest::mouseClick(a2, Qt::LeftButton);
    QCOMPARE(g_GainLinkGroup[2], 1);
    QTest::mouseClick(b2, Qt::LeftButton);          // moves it from A to B
    QCOMPARE(g_GainLinkGroup[2], 2);
    QVERIFY(b2->isSelected() && !a2->isSelected());
    // Output 1 (current) joins B: its group is marked.
    QTest::mouseClick(row(0)->groupButton(2), Qt::LeftButton);
    QVERIFY(row(2)->channelButton()->isSelected());
    QVERIFY(!row(5)->channelButton()->isSelected());
    QCOMPARE(gainOf(2), 300);                       // joining moves no gain
    // Clicking the selected button leaves no group, and unmarks the row.
    QTest::mouseClick(b2, Qt::LeftButton);
    QCOMPARE(g_GainLinkGroup[2], 0);
    QVERIFY(!b2->isSelected() && !a2->isSelected());
    QVERIFY(!row(2)->channelButton()->isSelected());
    // The channel button makes its output current and marks its group.
    QTest::mouseClick(row(5)->channelButton(), Qt::LeftButton);
    QCOMPARE(m_host.selected, QList<int>({5}));
    QVERIFY(row(5)->channelButton()->isSelected());
    QVERIFY(!row(0)->channelButton()->isSelected());
    QTest::mouseClick(row(3)->groupButton(1), Qt::LeftButton);
    QVERIFY(row(3)->channelButton()->isSelected());
}

void TestChGainDlg::keyNavigation()
{
    openDialog();
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    auto press = [this](int key, bool keyStatus = false) { return handKey(m_dlg, key, keyStatus); };
    // No field focused: only Return, Enter and Escape with the key status.
    m_dlg->setFocus();
    QVERIFY(!press(Qt::Key_Right));
    QVERIFY(!press(Qt::Key_Escape));
    QVERIFY(press(Qt::Key_Escape, true));
    QVERIFY(press(Qt::Key_Enter, true));
    QVERIFY(m_dlg->isVisible());

    nav.last()->setFocus();
    QTRY_VERIFY(nav.last()->hasFocus());
    QVERIFY(press(Qt::Key_Right));
    QTRY_VERIFY(nav.first()->hasFocus());
    QVERIFY(press(Qt::Key_Left));
    QTRY_VERIFY(nav.last()->hasFocus());
    QVERIFY(press(Qt::Key_Return));
    QTRY_VERIFY(nav.first()->hasFocus());
    QVERIFY(press(Qt::Key_Enter));
    QTRY_VERIFY(nav.at(1)->hasFocus());
    // Up and Down: one raw step (0.1 dB).
    QVERIFY(press(Qt::Key_Up));
    QVERIFY(press(Qt::Key_Up));
    QCOMPARE(gainOf(1), 302);
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(gainOf(1), 301);
    QCOMPARE(row(1)->slider()->value(), 301);
    QVERIFY(!press(Qt::Key_A));
    // Escape on a field leaves the dialog open.
    QTest::keyClick(nav.at(1)->findChild<QLineEdit *>(), Qt::Key_Escape);
    QVERIFY(m_dlg->isVisible());
}

void TestChGainDlg::resetAsksFirst()
{
    for (int o = 0; o < kOutputCount; ++o)
        g_GainLinkGroup[o] = 1 + o % 2;
    openDialog();
    auto *reset = m_dlg->findChild<QPushButton *>("QBtn_Reset_Link");
    QString text;
    const auto answer = answerNextBox(false, &text);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(text, QStringLiteral("是否重置增益联调设置？"));
    QCOMPARE(g_GainLinkGroup[3], 2);
    QVERIFY(row(3)->groupButton(2)->isSelected());
    const auto again = answerNextBox(true, &text);
    QTest::mouseClick(reset, Qt::LeftButton);
    for (int o = 0; o < kOutputCount; ++o) {
        QCOMPARE(g_GainLinkGroup[o], 0);
        QVERIFY(!row(o)->groupButton(1)->isSelected());
        QVERIFY(!row(o)->groupButton(2)->isSelected());
    }
}

void TestChGainDlg::lockedDataRefuseEdits()
{
    g_GainLinkGroup[0] = g_GainLinkGroup[1] = 1;
    g_LRLinkGroup[0] = g_LRLinkGroup[1] = 1;
    g_CurData.out[0].main.setGain(400);
    openDialog();
    QSignalSpy published(ModelEvents::hub(), &ModelEvents::Hub::changed);
    g_Locked = true;            // the data became locked while the dialog is open
    typeInto(row(0)->gainSpin(), QStringLiteral("-5"));
    clickStep(row(0)->findChild<CustomButton *>("QBtn_Delay_Add"));
    QTest::mouseClick(row(0)->muteButton(), Qt::LeftButton);
    QTest::mouseClick(row(0)->groupButton(2), Qt::LeftButton);
    QString text;
    const auto answer = answerNextBox(true, &text);
    QTest::mouseClick(m_dlg->findChild<QPushButton *>("QBtn_Reset_Link"), Qt::LeftButton);
    QCOMPARE(gainOf(0), 400);
    QCOMPARE(gainOf(1), 300);
    QVERIFY(!mutedOf(0) && !mutedOf(1));
    QCOMPARE(g_GainLinkGroup[0], 1);
    QCOMPARE(g_GainLinkGroup[1], 1);
    // The row shows what is stored.
    QCOMPARE(row(0)->gainSpin()->value(), 400);
    QCOMPARE(row(0)->slider()->value(), 400);
    QVERIFY(!row(0)->muteButton()->isSelected());
    QVERIFY(row(0)->groupButton(1)->isSelected() && !row(0)->groupButton(2)->isSelected());
    // Nothing changed, nothing was published.
    QCoreApplication::processEvents();
    QCOMPARE(published.count(), 0);
    g_Locked = false;
}

VX_TEST_MAIN(TestChGainDlg, testmain::widgets())
#include "tst_ch_gaindlg.moc"
