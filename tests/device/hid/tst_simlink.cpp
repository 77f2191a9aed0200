// The simulated processor under the program's own link: a fresh device reads
// as the program's defaults.
#include "device/tst_link_support.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <functional>

namespace {

// A new simulator, made now (so that it reads the environment as it is),
// installed as the backend; fresh model, empty queue.
SimDevice *freshSimulator()
{
    HidBackend::setInstance(std::make_unique<HidSimulator>());
    return resetWorld();
}

QString describeOffset(int at)
{
    const int kOutputsAt = int(offsetof(PresetData, out));
    const int kMusicAt = int(offsetof(PresetData, music));
    if (at >= kOutputsAt) {
        const int o = (at - kOutputsAt) / kOutputRecordLength;
        const int r = (at - kOutputsAt) % kOutputRecordLength;
        return QStringLiteral("output %1 item %2 byte %3").arg(o + 1).arg(r / kItemSize).arg(r % kItemSize);
    }
    if (at >= kMusicAt)
        return QStringLiteral("music item %1 byte %2").arg((at - kMusicAt) / kItemSize).arg((at - kMusicAt) % kItemSize);
    return QStringLiteral("%1 byte %2").arg(at < 16 ? "name" : "head").arg(at < 16 ? at : at - 16);
}

// Where two records first differ ("" when they are equal).
QString firstDifference(const void *got, const void *want, int size,
                        const std::function<QString(int)> &where)
{
    const auto *g = static_cast<const uint8_t *>(got);
    const auto *w = static_cast<const uint8_t *>(want);
    for (int i = 0; i < size; ++i) {
        if (g[i] != w[i])
            return QStringLiteral("%1: %2, expected %3").arg(where(i)).arg(g[i]).arg(w[i]);
    }
    return QString();
}

QString dataDifference(const PresetData &got, const PresetData &want)
{
    return firstDifference(&got, &want, sizeof got, describeOffset);
}

QString sysDifference(const SysData &got, const SysData &want)
{
    return firstDifference(got.b, want.b, sizeof got.b,
                           [](int i) { return QStringLiteral("system byte %1").arg(i); });
}

} // namespace

class TestSimLink : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(freshSimulator());
    }

    // The simulator's defaults are its own table; the program's come from
    // initDeviceData. A fresh device read in full must give the latter.
    void fullReadGivesProgramDefaults()
    {
        {
            // Spoil what the full read brings, so that every byte of it counts.
            QMutexLocker lock(&g_ModelMutex);
            std::memset(g_CurData.name, 0xA5, kNameSentBytes);
            std::memset(g_CurData.out, 0xA5, sizeof g_CurData.out);
            std::memset(g_CurSys.b, 0xA5, 16);          // items 2 and 5
            std::memset(g_CurSys.b + 24, 0xA5, 16);     // items 52 and 8
        }
        LinkRun run;
        QVERIFY(run.startAndRead());
        QMutexLocker lock(&g_ModelMutex);
        QCOMPARE(dataDifference(g_CurData, g_DefaultData), QString());
        QCOMPARE(sysDifference(g_CurSys, g_DefaultSys), QString());
        QVERIFY(!isDataLocked());
    }
};

LINK_TEST_MAIN(TestSimLink)
#include "tst_simlink.moc"
