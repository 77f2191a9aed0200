// Fuzzes opening a preset file. Input byte 0 chooses the way in:
//   bit 0: 1 open as a scene file, 0 as a whole-machine file
//   bit 1: 0 the rest is the document text (scrambled here first),
//          1 the rest is fed as the bytes of a file
// Checked on every input: a refused file changes no record; an accepted one
// leaves the last-sent copies equal to the live data, and saving it and
// opening the result again changes nothing.

#include "records/DeviceData.h"
#include "files/PresetFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Model {
    PresetData cur, sent, stored[kStoredPresetCount];
    SysData sys, sentSys;
};

void take(Model &m)
{
    m.cur = g_CurData;
    m.sent = g_SentData;
    std::memcpy(m.stored, g_StoredPresets, sizeof m.stored);
    m.sys = g_CurSys;
    m.sentSys = g_SentSys;
}

void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "preset file fuzz: %s\n", what);
        std::abort();
    }
}

Model g_before, g_after;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    initDeviceData();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > size_t(PresetFile::kMaxFileSize))
        return 0;
    const bool single = data[0] & 1;
    const bool raw = data[0] & 2;
    QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    if (!raw)
        bytes = PresetFile::scramble(bytes);

    take(g_before);
    PresetFile file;
    const bool opened = file.openFromBytes(bytes, single);
    take(g_after);
    if (!opened) {
        check(std::memcmp(&g_before, &g_after, sizeof g_before) == 0, "a refused file changed the model");
        return 0;
    }
    check(std::memcmp(&g_after.cur, &g_after.sent, sizeof g_after.cur) == 0, "sent copy differs");
    if (!single)
        check(std::memcmp(&g_after.sys, &g_after.sentSys, sizeof g_after.sys) == 0, "sent system differs");
    check(file.fileType == (single ? "single" : "complete"), "wrong kind accepted");

    const QByteArray again = file.saveToBytes(single);
    check(file.openFromBytes(again, single), "a saved file does not open");
    take(g_before);
    check(std::memcmp(&g_before, &g_after, sizeof g_before) == 0, "save and open changed the model");
    return 0;
}
