// The main dialog's pane list and host interface: every listed pane is
// refreshed and retranslated, the covered ones are locked with the data (and
// then ignore real input), panes reach the dialog through paneHost().
#include "tst_windowsuite.h"
#include "tst_tarnexsupport.h"

#include "edit/ModelEdit.h"
#include "Pane.h"
#include "PaneHost.h"
#include "TARNEX.h"
#include "myPushButton.h"

namespace {

class ProbePane : public QWidget, public Pane
{
public:
    explicit ProbePane(QWidget *parent) : QWidget(parent), Pane(this)
    {
        button = new myPushButton(this);
        button->setGeometry(0, 0, 40, 20);
        button->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        setGeometry(10, 10, 60, 30);
    }
    void refreshPane(bool channelOnly) override { refreshes.append(channelOnly); }
    void retranslatePane() override { ++retranslations; }

    myPushButton *button;
    QList<bool> refreshes;
    int retranslations = 0;
    int clicks = 0;
};

} // namespace

class TestTarnexPanes : public WindowSuite
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listedPanesAreRefreshedAndRetranslated();
    void lockCoversTheCoveredPanesOnly();
    void hostIsTheDialog();
    void lampHoldEndsAfterASecond();

private:
    ProbePane *m_covered = nullptr;
    ProbePane *m_free = nullptr;
};

void TestTarnexPanes::init()
{
    openWindow(Built);
    m_covered = new ProbePane(m_w);
    m_free = new ProbePane(m_w);
    m_free->move(100, 10);
    m_w->addPane(m_covered);
    m_w->addPane(m_free, TARNEX::LockCover::NotCovered);
    m_w->addPane(m_covered); // listed once only
    showWindow();
}

void TestTarnexPanes::cleanup()
{
    QCOMPARE(m_catcher.texts(), QStringList());
    closeWindow();
}

void TestTarnexPanes::listedPanesAreRefreshedAndRetranslated()
{
    // Each probe is listed once, after the panes of the page.
    QCOMPARE(m_w->panes().count(m_covered), 1);
    QCOMPARE(m_w->panes().count(m_free), 1);
    QCOMPARE(m_w->panes().last(), m_free);
    m_w->refreshChannelData(false);
    QCOMPARE(m_covered->refreshes, QList<bool>({false}));
    QCOMPARE(m_free->refreshes, QList<bool>({false}));
    m_w->selectOutput(3);
    QCOMPARE(g_CurOutput, 3);
    QCOMPARE(m_covered->refreshes.last(), true);
    m_w->selectOutput(9); // no such output: nothing happens
    QCOMPARE(g_CurOutput, 3);
    QCOMPARE(m_covered->refreshes.size(), 2);
    m_w->retranslateMainWindow();
    QCOMPARE(m_covered->retranslations, 1);
    QCOMPARE(m_free->retranslations, 1);
}

void TestTarnexPanes::lockCoversTheCoveredPanesOnly()
{
    setLockMarker(true);
    m_w->refreshChannelData(false);
    QVERIFY(g_Locked);
    QVERIFY(m_covered->isPaneLocked());
    QVERIFY(!m_free->isPaneLocked());
    QTest::mouseClick(m_covered->button, Qt::LeftButton);
    QTest::mouseClick(m_free->button, Qt::LeftButton);
    QCOMPARE(m_covered->clicks, 0);
    QCOMPARE(m_free->clicks, 1);
    // Behind the panes the edit path refuses too.
    QVERIFY(ModelEdit::setOutputGain(0, 100).refused);

    setLockMarker(false);
    m_w->refreshChannelData(false);
    QVERIFY(!g_Locked);
    QVERIFY(!m_covered->isPaneLocked());
    QTest::mouseClick(m_covered->button, Qt::LeftButton);
    QCOMPARE(m_covered->clicks, 1);

    // A pane listed while the data are locked starts locked.
    setLockMarker(true);
    m_w->refreshChannelData(false);
    auto *late = new ProbePane(m_w);
    m_w->addPane(late);
    QVERIFY(late->isPaneLocked());
    setLockMarker(false);
}

void TestTarnexPanes::hostIsTheDialog()
{
    QCOMPARE(paneHost(), static_cast<PaneHost *>(m_w));
    paneHost()->selectOutput(2);
    QCOMPARE(g_CurOutput, 2);
    delete m_w;
    m_w = nullptr;
    QVERIFY(paneHost() != nullptr);
    paneHost()->selectOutput(4);        // the host that does nothing
    QCOMPARE(g_CurOutput, 2);
}

void TestTarnexPanes::lampHoldEndsAfterASecond()
{
    paneHost()->pauseLampUpdates();
    QVERIFY(g_LampHold);
    QTRY_VERIFY_WITH_TIMEOUT(!g_LampHold, kWaitLimitMs);
}

VX_TEST_MAIN(TestTarnexPanes, programStart())
#include "tst_tarnexpanes.moc"
