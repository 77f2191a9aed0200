// The link cycle's receiver: acting on accepted replies and storing their
// payloads into the device-state model (link thread).
//
// Replies are untrusted: a reply naming an output outside 0..5 or a preset
// outside 0..6, or an 'S' that does not answer the read in flight (same
// class, channel, preset number and data id), is dropped (reading goes on
// within the cycle's budget); a payload is copied as far as it goes and
// never past its target. Every stored reply marks as sent exactly the bytes
// it stored, so an edit made meanwhile is still sent, and publishes what it
// changed of what the panes show (ModelEvents.h delivers it in the GUI
// thread), once the model lock is released.
#include "link/LinkCycle.h"
#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "protocol/DeviceFrames.h"
#include "link/HID_UsbTool.h"
#include "link/LinkReports.h"
#include "edit/ModelEdit.h"
#include "edit/ModelEvents.h"
#include "link/UpgradeCycle.h"

#include <QMutexLocker>
#include <cstring>

namespace {

constexpr int kVersionLength = 11;
constexpr int kVersionCompared = 9;
constexpr int kNameReplyBytes = 13;
constexpr int kNameStoredBytes = 15;

// Copies up to size bytes of the payload into dst; returns the count.
int copyPayload(uint8_t *dst, int size, const uint8_t *payload, int n)
{
    const int m = qBound(0, n, size);
    if (m > 0)
        std::memcpy(dst, payload, size_t(m));
    return m;
}

// A system reply: its own bytes of g_CurSys, then the same bytes of g_SentSys.
void storeSys(int first, int size, const uint8_t *payload, int n)
{
    const int m = copyPayload(g_CurSys.b + first, size, payload, n);
    std::memcpy(g_SentSys.b + first, g_CurSys.b + first, size_t(m));
}

// Bytes the change detector never compares (channel types 16..23, device
// information 40..87): taken over as sent by the replies to items 8 and 18.
void syncUncompared()
{
    std::memcpy(g_SentSys.b + 16, g_CurSys.b + 16, 8);
    std::memcpy(g_SentSys.b + 40, g_CurSys.b + 40, sizeof(g_CurSys.b) - 40);
}

} // namespace

bool LinkCycle::feedReport(uint8_t *report)
{
    std::memcpy(m_scan, report + 1, kReportDataSize);
    std::memset(report, 0, g_ReportLength);
    return assembleBytes(kReportDataSize);
}

bool LinkCycle::assembleBytes(int count)
{
    count = qBound(0, count, kReportDataSize);
    if (!m_receiver.assembleBytes(m_scan, count))
        return false;
    return handleFrame();
}

LinkCycle::Store LinkCycle::storeReplyLocked(const FrameHeader &h, const uint8_t *p, int n,
                                             unsigned *notes, ModelChange *change)
{
    const int v = h.value;
    if (v != 0 && !isStoredPresetNumber(v))
        return Store::Dropped;              // no such preset

    // The status report changes no live data (the main window applies it);
    // every other store is described by comparing the model around it.
    if (h.devClass == kClassSys && h.channel == kSysLamp)
        return storeValues(h, p, n, notes);
    const ModelSnapshot before;
    const Store stored = storeValues(h, p, n, notes);
    *change = before.changesSince();
    *notes |= kNoteCompared;
    // Data whose lock marker says otherwise than the lock shown: every pane
    // shows them anew, and the main window takes the lock from them.
    if (isDataLocked() != g_Locked)
        change->locked = true;
    return stored;
}

LinkCycle::Store LinkCycle::storeValues(const FrameHeader &h, const uint8_t *p, int n,
                                        unsigned *notes)
{
    const int v = h.value;
    const bool whole = h.dataId == kWholeChannel;
    switch (h.devClass) {
    case kClassOutput: {
        if (h.channel >= kOutputCount)
            return Store::Dropped;
        if (whole && isStoredPresetNumber(v)) {
            copyPayload(reinterpret_cast<uint8_t *>(&g_StoredPresets[v - 1].out[h.channel]),
                        kOutputRecordLength, p, n);
        } else {
            uint8_t *cur = reinterpret_cast<uint8_t *>(&g_CurData.out[h.channel]);
            const int m = copyPayload(cur, kOutputRecordLength, p, n);
            std::memcpy(&g_SentData.out[h.channel], cur, size_t(m));
        }
        if (h.channel == kOutputCount - 1) {
            if (whole && v == kStoredPresetCount)
                *notes |= kNoteAllPresets;
            else if (v == 0 || !whole)
                *notes |= kNoteData;
        }
        return Store::Stored;
    }
    case kClassMusic:
        if (whole && isStoredPresetNumber(v)) {
            copyPayload(reinterpret_cast<uint8_t *>(&g_StoredPresets[v - 1].music),
                        kMusicRecordLength, p, n);
        } else {
            uint8_t *cur = reinterpret_cast<uint8_t *>(&g_CurData.music);
            const int m = copyPayload(cur, kMusicRecordLength, p, n);
            std::memcpy(&g_SentData.music, cur, size_t(m));
        }
        return Store::Stored;
    case kClassSys:
        switch (h.channel) {
        case kSysName: {
            uint8_t *name = v == 0 ? g_CurData.name : g_StoredPresets[v - 1].name;
            const int m = copyPayload(name, kNameReplyBytes, p, n);
            std::memset(name + m, 0, size_t(kNameStoredBytes - m));
            if (v == 0)
                std::memcpy(g_SentData.name, g_CurData.name, kNameStoredBytes);
            return Store::Stored;
        }
        case kSysMain:
        case kSysMisc:
        case kSysChTypes:
        case kSysPreset:
            storeSys(sysItemOffset(h.channel), sysItemSize(h.channel), p, n);
            return Store::Stored;
        case kSysMixer:
        case kSysDeviceInfo:
            storeSys(sysItemOffset(h.channel), sysItemSize(h.channel), p, n);
            syncUncompared();
            return Store::Stored;
        case kSysLamp: {
            const int m = qBound(0, n, kLampSize);
            // One int per byte, a hundred times a second on an idle link.
#pragma GCC unroll 8
            for (int i = 0; i < m; ++i)
                g_LampData[i] = p[i];
            // A report that would change nothing of the live data is not
            // announced: the GUI thread sleeps through an idle link's polls.
            if (ModelEdit::statusReportDiffersLocked())
                *notes |= kNoteLamp;
            return Store::Stored;
        }
        default:
            return Store::Stored;           // consumed, nothing keeps it
        }
    default:
        return Store::Ignored;
    }
}

bool LinkCycle::acceptReply(quint64 generation, int progress)
{
    if (m_queue.removeHead(generation) && progress > 0)
        m_reports.progressStep(progress);
    return true;
}

bool LinkCycle::checkVersion(const uint8_t *p, int n, quint64 generation, int progress)
{
    int len = 0;
    while (len < qMin(n, kVersionLength) && p[len] != 0)
        ++len;
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(p), len);
    const bool ok = len >= kVersionCompared
        && text.left(kVersionCompared) == g_ExpectedDeviceVersion.left(kVersionCompared);
    {
        QMutexLocker lock(&g_ModelMutex);
        g_DeviceVersion = ok ? text : QString();
    }
    if (!ok) {
        m_queue.removeHead(generation);
        m_reports.linkLost();
        return true;
    }
    // The full read goes in before the version frame leaves the queue, so
    // the queue never runs empty between them.
    const FrameBatch all = FrameBatches::readAll();
    m_reports.setProgressTotal(all.total);
    if (m_queue.removeHead(generation, all)) {
        if (progress > 0)
            m_reports.progressStep(progress);
        m_reports.fullReadQueued();
    }
    return true;
}

bool LinkCycle::handleFrame()
{
    if (g_UpgradeRunning.load())
        return m_upgrade.handleReply(m_receiver.header()) == UpgradeCycle::Reply::Accepted;
    const FrameHeader h = m_receiver.header();
    const bool stopping = m_reports.stopping();
    SendQueue::HeadHeader entry;
    const bool inFlight = !stopping && m_queue.headHeader(&entry);

    const quint64 generation = entry.generation;
    const int progress = entry.progress;
    const FrameHeader &req = entry.header;
    const bool headIsRead = inFlight && entry.hasHeader && req.type == kFrameRead;
    const bool headIsVersion = headIsRead && req.devClass == kClassSys && req.channel == kSysVersion;
    // An 'S' is data only when it answers the read in flight.
    const bool answersRead = h.type == kReplyData && headIsRead && h.devClass == req.devClass
        && h.channel == req.channel && h.value == req.value && h.dataId == req.dataId;
    const uint8_t *p = m_receiver.payloadData();
    const int n = m_receiver.payloadLength();

    // The header is kept for every frame; a data reply's payload is stored
    // with it, under the same hold of the model lock.
    unsigned notes = 0;
    Store stored = Store::Ignored;
    ModelChange change;
    {
        QMutexLocker lock(&g_ModelMutex);
        g_RxHeader = h;
        g_RxHeader.address = 0;             // not kept
        if (answersRead && !headIsVersion)
            stored = storeReplyLocked(h, p, n, &notes, &change);
    }
    if (stopping)
        return false;
    if (!inFlight)
        return h.type != kReplyPending;     // nothing in flight: nothing to act on

    switch (h.type) {
    case kReplyPending:
        return false;                       // not ready: keep reading within the budget
    case kReplyAck:
        if (headIsVersion) {
            // A version read answered without a version: not our device.
            {
                QMutexLocker lock(&g_ModelMutex);
                g_DeviceVersion.clear();
            }
            m_queue.removeHead(generation);
            m_reports.linkLost();
            return true;
        }
        return acceptReply(generation, progress);
    case kReplyData: {
        if (!headIsRead)
            return acceptReply(generation, progress);   // an echo acknowledging a write
        if (!answersRead)
            return false;                   // does not answer the read in flight
        if (headIsVersion)
            return checkVersion(p, n, generation, progress);
        switch (stored) {
        case Store::Dropped:
            return false;
        case Store::Ignored:
            return true;                    // accepted; the frame goes out again
        case Store::Stored:
            break;
        }
        acceptReply(generation, progress);
        // What the reply changed reaches the panes before what the link
        // announces about it; the end of a full read or a recall replaced
        // the data, so every pane shows them.
        if (notes & kNoteData)
            change = ModelChange::everything();
        if (notes & kNoteCompared)
            ModelEvents::publish(change); // the status report describes none
        if (notes & kNoteLamp)
            m_reports.statusStored();
        if (notes & kNoteData)
            m_reports.dataReplaced();
        if (notes & kNoteAllPresets)
            m_reports.allPresetsRead();
        return true;
    }
    default:
        return true;                        // accepted; the frame goes out again
    }
}
