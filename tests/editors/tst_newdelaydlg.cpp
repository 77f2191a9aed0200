// Delay dialog: the rows and their fields, typed delays in ms, inch and cm
// (an unchanged cm or inch text never moves the delay), linked relative
// delays held at the limits, the groups and their marks, polarity through
// the delay groups, the key navigation, the group reset, and no edit of
// locked data.
#include <QtTest>

#include "records/ChannelTables.h"
#include "CustomButton.h"
#include "records/DeviceData.h"
#include "NewDelayDlg.h"
#include "NumSpin.h"
#include "PaneHost.h"
#include "PixmapSlider.h"
#include "QMsgBox.h"
#include "SingleDelayForm.h"
#include "UiGlobals.h"
#include "myPushButton.h"
#include "DragDelayForm.h"
#include "tst_panesupport.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>

#include "tst_main.h"

using namespace panetest;

namespace {

int delayOf(int o) { return g_CurData.out[o].main.delay(); }

} // namespace

class TestNewDelayDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void rowsAndNavigationList();
    void typedDelays_data();
    void typedDelays();
    void unchangedTextNeverMovesTheDelay_data();
    void unchangedTextNeverMovesTheDelay();
    void linkedDelaysAreRelativeAndHeld();
    void groupsAndMarks();
    void constructionMarksTheLastRow();
    void polarityFollowsDelayGroups();
    void keyNavigation();
    void resetAsksFirst();
    void resetWarnsOnce();
    void lockedDataRefuseEdits();

private:
    void openDialog();
    SingleDelayForm *row(int o) { return m_dlg->row(o); }

    RecordingHost m_host;
    NewDelayDlg *m_dlg = nullptr;
};

void TestNewDelayDlg::initTestCase()
{
    useDefaultSkin();
    setPaneHost(&m_host);
}

void TestNewDelayDlg::init()
{
    ModelFixture::reset();
    ModelFixture::build().everyOutput().delay(0).polarity(0);
    m_host = RecordingHost();
}

void TestNewDelayDlg::cleanup()
{
    delete m_dlg;
    m_dlg = nullptr;
}

void TestNewDelayDlg::openDialog()
{
    panetest::openDialog(m_dlg);
}

void TestNewDelayDlg::rowsAndNavigationList()
{
    g_CurData.out[3].main.setDelay(96);
    openDialog();
    QCOMPARE(m_dlg->size(), QSize(880, 448));
    for (int i = 0; i < kOutputCount; ++i) {
        QCOMPARE(row(i)->output(), i);
        const bool left = i % 2 == 0;
        QCOMPARE(row(i)->geometry(), QRect(left ? 20 : 568, 36 + 146 * (i / 2), left ? 303 : 300, 100));
    }
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    QCOMPARE(nav.size(), 18);
    for (int i = 0; i < kOutputCount; ++i) {
        QCOMPARE(nav.at(3 * i), row(i)->msSpin());
        QCOMPARE(nav.at(3 * i + 1), row(i)->inchSpin());
        QCOMPARE(nav.at(3 * i + 2), row(i)->cmSpin());
    }
    QCOMPARE(row(3)->msSpin()->value(), 96);
    QCOMPARE(shownText(row(3)->msSpin()), QStringLiteral("2.000"));
    QCOMPARE(row(3)->slider()->value(), 96);
}

void TestNewDelayDlg::typedDelays_data()
{
    QTest::addColumn<int>("unit");      // 0 ms, 1 inch, 2 cm
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("low");       // the stored delay lies in low..high
    QTest::addColumn<int>("high");
    QTest::newRow("ms") << 0 << "2.5" << 120 << 120;
    QTest::newRow("ms above the range") << 0 << "9" << kDelayMax << kDelayMax;
    QTest::newRow("cm") << 2 << "100" << 138 << 142;       // 1 m at about 343 m/s
    QTest::newRow("inch") << 1 << "30" << 105 << 109;
}

void TestNewDelayDlg::typedDelays()
{
    QFETCH(int, unit);
    QFETCH(QString, text);
    QFETCH(int, low);
    QFETCH(int, high);
    openDialog();
    // The listening point on the page follows the new delay of output 3.
    DragDelayForm position;
    position.placePointFromDelays();
    const QPoint before = position.pointPosition();
    ChangeDelivery delivery;
    delivery.panes = {&position};
    SingleDelayForm *r = row(2);
    NumSpin *spins[3] = {r->msSpin(), r->inchSpin(), r->cmSpin()};
    typeInto(spins[unit], text);
    const int d = delayOf(2);
    QVERIFY2(d >= low && d <= high, qPrintable(QString::number(d)));
    for (NumSpin *s : spins)
        QCOMPARE(s->value(), d);
    QCOMPARE(r->slider()->value(), d);
    QCOMPARE(delayOf(1), 0);
    QTRY_VERIFY(position.pointPosition() != before);
    // Return took the text and pressed no button of the rows.
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(int(g_CurData.out[o].main.polarity), 0);
}

void TestNewDelayDlg::unchangedTextNeverMovesTheDelay_data()
{
    QTest::addColumn<int>("unit");
    QTest::newRow("inch") << 1;
    QTest::newRow("cm") << 2;
}

void TestNewDelayDlg::unchangedTextNeverMovesTheDelay()
{
    QFETCH(int, unit);
    g_DelayLinkGroup[0] = g_DelayLinkGroup[1] = 1;
    openDialog();
    SingleDelayForm *r = row(0);
    NumSpin *spin = unit == 1 ? r->inchSpin() : r->cmSpin();
    for (int d : {1, 37, 77, 143, 200, 243}) {
        g_CurData.out[0].main.setDelay(uint16_t(d));
        g_CurData.out[1].main.setDelay(10);
        m_dlg->refreshRows();
        QSignalSpy changes(spin, &NumSpin::spinValue_Changed);
        // The shown text typed again, and Return on it as it stands.
        typeInto(spin, shownText(spin));
        QTest::keyClick(spin->findChild<QLineEdit *>(), Qt::Key_Return);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(delayOf(0), d);
        QCOMPARE(delayOf(1), 10);
    }
    // Return and Escape never close the dialog.
    QTest::keyClick(spin->findChild<QLineEdit *>(), Qt::Key_Escape);
    QVERIFY(m_dlg->isVisible());
}

void TestNewDelayDlg::linkedDelaysAreRelativeAndHeld()
{
    g_DelayLinkGroup[0] = g_DelayLinkGroup[3] = 1;
    g_DelayLinkGroup[1] = 2;
    g_CurData.out[0].main.setDelay(100);
    g_CurData.out[3].main.setDelay(240);
    g_CurData.out[1].main.setDelay(50);
    openDialog();
    // Ten steps of the plus button of output 1's row.
    auto *plus = row(0)->findChild<CustomButton *>("QBtn_Delay_Add");
    for (int i = 1; i <= 10; ++i) {
        QTest::mouseClick(plus, Qt::LeftButton);
        QTRY_COMPARE(delayOf(0), 100 + i);  // the step comes 100 ms after the press
    }
    QCOMPARE(delayOf(3), kDelayMax);
    QCOMPARE(row(3)->msSpin()->value(), kDelayMax);
    QCOMPARE(row(3)->slider()->value(), kDelayMax);
    QCOMPARE(delayOf(1), 50);
    // Back by 10: the offset was lost at the limit.
    typeInto(row(0)->msSpin(), QStringLiteral("2.083"));
    QCOMPARE(delayOf(0), 100);
    QCOMPARE(delayOf(3), 234);
    QTRY_COMPARE(row(3)->cmSpin()->value(), 234);
    // At the limit the minus button of a row at 0 moves nothing.
    g_CurData.out[0].main.setDelay(0);
    g_CurData.out[3].main.setDelay(30);
    m_dlg->refreshRows();
    clickStep(row(0)->findChild<CustomButton *>("QBtn_Delay_Redu"));
    QCOMPARE(delayOf(0), 0);
    QCOMPARE(delayOf(3), 30);
}

void TestNewDelayDlg::groupsAndMarks()
{
    g_CurData.out[2].main.setDelay(20);
    g_CurData.out[4].main.setDelay(60);
    openDialog();
    myPushButton *a2 = row(2)->groupButton(1);
    myPushButton *b2 = row(2)->groupButton(2);
    QTest::mouseClick(b2, Qt::LeftButton);
    QCOMPARE(g_DelayLinkGroup[2], 2);
    QTest::mouseClick(a2, Qt::LeftButton);          // moves it from B to A
    QCOMPARE(g_DelayLinkGroup[2], 1);
    QVERIFY(a2->isSelected() && !b2->isSelected());
    QTest::mouseClick(row(0)->groupButton(1), Qt::LeftButton);
    QTest::mouseClick(row(4)->groupButton(1), Qt::LeftButton);
    // Joining moves no delay; output 1 (current) marks its group.
    QCOMPARE(delayOf(2), 20);
    QCOMPARE(delayOf(4), 60);
    QVERIFY(row(0)->channelButton()->isSelected());
    QVERIFY(row(2)->channelButton()->isSelected());
    QVERIFY(row(4)->channelButton()->isSelected());
    QVERIFY(!row(1)->channelButton()->isSelected());
    // The first change after joining moves the others by the same difference.
    typeInto(row(4)->msSpin(), QStringLiteral("1.5"));   // 60 -> 72
    QCOMPARE(delayOf(2), 32);
    QCOMPARE(delayOf(0), 12);
    // Leaving: A again leaves output 3 in no group and unmarks it.
    QTest::mouseClick(a2, Qt::LeftButton);
    QCOMPARE(g_DelayLinkGroup[2], 0);
    QVERIFY(!a2->isSelected());
    QVERIFY(!row(2)->channelButton()->isSelected());
    QVERIFY(row(4)->channelButton()->isSelected());
    // The channel button (reached by Tab and Space) makes its output current.
    row(2)->channelButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(row(2)->channelButton(), Qt::Key_Space);
    QCOMPARE(m_host.selected, QList<int>({2}));
    QVERIFY(row(2)->channelButton()->isSelected());
    QVERIFY(!row(0)->channelButton()->isSelected());
    QVERIFY(!row(4)->channelButton()->isSelected());
}

void TestNewDelayDlg::constructionMarksTheLastRow()
{
    g_DelayLinkGroup[0] = g_DelayLinkGroup[5] = 3;
    openDialog();
    QVERIFY(row(0)->channelButton()->isSelected());
    QVERIFY(row(5)->channelButton()->isSelected());
    QVERIFY(row(5)->groupButton(3)->isSelected());
    for (int i = 1; i < 5; ++i)
        QVERIFY(!row(i)->channelButton()->isSelected());
}

void TestNewDelayDlg::polarityFollowsDelayGroups()
{
    g_DelayLinkGroup[1] = g_DelayLinkGroup[2] = g_DelayLinkGroup[5] = 4;
    g_LRLinkGroup[1] = g_LRLinkGroup[3] = 1;       // not followed here
    g_CurData.out[5].main.polarity = 1;
    openDialog();
    QVERIFY(row(5)->phaseButton()->isSelected());
    QTest::mouseClick(row(1)->phaseButton(), Qt::LeftButton);
    QCOMPARE(int(g_CurData.out[1].main.polarity), 1);
    QCOMPARE(int(g_CurData.out[2].main.polarity), 1);
    QCOMPARE(int(g_CurData.out[5].main.polarity), 0);   // members keep differing
    QCOMPARE(int(g_CurData.out[3].main.polarity), 0);
    QVERIFY(row(1)->phaseButton()->isSelected());
    QTRY_VERIFY(row(2)->phaseButton()->isSelected());
    QTRY_VERIFY(!row(5)->phaseButton()->isSelected());
}

void TestNewDelayDlg::keyNavigation()
{
    openDialog();
    const QList<NumSpin *> &nav = m_dlg->navigationList();
    auto press = [this](int key, bool keyStatus = false) { return handKey(m_dlg, key, keyStatus); };
    // No field focused: only Return, Enter and Escape with the key status.
    m_dlg->setFocus();
    QVERIFY(!press(Qt::Key_Right));
    QVERIFY(!press(Qt::Key_Escape));
    QVERIFY(press(Qt::Key_Escape, true));
    QVERIFY(m_dlg->isVisible());

    nav.last()->setFocus();
    QTRY_VERIFY(nav.last()->hasFocus());
    QVERIFY(press(Qt::Key_Right));
    QTRY_VERIFY(nav.first()->hasFocus());
    QVERIFY(press(Qt::Key_Left));
    QTRY_VERIFY(nav.last()->hasFocus());
    QVERIFY(press(Qt::Key_Return));
    QTRY_VERIFY(nav.first()->hasFocus());
    QVERIFY(press(Qt::Key_Up));
    QVERIFY(press(Qt::Key_Up));
    QCOMPARE(delayOf(0), 2);
    QVERIFY(press(Qt::Key_Down));
    QCOMPARE(delayOf(0), 1);
    QCOMPARE(row(0)->cmSpin()->value(), 1);
    QVERIFY(!press(Qt::Key_A));
}

void TestNewDelayDlg::resetAsksFirst()
{
    for (int o = 0; o < kOutputCount; ++o)
        g_DelayLinkGroup[o] = 1 + o % 4;
    openDialog();
    auto *reset = m_dlg->findChild<QPushButton *>("QBtn_Reset_Link");
    QString text;
    const auto answer = answerNextBox(false, &text);
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(text, QStringLiteral("是否重置延时联调设置？"));
    QCOMPARE(g_DelayLinkGroup[3], 4);
    QVERIFY(row(3)->groupButton(4)->isSelected());
    const auto again = answerNextBox(true, &text);
    QTest::mouseClick(reset, Qt::LeftButton);
    for (int o = 0; o < kOutputCount; ++o) {
        QCOMPARE(g_DelayLinkGroup[o], 0);
        for (int g = 1; g <= 4; ++g)
            QVERIFY(!row(o)->groupButton(g)->isSelected());
    }
}

// Out-of-range delays shown again after a link reset: one warning for the
// whole refresh, as when the dialog opens.
void TestNewDelayDlg::resetWarnsOnce()
{
    g_CurData.out[1].main.setDelay(kDelayMax + 50);
    g_CurData.out[3].main.setDelay(kDelayMax + 10);
    RangeWarningCounter warnings;
    openDialog();
    QCOMPARE(warnings.count(), 1);          // shown while the dialog opened
    QString question;
    const auto answer = answerNextBox(true, &question);
    QTest::mouseClick(m_dlg->findChild<QPushButton *>("QBtn_Reset_Link"), Qt::LeftButton);
    QCOMPARE(warnings.count(), 2);
}

void TestNewDelayDlg::lockedDataRefuseEdits()
{
    g_DelayLinkGroup[0] = g_DelayLinkGroup[1] = 1;
    g_CurData.out[0].main.setDelay(40);
    openDialog();
    g_Locked = true;            // the data became locked while the dialog is open
    typeInto(row(0)->msSpin(), QStringLiteral("3"));
    clickStep(row(0)->findChild<CustomButton *>("QBtn_Delay_Add"));
    QTest::mouseClick(row(0)->phaseButton(), Qt::LeftButton);
    QTest::mouseClick(row(0)->groupButton(2), Qt::LeftButton);
    QCOMPARE(delayOf(0), 40);
    QCOMPARE(delayOf(1), 0);
    QCOMPARE(int(g_CurData.out[0].main.polarity), 0);
    QCOMPARE(g_DelayLinkGroup[0], 1);
    // The row shows what is stored.
    QCOMPARE(row(0)->msSpin()->value(), 40);
    QCOMPARE(row(0)->slider()->value(), 40);
    QVERIFY(!row(0)->phaseButton()->isSelected());
    QVERIFY(row(0)->groupButton(1)->isSelected() && !row(0)->groupButton(2)->isSelected());
    g_Locked = false;
}

VX_TEST_MAIN(TestNewDelayDlg, testmain::widgets())
#include "tst_newdelaydlg.moc"
