// Against the simulated processor: what a full read and the status report
// do to the page (solo and links cleared, the 1 s hold, the lock view), the
// EQ page's reset and bypass with their questions, and the left/right link.
#include "tst_windowsuite.h"
#include "tst_linkstate.h"
#include "tst_tarnexsupport.h"

#include "CH_OutRoute.h"
#include "records/ChannelTables.h"
#include "LoadDisplayDlg.h"
#include "edit/ModelEdit.h"
#include "Msg_LinkCH_Dlg.h"
#include "NoPowerFrom.h"
#include "NumSpin.h"
#include "OutEQControls.h"
#include "Pane.h"
#include "TARNEX.h"
#include "myPushButton.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <QPushButton>

namespace {

class ProbePane : public QWidget, public Pane
{
public:
    explicit ProbePane(QWidget *parent) : QWidget(parent), Pane(this) {}
    void refreshPane(bool channelOnly) override { refreshes.append(channelOnly); }
    void retranslatePane() override {}
    QList<bool> refreshes;
};

// Answers the next message box with decline (or accept), or a press of one
// of its own buttons ("QB_skip", "QB_cancel", "QB_next"), and records its text.
struct Answer {
    QStringList texts;
    void next(bool accept)
    {
        m_acts.append([accept](QMsgBox *box) { accept ? box->accept() : box->reject(); });
    }
    void press(const QString &buttonName)
    {
        m_acts.append([buttonName](QMsgBox *box) {
            QTest::mouseClick(box->findChild<QPushButton *>(buttonName), Qt::LeftButton);
        });
    }

private:
    bool take(QMsgBox *box)
    {
        if (m_acts.isEmpty())
            return false;
        texts << box->text();
        m_watch.whenRunning(box, m_acts.takeFirst());
        return true;
    }

    QList<std::function<void(QMsgBox *)>> m_acts;
    BoxWatch m_watch{[this](QMsgBox *box) { return take(box); }};
};

OutputRecord simOutput(SimDevice *d, int channel)
{
    OutputRecord r;
    const QByteArray b = d->output(0, channel);
    std::memcpy(&r, b.constData(), qMin(size_t(b.size()), sizeof r));
    return r;
}

int curGain(int output, int band)
{
    QMutexLocker lock(&g_ModelMutex);
    return g_CurData.out[output].band[band].gainValue();
}

void setTypes(uint8_t a, uint8_t b)
{
    ModelFixture::build().channelTypes({a, b});
}

} // namespace

class TestTarnexPage : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fullReadClearsSoloAndLinks();
    void shadeComesBeforeTheData();
    void lockedDataShowTheOverlay();
    void statusReportHold();
    void statusReportSource();
    void eqResetAndBypass();
    void bypassFollowsTheShownOutput();
    void lockShadesTheBypassButton_data();
    void lockShadesTheBypassButton();
    void fullReadShowsTheBypassState();
    void lrLink_data();
    void lrLink();
    void lrLinkQuestionIsModal();
    void lrLinkRefusedAndGeq();
    void copyIgnoresCurrentGroups();
    void peqGeqSwitch();
    void outputMapReset();

private:
    SimDevice *device() { return HidSimulator::install()->device(0); }
    myPushButton *button(const char *name) { return m_w->findChild<myPushButton *>(name); }
    bool connectAndRead();

    ProbePane *m_probe = nullptr;
};

void TestTarnexPage::init()
{
    openWindow(Built);
    m_probe = new ProbePane(m_w);
    m_w->addPane(m_probe);
    showWindow();
}

void TestTarnexPage::cleanup()
{
    // Every message box was one a test answered.
    QCOMPARE(m_catcher.texts(), QStringList());
    closeWindow();
}

bool TestTarnexPage::connectAndRead()
{
    device()->setName(0, QByteArray("Rock"));
    m_probe->refreshes.clear();
    if (!m_w->connectDevice(true))
        return false;
    return waitUntil([this] { return !m_probe->refreshes.isEmpty(); });
}

void TestTarnexPage::fullReadClearsSoloAndLinks()
{
    // Output 3 was soloed (the device holds it silent); links of every kind.
    OutputRecord r = simOutput(device(), 2);
    r.main.soundOn = 0;
    device()->setOutput(0, 2, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
    ModelFixture::build().solo(2).lrLinked({0, 1}).eqLinked({0, 1});
    ModelFixture::build().delayLinked({3}, 2).gainLinked({4}, 1);
    button("QBtn_RL_Link")->setSelected(true, false);

    QVERIFY(connectAndRead());
    QCOMPARE(m_probe->refreshes.first(), false);
    for (int i = 0; i < kOutputCount; ++i) {
        QVERIFY(!g_Solo[i]);
        QCOMPARE(g_LinkGroup[i], i);
        QCOMPARE(g_LRLinkGroup[i], 0);
        QCOMPARE(g_DelayLinkGroup[i], 0);
        QCOMPARE(g_GainLinkGroup[i], 0);
    }
    // The button follows the cleared links when their change is delivered,
    // which may come after the refresh.
    QVERIFY(waitUntil([this] { return !button("QBtn_RL_Link")->isSelected(); }));
    // The soloed output sounds again, on the device too.
    QCOMPARE(int(g_CurData.out[2].main.soundOn), 1);
    QVERIFY(waitUntil([this] { return simOutput(device(), 2).main.soundOn == 1; }));
}

// However late the GUI thread gets round to the link's announcements (here
// the whole full read is over before it looks), the loading shade shows
// before the data it covers, never after them over whatever the user has
// opened meanwhile.
void TestTarnexPage::shadeComesBeforeTheData()
{
    struct ShowWatch : QObject {
        ProbePane *probe = nullptr;
        int shown = 0;
        bool afterData = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::Show) {
                ++shown;
                afterData = afterData || !probe->refreshes.isEmpty();
            }
            return QObject::eventFilter(o, e);
        }
    } watch;
    watch.probe = m_probe;
    m_w->loadDialog()->installEventFilter(&watch);
    m_probe->refreshes.clear();
    QVERIFY(m_w->connectDevice(true));
    // The GUI thread stays away until the link polls the status: the full
    // read is done and every announcement of it is waiting.
    QElapsedTimer limit;
    limit.start();
    while (device()->statusPollCount() == 0 && limit.elapsed() < kWaitLimitMs)
        QThread::yieldCurrentThread();
    QVERIFY(device()->statusPollCount() > 0);
    QVERIFY(waitUntil([&] {
        return !m_probe->refreshes.isEmpty() && watch.shown > 0
               && !m_w->loadDialog()->isVisible();
    }));
    QVERIFY2(!watch.afterData, "the shade came up after the data were shown");
}

void TestTarnexPage::lockedDataShowTheOverlay()
{
    for (int i = 0; i < kOutputCount; ++i) {
        OutputRecord r = simOutput(device(), i);
        r.lock.marker = g_LockedMark;
        device()->setOutput(0, i, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
    }
    QVERIFY(connectAndRead());
    QVERIFY(g_Locked);
    QVERIFY(m_probe->isPaneLocked());
    QVERIFY(m_w->lockOverlay()->isVisible());
    QCOMPARE(m_w->lockOverlay()->geometry(), QRect(3, 76, 1274, 651));
    QVERIFY(button("QBtn_Encry")->isSelected());
    QCOMPARE(button("QBtn_Encry")->text(), QStringLiteral("解密"));
    // The page's EQ actions write nothing while locked.
    const int before = curGain(0, 0);
    MessageCatcher catcher;
    QTest::mouseClick(button("QBtn_EQ_Reset"), Qt::LeftButton);
    deliverPosted();
    QCOMPARE(curGain(0, 0), before);
    QVERIFY(!m_w->copyPairedChannels(kCopyLeftToRight));
}

void TestTarnexPage::statusReportHold()
{
    QVERIFY(connectAndRead());
    const uint8_t pc = uint8_t(g_CurSys.b[kSysMasterVolume] == 40 ? 41 : 40);
    // The user sets a master volume on the PC: the pane holds the reports.
    {
        QMutexLocker lock(&g_ModelMutex);
        g_CurSys.b[kSysMasterVolume] = pc;
    }
    // Each report the window handles, and whether the hold was on then.
    QList<bool> heldAtReport;
    QObject listening;
    connect(m_w->dataThread(), &DataCommunication::reLampDataOver, &listening,
            [&heldAtReport] { heldAtReport << g_LampHold; });
    // The user keeps at it until the device has the value: each edit starts
    // the hold again.
    QVERIFY(waitUntil([this, pc] {
        paneHost()->pauseLampUpdates();
        return uint8_t(device()->sys().at(kSysMasterVolume)) == pc;
    }));
    // The device's own knob moves at once, within the hold of the last edit;
    // its reports inside the hold are dropped. Two reports: the second was
    // polled after the knob moved.
    device()->setSysByte(kSysMasterVolume, 25);
    paneHost()->pauseLampUpdates();
    QElapsedTimer clock;
    clock.start();
    const int reports = heldAtReport.size();
    QVERIFY(waitUntil([&] { return heldAtReport.size() >= reports + 2 || !g_LampHold; }));
    QVERIFY2(heldAtReport.mid(reports).count(true) >= 2, "the hold ended before two reports came");
    QCOMPARE(int(g_CurSys.b[kSysMasterVolume]), int(pc));
    // The first report after the hold applies.
    QVERIFY(waitUntil([] { return g_CurSys.b[kSysMasterVolume] == 25; }));
    QVERIFY(!g_LampHold);
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
}

void TestTarnexPage::statusReportSource()
{
    QVERIFY(connectAndRead());
    const uint8_t volume = g_CurSys.b[kSysMasterVolume + 1];
    const uint8_t source = g_CurSys.b[kSysSource] == kSourcePlayer ? kSourceHighLevel : kSourcePlayer;
    device()->setSysByte(kSysSource, source);
    QVERIFY(waitUntil([source] { return g_CurSys.b[kSysSource] == source; }));
    // Both records: the change detector has nothing to send back.
    QCOMPARE(int(g_SentSys.b[kSysSource]), int(source));
    QCOMPARE(g_CurSys.b[kSysMasterVolume + 1], volume);
}

void TestTarnexPage::eqResetAndBypass()
{
    QVERIFY(connectAndRead());
    ModelFixture::build().eqLinked({0, 1}); // outputs 1 and 2 share EQ edits
    m_w->selectOutput(0);
    // Nothing active, nothing saved: the bypass asks nothing and does nothing.
    m_w->SLOT_CheckEQByPass();
    QVERIFY(!m_w->isEqBypassUsable());
    Answer answer;
    QTest::mouseClick(button("QBtn_EQ_Bypass"), Qt::LeftButton);
    deliverPosted();
    QVERIFY(answer.texts.isEmpty());

    QVERIFY(ModelEdit::setBandGain(0, 3, 660).changed);
    m_w->SLOT_UpdateEQData(3, true);
    QTRY_VERIFY(button("QBtn_EQ_Bypass")->isSelected());
    QCOMPARE(g_CurBand, 3);
    QVERIFY(waitUntil([this] { return simOutput(device(), 1).band[3].gainValue() == 660; }));

    // Bypass: asked, flattened on both outputs, saved; then restored.
    answer.next(true);
    QTest::mouseClick(button("QBtn_EQ_Bypass"), Qt::LeftButton);
    QCOMPARE(answer.texts.takeFirst(), QStringLiteral("是否直通所有均衡?"));
    QCOMPARE(curGain(0, 3), kGainZero);
    QCOMPARE(curGain(1, 3), kGainZero);
    QVERIFY(!button("QBtn_EQ_Bypass")->isSelected());
    QVERIFY(waitUntil([this] { return simOutput(device(), 1).band[3].gainValue() == kGainZero; }));
    answer.next(false);                 // declined: nothing changes
    QTest::mouseClick(button("QBtn_EQ_Bypass"), Qt::LeftButton);
    QCOMPARE(answer.texts.takeFirst(), QStringLiteral("是否恢复所有均衡?"));
    QCOMPARE(curGain(0, 3), kGainZero);
    answer.next(true);
    QTest::mouseClick(button("QBtn_EQ_Bypass"), Qt::LeftButton);
    QCOMPARE(answer.texts.takeFirst(), QStringLiteral("是否恢复所有均衡?"));
    QCOMPARE(curGain(0, 3), 660);
    QCOMPARE(curGain(1, 3), 660);
    QVERIFY(button("QBtn_EQ_Bypass")->isSelected());

    // Reset: declined keeps the gains; accepted resets both outputs.
    answer.next(false);
    QTest::mouseClick(button("QBtn_EQ_Reset"), Qt::LeftButton);
    QCOMPARE(answer.texts.takeFirst(), QStringLiteral("确认重置所有均衡？"));
    QCOMPARE(curGain(1, 3), 660);
    answer.next(true);
    QTest::mouseClick(button("QBtn_EQ_Reset"), Qt::LeftButton);
    QCOMPARE(answer.texts.size(), 1);
    QCOMPARE(curGain(0, 3), kGainZero);
    QCOMPARE(curGain(1, 3), kGainZero);
    QTRY_VERIFY(!button("QBtn_EQ_Bypass")->isSelected());
    QTRY_VERIFY(!m_w->isEqBypassUsable());
    QVERIFY(waitUntil([this] { return simOutput(device(), 0).band[3].gainValue() == kGainZero; }));
}

void TestTarnexPage::bypassFollowsTheShownOutput()
{
    // Output 1 comes from the processor with +3 dB on band 5; output 2 is flat.
    OutputRecord r = simOutput(device(), 0);
    r.band[4].setGainValue(630);
    device()->setOutput(0, 0, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
    QVERIFY(connectAndRead());
    QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    m_w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_w));
    myPushButton *bypass = button("QBtn_EQ_Bypass");
    auto offersBypass = [&] { return bypass->isSelected() && m_w->isEqBypassUsable(); };
    QVERIFY(offersBypass()); // after the full read

    // Output 2 selected: nothing to bypass, and a click asks nothing.
    clickAt(m_w, windowPoint(m_w->strip(1)->selectButton()));
    QCOMPARE(g_CurOutput, 1);
    QVERIFY(!bypass->isSelected());
    QVERIFY(!m_w->isEqBypassUsable());
    {
        MessageCatcher catcher;
        clickAt(m_w, windowPoint(bypass));
        QVERIFY(catcher.messages.isEmpty());
    }

    // Back on output 1 the button offers the bypass of its +3 dB; declined,
    // the band keeps it, in the model and on the processor.
    clickAt(m_w, windowPoint(m_w->strip(0)->selectButton()));
    QCOMPARE(g_CurOutput, 0);
    QVERIFY(offersBypass());
    Answer answer;
    answer.next(false);
    clickAt(m_w, windowPoint(bypass));
    QCOMPARE(answer.texts, QStringList({"是否直通所有均衡?"}));
    QCOMPARE(curGain(0, 4), 630);
    QCOMPARE(simOutput(device(), 0).band[4].gainValue(), 630);
}

void TestTarnexPage::lockShadesTheBypassButton_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("default") << 0;
    QTest::newRow("VN") << 1;
}

void TestTarnexPage::lockShadesTheBypassButton()
{
    QFETCH(int, skin);
    struct SkinBack {
        ~SkinBack() { setThemeStyle(g_ThemeId); }
    } back;
    setThemeStyle(skin);
    delete m_w;
    m_probe = nullptr;
    m_w = new TARNEX;
    m_w->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_w));
    // Output 1's EQ is active when the data are locked.
    QVERIFY(ModelEdit::setBandGain(0, 3, 660).changed);
    m_w->SLOT_UpdateEQData(3, true);
    QTRY_VERIFY(button("QBtn_EQ_Bypass")->isSelected());
    {
        QMutexLocker lock(&g_ModelMutex);
        g_CurData.out[0].lock.marker = g_LockedMark;
    }
    m_w->refreshChannelData(false);
    QVERIFY(m_w->lockOverlay()->isVisible());
    myPushButton *bypass = button("QBtn_EQ_Bypass");
    QVERIFY(!bypass->isSelected());
    QVERIFY(!m_w->isEqBypassUsable());
    if (bypass->size().isEmpty())
        return; // a skin without button images draws no face

    // Under the shade the bypass button's face has the colour of the reset
    // button's beside it (the colour most of its pixels show).
    const QImage shot = m_w->grab().toImage();
    auto face = [&](const char *name) {
        QWidget *b = button(name);
        const QRect r = QRect(windowPoint(b, QPoint(0, 0)), b->size()) & shot.rect();
        QHash<QRgb, int> counts;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[shot.pixel(x, y)];
        QRgb most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        return QColor(most).name();
    };
    QCOMPARE(face("QBtn_EQ_Bypass"), face("QBtn_EQ_Reset"));
}

void TestTarnexPage::fullReadShowsTheBypassState()
{
    // The device's output 1 has an active band: once read, the page's
    // bypass button offers to bypass it.
    OutputRecord r = simOutput(device(), 0);
    r.band[3].setGainValue(660);
    device()->setOutput(0, 0, QByteArray(reinterpret_cast<const char *>(&r), sizeof r));
    QVERIFY(!button("QBtn_EQ_Bypass")->isSelected());
    QVERIFY(connectAndRead());
    QTRY_VERIFY(button("QBtn_EQ_Bypass")->isSelected());
    QVERIFY(m_w->isEqBypassUsable());
}

void TestTarnexPage::lrLink_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("from");      // -1: nothing copied, not linked
    QTest::newRow("left to right") << QStringList{"QB_next"} << 0;
    QTest::newRow("right to left") << QStringList{"QRB_RightToLeft", "QB_next"} << 1;
    QTest::newRow("cancelled") << QStringList{"QB_skip"} << -1;
}

void TestTarnexPage::lrLink()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, from);
    QVERIFY(connectAndRead());
    setTypes(kFrontLeftHigh, kFrontRightHigh);
    QVERIFY(ModelEdit::setBandGain(0, 5, 650).changed);
    QVERIFY(ModelEdit::setBandGain(1, 5, 550).changed);
    const int left = curGain(0, 5), right = curGain(1, 5);

    // Answers the direction dialog once it shows.
    bool asked = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        auto *dlg = m_w->findChild<Msg_LinkCH_Dlg *>();
        if (!dlg || !dlg->isVisible() || asked)
            return;
        asked = true;
        for (const QString &name : clicks)
            QTest::mouseClick(dlg->findChild<QPushButton *>(name), Qt::LeftButton);
    });
    poll.start();
    QTest::mouseClick(button("QBtn_RL_Link"), Qt::LeftButton);
    QVERIFY(asked);
    if (from < 0) {
        QCOMPARE(curGain(0, 5), left);
        QCOMPARE(curGain(1, 5), right);
        QCOMPARE(g_LinkGroup[1], 1);
        QVERIFY(!button("QBtn_RL_Link")->isSelected());
        return;
    }
    const int to = 1 - from;
    const int expect = from == 0 ? left : right;
    QCOMPARE(curGain(to, 5), expect);
    QCOMPARE(curGain(from, 5), expect);
    QCOMPARE(g_LinkGroup[to], from);
    QVERIFY(button("QBtn_RL_Link")->isSelected());
    QVERIFY(waitUntil([&] { return simOutput(device(), to).band[5].gainValue() == expect; }));
    // Both now share EQ edits.
    QVERIFY(ModelEdit::setBandGain(from, 5, 620).changed);
    QCOMPARE(curGain(to, 5), 620);

    // Pressed again: unlinked at once, without a question.
    QTest::mouseClick(button("QBtn_RL_Link"), Qt::LeftButton);
    QVERIFY(!button("QBtn_RL_Link")->isSelected());
    for (int i = 0; i < kOutputCount; ++i)
        QCOMPARE(g_LinkGroup[i], i);
}

void TestTarnexPage::lrLinkQuestionIsModal()
{
    QVERIFY(connectAndRead());
    QVERIFY(waitUntil([this] { return !m_w->loadDialog()->isVisible(); }));
    setTypes(kFrontLeftHigh, kFrontRightHigh);
    const QPoint link = windowPoint(button("QBtn_RL_Link"));
    auto questions = [] {
        QList<Msg_LinkCH_Dlg *> shown;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *dlg = qobject_cast<Msg_LinkCH_Dlg *>(w); dlg && dlg->isVisible())
                shown << dlg;
        return shown;
    };
    // While the question is up, the link button is clicked once more; then
    // every question shown is closed.
    int most = 0;
    bool window = false, modal = false, clickedAgain = false, secondDone = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, [&] {
        const QList<Msg_LinkCH_Dlg *> shown = questions();
        most = qMax(most, shown.size());
        if (shown.isEmpty())
            return;
        if (!clickedAgain) {
            clickedAgain = true;
            window = shown.first()->isWindow();
            modal = QApplication::activeModalWidget() == shown.first();
            QTimer::singleShot(0, [&] {
                clickAt(m_w, link);
                secondDone = true;
            });
        } else if (secondDone || shown.size() > 1) {
            for (Msg_LinkCH_Dlg *dlg : shown)
                dlg->reject();
        }
    });
    poll.start();
    clickAt(m_w, link);
    QVERIFY(waitUntil([&] { return secondDone && questions().isEmpty(); }));
    QVERIFY(window);
    QVERIFY(modal);
    QCOMPARE(most, 1);
    QVERIFY(!button("QBtn_RL_Link")->isSelected());
}

void TestTarnexPage::lrLinkRefusedAndGeq()
{
    QVERIFY(connectAndRead());
    MessageCatcher catcher;
    setTypes(kFrontLeftHigh, kChNone);
    QTest::mouseClick(button("QBtn_RL_Link"), Qt::LeftButton);
    QVERIFY(catcher.waitFor(1));
    QCOMPARE(catcher.messages.first().text, QStringLiteral("没有左右通道可以联调!"));
    QCOMPARE(catcher.messages.first().kind, int(kMsgWarning));
    QCOMPARE(catcher.messages.first().autoCloseMs, 2200);
    QVERIFY(!button("QBtn_RL_Link")->isSelected());

    // Graphic EQ: 1+2, 3+4, 5+6 share EQ edits, nothing asked or copied.
    setTypes(kFrontLeftHigh, kFrontRightHigh);
    ModelFixture::build().output(0).geq();
    m_w->selectOutput(0);
    catcher.clear();
    QTest::mouseClick(button("QBtn_RL_Link"), Qt::LeftButton);
    deliverPosted();
    QVERIFY(catcher.messages.isEmpty());
    QCOMPARE(QVector<int>(g_LinkGroup, g_LinkGroup + kOutputCount), QVector<int>({1, 1, 2, 2, 3, 3}));
    QVERIFY(button("QBtn_RL_Link")->isSelected());
}

void TestTarnexPage::copyIgnoresCurrentGroups()
{
    // Outputs 3 and 4 form the pair while the EQ groups already join 1..4.
    ModelFixture::build()
        .channelTypes({kChNone, kChNone, kRearLeftFull, kRearRightFull})
        .eqLinked({0, 1, 2, 3});
    ModelFixture::build().output(2).band(7).gain(700).output(3).band(7).gain(500);
    ModelFixture::build().output(0).band(7).gain(610);
    QVERIFY(findLRPairs());
    QVERIFY(m_w->copyPairedChannels(kCopyRightToLeft));
    QCOMPARE(curGain(2, 7), 500);
    QCOMPARE(curGain(3, 7), 500);
    QCOMPARE(curGain(0, 7), 610);       // not of the pair
    QCOMPARE(g_LinkGroup[2], 3);
}

void TestTarnexPage::peqGeqSwitch()
{
    QVERIFY(connectAndRead());
    ModelFixture::build().lrLinked({0, 1});
    m_w->selectOutput(0);
    QVERIFY(ModelEdit::setBandGain(0, 2, 680).changed);
    Answer answer;
    answer.next(false);                 // declined: the mode stays
    m_w->on_QBtn_PEQ_GEQ_clicked();
    QCOMPARE(answer.texts.takeFirst(), QStringLiteral("确认PEQ转GEQ模式？"));
    QCOMPARE(int(g_CurData.out[0].main.eqMode), 0);
    QCOMPARE(curGain(0, 2), 680);

    answer.next(true);
    m_w->on_QBtn_PEQ_GEQ_clicked();
    QCOMPARE(int(g_CurData.out[0].main.eqMode), 1);
    QCOMPARE(int(g_CurData.out[1].main.eqMode), 1);
    QCOMPARE(curGain(0, 2), int(g_DefaultData.out[0].band[2].gainValue()));
    QTRY_VERIFY(!m_w->eqColumn(2)->frequencySpin()->isEnabled());
    QVERIFY(waitUntil([this] { return simOutput(device(), 1).main.eqMode == 1; }));

    answer.next(true);
    m_w->on_QBtn_PEQ_GEQ_clicked();
    QCOMPARE(answer.texts.takeLast(), QStringLiteral("确认GEQ转PEQ模式？"));
    QCOMPARE(int(g_CurData.out[0].main.eqMode), 0);
    QTRY_VERIFY(m_w->eqColumn(2)->frequencySpin()->isEnabled());
}

void TestTarnexPage::outputMapReset()
{
    QVERIFY(connectAndRead());
    Answer answer;
    answer.press(QStringLiteral("QB_cancel"));      // "默认": the default types
    setTypes(0, 0);
    m_w->on_QBtn_Reset_clicked();
    QCOMPARE(answer.texts.takeFirst(), QStringLiteral("输出配置清空或恢复默认"));
    SysData defaults;
    setDefaultSys(defaults);
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(channelType(o), int(defaults.b[kSysChannelType + o]));
    answer.press(QStringLiteral("QB_skip"));        // "清空": no types
    m_w->on_QBtn_Reset_clicked();
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(channelType(o), int(kChNone));
    answer.press(QStringLiteral("QB_next"));        // "取消": nothing changes
    setTypes(kFrontLeftHigh, kFrontRightHigh);
    m_w->on_QBtn_Reset_clicked();
    QCOMPARE(channelType(0), int(kFrontLeftHigh));
}

VX_TEST_MAIN(TestTarnexPage, programStart())
#include "tst_tarnexpage.moc"
