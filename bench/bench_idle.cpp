// CPU of the idle linked program: the main window linked to the simulated
// processor, nothing edited, the status polled as it is whenever the link is
// idle. Measured in 7 rounds of 6 s (or the seconds and rounds given), GUI
// thread, link thread and every other thread of the program together, once
// offscreen and once under an Xvfb server that this program starts. The simulator runs in the
// program's process but is not the program: its thread ("vx-simulator") is
// reported apart and left out of the figure, and so is the device's own work
// that the simulator does inside the link thread's writes (assembling each
// host frame and computing its reply, which a real device does on its own
// processor), timed by the simulator in that thread's CPU time. The handle's
// part of a write or read (its lock, the report copies) stays the program's.
//
// The yardstick is the poll floor: a bare program (this file in --poll-floor
// mode, an application object of the same platform) with one thread that
// does what the idle link must do and nothing else: at the link's rhythm
// (the idle cycle's pause, with the link's own pause primitive and timer
// precision, ThreadTiming.h) it writes the status poll's reports to the same
// simulated handle and reads the reply's reports. The simulator's thread and
// its device work are left out of the floor exactly as of the program; the
// handle's own code stays in both. Goal: the program at most 1.1 x that
// floor on each platform.
//
// Beside it, as a diagnostic, the wake-up floor: a bare program (--floor,
// the same platform) whose one thread pauses on a deadline as often as the
// program's link thread woke, and does nothing else. The share of one core
// stays beside both. The load average at the start and the end of the run
// is printed beside the figures. Exits 1 when a figure misses its goal, 2
// when a run fails (Xvfb missing, no link).
//
// Run by hand: ./bench_idle [seconds of a run, default 6] [rounds, default 7]
// Child modes, each on the platform of its environment, each printing one
// "IDLE <percent> <seconds> <polls>" line, a "SIMWORK <percent>" line (the
// simulator's device work in the link thread) and a "THREAD ..." line per
// thread:
//   --child SECONDS      the program's own start-up, linked, measured;
//   --poll-floor SECONDS the poll floor.
// --floor SECONDS RATE: the wake-up floor; prints "FLOOR <percent>".

#include "TARNEX.h"
#include "TARNEX_Startup.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "protocol/FrameBatches.h"
#include "link/HID_UsbTool.h"
#include "link/LinkCycle.h"
#include "link/ThreadTiming.h"
#include "sim/HidSimulator.h"

#include "bench_figure.h"
#include "bench_median.h"
#include "bench_xvfb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QMap>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ctime>
#include <unistd.h>

namespace {

constexpr char kPollThreadName[] = "vx-poll-floor";
constexpr double kPollFloorFactor = 1.1;
constexpr int kSettleMs = 1000;     // after the full read (the floor: its first poll), before measuring
constexpr int kRoundSeconds = 6;    // each run of a round
constexpr int kRounds = 7;

struct ThreadUse {
    QString name;
    double cpuSeconds = 0;
    long wakeUps = 0;               // voluntary context switches: sleeps that ended
};

// Every thread of this process by id: time on a CPU and wake-ups.
QMap<QString, ThreadUse> threadUse()
{
    QMap<QString, ThreadUse> all;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadUse u;
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly))
            u.name = QString::fromUtf8(comm.readAll().trimmed());
        QFile sched(tasks.filePath(tid + QStringLiteral("/schedstat")));
        if (sched.open(QIODevice::ReadOnly))
            u.cpuSeconds = sched.readAll().split(' ').value(0).toDouble() / 1e9;
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    u.wakeUps = line.mid(24).trimmed().toLong();
            }
        }
        all.insert(tid, u);
    }
    return all;
}

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// The wake-up floor: one thread that pauses on a deadline `rate` times a
// second, as the link thread does, and nothing else. Percent of one core over ms.
double wakeFloorPercent(double rate, int ms)
{
    std::atomic<bool> stop{false};
    QMutex mutex;
    QWaitCondition never;
    QThread *t = QThread::create([&] {
        useExactTimers();
        const qint64 periodNs = qint64(1e9 / std::max(rate, 1.0));
        QMutexLocker lock(&mutex);
        while (!stop) {
            const QDeadlineTimer deadline(std::chrono::nanoseconds(periodNs), Qt::PreciseTimer);
            while (!stop && !deadline.hasExpired())
                never.wait(&mutex, deadline);
        }
    });
    t->start();
    const double cpu0 = processCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    const double percent = 100.0 * (processCpuSeconds() - cpu0) / (wall.nsecsElapsed() / 1e9);
    stop = true;
    never.wakeAll();
    t->wait();
    delete t;
    return percent;
}

int runFloor(int argc, char **argv, int seconds, double rate)
{
    QApplication app(argc, argv);
    std::printf("FLOOR %.4f\n", wakeFloorPercent(rate, seconds * 1000));
    std::fflush(stdout);
    return 0;
}

// Measures the process for `seconds` from now, the simulator's device work
// apart, prints the child's lines and ends the event loop.
class Span
{
public:
    Span(SimDevice *dev, int seconds) : m_dev(dev)
    {
        // From here on nothing of this benchmark runs until the end.
        m_before = threadUse();
        m_polls0 = dev->statusPollCount();
        m_work0 = dev->workSeconds();
        m_cpu0 = processCpuSeconds();
        m_wall.start();
        QTimer::singleShot(seconds * 1000, [this] { end(); });
    }

private:
    void end()
    {
        const double cpu = processCpuSeconds() - m_cpu0;
        const double s = m_wall.nsecsElapsed() / 1e9;
        const int polls = m_dev->statusPollCount() - m_polls0;
        const double work = m_dev->workSeconds() - m_work0;
        const QMap<QString, ThreadUse> after = threadUse();
        std::printf("IDLE %.3f %.2f %d\n", 100.0 * cpu / s, s, polls);
        std::printf("SIMWORK %.4f\n", 100.0 * work / s);
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            const ThreadUse b = m_before.value(it.key());
            const QString &name = it.value().name;
            const char *role = it.key().toLongLong() == long(getpid()) ? "gui"
                : name.startsWith(QLatin1String("DataCommunicati"))
                        || name == QLatin1String(kPollThreadName)
                    ? "link"
                : name == QLatin1String("vx-simulator") ? "simulator"
                                                        : "other";
            std::printf("THREAD %s %s %.3f %.1f\n", role,
                        qPrintable(QString(it.value().name).replace(' ', '_')),
                        100.0 * (it.value().cpuSeconds - b.cpuSeconds) / s,
                        (it.value().wakeUps - b.wakeUps) / s);
        }
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }

    SimDevice *m_dev;
    QMap<QString, ThreadUse> m_before;
    int m_polls0 = 0;
    double m_work0 = 0;
    double m_cpu0 = 0;
    QElapsedTimer m_wall;
};

// Once the simulated device has been polled, waits kSettleMs and measures;
// gives up (exit 2) when no poll came within 15 s.
void measureOncePolled(SimDevice *dev, int seconds, std::unique_ptr<Span> *span)
{
    auto *polled = new QTimer(QCoreApplication::instance());
    const auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(polled, &QTimer::timeout, [=] {
        if (dev->statusPollCount() == 0) {
            if (waited->elapsed() > 15000) {
                std::fprintf(stderr, "no status poll reached the simulator\n");
                QCoreApplication::exit(2);
            }
            return;
        }
        polled->stop();
        QTimer::singleShot(kSettleMs, [=] { span->reset(new Span(dev, seconds)); });
    });
    polled->start(50);
}

int runChild(int argc, char **argv, int seconds)
{
    if (!HidBackend::simulatorRequested()) {
        std::fprintf(stderr, "the child runs against the simulator (VORNEXA_HID_BACKEND=simulator)\n");
        return 2;
    }
    initDeviceData();
    prepareStartupEnvironment();
    QApplication app(argc, argv);
    TARNEX *window = startMainWindow(app);

    HidSimulator *sim = HidSimulator::active();
    SimDevice *dev = sim ? sim->device(0) : nullptr;
    if (!dev)
        return 2;
    dev->setWorkTimed(true);

    // Waits for the link (the silent connect 1 s after start) and its full
    // read; the link is idle once it polls the status.
    std::unique_ptr<Span> span;
    measureOncePolled(dev, seconds, &span);
    const int loop = app.exec();
    endMainWindow(window);
    return loop;
}

// The poll floor's thread: the idle link's work and nothing else. The status
// poll's reports (the frame the link sends, cut into reports as the link
// cuts it) are written to the handle, then the reply's reports are read, as
// many as its header's length asks for; then the idle cycle's pause.
class PollFloor
{
public:
    explicit PollFloor(HidHandlePtr handle) : m_handle(std::move(handle))
    {
        const FrameBatch poll = FrameBatches::itemRead(kClassSys, kSysLamp, 0, 0, 0);
        m_reports = frameToReports(poll.frames.value(0));
    }

    bool start()
    {
        if (!m_handle || m_reports.isEmpty())
            return false;
        m_thread.reset(QThread::create([this] { run(); }));
        m_thread->setObjectName(QLatin1String(kPollThreadName));
        m_thread->start();
        return true;
    }

    ~PollFloor()
    {
        m_stop = true;
        m_pause.wake();
        if (m_thread)
            m_thread->wait();
    }

    bool failed() const { return m_failed; }

private:
    void run()
    {
        useExactTimers();
        const auto stopping = [this] { return m_stop.load(); };
        QByteArray reply;
        while (!m_stop) {
            if (!poll(reply)) {
                m_failed = true;
                QMetaObject::invokeMethod(QCoreApplication::instance(),
                                          [] { QCoreApplication::exit(2); });
                return;
            }
            m_pause.pause(2 * LinkCycle::kCyclePauseMs, stopping);
        }
    }

    bool poll(QByteArray &report)
    {
        for (const QByteArray &r : m_reports) {
            if (m_handle->write(r, kIoSliceMs) != HidIo::Ok)
                return false;
        }
        int left = 1;   // reports of the reply still to come
        for (bool first = true; left > 0; first = false, --left) {
            HidIo io;
            do
                io = m_handle->read(report, kIoSliceMs);
            while (io == HidIo::Timeout && !m_stop);
            if (io != HidIo::Ok)
                return m_stop.load();
            if (first) {
                // The header's length field: bytes 12 and 13 of the frame.
                const auto *d = reinterpret_cast<const uint8_t *>(report.constData()) + 1;
                const int frame = kFrameHeaderSize + (d[12] | (d[13] << 8)) + 2;
                left = std::min(ReportChunker::reportCount(frame), 8);
            }
        }
        return true;
    }

    HidHandlePtr m_handle;
    QList<QByteArray> m_reports;
    std::unique_ptr<QThread> m_thread;
    ThreadPause m_pause;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
};

int runPollFloor(int argc, char **argv, int seconds)
{
    if (!HidBackend::simulatorRequested()) {
        std::fprintf(stderr, "the poll floor runs against the simulator (VORNEXA_HID_BACKEND=simulator)\n");
        return 2;
    }
    initDeviceData();   // the frame's header template
    QApplication app(argc, argv);
    HidSimulator *sim = HidSimulator::active();
    SimDevice *dev = sim ? sim->device(0) : nullptr;
    if (!dev)
        return 2;
    const HidDeviceInfo info = dev->info();
    PollFloor floor(HidBackend::instance()->open(info.path, info.vendorId, info.productId,
                                                 info.release));
    dev->setWorkTimed(true);
    if (!floor.start()) {
        std::fprintf(stderr, "the simulated device did not open\n");
        return 2;
    }
    std::unique_ptr<Span> span;
    measureOncePolled(dev, seconds, &span);
    const int loop = app.exec();
    return floor.failed() ? 2 : loop;
}

struct Result {
    bool ok = false;
    double percent = 0;         // the whole process
    double simulator = 0;       // of which the simulator's thread
    double simulatorWork = 0;   // and the simulator's device work in the link thread
    double linkWakeUps = 0;     // per second
    double seconds = 0;
    int polls = 0;
    QStringList threads;
    double program() const { return percent - simulator - simulatorWork; }
};

QProcessEnvironment childEnvironment(const QString &platform, const QString &display,
                                     const QString &configDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("VORNEXA_HID_BACKEND"), QStringLiteral("simulator"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    // The program's own choice of GL integration is measured, not the caller's.
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

// Runs this program in a child mode; its standard output, empty on failure.
QByteArray runMode(const QStringList &args, const QProcessEnvironment &env, int seconds)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), args);
    if (!p.waitForFinished((seconds + 60) * 1000) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(3000);
        return QByteArray();
    }
    return p.readAllStandardOutput();
}

// Runs a child that measures itself (--child or --poll-floor) and reads its lines.
Result runMeasured(const QString &mode, const QProcessEnvironment &env, int seconds)
{
    Result r;
    const QByteArray out = runMode({mode, QString::number(seconds)}, env, seconds);
    for (const QByteArray &line : out.split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.value(0) == "IDLE" && w.size() >= 4) {
            r.ok = true;
            r.percent = w.value(1).toDouble();
            r.seconds = w.value(2).toDouble();
            r.polls = w.value(3).toInt();
        } else if (w.value(0) == "SIMWORK" && w.size() >= 2) {
            r.simulatorWork = w.value(1).toDouble();
        } else if (w.value(0) == "THREAD" && w.size() >= 5) {
            const double share = w.value(3).toDouble();
            if (w.value(1) == "simulator")
                r.simulator += share;
            if (w.value(1) == "link")
                r.linkWakeUps += w.value(4).toDouble();
            if (share < 0.005)
                continue;
            r.threads << QStringLiteral("%1 %2 %3 %, %4 wake-ups/s")
                             .arg(QString::fromUtf8(w.value(1)), -9)
                             .arg(QString::fromUtf8(w.value(2)), -16)
                             .arg(share, 6, 'f', 3)
                             .arg(w.value(4).toDouble(), 6, 'f', 1);
        }
    }
    return r;
}

// The wake-up floor on the same platform, at the link thread's wake-up rate.
double runFloorOn(const QProcessEnvironment &env, int seconds, double rate)
{
    const QByteArray out = runMode(
        {QStringLiteral("--floor"), QString::number(seconds), QString::number(rate, 'f', 1)}, env,
        seconds);
    const QList<QByteArray> w = out.trimmed().split(' ');
    return w.value(0) == "FLOOR" ? w.value(1).toDouble() : -1;
}

double minOf(const QVector<double> &v)
{
    return v.isEmpty() ? 0 : *std::min_element(v.cbegin(), v.cend());
}

double maxOf(const QVector<double> &v)
{
    return v.isEmpty() ? 0 : *std::max_element(v.cbegin(), v.cend());
}

// Measures one platform in rounds, prints it and adds its figure to the run;
// false when a run failed. A wake-up's cost on a virtual machine changes
// from one run to the next by a third and more (whether the CPU had to be
// woken, where the thread ran), so one run of each says little: each round
// runs the program, the poll floor and the wake-up floor once each, in an
// order that rotates from round to round, and the figures are the medians of
// the rounds' ratios. A round whose wake-up floor runs before the program
// takes the link's rate of the round before.
bool measurePlatform(BenchRun &run, const char *name, const char *platform,
                     const QString &display, int seconds, int rounds, const QString &configDir)
{
    const QProcessEnvironment env = childEnvironment(QString::fromLatin1(platform), display,
                                                     configDir);
    QVector<double> vsPoll, vsWake, programs, pollFloors, wakeFloors, simulators, simulatorWork,
        rates, pollRates, floorSimulators, floorWork;
    Result last, lastFloor;
    double rate = 0;
    for (int round = 0; round < rounds; ++round) {
        Result program, pollFloor;
        double wakeFloor = 0;
        for (int k = 0; k < 3; ++k) {
            switch ((round + k) % 3) {
            case 0:
                program = runMeasured(QStringLiteral("--child"), env, seconds);
                if (!program.ok) {
                    std::fprintf(stderr, "%s: the linked run failed\n", name);
                    return false;
                }
                rate = program.linkWakeUps;
                break;
            case 1:
                pollFloor = runMeasured(QStringLiteral("--poll-floor"), env, seconds);
                if (!pollFloor.ok || pollFloor.program() <= 0) {
                    std::fprintf(stderr, "%s: the poll floor's run failed\n", name);
                    return false;
                }
                break;
            case 2:
                wakeFloor = runFloorOn(env, seconds, rate);
                if (wakeFloor <= 0) {
                    std::fprintf(stderr, "%s: the wake-up floor's run failed\n", name);
                    return false;
                }
                break;
            }
        }
        vsPoll << program.program() / pollFloor.program();
        vsWake << program.program() / wakeFloor;
        programs << program.program();
        pollFloors << pollFloor.program();
        wakeFloors << wakeFloor;
        simulators << program.simulator;
        simulatorWork << program.simulatorWork;
        floorSimulators << pollFloor.simulator;
        floorWork << pollFloor.simulatorWork;
        rates << program.polls / std::max(program.seconds, 1e-9);
        pollRates << pollFloor.polls / std::max(pollFloor.seconds, 1e-9);
        last = program;
        lastFloor = pollFloor;
    }
    const double ratio = median(vsPoll);
    std::printf("  %s, %d rounds of %d s (medians):\n", name, rounds, seconds);
    std::printf("    program     %6.3f %% of one core, %.1f status polls a second (the simulator "
                "left out)\n",
                median(programs), median(rates));
    std::printf("      simulator %6.3f %% its thread, %.3f %% its device work in the link thread "
                "(reported apart)\n",
                median(simulators), median(simulatorWork));
    std::printf("    poll floor  %6.3f %% of one core, %.1f status polls a second (one thread: "
                "the status poll written to the same simulated handle and its reply read, the "
                "link's pause between; the simulator left out as for the program)\n",
                median(pollFloors), median(pollRates));
    std::printf("      simulator %6.3f %% its thread, %.3f %% its device work in the floor's "
                "thread (reported apart)\n",
                median(floorSimulators), median(floorWork));
    std::printf("    wake-up floor %6.3f %% (one thread waking as often as the link thread, "
                "nothing else)\n",
                median(wakeFloors));
    std::printf("    program / poll floor %.2f (median of the rounds' ratios, %.2f to %.2f)   "
                "goal <= %.2f\n",
                ratio, minOf(vsPoll), maxOf(vsPoll), kPollFloorFactor);
    std::printf("    program / wake-up floor %.2f (%.2f to %.2f; diagnostic)\n", median(vsWake),
                minOf(vsWake), maxOf(vsWake));
    std::printf("    threads of the last round's program (the link thread's share includes the "
                "simulator's device work):\n");
    for (const QString &t : last.threads)
        std::printf("      %s\n", qPrintable(t));
    std::printf("    threads of the last round's poll floor:\n");
    for (const QString &t : lastFloor.threads)
        std::printf("      %s\n", qPrintable(t));
    std::fflush(stdout);
    run.add("idle-vs-poll-floor", platform, ratio, kPollFloorFactor);
    return true;
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRoundSeconds;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kRounds;
    QTemporaryDir config;
    BenchRun run;
    std::printf("idle linked program against the simulator, %d rounds of %d s per platform:\n",
                rounds, seconds);
    std::fflush(stdout);

    if (!measurePlatform(run, "offscreen", "offscreen", QString(), seconds, rounds,
                         config.path()))
        return 2;
    BenchXvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    if (!measurePlatform(run, "Xvfb", "xcb", xvfb.display(), seconds, rounds, config.path()))
        return 2;
    return run.finish() ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const int seconds = i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 30;
        if (std::strcmp(argv[i], "--child") == 0)
            return runChild(argc, argv, seconds);
        if (std::strcmp(argv[i], "--poll-floor") == 0)
            return runPollFloor(argc, argv, seconds);
        if (std::strcmp(argv[i], "--floor") == 0)
            return runFloor(argc, argv, seconds, i + 2 < argc ? std::atof(argv[i + 2]) : 100);
    }
    return runParent(argc, argv);
}
