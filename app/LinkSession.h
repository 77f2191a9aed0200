#pragma once
// LinkSession: the main window's connection to the processor. It opens and
// closes the device (HID_UsbTool), starts one link thread (DataCommunication)
// per connection and hears only the current one, retries the open for a
// moment after a device arrives, ends the link when the device goes, and
// runs the firmware-upgrade link. GUI thread only.
//
// It shows nothing: the main window connects its signals and decides what
// the user sees (the link button, the loading dialog, the messages, the
// upgrade progress window).

#include "link/HID_UsbTool.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class DataCommunication;
class QTimer;

class LinkSession : public QObject
{
    Q_OBJECT

public:
    // Why a request to end the link ended it, or did not.
    enum class DownReason {
        NotLinked,     // no link was up: nothing changed
        Ended,         // the link ended
        UpgradeFailed, // the link of an upgrade that had not completed ended
    };
    Q_ENUM(DownReason)

    // ---- the link's state ------------------------------------------------------
    // The connection states of the main window. The process-wide flags hold
    // them: g_Linked and g_UsbOpen (HID_UsbTool.h), g_UpgradeMode and
    // g_UpgradeRunning (UpgradeFlags.h).
    //   state           g_Linked  g_UpgradeMode  g_UpgradeRunning  g_UsbOpen
    //   Idle            false     false          false             either
    //   Linked          true      false          false             either
    //   UpgradeLink     true      true           true              true
    //   UpgradeRestart  true      true           true              false
    // In UpgradeRestart the device has left for its bootloader and is
    // reopened by the link. Flags off the table (between two writes, or set
    // by hand) read as: no link, Idle; a link that runs the upgrade cycle,
    // UpgradeLink or UpgradeRestart by g_UsbOpen; any other link, Linked.
    // g_UpgradeMode decides no state: the rules that read it (arrivals, the
    // progress window's close button) read it themselves.
    enum class State { Idle, Linked, UpgradeLink, UpgradeRestart };
    Q_ENUM(State)
    static State stateOf(bool linked, bool upgradeMode, bool upgradeRunning, bool usbOpen);
    // The state the flags hold now.
    static State state();

    // The changes of state, the only writes of the flags in app/. The others
    // are HID_UsbTool's (g_UsbOpen set when it opens a device; g_Linked and
    // g_UsbOpen cleared when it closes one) and the link's upgrade cycle's
    // (g_InFlightCommand, the command it writes). GUI thread.
    enum class Transition {
        LinkUp,              // Idle -> Linked: a normal link starts
        UpgradeLinkUp,       // Idle -> UpgradeLink: no command in flight yet
        DeviceRestarting,    // UpgradeLink -> UpgradeRestart: g_UsbOpen drops
        // The upgrade ended (completed, failed, never opened, program exit):
        // both upgrade flags and the command in flight are cleared; the
        // device's close then ends the link.
        UpgradeOver,
        RemovalUnlinked,     // a removal ended the link: no upgrade cycle stays on
        UpgradeDeviceChosen, // the update dialog chose the device: not in upgrade mode yet
    };
    Q_ENUM(Transition)
    static void transit(Transition transition);

    explicit LinkSession(QObject *parent = nullptr);
    ~LinkSession() override;

    // Starts the arrival and removal monitor and listens to it.
    void watchDevices();

    // Connects unless linked: the remembered device if it is still free,
    // else the first free matching one. True when a link is up afterwards.
    bool connectDevice();
    // Starts a normal link on the open device; linkUp() follows at once.
    void startLink();
    // Stops the current link: its queue is emptied, its thread woken and
    // waited for (bounded). The thread object deletes itself when it ends.
    void stopLink();
    // Ends the link and closes the device; linkDown() says how. announce:
    // the user is to be told.
    void unlink(bool announce);
    // Program exit: stops the link, waits for its thread (bounded) and
    // closes the device. Harmless when repeated.
    void shutdown();

    // The link of the current connection, or null.
    DataCommunication *link() const;
    // The current link's frames of the running batch, 0 without a link.
    int progressTotal() const;

    // Arrival and removal of a device node (the monitor's signals).
    void deviceArrived(const QString &path);
    void deviceRemoved(const QString &path);
    // True while an arrival retries the open.
    bool isArrivalRetryRunning() const;

    // ---- the firmware-upgrade link ---------------------------------------------
    // Opens the device chosen for the upgrade and starts its link; when it
    // does not open, the upgrade ends before it began (upgradeNotOpened).
    void openUpgradeLink();
    // After the bootloader restart: reopens the device, or ends the link.
    void reopenAfterRestart();
    // The last upgrade command was acknowledged: the link ends quietly and
    // upgradeCompleted() follows. Only an upgrade in progress completes.
    void completeUpgrade();

signals:
    // A normal link is up: its version read waits in its queue, its thread
    // is about to start.
    void linkUp();
    // Every request to end the link, also one made while none was up.
    // deviceWasOpen: a device was open and is closed now. announce: the
    // request asked for the user to be told.
    void linkDown(LinkSession::DownReason reason, bool deviceWasOpen, bool announce);
    // The full read of the current data ended.
    void dataArrived();
    // A status report arrived (g_LampData).
    void statusArrived();
    // The read of every stored preset ended (a whole-machine save).
    void allDataRead();
    // The current data's effect name may have changed.
    void effectNameChanged();
    // A bulk transfer was queued; its progress follows. These three come
    // queued, never inside the call that queued the transfer.
    void bulkTransferQueued();
    void progress(int count);
    // A preset file went to the device; refresh: the panes show it after.
    void presetFileSent(bool refresh);
    // An arrival's retries found no device to open.
    void arrivalFailed();

    // The upgrade link's replies counted so far, and its step in words.
    void upgradeProgress(int count);
    void upgradeStep(const QString &text);
    void upgradeCompleted();
    // The device chosen for the upgrade did not open; devicePresent: it is
    // still there (another program or running copy holds it).
    void upgradeNotOpened(bool devicePresent);

private:
    // Connects a signal of link to handler, heard only while link is the
    // current one: a signal of a replaced or ended link reaches nobody.
    template <typename Signal, typename Handler>
    void hearLink(DataCommunication *link, Signal signal, Handler handler,
                  Qt::ConnectionType type = Qt::AutoConnection);
    DataCommunication *newLink();
    void arrivalRetryStep();
    void upgradeDeviceNotOpened(const QString &path);

    HID_UsbTool m_UsbTool;
    QPointer<DataCommunication> m_Link; // current link, null before the first
    // Arrival: the open is retried for a while, the node's rights may lag.
    QTimer *m_ArrivalTimer = nullptr;
    QElapsedTimer m_ArrivalClock;
};
