// Writes the factory default whole-machine preset file that a factory reset
// loads: the defaults of initDeviceData, with the six stored presets holding
// the default records too (left alone they would be all zero: 0 Hz, -60 dB,
// muted, and a reset would write that into every preset of the device).
// The current data are named "Custom", the name a reset gives them.
//
// Usage: factorygen <output file>

#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "files/PresetFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QStringList>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    initDeviceData();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: factorygen <output file>\n");
        return 2;
    }
    const QString out = args.at(1);

    {
        QMutexLocker lock(&g_ModelMutex);
        storeName(g_CurData.name, 14, g_CustomName);
        for (PresetData &p : g_StoredPresets) {
            std::memcpy(&p.music, &g_DefaultData.music, sizeof p.music);
            std::memcpy(p.out, g_DefaultData.out, sizeof p.out);
        }
    }

    QDir().mkpath(QFileInfo(out).absolutePath());
    PresetFile file;
    if (!file.save(out, false)) {
        std::fprintf(stderr, "factorygen: cannot write %s\n", qPrintable(out));
        return 1;
    }
    // Read it back the way a factory reset does.
    PresetFile check;
    if (!check.open(out, false)) {
        std::fprintf(stderr, "factorygen: %s does not open again\n", qPrintable(out));
        return 1;
    }
    return 0;
}
