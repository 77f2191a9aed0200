#pragma once
// The simulated processor as a HID backend, in process. Selected by
// VORNEXA_HID_BACKEND=simulator (the choice is device/link/HidBackendChoice.cpp);
// tests install it with HidSimulator::install() and reach the device with
// HidSimulator::install()->device().
//
// Each simulated device has the processor's ids (0483:5750, release 0200
// unless told otherwise), accepts one open at a time (like the exclusive
// lock of a hidraw node), assembles the host frames from the written reports,
// lets SimProcessor answer them and hands the replies out as 65-byte input
// reports. Fault switches change how the replies come back.
//
// Two more switches come from the environment, read when the simulator is
// made:
//   VORNEXA_SIM_LOCKED=<six letters or digits>  every new device holds its
//       current data locked with that password (see SimProcessor::lock);
//   VORNEXA_SIM_LOG=<file>  every frame received and sent is appended to
//       the file, one line each (see HidSimulatorLog.h);
//   VORNEXA_SIM_BOOTLOADER=<words, comma separated>  the bootloader faults
//       of every new device: "never-back", "new-node", "refuse-checksum"
//       (see setRestart and setRefuseChecksums).
//
// Its parts, each in a file of its own: the backend and its device list
// (HidSimulator.cpp), the environment switches (HidSimulatorEnvironment.h),
// one device's state, presence and fault rules (HidSimulatorCore.h), its
// return watcher (HidSimulatorWatcher.h), an open handle's report I/O
// (HidSimulatorHandle.h), SimDevice's switches and views
// (HidSimulatorDevice.cpp) and the presence listeners
// (HidSimulatorNotifier.h).
//
// Locks and threads are the standard library's throughout: the simulator's
// waits are deadlines on the steady clock (a reply due, writes held, the end
// of a restart) that std::condition_variable takes as they are, its one
// thread per device needs neither an event loop nor a QObject, and a
// device's state is plain data behind one std::mutex.

#include "sim/SimProcessor.h"
#include "hid/HidBackend.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

enum class SimFault {
    NoReply,                // the reply never comes
    PendingFirst,           // pendingCount() 'R' frames, then the answer
    PendingForever,         // 'R' frames for ever, one every pendingInterval
    SplitReply,             // the reply starts at the end of one report (0xEE
                            // its last byte) and continues in the next ones
    BadChecksum,            // the reply's XOR byte is wrong
    BadChecksumThenGood,    // a reply with a wrong XOR, then the correct one
    WrongVersion,           // the version read answers a foreign tag
    Vanish,                 // the device leaves the bus when the frame arrives
    EchoWrites,             // writes (upgrade commands too) are answered with
                            // an 'S' echo of the payload
    EchoPrevious,           // the reply names the upgrade command received
                            // before this one (a 59 answered as 58)
    ForeignType,            // the frame is not taken: the reply, empty, has a
                            // type the host does not know (kSimForeignType)
};
constexpr int kSimFaultCount = int(SimFault::ForeignType) + 1;
constexpr uint8_t kSimForeignType = 'T';

// What the device does after the bootloader restart (54).
enum class SimRestart {
    Returns,                // off the bus for restartMs, then back (announced)
    NeverReturns,           // off the bus until reattach()
    ReturnsMoved,           // back under another path (a new node number)
};

// When a fault applies: to the host frames matching type, class and channel
// (-1 = any), after `skip` matching frames have passed, for `count` frames
// (-1 = until cleared).
struct SimFaultRule {
    SimFault fault = SimFault::NoReply;
    int type = -1;              // kFrameWrite / kFrameRead
    int devClass = -1;
    int channel = -1;
    int skip = 0;
    int count = -1;

    SimFaultRule() = default;
    explicit SimFaultRule(SimFault f) : fault(f) {}
    SimFaultRule &onType(int t) { type = t; return *this; }
    SimFaultRule &onClass(int c) { devClass = c; return *this; }
    SimFaultRule &onChannel(int c) { channel = c; return *this; }
    SimFaultRule &after(int n) { skip = n; return *this; }
    SimFaultRule &times(int n) { count = n; return *this; }
};

class SimDeviceCore;

// One simulated device. All calls are thread-safe.
class SimDevice
{
public:
    explicit SimDevice(std::shared_ptr<SimDeviceCore> core) : m_core(std::move(core)) {}

    HidDeviceInfo info() const;
    QString path() const;

    // Fault switches.
    void addFault(const SimFaultRule &rule);
    void setFault(SimFault fault, int count = -1) { addFault(SimFaultRule(fault).times(count)); }
    void clearFaults();
    void setReplyDelayMs(int ms);        // every reply becomes readable this late
    void setPendingCount(int n);         // 'R' frames before the answer (PendingFirst)
    void setPendingIntervalMs(int ms);   // spacing of 'R' frames and split parts
    void setRestartMs(int ms);           // time off the bus after command 54
    void setRestart(SimRestart restart);
    // The bootloader refuses every checksum (51, 57) with a reply that
    // names another command.
    void setRefuseChecksums(bool on);
    // The device leaves the bus once n more reports have been written to it
    // (in the middle of a frame, if n says so); 0 or less: off.
    void setVanishAfterReports(int n);
    // The device takes no report for ms from now: a write waits until then,
    // its own time-out or its handle closing. 0: reports are taken at once.
    void setWriteHoldMs(int ms);

    // Presence: vanish() takes the device off the bus (every open handle
    // fails, enumeration no longer lists it); reattach() brings it back.
    void vanish();
    void reattach();
    bool isPresent() const;
    bool isOpen() const;

    // The processor's state (value 0 = current data, 1..6 = stored preset).
    void reset();                        // new device, no faults, empty logs
    void setVersionText(const QString &text);
    QString versionText() const;
    QByteArray name(int value) const;
    void setName(int value, const QByteArray &name);
    // Locks the current data with a password of six characters, as
    // VORNEXA_SIM_LOCKED does for a new device.
    void lock(const QByteArray &password);
    QByteArray output(int value, int channel) const;
    void setOutput(int value, int channel, const QByteArray &record);
    QByteArray music(int value) const;
    QByteArray sys() const;
    void setSysByte(int index, uint8_t byte);   // the device's own controls
    QByteArray statusReport() const;

    // What the host sent: complete frames in order (status polls, the
    // item 3 reads, are only counted), upgrade commands, handshake reports.
    QList<QByteArray> hostFrames() const;
    int statusPollCount() const;
    QList<int> upgradeCommands() const;
    int handshakeReports() const;
    // The bootloader listens (after the handshake, until it accepted 57).
    bool inBootloader() const;
    // Addresses of the DSP blocks it accepted since the last erase.
    QList<uint32_t> dspAddresses() const;
    void clearLog();

    // The device's own work, assembling the host frames and computing their
    // replies, runs inside the writes of the thread that sends them (the
    // link thread), where a real device would spend none of that thread's
    // time. While timed, the CPU time it takes there is added up, so that a
    // measurement of the writing thread can report it apart; the waits and
    // report copies of the handle are not part of it. Off by default.
    void setWorkTimed(bool on);
    double workSeconds() const; // CPU seconds counted while timed

    std::shared_ptr<SimDeviceCore> core() const { return m_core; }

private:
    std::shared_ptr<SimDeviceCore> m_core;
};

class HidSimulator : public HidBackend
{
public:
    // Starts with one device with the processor's ids; reads the
    // environment switches above.
    HidSimulator();
    ~HidSimulator() override;

    QString name() const override { return QStringLiteral("simulator"); }
    QList<HidDeviceInfo> enumerate() override;
    HidHandlePtr open(const QString &path, uint16_t vendorId, uint16_t productId,
                      uint16_t release) override;
    // The presence changes below, for the device monitor (UdevMonitor).
    int addPresenceListener(PresenceListener listener) override
    {
        return addListener(std::move(listener));
    }
    void removePresenceListener(int id) override { removeListener(id); }

    // Makes the simulator the backend in use (creating it at the first call)
    // and returns it. Tests call this instead of setting the environment.
    static HidSimulator *install();
    // The simulator in use, or nullptr when another backend is in use.
    static HidSimulator *active();

    int deviceCount() const;
    SimDevice *device(int index = 0);
    // Adds a device; its path is "simulator:N".
    SimDevice *addDevice(uint16_t vendorId = 0x0483, uint16_t productId = 0x5750,
                         uint16_t release = 0x0200);
    // Back to one fresh device with the processor's ids.
    void resetAll();

    // Presence changes (vanish, reattach, restart), called from the thread
    // that caused them; a listener must not add or remove listeners. After
    // removeListener has returned, that listener is not called any more.
    // Returns an id for removeListener.
    using Listener = PresenceListener;
    int addListener(Listener listener);
    void removeListener(int id);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
