// The link session on its own, against the simulated processor: the
// connection states as the flags hold them (every row of the table, and how
// flags off the table are read), what each change of state writes, how a
// request to end the link reports itself from each state, and which link's
// signals are heard: the current one's each as its own, a replaced one's
// none.

#include "tst_linksupport.h"
#include "tst_linkstate.h"
#include "tst_main.h"

#include "LinkSession.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using State = LinkSession::State;
using Transition = LinkSession::Transition;
using DownReason = LinkSession::DownReason;

namespace {

// The link's flags as words: "linked", "mode" (upgrade mode), "running"
// (the upgrade cycle), "open" (a device open), and the command in flight.
void setFlags(const QString &flags)
{
    // Absent words clear their flag, so "" clears everything. Any positive number becomes the
    // command in flight, and the last one wins.
    const QStringList words = flags.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    g_Linked = words.contains(QLatin1String("linked"));
    g_UpgradeMode = words.contains(QLatin1String("mode"));
    g_UpgradeRunning = words.contains(QLatin1String("running"));
    g_UsbOpen = words.contains(QLatin1String("open"));
    g_InFlightCommand = 0;
    for (const QString &w : words)
        if (w.toInt() > 0)
            g_InFlightCommand = w.toInt();
}

SimDevice *simDevice()
{
    // The first device of the simulator, which the simulator installs.
    return HidSimulator::install()->device(0);
}

// This is the inverse of setFlags() in a fixed order: linked, mode, running, open, command. "open
// 54" therefore reads back as written.
QString flags()
{
    QStringList words;
    if (g_Linked)
        words << QStringLiteral("linked");
    if (g_UpgradeMode)
        words << QStringLiteral("mode");
    if (g_UpgradeRunning)
        words << QStringLiteral("running");
    if (g_UsbOpen)
        words << QStringLiteral("open");
    if (g_InFlightCommand.load() != 0)
        words << QString::number(g_InFlightCommand.load());
    return words.join(QLatin1Char(' '));
}

} // namespace

class TestLinkSession : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void stateOfTheFlags_data();
    void stateOfTheFlags();
    void transitions_data();
    void transitions();
    void unlinkFromEachState_data();
    void unlinkFromEachState();
    void onlyTheCurrentLinkIsHeard_data();
    void onlyTheCurrentLinkIsHeard();

private:
    std::unique_ptr<LinkSession> m_session;
};

void TestLinkSession::init()
{
    // A fresh world and a fresh session for every row, with no device path carried over.
    resetWorld();
    g_DevicePath.clear();
    m_session = std::make_unique<LinkSession>();
}

void TestLinkSession::cleanup()
{
    m_session.reset(); // stops its link and closes the device
    g_UpgradeDevicePaths.clear();
    g_UpgradeDeviceIndex = -1;
    LinkStateFixture::reset();
    g_UsbOpen = false;
    // Posted events, such as a replaced link's pending deletion, are delivered so that none carry
    // over into the next row.
    deliverPosted();
}

void TestLinkSession::stateOfTheFlags_data()
{
    QTest::addColumn<bool>("linked");
    QTest::addColumn<bool>("upgradeMode");
    QTest::addColumn<bool>("upgradeRunning");
    QTest::addColumn<bool>("usbOpen");
    QTest::addColumn<State>("state");

    // Without "linked" the state is always Idle, whatever the other flags are.
    QTest::newRow("idle") << false << false << false << false << State::Idle;
    QTest::newRow("idle, the device opened for a link")
        << false << false << false << true << State::Idle;
    QTest::newRow("linked") << true << false << false << true << State::Linked;
    QTest::newRow("upgrade link") << true << true << true << true << State::UpgradeLink;
    QTest::newRow("upgrade restart, the device gone")
        << true << true << true << false << State::UpgradeRestart;

    // Off the table.
    QTest::newRow("upgrade flags without a link") << false << true << true << true << State::Idle;
    // An open device is not needed for Linked.
    QTest::newRow("linked, the device closed under it")
        << true << false << false << false << State::Linked;
    // The upgrade cycle flag decides between Linked and UpgradeLink, not the mode: mode without
    // running is Linked, and running without mode is UpgradeLink.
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
    // stateOf is a pure function of the four flags and touches none of the globals.
    QCOMPARE(LinkSession::stateOf(linked, upgradeMode, upgradeRunning, usbOpen), state);
}

void TestLinkSession::transitions_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<Transition>("transition");
    QTest::addColumn<QString>("after");
    QTest::addColumn<State>("state");

    QTest::newRow("a normal link starts")
        << "open" << Transition::LinkUp << "linked open" << State::Linked;
    // UpgradeLinkUp clears the old command 54, sets linked, mode and running, and keeps open.
    QTest::newRow("an upgrade link starts, a command of an old one left")
        << "open 54" << Transition::UpgradeLinkUp << "linked mode running open"
        << State::UpgradeLink;
    // A restart clears only open. The link, the upgrade flags and command 54 stay.
    QTest::newRow("the device restarts into its bootloader")
        << "linked mode running open 54" << Transition::DeviceRestarting << "linked mode running 54"
        << State::UpgradeRestart;
    // UpgradeOver clears mode, running and the command, but leaves open for the close to clear.
    QTest::newRow("the upgrade is over, the close still to come")
        << "linked mode running open 57" << Transition::UpgradeOver << "linked open"
        << State::Linked;
    QTest::newRow("an upgrade over after the restart")
        << "linked mode running 54" << Transition::UpgradeOver << "linked" << State::Linked;
    // Both rows show that these transitions clear every flag set before them.
    QTest::newRow("a removal ended the link")
        << "running" << Transition::RemovalUnlinked << "" << State::Idle;
    QTest::newRow("the update dialog chose the device")
        << "mode" << Transition::UpgradeDeviceChosen << "" << State::Idle;
}

void TestLinkSession::transitions()
{
    QFETCH(QString, before);
    QFETCH(Transition, transition);
    QFETCH(QString, after);
    QFETCH(State, state);
    setFlags(before);
    LinkSession::transit(transition);
    QCOMPARE(flags(), after);
    // state() is read back from the global flags that transit() wrote.
    QCOMPARE(LinkSession::state(), state);
}

void TestLinkSession::unlinkFromEachState_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("announce");
    QTest::addColumn<DownReason>("reason");
    QTest::addColumn<bool>("wasOpen");

    // wasOpen is false only from idle, because every other state has opened the device.
    QTest::newRow("idle") << "idle" << true << DownReason::NotLinked << false;
    QTest::newRow("linked") << "linked" << true << DownReason::Ended << true;
    QTest::newRow("linked, quietly") << "linked" << false << DownReason::Ended << true;
    QTest::newRow("upgrade link") << "upgrade" << true << DownReason::UpgradeFailed << true;
    QTest::newRow("upgrade restart") << "restart" << true << DownReason::UpgradeFailed << true;
}

void TestLinkSession::unlinkFromEachState()
{
    QFETCH(QString, from);
    QFETCH(bool, announce);
    QFETCH(DownReason, reason);
    QFETCH(bool, wasOpen);

    if (from == QLatin1String("linked")) {
        // A normal link to the simulated device.
        QVERIFY(m_session->connectDevice());
        QCOMPARE(LinkSession::state(), State::Linked);
    } else if (from != QLatin1String("idle")) {
        // As the update opens it: the device chosen, its link in upgrade mode.
        g_UpgradeDevicePaths = QStringList{simDevice()->path()};
        g_UpgradeDeviceIndex = 0;
        m_session->openUpgradeLink();
        QCOMPARE(LinkSession::state(), State::UpgradeLink);
        if (from == QLatin1String("restart"))
            LinkSession::transit(Transition::DeviceRestarting);
    }
    // The spy starts after the setup, so only linkDown signals from unlink() are counted.
    QSignalSpy down(m_session.get(), &LinkSession::linkDown);
    m_session->unlink(announce);
    // Exactly one linkDown is sent, even from idle, where it reports NotLinked. Its arguments are
    // the reason, whether the device was open, and the announce flag passed straight through.
    QCOMPARE(down.count(), 1);
    QCOMPARE(down.at(0).at(0).value<DownReason>(), reason);
    QCOMPARE(down.at(0).at(1).toBool(), wasOpen);
    QCOMPARE(down.at(0).at(2).toBool(), announce);
    // Every way down leaves no link, no device and no upgrade.
    QCOMPARE(flags(), QString());
    QCOMPARE(LinkSession::state(), State::Idle);
    QVERIFY(!simDevice()->isOpen());
}

void TestLinkSession::onlyTheCurrentLinkIsHeard_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("heard");

    // Each signal gets one row for the current link and one for a replaced link. A replaced link
    // expects an empty heard, meaning no signal of the session fires at all.
    for (bool current : {true, false}) {
        const auto row = [current](const char *name, const char *signal, const char *heard) {
            QTest::newRow(qPrintable(
                QStringLiteral("%1 link, %2").arg(current ? "current" : "replaced", name)))
                << QString::fromLatin1(signal) << current
                << (current ? QString::fromLatin1(heard) : QString());
        };
        row("end of the read", "reDataOver", "dataArrived");
        row("status report", "reLampDataOver", "statusArrived");
        row("every preset read", "readOutAllData", "allDataRead");
        row("effect name", "updateEffName", "effectNameChanged");
        row("bulk transfer", "showProcessBar", "bulkTransferQueued");
        // The argument 7 has to come through unchanged.
        row("progress", "submitPersent", "progress 7");
        row("preset file sent", "sendDownPresetFile", "presetFileSent true");
        row("link lost", "USB_Closed", "linkDown Ended");
    }
}

void TestLinkSession::onlyTheCurrentLinkIsHeard()
{
    QFETCH(QString, signal);
    QFETCH(bool, current);
    QFETCH(QString, heard);

    QVERIFY(m_session->connectDevice());
    // The QPointer shows whether the first link object still exists.
    QPointer<DataCommunication> link = m_session->link();
    QVERIFY(link);
    if (!current) {
        // The first link is replaced: it is unlinked quietly and a new link is connected, so a
        // different object takes its place.
        m_session->unlink(false);
        QVERIFY(m_session->connectDevice());
        QVERIFY(m_session->link() != link.data());
        QVERIFY(link); // its deletion is still pending: no event handled
    }

    QStringList got;
    LinkSession *s = m_session.get();
    // The connections are tied to context, so they end with this row.
    QObject context;
    connect(s, &LinkSession::dataArrived, &context, [&] { got << "dataArrived"; });
    connect(s, &LinkSession::statusArrived, &context, [&] { got << "statusArrived"; });
    connect(s, &LinkSession::allDataRead, &context, [&] { got << "allDataRead"; });
    connect(s, &LinkSession::effectNameChanged, &context, [&] { got << "effectNameChanged"; });
    connect(s, &LinkSession::bulkTransferQueued, &context, [&] { got << "bulkTransferQueued"; });
    connect(s, &LinkSession::progress, &context,
            [&](int n) { got << QStringLiteral("progress %1").arg(n); });
    connect(s, &LinkSession::presetFileSent, &context, [&](bool refresh) {
        got << QStringLiteral("presetFileSent %1").arg(refresh ? "true" : "false");
    });
    // The reason is reported by its enum key name, for example "Ended" from a lost link.
    connect(s, &LinkSession::linkDown, &context, [&](DownReason reason, bool, bool) {
        got << QStringLiteral("linkDown ")
                + QMetaEnum::fromType<DownReason>().valueToKey(int(reason));
    });

    // Emitted here, where the link object lives: heard at once, or never.
    DataCommunication *l = link.data();
    if (signal == QLatin1String("reDataOver"))
        emit l->reDataOver();
    else if (signal == QLatin1String("reLampDataOver"))
        emit l->reLampDataOver();
    else if (signal == QLatin1String("readOutAllData"))
        emit l->readOutAllData();
    else if (signal == QLatin1String("updateEffName"))
        emit l->updateEffName();
    else if (signal == QLatin1String("showProcessBar"))
        emit l->showProcessBar();
    else if (signal == QLatin1String("submitPersent"))
        emit l->submitPersent(7);
    else if (signal == QLatin1String("sendDownPresetFile"))
        emit l->sendDownPresetFile(true);
    else if (signal == QLatin1String("USB_Closed"))
        emit l->USB_Closed();
    // Names are joined with commas, so a current link has to produce exactly its one session
    // signal.
    QCOMPARE(got.join(QLatin1Char(',')), heard);
}

VX_TEST_MAIN(TestLinkSession, linkStart())

#include "tst_linksession.moc"
