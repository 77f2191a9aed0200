// A firmware upgrade of a large image (PAN, DSP and MCU parts) against the
// simulated processor, with the program's own timing: the handshake of
// 1 s, the pause after each written report and the pause after each
// bootloader restart. The simulated bootloader answers at once and is back
// from a restart well within the pause.
//
// Floor: the waits the sequence must make, taken from the values in use:
// the handshake, one report pause per written frame and one restart pause
// per restart command. Goal: the whole upgrade at most 1.2 x its floor.
// Exits 1 when it misses the goal, 2 when the upgrade fails or its count of
// replies does not end at the progress total.
// Run by hand: ./bench_upgrade [dsp bytes, default 262139] [mcu bytes,
// default 60004] [pan bytes, default 20004]
#include "link/DataCommunication.h"
#include "records/DeviceData.h"
#include "protocol/FirmwareImage.h"
#include "link/HID_UsbTool.h"
#include "protocol/UpgradeSequence.h"
#include "sim/HidSimulator.h"

#include "bench_figure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kGoal = 1.2;

QByteArray part(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 31 + seed) & 0xFF);
    return b;
}

uint8_t checksum(const QByteArray &p)
{
    uint8_t x = 0x12;
    for (int i = 4; i < p.size(); ++i)
        x ^= uint8_t(p[i]);
    return x;
}

int argOr(int argc, char **argv, int i, int fallback)
{
    return argc > i ? std::max(0, std::atoi(argv[i])) : fallback;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    BenchRun run;

    HidSimulator *sim = HidSimulator::install();
    SimDevice *dev = sim->device(0);
    dev->setRestartMs(500);
    initDeviceData();

    // The image as the parser leaves it for a large file with all three parts.
    resetFirmwareImage();
    g_DspImage = part(argOr(argc, argv, 1, 262139), 1);
    g_McuImage = part(argOr(argc, argv, 2, 60004), 2);
    g_PanImage = part(argOr(argc, argv, 3, 20004), 3);
    g_HasDsp = !g_DspImage.isEmpty();
    g_HasMcu = !g_McuImage.isEmpty();
    g_HasPan = !g_PanImage.isEmpty();
    g_McuChecksum = checksum(g_McuImage);
    g_PanChecksum = checksum(g_PanImage);
    g_McuStep = g_HasDsp ? 1 : 0;
    g_HandshakeRequest = true;
    const int total = upgradeReplyTotal();

    HID_UsbTool tool;
    g_UpgradeDevicePaths = QStringList{dev->path()};
    g_UpgradeDeviceIndex = 0;
    g_DevicePath = dev->path();
    if (!tool.openDevice()) {
        std::fprintf(stderr, "bench_upgrade: the simulated device does not open\n");
        return 2;
    }
    g_UpgradeRunning = true;
    g_UpgradeMode = true;
    g_Linked = true;

    auto *link = new DataCommunication;
    const int reportPauseMs = DataCommunication::kUpgradeReportPauseMs;
    const int restartPauseMs = DataCommunication::kRestartPauseMs;
    const int handshakeMs = DataCommunication::kHandshakeMs;
    link->setUpgradeReportPauseMs(reportPauseMs);
    link->setRestartPauseMs(restartPauseMs);

    bool ok = false;
    int accepted = 0;
    QObject::connect(link, &DataCommunication::ReOpenUSB, link, [&] { tool.reopenAfterUpgrade(); });
    QObject::connect(link, &DataCommunication::submitPersent, link, [&](int n) { accepted = n; });
    QObject::connect(link, &DataCommunication::closeUpDateHex, &app, [&] {
        ok = true;
        app.quit();
    });
    QObject::connect(link, &DataCommunication::USB_Closed, &app, [&] { app.quit(); });

    QElapsedTimer clock;
    clock.start();
    link->start();
    app.exec();
    const double ms = clock.nsecsElapsed() / 1e6;
    link->stopLink();
    tool.closeDevice();
    delete link;

    const QList<int> commands = dev->upgradeCommands();
    const int restarts = int(commands.count(kUpStart));
    const double floorMs = handshakeMs + double(commands.size()) * reportPauseMs
                           + double(restarts) * restartPauseMs;
    std::printf("upgrade: %d packets (%d accepted of %d expected), %d restarts\n",
                int(commands.size()), accepted, total, restarts);
    std::printf("floor: %d ms handshake + %d x %d ms reports + %d x %d ms restarts = %.0f ms\n",
                handshakeMs, int(commands.size()), reportPauseMs, restarts, restartPauseMs, floorMs);
    if (!ok) {
        std::printf("upgrade FAILED after %.0f ms\n", ms);
        return 2;
    }
    if (accepted != total) {
        std::printf("upgrade counted %d replies, its total is %d\n", accepted, total);
        return 2;
    }
    const double ratio = ms / floorMs;
    std::printf("measured: %.0f ms, ratio %.3f (goal <= %.2f) %s\n", ms, ratio, kGoal,
                ratio <= kGoal ? "ok" : "MISSED");
    run.add("upgrade-vs-floor", "headless", ratio, kGoal);
    return run.finish() ? 0 : 1;
}
