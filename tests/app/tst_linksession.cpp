// The link session's connection states as the flags hold them: every row of
// the table, and how flags off the table (between two writes, or left by
// hand) are read.

#include "tst_main.h"

#include "LinkSession.h"

#include <QTest>

using State = LinkSession::State;

class TestLinkSession : public QObject
{
    Q_OBJECT

private slots:
    void stateOfTheFlags_data();
    void stateOfTheFlags();
};

void TestLinkSession::stateOfTheFlags_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("upgradeMode");
    QTest::addColumn<bool>("upgradeRunning");
    QTest::addColumn<bool>("usbOpen");
    QTest::addColumn<State>("state");

    QTest::newRow("idle") << false << false << false << false << State::Idle;
    QTest::newRow("idle, the device opened for a link")
        << false << false << false << true << State::Idle;
    QTest::newRow("linked") << true << false << false << true << State::Linked;
    QTest::newRow("upgrade link") << true << true << true << true << State::UpgradeLink;
    QTest::newRow("upgrade restart, the device gone")
        << true << true << true << false << State::UpgradeRestart;

    // Off the table.
    QTest::newRow("upgrade flags without a link") << false << true << true << true << State::Idle;
    QTest::newRow("linked, the device closed under it")
        << true << false << false << false << State::Linked;
    QTest::newRow("upgrade mode on a normal link") << true << true << false << true << State::Linked;
    QTest::newRow("upgrade cycle without the mode")
        << true << false << true << true << State::UpgradeLink;
}

void TestLinkSession::stateOfTheFlags()
{
    QFETCH(bool, linked);
    QFETCH(bool, upgradeMode);
    QFETCH(bool, upgradeRunning);
    QFETCH(bool, usbOpen);
    QFETCH(State, state);
    QCOMPARE(LinkSession::stateOf(linked, upgradeMode, upgradeRunning, usbOpen), state);
}

VX_TEST_MAIN(TestLinkSession, testmain::appless())

#include "tst_linksession.moc"
