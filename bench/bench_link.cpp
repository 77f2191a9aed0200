// Link throughput and idle load against the simulated processor (instant
// replies):
//   - a full read (version + 17 frames) and a whole-machine download
//     (54 frames), each against the floor of one 5 ms cycle pause per frame
//     (target: at most 1.15 x the floor);
//   - the CPU used by an idle link that polls the status report
//     (target: under 3 % of one core).
// Run by hand: ./bench_link [seconds of idle measurement, default 5]
#include "DataCommunication.h"
#include "DeviceData.h"
#include "HID_UsbTool.h"
#include "RequestFlags.h"
#include "hid/HidSimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

void sleepInLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Runs the event loop (without spinning) until done() holds or timeoutMs
// passes.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// What the same wake-up pattern costs on this machine without any link
// work: a thread that pauses 5 ms twice per poll and posts two events to
// the GUI thread per poll (the detector's signal and the status report).
double wakeFloorPercent(int ms)
{
    QObject receiver;
    std::atomic<bool> stop {false};
    int events = 0;
    QThread *t = QThread::create([&] {
        while (!stop) {
            for (int i = 0; i < 2; ++i) {
                QMetaObject::invokeMethod(&receiver, [&] { ++events; }, Qt::QueuedConnection);
                QThread::usleep(DataCommunication::kCyclePauseMs * 1000);
            }
        }
    });
    t->start();
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    sleepInLoop(ms);
    const double percent = 100.0 * (cpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    stop = true;
    t->wait();
    delete t;
    return percent;
}


void report(const char *what, int frames, double ms)
{
    const double floorMs = frames * DataCommunication::kCyclePauseMs;
    std::printf("%-22s %3d frames  %8.1f ms  %6.3f ms/frame  floor %5.1f ms  ratio %.3f (target <= 1.15)\n",
                what, frames, ms, ms / frames, floorMs, ms / floorMs);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int idleSeconds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;

    HidSimulator *sim = HidSimulator::install();
    initDeviceData();
    sim->resetAll();

    HID_UsbTool tool;
    if (!tool.autoConnect()) {
        std::fprintf(stderr, "no simulated device\n");
        return 1;
    }
    g_Linked = true;
    auto *link = new DataCommunication;
    int lastProgress = 0;
    int dataOver = 0;
    bool closed = false;
    QObject::connect(link, &DataCommunication::submitPersent, [&](int n) { lastProgress = n; });
    QObject::connect(link, &DataCommunication::reDataOver, [&] { ++dataOver; });
    QObject::connect(link, &DataCommunication::USB_Closed, [&] { closed = true; });

    // Full read: the version frame and the 17 reads, one cycle each.
    QElapsedTimer t;
    t.start();
    link->requestVersion();
    link->start();
    if (!runUntil([&] { return dataOver > 0 || closed; }, 10000) || closed) {
        std::fprintf(stderr, "full read failed\n");
        return 1;
    }
    report("full read", 18, t.nsecsElapsed() / 1e6);

    // Whole-machine download: 54 frames.
    sleepInLoop(100);
    lastProgress = 0;
    t.restart();
    {
        QMutexLocker lock(&g_ModelMutex);
        g_BulkRequest = true;
        g_SendAllPresetsRequest = true;
    }
    if (!runUntil([&] { return lastProgress >= 54 || closed; }, 10000) || closed) {
        std::fprintf(stderr, "download failed\n");
        return 1;
    }
    report("whole-machine download", 54, t.nsecsElapsed() / 1e6);

    // Idle link: nothing to send, the status report is polled every cycle.
    sleepInLoop(200);
    const int pollsBefore = sim->device(0)->statusPollCount();
    const double cpu0 = cpuSeconds();
    t.restart();
    sleepInLoop(idleSeconds * 1000);
    const double cpu = cpuSeconds() - cpu0;
    const double wall = t.nsecsElapsed() / 1e9;
    const int polls = sim->device(0)->statusPollCount() - pollsBefore;
    std::printf("idle link              %.1f s  %d status polls (%.0f/s)  CPU %.2f %% of one core (target < 3 %%)\n",
                wall, polls, polls / wall, 100.0 * cpu / wall);

    link->stopLink();
    tool.closeDevice();
    link->wait();
    delete link;
    std::printf("wake-up floor          %.2f %% of one core: the bare 5 ms cycle pattern on this machine\n",
                wakeFloorPercent(idleSeconds * 1000));
    return closed ? 1 : 0;
}
