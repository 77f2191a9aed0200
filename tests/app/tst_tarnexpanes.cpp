// The main dialog's pane list and host interface: every listed pane is
// refreshed and retranslated, the covered ones are locked with the data (and
// then ignore real input), panes reach the dialog through paneHost().
#include "tst_tarnexsupport.h"

#include "ModelEdit.h"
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

class TestTarnexPanes : public QObject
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
    TARNEX *m_window = nullptr;
    ProbePane *m_covered = nullptr;
    ProbePane *m_free = nullptr;
};

void TestTarnexPanes::init()
{
    ModelFixture::reset();
    m_window = new TARNEX;
    m_covered = new ProbePane(m_window);
    m_free = new ProbePane(m_window);
    m_free->move(100, 10);
    m_window->addPane(m_covered);
    m_window->addPane(m_free, TARNEX::LockCover::NotCovered);
    m_window->addPane(m_covered);       // listed once only
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestTarnexPanes::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestTarnexPanes::listedPanesAreRefreshedAndRetranslated()
{
    // Each probe is listed once, after the panes of the page.
    QCOMPARE(m_window->panes().count(m_covered), 1);
    QCOMPARE(m_window->panes().count(m_free), 1);
    QCOMPARE(m_window->panes().last(), m_free);
    m_window->refreshChannelData(false);
    QCOMPARE(m_covered->refreshes, QList<bool>({false}));
    QCOMPARE(m_free->refreshes, QList<bool>({false}));
    m_window->selectOutput(3);
    QCOMPARE(g_CurOutput, 3);
    QCOMPARE(m_covered->refreshes.last(), true);
    m_window->selectOutput(9);          // no such output: nothing happens
    QCOMPARE(g_CurOutput, 3);
    QCOMPARE(m_covered->refreshes.size(), 2);
    m_window->retranslateMainWindow();
    QCOMPARE(m_covered->retranslations, 1);
    QCOMPARE(m_free->retranslations, 1);
}

void TestTarnexPanes::lockCoversTheCoveredPanesOnly()
{
    setLockMarker(true);
    m_window->refreshChannelData(false);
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
    m_window->refreshChannelData(false);
    QVERIFY(!g_Locked);
    QVERIFY(!m_covered->isPaneLocked());
    QTest::mouseClick(m_covered->button, Qt::LeftButton);
    QCOMPARE(m_covered->clicks, 1);

    // A pane listed while the data are locked starts locked.
    setLockMarker(true);
    m_window->refreshChannelData(false);
    auto *late = new ProbePane(m_window);
    m_window->addPane(late);
    QVERIFY(late->isPaneLocked());
    setLockMarker(false);
}

void TestTarnexPanes::hostIsTheDialog()
{
    QCOMPARE(paneHost(), static_cast<PaneHost *>(m_window));
    paneHost()->selectOutput(2);
    QCOMPARE(g_CurOutput, 2);
    delete m_window;
    m_window = nullptr;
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
