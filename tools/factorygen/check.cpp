// Checks the embedded factory default file: it opens as a whole-machine
// preset file and holds the defaults in the current data and in all six
// stored presets. Run by ctest; exit code 0 when everything holds.

#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "files/PresetFile.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

// Prints which check failed to standard error and returns 1, which main returns as the exit code
// so ctest reports the failure.
static int fail(const char *what)
{
    std::fprintf(stderr, "factory default file: %s\n", what);
    return 1;
}

// Compares byte for byte only the music record and the out array; the name and the system settings
// are checked separately below.
static bool sameRecords(const PresetData &a, const PresetData &b)
{
    return std::memcmp(&a.music, &b.music, sizeof a.music) == 0
        && std::memcmp(a.out, b.out, sizeof a.out) == 0;
}

int main(int argc, char **argv)
{
    // Runs first so that the default globals copied below are already set.
    initDeviceData();
    QCoreApplication app(argc, argv);

    QFile res(QStringLiteral(":/Theme/Default/FactoryDefaultData.ezqf"));
    if (!res.open(QIODevice::ReadOnly))
        return fail("resource missing");
    const QByteArray bytes = res.readAll();

    // Copies are taken because opening the file may write the globals; the checks need the
    // defaults as they stood before.
    const PresetData defaults = g_DefaultData;
    const SysData sysDefaults = g_DefaultSys;
    // Zeroing the stored presets and the current system settings means a pass shows the file
    // itself filled them, not values left in memory.
    std::memset(g_StoredPresets, 0, sizeof g_StoredPresets);
    std::memset(&g_CurSys, 0, sizeof g_CurSys);

    PresetFile file;
    if (!file.openFromBytes(bytes, false))
        return fail("does not open as a whole-machine file");
    if (!sameRecords(g_CurData, defaults))
        return fail("current data differ from the defaults");
    for (const PresetData &p : g_StoredPresets) {
        if (!sameRecords(p, defaults))
            return fail("a stored preset differs from the defaults");
        // An output with soundOn 0, as an all-zero record has, or any gain() other than 600 fails
        // here.
        for (const OutputRecord &o : p.out)
            if (o.main.soundOn != 1 || o.main.gain() != 600)
                return fail("a stored preset is muted or attenuated");
    }
    // Compares all 16 bytes: "Custom" and ten zero bytes, so any byte left after the name also
    // fails.
    if (std::memcmp(g_CurData.name, "Custom\0\0\0\0\0\0\0\0\0\0", 16) != 0)
        return fail("current data not named Custom");
    // Only the first 48 bytes of b are compared.
    if (std::memcmp(g_CurSys.b, sysDefaults.b, 48) != 0)
        return fail("system settings differ from the defaults");
    if (file.dataInfo.machineType != g_ProductName)
        return fail("wrong machine type");
    return 0;
}
