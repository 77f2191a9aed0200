// LinkSession: connecting and disconnecting, the link thread's signals,
// device arrival and removal, and the firmware-upgrade link. GUI thread.
#include "LinkSession.h"

#include "link/DataCommunication.h"
#include "hid/UdevMonitor.h"

#include <QTimer>

namespace {
constexpr int kArrivalRetryMs = 1000; // a new node's access rights can lag its add event
constexpr int kArrivalRetryStepMs = 100;
constexpr int kLinkStopWaitMs = 2000;  // bound for a stopping link to leave its I/O
constexpr int kExitCloseWaitMs = 1000; // after the device was closed under it

constexpr int kCommandRestart = 54;
constexpr int kCommandHandshake = 255;
} // namespace

// ---- the link's state -----------------------------------------------------------

LinkSession::State LinkSession::stateOf(bool linked, bool upgradeMode, bool upgradeRunning,
                                        bool usbOpen)
{
    Q_UNUSED(upgradeMode);
    if (!linked)
        return State::Idle;
    if (upgradeRunning)
        return usbOpen ? State::UpgradeLink : State::UpgradeRestart;
    return State::Linked;
}

LinkSession::State LinkSession::state()
{
    return stateOf(g_Linked.load(), g_UpgradeMode.load(), g_UpgradeRunning.load(),
                   g_UsbOpen.load());
}

void LinkSession::transit(Transition transition)
{
    switch (transition) {
    case Transition::LinkUp:
        g_Linked = true;
        break;
    case Transition::UpgradeLinkUp:
        g_UpgradeRunning = true;
        g_UpgradeMode = true;
        g_InFlightCommand = 0;
        g_Linked = true;
        break;
    case Transition::DeviceRestarting:
        g_UsbOpen = false;
        break;
    case Transition::UpgradeOver:
        g_UpgradeRunning = false;
        g_UpgradeMode = false;
        g_InFlightCommand = 0;
        break;
    case Transition::RemovalUnlinked:
        g_UpgradeRunning = false;
        break;
    case Transition::UpgradeDeviceChosen:
        g_UpgradeMode = false;
        break;
    }
}

LinkSession::LinkSession(QObject *parent) : QObject(parent)
{
    // A device-in-use entry left by an earlier run is dropped.
    m_UsbTool.removeDevicePathSetting();
    m_ArrivalTimer = new QTimer(this);
    m_ArrivalTimer->setSingleShot(true);
    connect(m_ArrivalTimer, &QTimer::timeout, this, &LinkSession::arrivalRetryStep);
}

LinkSession::~LinkSession()
{
    shutdown();
}

void LinkSession::watchDevices()
{
    m_UsbTool.registerDeviceNotification();
    if (UdevMonitor *monitor = HID_UsbTool::deviceMonitor()) {
        connect(monitor, &UdevMonitor::deviceArrived, this, &LinkSession::deviceArrived);
        connect(monitor, &UdevMonitor::deviceRemoved, this, &LinkSession::deviceRemoved);
    }
}

// ---- connecting ----------------------------------------------------------------

bool LinkSession::connectDevice()
{
    if (state() != State::Idle)
        return true;
    if (!m_UsbTool.autoConnect())
        return false;
    startLink();
    return true;
}

template <typename Signal, typename Handler>
void LinkSession::hearLink(DataCommunication *link, Signal signal, Handler handler,
                           Qt::ConnectionType type)
{
    const QPointer<DataCommunication> guard(link);
    connect(
        link, signal, this,
        [this, guard, handler](auto &&...args) {
            if (guard && guard.data() == m_Link.data())
                handler(std::forward<decltype(args)>(args)...);
        },
        type);
}

DataCommunication *LinkSession::newLink()
{
    auto *link = new DataCommunication;
    m_Link = link;
    connect(link, &QThread::finished, link, &QObject::deleteLater);
    hearLink(link, &DataCommunication::USB_Closed, [this] { unlink(true); });
    return link;
}

void LinkSession::startLink()
{
    transit(Transition::LinkUp);
    DataCommunication *link = newLink();
    hearLink(link, &DataCommunication::reDataOver, [this] { emit dataArrived(); });
    hearLink(link, &DataCommunication::reLampDataOver, [this] { emit statusArrived(); });
    hearLink(link, &DataCommunication::readOutAllData, [this] { emit allDataRead(); });
    hearLink(link, &DataCommunication::updateEffName, [this] { emit effectNameChanged(); });
    // The link posts these three (from the bulk slots too), so the modal
    // loading dialog never runs inside the slot that queued a transfer, and
    // they reach the window in the order sent, with the end of the data.
    hearLink(link, &DataCommunication::showProcessBar, [this] { emit bulkTransferQueued(); });
    hearLink(link, &DataCommunication::submitPersent, [this](int count) { emit progress(count); });
    hearLink(link, &DataCommunication::sendDownPresetFile,
             [this](bool refresh) { emit presetFileSent(refresh); });

    // The version read waits in the queue before the thread's first cycle.
    link->requestVersion();
    emit linkUp();
    link->start(QThread::InheritPriority);
}

void LinkSession::stopLink()
{
    if (m_Link && !m_Link->isStopped())
        m_Link->stopLink(kLinkStopWaitMs);
}

DataCommunication *LinkSession::link() const
{
    return m_Link.data();
}

int LinkSession::progressTotal() const
{
    return m_Link ? m_Link->progressTotal() : 0;
}

void LinkSession::unlink(bool announce)
{
    if (state() == State::Idle) {
        emit linkDown(DownReason::NotLinked, false, announce);
        return;
    }
    stopLink();
    const bool upgradeFailed = g_UpgradeRunning.load();
    if (upgradeFailed)
        transit(Transition::UpgradeOver);
    // The device is closed before anyone hears of it: a modal message box
    // runs its own event loop, and a removal or a click arriving meanwhile
    // must find the link already down.
    const bool wasOpen = m_UsbTool.closeDevice();
    emit linkDown(upgradeFailed ? DownReason::UpgradeFailed : DownReason::Ended, wasOpen, announce);
}

void LinkSession::shutdown()
{
    m_ArrivalTimer->stop();
    DataCommunication *link = m_Link.data();
    if (link)
        link->stopLink(kLinkStopWaitMs);
    if (g_Linked || g_UsbOpen)
        m_UsbTool.closeDevice();
    transit(Transition::UpgradeOver);
    if (link) {
        // Closing the device wakes a thread still blocked on it.
        if (link->isRunning())
            link->wait(kExitCloseWaitMs);
        // A thread that still runs is left alone: deleting it would block.
        if (!link->isRunning())
            delete link;
    }
    m_Link = nullptr;
}

// ---- arrival and removal -------------------------------------------------------

void LinkSession::deviceArrived(const QString &path)
{
    Q_UNUSED(path);
    if (g_Linked || g_UpgradeMode)
        return;
    // A retry already running starts its second over for the new node.
    m_ArrivalClock.start();
    if (!m_ArrivalTimer->isActive())
        arrivalRetryStep();
}

bool LinkSession::isArrivalRetryRunning() const
{
    return m_ArrivalTimer->isActive();
}

void LinkSession::arrivalRetryStep()
{
    if (g_Linked || g_UpgradeMode)
        return;
    if (m_UsbTool.autoConnect()) {
        startLink();
        return;
    }
    if (m_ArrivalClock.elapsed() < kArrivalRetryMs) {
        m_ArrivalTimer->start(kArrivalRetryStepMs);
        return;
    }
    emit arrivalFailed();
}

void LinkSession::deviceRemoved(const QString &path)
{
    // Only the removal of the open device of a link counts.
    if (path != g_DevicePath || !g_UsbOpen)
        return;
    switch (state()) {
    case State::Idle:
    case State::UpgradeRestart:
        return;
    case State::UpgradeLink: {
        const int command = g_InFlightCommand.load();
        if (command == kCommandRestart) {
            // The bootloader restarts: the link reopens the device.
            transit(Transition::DeviceRestarting);
            return;
        }
        if (command == kCommandHandshake)
            return;
        break;
    }
    case State::Linked:
        break;
    }
    // The path goes before the message box's event loop can start a new
    // link on another device.
    g_DevicePath.clear();
    unlink(true);
    transit(Transition::RemovalUnlinked);
}

// ---- the firmware-upgrade link -------------------------------------------------------

void LinkSession::openUpgradeLink()
{
    const QString path = HID_UsbTool::upgradeDevicePath();
    if (path.isEmpty() || !m_UsbTool.isDeviceFree(path)) {
        upgradeDeviceNotOpened(path);
        return;
    }
    g_DevicePath = path;
    if (!m_UsbTool.openDevice()) {
        upgradeDeviceNotOpened(path);
        return;
    }
    transit(Transition::UpgradeLinkUp);

    DataCommunication *link = newLink();
    hearLink(link, &DataCommunication::submitPersent,
             [this](int count) { emit upgradeProgress(count); });
    hearLink(link, &DataCommunication::showHexProcess,
             [this](const QString &text) { emit upgradeStep(text); });
    // The link hands its signals to the GUI thread, so this has run when the
    // link's cycle goes on (a blocking connection would wait on its own
    // thread).
    hearLink(link, &DataCommunication::ReOpenUSB, [this] { reopenAfterRestart(); });
    hearLink(link, &DataCommunication::closeUpDateHex, [this] { completeUpgrade(); });
    link->start(QThread::InheritPriority);
}

void LinkSession::upgradeDeviceNotOpened(const QString &path)
{
    // The upgrade ends before it began, as a failed one ends: no link and
    // no upgrade state. Then the main window says why.
    if (state() != State::Idle)
        unlink(false);
    transit(Transition::UpgradeOver);
    const bool present = !path.isEmpty() && m_UsbTool.findDevices() && g_DevicePaths.contains(path);
    emit upgradeNotOpened(present);
}

void LinkSession::reopenAfterRestart()
{
    if (!g_UpgradeRunning)
        return;
    if (!m_UsbTool.reopenAfterUpgrade())
        unlink(true);
}

void LinkSession::completeUpgrade()
{
    if (!(g_UpgradeRunning || g_UpgradeMode))
        return;
    transit(Transition::UpgradeOver);
    unlink(false);
    emit upgradeCompleted();
}
