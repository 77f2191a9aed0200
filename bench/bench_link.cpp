// Link throughput against the simulated processor (instant replies), each
// figure beside its floor, the cycle pauses that lie in its timed span:
//   - full read: from the start of the link (version read queued) to the
//     end-of-read announcement. The version frame and the progressTotal()
//     reads go out one per cycle; the pause after the last reply lies
//     outside the span, so the floor is progressTotal() pauses.
//   - whole-machine download: from the detector run that serves the request
//     to the acceptance of the last of its progressTotal() frames. The
//     detector's own cycle and every frame but the last end with a pause:
//     progressTotal() pauses again.
// The floor is the machine's pause, measured: a bare program (this file in
// --pause-floor mode) whose one thread makes the same number of pauses one
// after the other with the link's own pause primitive and timer precision
// (ThreadTiming.h), and nothing else. Each run of the link is followed or
// preceded (in turns) by the floor of each transfer, and a figure is the
// median of the runs' ratios. Goal: at most 1.02 x that floor. The nominal
// floor (the pauses times 5 ms) stays printed beside it, and so does the
// measured floor against the nominal one. The load average at the start and
// the end of the run is printed beside the figures. Exits 1 when a figure
// misses its goal, 2 when the link fails.
// Run by hand: ./bench_link [runs, default 9]
// Child mode: --pause-floor N, N pauses; prints "PAUSES <ms>".
#include "protocol/BufDataProce.h"
#include "link/DataCommunication.h"
#include "records/DeviceData.h"
#include "link/HID_UsbTool.h"
#include "records/RequestFlags.h"
#include "link/ThreadTiming.h"
#include "sim/HidSimulator.h"

#include "bench_figure.h"
#include "bench_median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

constexpr double kGoal = 1.02;
constexpr int kTimeoutMs = 10000;

QElapsedTimer s_clock;      // one clock for both threads

double nowMs()
{
    return s_clock.nsecsElapsed() / 1e6;
}

// Runs the event loop until quit() or the time-out; false on time-out.
class Wait
{
public:
    bool exec()
    {
        QTimer::singleShot(kTimeoutMs, &m_loop, [this] { m_timedOut = true; m_loop.quit(); });
        m_loop.exec();
        return !m_timedOut;
    }
    void quit() { m_loop.quit(); }

private:
    QEventLoop m_loop;
    bool m_timedOut = false;
};

struct Sample {
    double ms = 0;
    int pauses = 0;
    double pauseFloorMs = 0;    // the same number of pauses, measured
    double floorMs() const { return pauses * DataCommunication::kCyclePauseMs; }
    double ratio() const { return ms / floorMs(); }
    double vsPauseFloor() const { return ms / pauseFloorMs; }
};

// The pause floor: `pauses` pauses of the link cycle, one after the other,
// by one thread with the link's own pause and timer precision. Wall ms.
double pauseFloorMs(int pauses)
{
    ThreadPause pause;
    std::atomic<bool> stop{false};
    double ms = 0;
    std::unique_ptr<QThread> t(QThread::create([&] {
        useExactTimers();
        const auto stopping = [&] { return stop.load(); };
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < pauses; ++i)
            pause.pause(DataCommunication::kCyclePauseMs, stopping);
        ms = clock.nsecsElapsed() / 1e6;
    }));
    t->start();
    t->wait();
    return ms;
}

int runPauseFloor(int argc, char **argv, int pauses)
{
    QCoreApplication app(argc, argv);
    std::printf("PAUSES %.4f\n", pauseFloorMs(pauses));
    std::fflush(stdout);
    return 0;
}

// The pause floor in a child process; -1 when it failed.
double runPauseFloorChild(int pauses)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--pause-floor"), QString::number(pauses)});
    if (!p.waitForFinished(kTimeoutMs) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(3000);
        return -1;
    }
    const QList<QByteArray> w = p.readAllStandardOutput().trimmed().split(' ');
    return w.value(0) == "PAUSES" ? w.value(1).toDouble() : -1;
}

// One link, started the way the main window starts it.
class Link
{
public:
    ~Link() { stop(); }

    bool fullRead(Sample *s)
    {
        if (!m_tool.autoConnect())
            return false;
        g_Linked = true;
        m_link.reset(new DataCommunication);
        QObject::connect(m_link.get(), &DataCommunication::USB_Closed, [this] { m_closed = true; });
        Wait wait;
        double end = 0;
        QObject::connect(m_link.get(), &DataCommunication::reDataOver, [&] {
            end = nowMs();
            wait.quit();
        });
        QObject::connect(m_link.get(), &DataCommunication::USB_Closed, [&] { wait.quit(); });
        const double start = nowMs();
        m_link->requestVersion();
        m_link->start();
        if (!wait.exec() || m_closed)
            return false;
        s->ms = end - start;
        s->pauses = m_link->progressTotal();
        return s->pauses > 0;
    }

    bool download(Sample *s)
    {
        // Starts while the link is idle, polling the status.
        SimDevice *dev = HidSimulator::active()->device(0);
        const int polls = dev->statusPollCount();
        Wait idle;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, [&] {
            if (dev->statusPollCount() >= polls + 3 || m_closed)
                idle.quit();
        });
        check.start(5);
        if (!idle.exec() || m_closed)
            return false;
        check.stop();

        // The transfer begins in the link thread, with the detector run that
        // serves the request.
        auto *detector = m_link->findChild<BufDataProce *>();
        if (!detector)
            return false;
        std::atomic<qint64> begun{-1};
        const QMetaObject::Connection c1 = QObject::connect(
            detector, &BufDataProce::sendPresetFile, detector,
            [&] { begun = s_clock.nsecsElapsed(); }, Qt::DirectConnection);
        int total = 0;
        double end = 0;
        Wait wait;
        const QMetaObject::Connection c2 = QObject::connect(
            m_link.get(), &DataCommunication::sendDownPresetFile,
            [&] { total = m_link->progressTotal(); });
        const QMetaObject::Connection c3 = QObject::connect(
            m_link.get(), &DataCommunication::submitPersent, [&](int n) {
                if (total > 0 && n == total) {
                    end = nowMs();
                    wait.quit();
                }
            });
        const QMetaObject::Connection c4 =
            QObject::connect(m_link.get(), &DataCommunication::USB_Closed, [&] { wait.quit(); });
        {
            QMutexLocker lock(&g_ModelMutex);
            g_BulkRequest = true;
            g_SendAllPresetsRequest = true;
        }
        const bool ok = wait.exec() && !m_closed && begun.load() >= 0;
        for (const auto &c : {c1, c2, c3, c4})
            QObject::disconnect(c);
        if (!ok)
            return false;
        s->ms = end - begun.load() / 1e6;
        s->pauses = total;
        return true;
    }

    void stop()
    {
        if (m_link) {
            m_link->stopLink();
            m_tool.closeDevice();
            m_link->wait();
            m_link.reset();
        }
        g_Linked = false;
    }

private:
    HID_UsbTool m_tool;
    std::unique_ptr<DataCommunication> m_link;
    bool m_closed = false;
};

// Prints one transfer and adds its figure to the run.
void report(BenchRun &run, const char *what, const char *figure, const QVector<Sample> &samples)
{
    QVector<double> ms, nominal, vsPause, floors;
    for (const Sample &s : samples) {
        ms << s.ms;
        nominal << s.ratio();
        vsPause << s.vsPauseFloor();
        floors << s.pauseFloorMs;
    }
    const Sample &first = samples.first();
    const double m = median(ms);
    const double ratio = median(vsPause);
    const double floorMs = median(floors);
    std::printf("%s, %d pauses (medians):\n", what, first.pauses);
    std::printf("  link        %8.2f ms\n", m);
    std::printf("  pause floor %8.2f ms (the same pauses, measured: %.3f ms a pause, %.3f x "
                "nominal)\n",
                floorMs, floorMs / first.pauses, floorMs / first.floorMs());
    std::printf("  link / pause floor %.3f (median of the runs' ratios, %.3f to %.3f)   goal <= "
                "%.2f\n",
                ratio, *std::min_element(vsPause.begin(), vsPause.end()),
                *std::max_element(vsPause.begin(), vsPause.end()), kGoal);
    std::printf("  link / nominal floor (%.1f ms) %.3f (runs %.3f..%.3f, %.3f ms a pause above "
                "it; diagnostic)\n",
                first.floorMs(), m / first.floorMs(),
                *std::min_element(nominal.begin(), nominal.end()),
                *std::max_element(nominal.begin(), nominal.end()),
                (m - first.floorMs()) / first.pauses);
    std::fflush(stdout);
    run.add(figure, "headless", ratio, kGoal);
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--pause-floor") == 0)
            return runPauseFloor(argc, argv, std::max(1, std::atoi(argv[i + 1])));
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    s_clock.start();
    BenchRun run;

    HidSimulator *sim = HidSimulator::install();
    initDeviceData();
    sim->resetAll();

    QVector<Sample> reads, downloads;
    for (int i = 0; i < runs; ++i) {
        // The floors take the counts of the first run; every run must match.
        const bool floorFirst = i % 2 == 1;
        double readFloor = -1, downloadFloor = -1;
        if (floorFirst) {
            readFloor = runPauseFloorChild(reads.first().pauses);
            downloadFloor = runPauseFloorChild(downloads.first().pauses);
        }
        Link link;
        Sample r, d;
        if (!link.fullRead(&r) || !link.download(&d)) {
            std::fprintf(stderr, "run %d: the link failed\n", i + 1);
            return 2;
        }
        link.stop();
        if ((!reads.isEmpty() && r.pauses != reads.first().pauses)
            || (!downloads.isEmpty() && d.pauses != downloads.first().pauses)) {
            std::fprintf(stderr, "run %d: the frame counts changed\n", i + 1);
            return 2;
        }
        if (!floorFirst) {
            readFloor = runPauseFloorChild(r.pauses);
            downloadFloor = runPauseFloorChild(d.pauses);
        }
        if (readFloor <= 0 || downloadFloor <= 0) {
            std::fprintf(stderr, "run %d: the pause floor failed\n", i + 1);
            return 2;
        }
        r.pauseFloorMs = readFloor;
        d.pauseFloorMs = downloadFloor;
        reads << r;
        downloads << d;
    }
    std::printf("link against the simulator, %d runs, cycle pause %d ms:\n", runs,
                DataCommunication::kCyclePauseMs);
    report(run, "full read", "read-vs-pause-floor", reads);
    report(run, "whole-machine download", "download-vs-pause-floor", downloads);
    return run.finish() ? 0 : 1;
}
