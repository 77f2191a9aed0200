// One simulated device: presence, reset, and the answer to a host frame
// through the processor and the fault rules. Called with the device's lock
// held from the threads its header names.
#include "sim/HidSimulatorCore.h"
#include "sim/HidSimulatorNotifier.h"

#include <bitset>
#include <cstring>

namespace {

// With 65-byte reports the lead is 60 zero bytes, so a split frame's first 4 bytes end its first
// report and the rest follows in the next ones.
constexpr int kSplitLead = kSimDataBytes - 4; // sync bytes and 0xEE end the first report
constexpr int kMaxLoggedFrames = 20000;       // a long simulated session stays small

} // namespace

SimDeviceCore::SimDeviceCore(const HidDeviceInfo &i, std::shared_ptr<SimNotifier> n, const Start &s)
    : info(i), basePath(i.path), notifier(std::move(n)), start(s)
{
    resetProcessorLocked();
    restart = start.restart;
    watcher.start();
}

SimDeviceCore::~SimDeviceCore()
{
    watcher.stop();
}

// False while vanished or within a restart's absence; the first call past absentUntil takes the
// due arrival and clears arrivalDue, so that arrival is reported once.
bool SimDeviceCore::presentLocked(Event *ev)
{
    if (!present)
        return false;
    if (Clock::now() < absentUntil)
        return false;
    if (arrivalDue) {
        arrivalDue = false;
        // The path is built from basePath, so suffixes do not stack: "simulator:0" comes back as
        // "simulator:0-1", then as "simulator:0-2".
        if (restart == SimRestart::ReturnsMoved)
            info.path = basePath + QStringLiteral("-%1").arg(++moves);
        if (ev) {
            ev->pending = true;
            ev->arrived = true;
            ev->path = info.path;
        }
    }
    return true;
}

// Called after m is released; only an event that a ...Locked call filled reaches the listeners.
void SimDeviceCore::announce(const Event &ev)
{
    if (ev.pending && notifier)
        notifier->notify(ev.path, ev.arrived);
}

// openId 0 makes every handle's openId != m_id check fail, so its reads and writes return Failed;
// notify_all wakes the waiting ones to see it.
void SimDeviceCore::dropConnectionLocked()
{
    openId = 0;
    input.clear();
    rx.reset();
    pendingForever = false;
    cv.notify_all();
}

void SimDeviceCore::vanishLocked(Event *ev)
{
    present = false;
    dropConnectionLocked();
    ev->pending = true;
    ev->arrived = false;
    ev->path = info.path;
}

// Both modes report a departure; a returning device is absent for restartMs (300 by default), then
// presentLocked or the watcher takes the arrival.
void SimDeviceCore::restartLocked(Event *ev)
{
    ev->pending = true;
    ev->arrived = false;
    ev->path = info.path;
    if (restart == SimRestart::NeverReturns) {
        present = false; // gone until reattach()
        dropConnectionLocked();
        return;
    }
    absentUntil = Clock::now() + Ms(restartMs);
    arrivalDue = true;
    watcher.wakeLocked();
    dropConnectionLocked();
}

void SimDeviceCore::resetProcessorLocked()
{
    proc.reset();
    proc.bootloader().setRefuseChecksums(start.refuseChecksums);
    if (!start.lockPassword.isEmpty())
        proc.lock(start.lockPassword);
}

// openId and nextId stay, so a handle that was open stays the open one, with its queue and
// half-assembled frame emptied.
void SimDeviceCore::resetLocked()
{
    resetProcessorLocked();
    restart = start.restart;
    info.path = basePath;
    moves = 0;
    rx.reset();
    input.clear();
    rules.clear();
    present = true;
    absentUntil = Clock::time_point::min();
    arrivalDue = false;
    pendingForever = false;
    replyDelayMs = 0;
    pendingCount = 1;
    pendingIntervalMs = 20;
    restartMs = 300;
    vanishAfterReports = 0;
    writesHeldUntil = Clock::time_point::min();
    frames.clear();
    statusPolls = 0;
    handshakes = 0;
    lastUpgradeCommand = 0;
    cv.notify_all();
}

// Each zeroed report carries kSimDataBytes of the frame after its id byte; a 10-byte frame gives
// one report, and split, its 70 bytes give two, the second pendingIntervalMs later.
void SimDeviceCore::enqueueFrame(const QByteArray &frame, Clock::time_point at, bool split)
{
    if (start.log)
        start.log->frame(false, frame);
    QByteArray data = split ? QByteArray(kSplitLead, '\0') + frame : frame;
    for (int pos = 0; pos < data.size(); pos += kSimDataBytes) {
        QByteArray report(g_ReportLength, '\0');
        const QByteArray part = data.mid(pos, kSimDataBytes);
        std::memcpy(report.data() + 1, part.constData(), size_t(part.size()));
        input.push_back({report, at, false});
        if (split)
            at += Ms(pendingIntervalMs);
    }
}

// A field of -1 matches any frame; WrongVersion and EchoWrites match only the frames they change,
// so such rules spend no skip or count elsewhere.
bool SimDeviceCore::relevant(const SimFaultRule &r, const FrameHeader &h)
{
    if (r.type >= 0 && r.type != h.type)
        return false;
    if (r.devClass >= 0 && r.devClass != h.devClass)
        return false;
    if (r.channel >= 0 && r.channel != h.channel)
        return false;
    switch (r.fault) {
    case SimFault::WrongVersion:
        return h.type == kFrameRead && h.devClass == kClassSys && h.channel == kSysVersion;
    case SimFault::EchoWrites:
        return h.type == kFrameWrite;
    default:
        return true;
    }
}

// Example: after(2).times(1) lets frames 1 and 2 pass, fires on frame 3 and then stays inert in
// rules until clearFaults; a count of -1 never runs out.
std::bitset<kSimFaultCount> SimDeviceCore::takeFaultsLocked(const FrameHeader &h)
{
    std::bitset<kSimFaultCount> active;
    for (SimFaultRule &r : rules) {
        if (!relevant(r, h) || r.count == 0)
            continue;
        if (r.skip > 0) {
            --r.skip;
            continue;
        }
        active[size_t(r.fault)] = true;
        if (r.count > 0)
            --r.count;
    }
    return active;
}

void SimDeviceCore::processFrame(const FrameHeader &h, const QByteArray &payload,
                                 const QByteArray &frame, Event *ev)
{
    // A new frame ends the endless 'R' stream of an earlier one.
    pendingForever = false;
    if (start.log)
        start.log->frame(true, frame);
    if (h.type == kFrameRead && h.devClass == kClassSys && h.channel == kSysLamp)
        ++statusPolls;
    else if (frames.size() < kMaxLoggedFrames)
        frames.append(frame);

    // Captured before the update, so EchoPrevious names the command before: 58 then 59 makes the
    // 59's reply carry 58.
    const int previousCommand = lastUpgradeCommand;
    if (h.type == kFrameWrite && h.devClass == kClassSys && SimBootloader::isCommand(h.channel))
        lastUpgradeCommand = h.channel;

    const std::bitset<kSimFaultCount> active = takeFaultsLocked(h);
    auto on = [&](SimFault f) { return active[size_t(f)]; };

    // Vanish wins over every other fault: the processor never sees the frame.
    if (on(SimFault::Vanish)) {
        vanishLocked(ev);
        return;
    }
    if (on(SimFault::ForeignType)) {
        enqueueFrame(SimProcessor::reply(h, kSimForeignType, QByteArray()),
                     Clock::now() + Ms(replyDelayMs), false);
        cv.notify_all();
        return;
    }
    SimProcessor::Options opt;
    opt.wrongVersion = on(SimFault::WrongVersion);
    opt.echoWrites = on(SimFault::EchoWrites);
    QList<QByteArray> replies = proc.handleFrame(h, payload, opt);
    if (on(SimFault::EchoPrevious)) {
        for (QByteArray &r : replies) {
            FrameHeader rh;
            std::memcpy(&rh, r.constData(), sizeof rh);
            rh.channel = uint8_t(previousCommand);
            r = assembleFrame(rh, r.mid(kFrameHeaderSize, rh.length()));
        }
    }
    const bool restart = proc.restartRequested();
    // With nothing queued the restart happens now; otherwise it waits until the last queued report
    // is read.
    if (on(SimFault::NoReply) || replies.isEmpty()) {
        if (restart)
            restartLocked(ev); // restarts before it answers
        return;
    }

    Clock::time_point at = Clock::now() + Ms(replyDelayMs);
    const QByteArray pending = SimProcessor::reply(h, kReplyPending, QByteArray());
    // Only the first 'R' is queued here; read() adds one each time the queue runs empty.
    if (on(SimFault::PendingForever)) {
        enqueueFrame(pending, at, false);
        pendingForever = true;
        pendingHeader = h;
        cv.notify_all();
        return;
    }
    // With delay 0, count 2 and interval 20, 'R' frames are due at now and now+20 and the answer
    // at now+40; a count of 0 queues none.
    if (on(SimFault::PendingFirst)) {
        for (int i = 0; i < pendingCount; ++i) {
            enqueueFrame(pending, at, false);
            at += Ms(pendingIntervalMs);
        }
    }
    const bool split = on(SimFault::SplitReply);
    for (const QByteArray &r : replies) {
        // The byte before the last is altered; only BadChecksumThenGood follows it with the good
        // copy, pendingIntervalMs later.
        if (on(SimFault::BadChecksum) || on(SimFault::BadChecksumThenGood)) {
            QByteArray bad = r;
            bad[bad.size() - 2] = char(bad[bad.size() - 2] ^ 0x5A);
            enqueueFrame(bad, at, split);
            if (!on(SimFault::BadChecksumThenGood))
                continue;
            at += Ms(pendingIntervalMs);
        }
        enqueueFrame(r, at, split);
    }
    // Flagged on the last report, so the restart follows the host's read of the whole answer.
    if (restart && !input.empty())
        input.back().restartAfter = true;
    cv.notify_all();
}
