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
// Goal: the median of each figure at most 1.05 x its floor. Exits 1 when a
// figure misses it, 2 when the link fails.
// Run by hand: ./bench_link [runs, default 9]
#include "BufDataProce.h"
#include "DataCommunication.h"
#include "DeviceData.h"
#include "HID_UsbTool.h"
#include "RequestFlags.h"
#include "hid/HidSimulator.h"

#include "bench_figure.h"
#include "bench_median.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <QTimer>
#include <QVector>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr double kGoal = 1.05;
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
    double floorMs() const { return pauses * DataCommunication::kCyclePauseMs; }
    double ratio() const { return ms / floorMs(); }
};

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

// Prints one figure; true when its median meets the goal.
bool report(const char *what, const char *figure, const QVector<Sample> &samples)
{
    QVector<double> ms, ratios;
    for (const Sample &s : samples) {
        ms << s.ms;
        ratios << s.ratio();
    }
    const Sample &first = samples.first();
    const double m = median(ms);
    const double ratio = m / first.floorMs();
    const bool pass = ratio <= kGoal;
    std::printf("%-22s %3d pauses  median %7.2f ms  floor %6.1f ms  ratio %.3f"
                "  (runs %.3f..%.3f, %.3f ms/pause above the floor)  goal <= %.2f  %s\n",
                what, first.pauses, m, first.floorMs(), ratio,
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()),
                (m - first.floorMs()) / first.pauses, kGoal, pass ? "PASS" : "FAIL");
    printFigure(figure, "headless", ratio, kGoal);
    return pass;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    s_clock.start();

    HidSimulator *sim = HidSimulator::install();
    initDeviceData();
    sim->resetAll();

    QVector<Sample> reads, downloads;
    for (int i = 0; i < runs; ++i) {
        Link link;
        Sample r, d;
        if (!link.fullRead(&r) || !link.download(&d)) {
            std::fprintf(stderr, "run %d: the link failed\n", i + 1);
            return 2;
        }
        if ((!reads.isEmpty() && r.pauses != reads.first().pauses)
            || (!downloads.isEmpty() && d.pauses != downloads.first().pauses)) {
            std::fprintf(stderr, "run %d: the frame counts changed\n", i + 1);
            return 2;
        }
        reads << r;
        downloads << d;
    }
    std::printf("link against the simulator, %d runs, cycle pause %d ms:\n", runs,
                DataCommunication::kCyclePauseMs);
    const bool readOk = report("full read", "read-vs-floor", reads);
    const bool downloadOk = report("whole-machine download", "download-vs-floor", downloads);
    return readOk && downloadOk ? 0 : 1;
}
