// CPU of the idle linked program: the main window linked to the simulated
// processor, nothing edited, the status polled as it is whenever the link is
// idle. Measured over 30 s (or the seconds given), GUI thread, link thread
// and every other thread of the process together, once offscreen and once
// under an Xvfb server that this program starts.
// Goal: under 1.5 % of one core on each platform. Exits 1 when a figure
// misses it, 2 when a run fails (Xvfb missing, no link).
// Beside it, as a yardstick of this machine, the wake-up floor: what a
// thread that wakes at the program's poll rate and wakes the main thread
// each time costs without doing anything else.
//
// Run by hand: ./bench_idle [seconds, default 30]
// Child mode (--child SECONDS): the program's own start-up on the platform
// of the environment, linked, measured; prints one "IDLE ..." line and a
// "THREAD ..." line per thread.

#include "TARNEX.h"
#include "TARNEX_Startup.h"
#include "DeviceData.h"
#include "ThreadTiming.h"
#include "hid/HidSimulator.h"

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

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr double kGoalPercent = 1.5;
constexpr int kSettleMs = 1000;     // after the full read, before measuring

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

// The wake-up pattern of the idle program without its work: a thread that
// pauses on a deadline `rate` times a second and posts one event to the
// main thread each time. Percent of one core over ms.
double wakeFloorPercent(double rate, int ms)
{
    QObject receiver;
    std::atomic<bool> stop{false};
    QMutex mutex;
    QWaitCondition never;
    QThread *t = QThread::create([&] {
        useExactTimers();
        const qint64 periodNs = qint64(1e9 / rate);
        QMutexLocker lock(&mutex);
        while (!stop) {
            const QDeadlineTimer deadline(std::chrono::nanoseconds(periodNs), Qt::PreciseTimer);
            while (!stop && !deadline.hasExpired())
                never.wait(&mutex, deadline);
            QMetaObject::invokeMethod(&receiver, [] {}, Qt::QueuedConnection);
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
    t->wait();
    delete t;
    return percent;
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

    // Waits for the link (the silent connect 1 s after start) and its full
    // read; the link is idle once it polls the status.
    QElapsedTimer waited;
    waited.start();
    int code = 2;
    double cpu0 = 0;
    int polls0 = 0;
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
            cpu0 = processCpuSeconds();
            wall.start();
            QTimer::singleShot(seconds * 1000, [&] {
                const double cpu = processCpuSeconds() - cpu0;
                const double s = wall.nsecsElapsed() / 1e9;
                const int polls = dev->statusPollCount() - polls0;
                const QMap<QString, ThreadUse> after = threadUse();
                std::printf("IDLE %.3f %.2f %d\n", 100.0 * cpu / s, s, polls);
                for (auto it = after.cbegin(); it != after.cend(); ++it) {
                    const ThreadUse b = before.value(it.key());
                    const bool isGui = it.key().toLongLong() == long(getpid());
                    std::printf("THREAD %s %s %.3f %.1f\n", isGui ? "gui" : "other",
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
    double percent = 0;
    double seconds = 0;
    int polls = 0;
    QStringList threads;
};

Result runPlatform(const QString &platform, const QString &display, int seconds,
                   const QString &configDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("VORNEXA_HID_BACKEND"), QStringLiteral("simulator"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    // The program's own choice of GL integration is measured, not the caller's.
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), QString::number(seconds)});
    Result r;
    if (!p.waitForFinished((seconds + 60) * 1000) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(3000);
        return r;
    }
    for (const QByteArray &line : p.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.value(0) == "IDLE" && w.size() >= 4) {
            r.ok = true;
            r.percent = w.value(1).toDouble();
            r.seconds = w.value(2).toDouble();
            r.polls = w.value(3).toInt();
        } else if (w.value(0) == "THREAD" && w.size() >= 5 && w.value(3).toDouble() >= 0.005) {
            r.threads << QStringLiteral("%1 %2 %3 %, %4 wake-ups/s")
                             .arg(QString::fromUtf8(w.value(1)), -5)
                             .arg(QString::fromUtf8(w.value(2)), -16)
                             .arg(w.value(3).toDouble(), 6, 'f', 3)
                             .arg(w.value(4).toDouble(), 6, 'f', 1);
        }
    }
    return r;
}

bool report(const char *platform, const Result &r)
{
    const bool pass = r.percent < kGoalPercent;
    std::printf("  %-9s %6.3f %% of one core over %.1f s, %d status polls (%.0f/s)"
                "   goal < %.1f %%   %s\n",
                platform, r.percent, r.seconds, r.polls, r.polls / r.seconds, kGoalPercent,
                pass ? "PASS" : "FAIL");
    for (const QString &t : r.threads)
        std::printf("      %s\n", qPrintable(t));
    return pass;
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    QTemporaryDir config;
    std::printf("idle linked program against the simulator, %d s per platform:\n", seconds);
    std::fflush(stdout);

    const Result offscreen = runPlatform(QStringLiteral("offscreen"), QString(), seconds, config.path());
    if (!offscreen.ok) {
        std::fprintf(stderr, "offscreen run failed\n");
        return 2;
    }
    bool pass = report("offscreen", offscreen);
    std::fflush(stdout);

    BenchXvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    const Result xcb = runPlatform(QStringLiteral("xcb"), xvfb.display(), seconds, config.path());
    if (!xcb.ok) {
        std::fprintf(stderr, "run under Xvfb failed\n");
        return 2;
    }
    pass = report("Xvfb", xcb) && pass;

    const double rate = offscreen.polls / offscreen.seconds;
    std::printf("  wake-up floor of this machine: %.3f %% of one core (%.0f timed wake-ups/s of a thread,\n"
                "  each waking the main thread, and no other work; not a goal)\n",
                wakeFloorPercent(rate, std::min(seconds, 10) * 1000), rate);
    return pass ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0)
            return runChild(argc, argv, i + 1 < argc ? std::max(1, std::atoi(argv[i + 1])) : 30);
    }
    return runParent(argc, argv);
}
