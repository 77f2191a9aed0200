// The change detector's rules: the request flags in their order, then the
// live records against their last-sent copies in the fixed order, each
// difference copied into the last-sent copy as far as its rule says (a whole
// item, every differing byte, or only the first one). See ChangeDetector.h
// for the thread and the lock.
#include "protocol/ChangeDetector.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "records/RequestFlags.h"
#include <QMutexLocker>
#include <cstddef>
#include <cstring>

namespace {

using ChangeDetector::DetectedList;
using ChangeDetector::Send;

// Copies cur into sent when they differ (every differing byte is then
// copied); true when they differed.
bool syncAll(uint8_t *sent, const uint8_t *cur, int n)
{
    if (std::memcmp(sent, cur, size_t(n)) == 0)
        return false;
    std::memcpy(sent, cur, size_t(n));
    return true;
}

// Copies only the first differing byte; true when one differed.
bool syncFirst(uint8_t *sent, const uint8_t *cur, int n)
{
    for (int i = 0; i < n; ++i) {
        if (sent[i] != cur[i]) {
            sent[i] = cur[i];
            return true;
        }
    }
    return false;
}

// Per-byte order of the mix items (33, 34) and the lock item (36): byte k of
// 33, 34 and 36 in turn, except that the lock marker (36 byte 0) comes last,
// after the password bytes.
struct ByteRef {
    int item;
    int byte;
};
constexpr ByteRef kMixLockOrder[] = {
    {kOutMixA, 0}, {kOutMixB, 0},
    {kOutMixA, 1}, {kOutMixB, 1}, {kOutLock, 1},
    {kOutMixA, 2}, {kOutMixB, 2}, {kOutLock, 2},
    {kOutMixA, 3}, {kOutMixB, 3}, {kOutLock, 3},
    {kOutMixA, 4}, {kOutMixB, 4}, {kOutLock, 4},
    {kOutMixA, 5}, {kOutMixB, 5}, {kOutLock, 5},
    {kOutMixA, 6}, {kOutMixB, 6}, {kOutLock, 6},
    {kOutMixA, 7}, {kOutMixB, 7}, {kOutLock, 7},
    {kOutLock, 0},
};
static_assert(sizeof(kMixLockOrder) / sizeof(kMixLockOrder[0]) == 24, "three items of 8 bytes");

void serveBulk(DetectedList &out)
{
    if (g_SendCurrentRequest || g_SendAllPresetsRequest) {
        g_BulkRequest = false;              // the sub-flags stay for the download slot
        out.append({Send::PresetFile, 0, 0});
        return;
    }
    if (g_TypeMixConfigRequest) {
        g_TypeMixConfigRequest = false;
        g_BulkRequest = false;
        out.append({Send::Config, 3, 0});
        return;
    }
    if (g_TypeOutputConfigRequest) {
        g_TypeOutputConfigRequest = false;
        g_BulkRequest = false;
        out.append({Send::Config, 4, 0});
    }
    if (g_StorePresetRequest) {
        g_StorePresetRequest = false;
        g_BulkRequest = false;
        out.append({Send::Store, 0, 0});
    }
    if (g_RecallPresetRequest) {
        g_RecallPresetRequest = false;
        g_BulkRequest = false;
        out.append({Send::Recall, 0, 0});
    }
    // Without a sub-request the bulk request only polls the status.
    out.append({Send::Sys, kSysLamp, 0});
}

bool serveRequests(DetectedList &out)
{
    if (g_BulkRequest) {
        serveBulk(out);
        return true;
    }
    if (g_ReadAllPresetsRequest) {
        g_ReadAllPresetsRequest = false;
        out.append({Send::AllPresets, 0, 0});
        return true;
    }
    if (g_SendSys96Request) {
        g_SendSys96Request = false;
        out.append({Send::Sys, kSys96, 0});
        return true;
    }
    if (g_SendSys28Request) {
        g_SendSys28Request = false;
        out.append({Send::Sys, kSys28, 0});
        return true;
    }
    if (g_DeletePresetRequest != 0) {
        out.append({Send::Delete, g_DeletePresetRequest, 0});
        g_DeletePresetRequest = 0;
        return true;
    }
    if (g_SendNameRequest) {
        g_SendNameRequest = false;
        out.append({Send::Sys, kSysName, 0});
        return true;
    }
    return false;
}

bool compareSystem(DetectedList &out)
{
    uint8_t *sent = g_SentSys.b;
    const uint8_t *cur = g_CurSys.b;
    if (syncAll(sent + sysItemOffset(kSysMain), cur + sysItemOffset(kSysMain), kItemSize)) {
        out.append({Send::Sys, kSysMain, 0});
        return true;
    }
    if (syncAll(sent + sysItemOffset(kSysMisc), cur + sysItemOffset(kSysMisc), kItemSize)) {
        out.append({Send::Sys, kSysMisc, 0});
        return true;
    }
    // Bytes 16..23 (channel types) are never compared.
    if (syncFirst(sent + sysItemOffset(kSysPreset), cur + sysItemOffset(kSysPreset), kItemSize)) {
        out.append({Send::Sys, kSysPreset, 0});
        return true;
    }
    if (syncAll(sent + sysItemOffset(kSysMixer), cur + sysItemOffset(kSysMixer), kItemSize)) {
        out.append({Send::Sys, kSysMixer, 0});
        return true;
    }
    // Bytes 40..87 (device information) are never compared.
    return false;
}

bool compareMusic(DetectedList &out)
{
    MusicRecord &sent = g_SentData.music;
    const MusicRecord &cur = g_CurData.music;
    for (int band = 0; band < kMusicBandCount; ++band) {
        if (syncAll(sent.item(band), cur.item(band), kItemSize)) {
            g_DataEdited = true;
            out.append({Send::Music, 0, band});
            return true;
        }
    }
    if (syncAll(sent.item(kMusicItem10), cur.item(kMusicItem10), kItemSize)) {
        out.append({Send::Music, 0, kMusicItem10});
        return true;
    }
    if (syncAll(sent.item(kMusicCrossover), cur.item(kMusicCrossover), kItemSize)) {
        g_DataEdited = true;
        out.append({Send::Music, 0, kMusicCrossover});
        return true;
    }
    if (syncAll(sent.item(kMusicItem12), cur.item(kMusicItem12), kItemSize)) {
        g_DataEdited = true;
        out.append({Send::Music, 0, kMusicItem12});
        return true;
    }
    if (syncFirst(sent.item(kMusicItem13), cur.item(kMusicItem13), kItemSize)) {
        out.append({Send::Music, 0, kMusicItem13});
        return true;
    }
    return false;
}

bool compareOutputBands(DetectedList &out)
{
    for (int o = 0; o < kOutputCount; ++o) {
        OutputRecord &sent = g_SentData.out[o];
        const OutputRecord &cur = g_CurData.out[o];
        for (int band = 0; band < kBandCount; ++band) {
            if (syncAll(sent.item(band), cur.item(band), kItemSize)) {
                g_DataEdited = true;
                out.append({Send::Output, o, band});
                return true;
            }
        }
    }
    return false;
}

bool compareOutputItems(DetectedList &out)
{
    for (int o = 0; o < kOutputCount; ++o) {
        OutputRecord &sent = g_SentData.out[o];
        const OutputRecord &cur = g_CurData.out[o];
        if (syncAll(sent.item(kOutMain), cur.item(kOutMain), kItemSize)) {
            out.append({Send::Output, o, kOutMain});
            return true;
        }
        if (syncAll(sent.item(kOutCrossover), cur.item(kOutCrossover), kItemSize)) {
            g_DataEdited = true;
            out.append({Send::Output, o, kOutCrossover});
            return true;
        }
        for (const ByteRef &r : kMixLockOrder) {
            uint8_t &s = sent.item(r.item)[r.byte];
            const uint8_t c = cur.item(r.item)[r.byte];
            if (s != c) {
                s = c;
                if (r.item != kOutLock)
                    g_DataEdited = true;
                out.append({Send::Output, o, r.item});
                return true;
            }
        }
        if (syncAll(sent.item(kOutFlags), cur.item(kOutFlags), kItemSize)) {
            g_DataEdited = true;
            out.append({Send::Output, o, kOutFlags});
            return true;
        }
    }
    return false;
}

// True when every byte the comparisons below look at equals its last-sent
// copy: they would all find nothing. An idle link asks this a hundred times
// a second, so it is answered by a few block compares before any item is.
bool nothingDiffers()
{
    // The system items compareSystem looks at.
    for (const int item : {kSysMain, kSysMisc, kSysPreset, kSysMixer}) {
        const int at = sysItemOffset(item);
        if (std::memcmp(g_SentSys.b + at, g_CurSys.b + at, kItemSize) != 0)
            return false;
    }
    constexpr size_t kRecordsFirst = offsetof(PresetData, music);
    const auto *sent = reinterpret_cast<const uint8_t *>(&g_SentData);
    const auto *cur = reinterpret_cast<const uint8_t *>(&g_CurData);
    return std::memcmp(sent + kRecordsFirst, cur + kRecordsFirst,
                       sizeof(PresetData) - kRecordsFirst)
        == 0;
}

} // namespace

ChangeDetector::DetectedList ChangeDetector::run()
{
    DetectedList out;
    QMutexLocker lock(&g_ModelMutex);
    if (serveRequests(out))
        return out;
    if (!nothingDiffers()
        && (compareSystem(out) || compareMusic(out) || compareOutputBands(out)
            || compareOutputItems(out)))
        return out;
    out.append({Send::Sys, kSysLamp, 0});    // nothing to do: poll the status
    return out;
}

bool ChangeDetector::isStatusPollOnly(const DetectedList &found)
{
    return found.size() == 1 && found.first().send == Send::Sys && found.first().a == kSysLamp;
}
