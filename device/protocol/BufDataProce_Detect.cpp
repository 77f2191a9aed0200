// Change detector of BufDataProce: serves one request flag or sends the
// first difference between the live records and their last-sent copies.
#include "BufDataProce.h"
#include "DeviceData.h"
#include "RequestFlags.h"
#include <QMutexLocker>
#include <QVarLengthArray>
#include <cstddef>
#include <cstring>

namespace {

enum class Sig { Sys, Delete, Music, Output, PresetFile, AllPresets, Config, Store, Recall };

struct Emission {
    Sig sig;
    int a;
    int b;
};

using Emissions = QVarLengthArray<Emission, 4>;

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

void serveBulk(Emissions &out)
{
    if (g_SendCurrentRequest || g_SendAllPresetsRequest) {
        g_BulkRequest = false;              // the sub-flags stay for the download slot
        out.append({Sig::PresetFile, 0, 0});
        return;
    }
    if (g_TypeMixConfigRequest) {
        g_TypeMixConfigRequest = false;
        g_BulkRequest = false;
        out.append({Sig::Config, 3, 0});
        return;
    }
    if (g_TypeOutputConfigRequest) {
        g_TypeOutputConfigRequest = false;
        g_BulkRequest = false;
        out.append({Sig::Config, 4, 0});
    }
    if (g_StorePresetRequest) {
        g_StorePresetRequest = false;
        g_BulkRequest = false;
        out.append({Sig::Store, 0, 0});
    }
    if (g_RecallPresetRequest) {
        g_RecallPresetRequest = false;
        g_BulkRequest = false;
        out.append({Sig::Recall, 0, 0});
    }
    // Without a sub-request the bulk request only polls the status.
    out.append({Sig::Sys, kSysLamp, 0});
}

bool serveRequests(Emissions &out)
{
    if (g_BulkRequest) {
        serveBulk(out);
        return true;
    }
    if (g_ReadAllPresetsRequest) {
        g_ReadAllPresetsRequest = false;
        out.append({Sig::AllPresets, 0, 0});
        return true;
    }
    if (g_SendSys96Request) {
        g_SendSys96Request = false;
        out.append({Sig::Sys, kSys96, 0});
        return true;
    }
    if (g_SendSys28Request) {
        g_SendSys28Request = false;
        out.append({Sig::Sys, kSys28, 0});
        return true;
    }
    if (g_DeletePresetRequest != 0) {
        out.append({Sig::Delete, g_DeletePresetRequest, 0});
        g_DeletePresetRequest = 0;
        return true;
    }
    if (g_SendNameRequest) {
        g_SendNameRequest = false;
        out.append({Sig::Sys, kSysName, 0});
        return true;
    }
    return false;
}

bool compareSystem(Emissions &out)
{
    uint8_t *sent = g_SentSys.b;
    const uint8_t *cur = g_CurSys.b;
    if (syncAll(sent + sysItemOffset(kSysMain), cur + sysItemOffset(kSysMain), kItemSize)) {
        out.append({Sig::Sys, kSysMain, 0});
        return true;
    }
    if (syncAll(sent + sysItemOffset(kSysMisc), cur + sysItemOffset(kSysMisc), kItemSize)) {
        out.append({Sig::Sys, kSysMisc, 0});
        return true;
    }
    // Bytes 16..23 (channel types) are never compared.
    if (syncFirst(sent + sysItemOffset(kSysPreset), cur + sysItemOffset(kSysPreset), kItemSize)) {
        out.append({Sig::Sys, kSysPreset, 0});
        return true;
    }
    if (syncAll(sent + sysItemOffset(kSysMixer), cur + sysItemOffset(kSysMixer), kItemSize)) {
        out.append({Sig::Sys, kSysMixer, 0});
        return true;
    }
    // Bytes 40..87 (device information) are never compared.
    return false;
}

bool compareMusic(Emissions &out)
{
    MusicRecord &sent = g_SentData.music;
    const MusicRecord &cur = g_CurData.music;
    for (int band = 0; band < kMusicBandCount; ++band) {
        if (syncAll(sent.item(band), cur.item(band), kItemSize)) {
            g_DataEdited = true;
            out.append({Sig::Music, 0, band});
            return true;
        }
    }
    if (syncAll(sent.item(kMusicItem10), cur.item(kMusicItem10), kItemSize)) {
        out.append({Sig::Music, 0, kMusicItem10});
        return true;
    }
    if (syncAll(sent.item(kMusicCrossover), cur.item(kMusicCrossover), kItemSize)) {
        g_DataEdited = true;
        out.append({Sig::Music, 0, kMusicCrossover});
        return true;
    }
    if (syncAll(sent.item(kMusicItem12), cur.item(kMusicItem12), kItemSize)) {
        g_DataEdited = true;
        out.append({Sig::Music, 0, kMusicItem12});
        return true;
    }
    if (syncFirst(sent.item(kMusicItem13), cur.item(kMusicItem13), kItemSize)) {
        out.append({Sig::Music, 0, kMusicItem13});
        return true;
    }
    return false;
}

bool compareOutputBands(Emissions &out)
{
    for (int o = 0; o < kOutputCount; ++o) {
        OutputRecord &sent = g_SentData.out[o];
        const OutputRecord &cur = g_CurData.out[o];
        for (int band = 0; band < kBandCount; ++band) {
            if (syncAll(sent.item(band), cur.item(band), kItemSize)) {
                g_DataEdited = true;
                out.append({Sig::Output, o, band});
                return true;
            }
        }
    }
    return false;
}

bool compareOutputItems(Emissions &out)
{
    for (int o = 0; o < kOutputCount; ++o) {
        OutputRecord &sent = g_SentData.out[o];
        const OutputRecord &cur = g_CurData.out[o];
        if (syncAll(sent.item(kOutMain), cur.item(kOutMain), kItemSize)) {
            out.append({Sig::Output, o, kOutMain});
            return true;
        }
        if (syncAll(sent.item(kOutCrossover), cur.item(kOutCrossover), kItemSize)) {
            g_DataEdited = true;
            out.append({Sig::Output, o, kOutCrossover});
            return true;
        }
        for (const ByteRef &r : kMixLockOrder) {
            uint8_t &s = sent.item(r.item)[r.byte];
            const uint8_t c = cur.item(r.item)[r.byte];
            if (s != c) {
                s = c;
                if (r.item != kOutLock)
                    g_DataEdited = true;
                out.append({Sig::Output, o, r.item});
                return true;
            }
        }
        if (syncAll(sent.item(kOutFlags), cur.item(kOutFlags), kItemSize)) {
            g_DataEdited = true;
            out.append({Sig::Output, o, kOutFlags});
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

void detect(Emissions &out)
{
    if (serveRequests(out))
        return;
    if (!nothingDiffers()
        && (compareSystem(out) || compareMusic(out) || compareOutputBands(out)
            || compareOutputItems(out)))
        return;
    out.append({Sig::Sys, kSysLamp, 0});    // nothing to do: poll the status
}

} // namespace

bool BufDataProce::detectChange()
{
    runDetector(false);
    return true;
}

bool BufDataProce::detectChangeUnlessIdle()
{
    return runDetector(true);
}

bool BufDataProce::runDetector(bool idleToCaller)
{
    Emissions todo;
    {
        QMutexLocker lock(&g_ModelMutex);
        detect(todo);
    }
    if (idleToCaller && todo.size() == 1 && todo.first().sig == Sig::Sys
        && todo.first().a == kSysLamp)
        return true;
    // Emitted after the lock is released: a slot may take it again.
    for (const Emission &e : todo) {
        switch (e.sig) {
        case Sig::Sys: emit sendSYSData(e.a); break;
        case Sig::Delete: emit delPGGroup(e.a); break;
        case Sig::Music: emit sendMusicData(e.a, e.b); break;
        case Sig::Output: emit sendOutputData(e.a, e.b); break;
        case Sig::PresetFile: emit sendPresetFile(); break;
        case Sig::AllPresets: emit getAllUserProgrom(); break;
        case Sig::Config: emit setConfigFlg(e.a); break;
        case Sig::Store: emit setDownMCUPreset(); break;
        case Sig::Recall: emit setUpMCUPreset(); break;
        }
    }
    return false;
}
