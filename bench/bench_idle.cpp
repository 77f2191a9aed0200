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
// The yardstick is the wake-up floor of this machine: a bare program (this
// file in --floor mode, on the same platform) whose one thread pauses on a
// deadline as often as the program's link thread woke, and does nothing
// else. Goal: the program at most 1.2 x that floor on each platform. The
// share of one core stays beside it as a diagnostic. Exits 1 when a figure
// misses its goal, 2 when a run fails (Xvfb missing, no link).
//
// Run by hand: ./bench_idle [seconds of a run, default 6] [rounds, default 7]
// Child modes: --child SECONDS, the program's own start-up on the platform
// of the environment, linked, measured; prints one "IDLE ..." line, a
// "THREAD ..." line per thread and a "SIMWORK ..." line (the simulator's
// device work in the link thread, percent of one core). --floor SECONDS RATE: the floor; prints
// "FLOOR <percent>".

#include "TARNEX.h"
#include "TARNEX_Startup.h"
#include "DeviceData.h"
#include "ThreadTiming.h"
#include "hid/HidSimulator.h"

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
#include <ctime>
#include <unistd.h>

namespace {

constexpr double kFloorFactor = 1.2;
constexpr int kSettleMs = 1000;     // after the full read, before measuring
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

// The floor: one thread that pauses on a deadline `rate` times a second,
// as the link thread does, and nothing else. Percent of one core over ms.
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
    QElapsedTimer waited;
    waited.start();
    int code = 2;
    double cpu0 = 0;
    int polls0 = 0;
    double work0 = 0;
    QElapsedTimer wall;
    QMap<QString, ThreadUse> before;
    QTimer linked;
    QObject::connect(&linked, &QTimer::timeout, [&] {
        if (dev->statusPollCount() == 0) {
            if (waited.elapsed() > 15000) {
                std::fprintf(stderr, "no link to the simulator\n");
                QCoreApplication::exit(2);
            }
            return;
        }
        linked.stop();
        QTimer::singleShot(kSettleMs, [&] {
            // From here on nothing of this benchmark runs until the end.
            before = threadUse();
            polls0 = dev->statusPollCount();
            work0 = dev->workSeconds();
            cpu0 = processCpuSeconds();
            wall.start();
            QTimer::singleShot(seconds * 1000, [&] {
                const double cpu = processCpuSeconds() - cpu0;
                const double s = wall.nsecsElapsed() / 1e9;
                const int polls = dev->statusPollCount() - polls0;
                const double work = dev->workSeconds() - work0;
                const QMap<QString, ThreadUse> after = threadUse();
                std::printf("IDLE %.3f %.2f %d\n", 100.0 * cpu / s, s, polls);
                std::printf("SIMWORK %.4f\n", 100.0 * work / s);
                for (auto it = after.cbegin(); it != after.cend(); ++it) {
                    const ThreadUse b = before.value(it.key());
                    const QString &name = it.value().name;
                    const char *role = it.key().toLongLong() == long(getpid()) ? "gui"
                        : name.startsWith(QLatin1String("DataCommunicati"))    ? "link"
                        : name == QLatin1String("vx-simulator")                ? "simulator"
                                                                               : "other";
                    std::printf("THREAD %s %s %.3f %.1f\n", role,
                                qPrintable(QString(it.value().name).replace(' ', '_')),
                                100.0 * (it.value().cpuSeconds - b.cpuSeconds) / s,
                                (it.value().wakeUps - b.wakeUps) / s);
                }
                std::fflush(stdout);
                code = 0;
                QCoreApplication::exit(0);
            });
        });
    });
    linked.start(50);
    const int loop = app.exec();
    endMainWindow(window);
    return loop == 0 ? code : loop;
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

Result runPlatform(const QProcessEnvironment &env, int seconds)
{
    Result r;
    const QByteArray out =
        runMode({QStringLiteral("--child"), QString::number(seconds)}, env, seconds);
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

// The floor on the same platform, at the link thread's wake-up rate.
double runFloorOn(const QProcessEnvironment &env, int seconds, double rate)
{
    const QByteArray out = runMode(
        {QStringLiteral("--floor"), QString::number(seconds), QString::number(rate, 'f', 1)}, env,
        seconds);
    const QList<QByteArray> w = out.trimmed().split(' ');
    return w.value(0) == "FLOOR" ? w.value(1).toDouble() : -1;
}

// Measures one platform in rounds and prints it; 0 met, 1 missed, 2 failed.
// A wake-up's cost on a virtual machine changes from one run to the next by
// a third and more (whether the CPU had to be woken, where the thread ran),
// so one run of each says little: each round runs the program and the floor
// once, in turns of order, and the figure is the median of the rounds'
// ratios. A round whose floor goes first takes the link's rate of the round
// before.
int measurePlatform(const char *name, const char *platform, const QString &display, int seconds,
                    int rounds, const QString &configDir)
{
    const QProcessEnvironment env = childEnvironment(QString::fromLatin1(platform), display,
                                                     configDir);
    QVector<double> ratios, programs, floors, simulators, simulatorWork, rates;
    Result last;
    double rate = 0;
    for (int round = 0; round < rounds; ++round) {
        const bool floorFirst = round % 2 == 1;
        double floor = floorFirst ? runFloorOn(env, seconds, rate) : 0;
        const Result r = runPlatform(env, seconds);
        if (!r.ok) {
            std::fprintf(stderr, "%s: the linked run failed\n", name);
            return 2;
        }
        rate = r.linkWakeUps;
        if (!floorFirst)
            floor = runFloorOn(env, seconds, rate);
        if (floor <= 0) {
            std::fprintf(stderr, "%s: the floor run failed\n", name);
            return 2;
        }
        ratios << r.program() / floor;
        programs << r.program();
        floors << floor;
        simulators << r.simulator;
        simulatorWork << r.simulatorWork;
        rates << r.linkWakeUps;
        last = r;
    }
    const double ratio = median(ratios);
    std::printf("  %s, %d rounds of %d s, %.0f status polls a second (medians):\n", name, rounds,
                seconds, median(rates));
    std::printf("    program    %6.3f %% of one core (the simulator left out)\n", median(programs));
    std::printf("    simulator  %6.3f %% its thread, %.3f %% its device work in the link thread "
                "(reported apart)\n",
                median(simulators), median(simulatorWork));
    std::printf("    floor      %6.3f %% (one thread waking as often as the link thread, nothing "
                "else)\n",
                median(floors));
    std::printf("    program / floor %.2f (median of the rounds' ratios, %.2f to %.2f)   goal <= "
                "%.2f\n",
                ratio, *std::min_element(ratios.cbegin(), ratios.cend()),
                *std::max_element(ratios.cbegin(), ratios.cend()), kFloorFactor);
    std::printf("    threads of the last round (the link thread's share includes the "
                "simulator's device work):\n");
    for (const QString &t : last.threads)
        std::printf("      %s\n", qPrintable(t));
    std::fflush(stdout);
    return printFigure("idle-vs-floor", platform, ratio, kFloorFactor) ? 0 : 1;
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRoundSeconds;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : kRounds;
    QTemporaryDir config;
    std::printf("idle linked program against the simulator, %d rounds of %d s per platform:\n",
                rounds, seconds);
    std::fflush(stdout);

    const int offscreen = measurePlatform("offscreen", "offscreen", QString(), seconds,
                                          rounds, config.path());
    if (offscreen == 2)
        return 2;
    BenchXvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    const int xcb = measurePlatform("Xvfb", "xcb", xvfb.display(), seconds, rounds,
                                    config.path());
    if (xcb == 2)
        return 2;
    return offscreen || xcb ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const int seconds = i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 30;
        if (std::strcmp(argv[i], "--child") == 0)
            return runChild(argc, argv, seconds);
        if (std::strcmp(argv[i], "--floor") == 0)
            return runFloor(argc, argv, seconds, i + 2 < argc ? std::atof(argv[i + 2]) : 100);
    }
    return runParent(argc, argv);
}
