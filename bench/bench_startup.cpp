// Start-up time and memory of the program against two yardsticks.
//
// Run without arguments: starts the program (this file in child mode), the
// forms-only yardstick (bench_startup_forms: the main page's own designer
// forms in stock Qt classes, with the skin, the English translation and the
// background, no program logic) and the bare dialog (bench_startup_bare: one
// dialog that draws the background) in rounds, offscreen and then under an
// Xvfb server that it starts, and measures from process start to the first
// frame of each window, taken once the window system has it (bench_shown.h).
// The order of the three rotates from round to round; each round gives the
// program's ratio to each yardstick, and the figures are the medians of
// those per-round ratios. The CPU time (user and system, every thread) each
// has taken by its first frame is reported beside the wall time.
//
// The forms-only yardstick builds what the program's forms build by the
// rules the program must keep: the stock button and slider that stand for
// the image button and image slider set the process-wide pixmap cache limit
// of 1 KB at their construction, as those two do (bench_stock_limit.h).
// Goals: start-up at most 0.95 x the forms-only yardstick on each platform;
// peak memory at the first frame at most the yardstick's + 6 MB; linked to
// the simulator and idle, resident memory under 50 MB under Xvfb. The bare
// dialog is a diagnostic beside them. The load average at the start and the
// end of the run is printed beside the figures. Exits 1 when a figure misses
// its goal, 2 when a run fails.
//
// The timed span ends at the first frame: the child ends its event loop as
// soon as it has reported, so the work the program leaves for after the
// first frame (the EQ columns no output shows) never runs inside it.
//
// The program starts with the environment of the caller, less any GL
// integration setting, so that its own choice is measured. The yardsticks are
// given QT_XCB_GL_INTEGRATION=none: they measure the least a Qt page costs,
// not a GL driver being loaded.
//
// Child modes: --child, the program's own start-up, main window shown, then
// "SHOWN <peak kB>" on stdout and exit; --child-linked, the same against the
// simulator, reported once the link is idle (its first status poll) and a
// moment has passed.

#include "records/DeviceData.h"
#include "TARNEX.h"
#include "TARNEX_Startup.h"
#include "sim/HidSimulator.h"

#include "bench_figure.h"
#include "bench_median.h"
#include "bench_shown.h"
#include "bench_xvfb.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRounds = 21;
constexpr double kFormsFactor = 0.95;
constexpr double kPeakAboveFormsMb = 6.0;
constexpr double kLinkedLimitMb = 50.0;     // under Xvfb
constexpr int kLinkedSettleMs = 500;        // after the first status poll

// Prints the line once the window has been painted, then ends the loop.
// With VORNEXA_BENCH_GRAB=<file.png> the window as its first paint left it
// is saved instead, to compare first frames before and after a change.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            if (m_grabFile.isEmpty()) {
                reportShownSoon();
            } else {
                auto *window = static_cast<QWidget *>(watched);
                QTimer::singleShot(0, [this, window] {
                    QCoreApplication::exit(window->grab().save(m_grabFile) ? 0 : 2);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QString m_grabFile = qEnvironmentVariable("VORNEXA_BENCH_GRAB");
    bool m_done = false;
};

int runChild(int argc, char **argv)
{
    initDeviceData();
    prepareStartupEnvironment();
    QApplication app(argc, argv);
    FirstPaint watcher;
    TARNEX *window = startMainWindow(app);
    window->installEventFilter(&watcher);
    const int code = app.exec();
    endMainWindow(window);
    return code;
}

// The program linked to the simulator (the silent connect a second after
// start, then the full read), reported once the link polls the status.
int runLinkedChild(int argc, char **argv)
{
    if (!HidBackend::simulatorRequested())
        return 2;
    initDeviceData();
    prepareStartupEnvironment();
    QApplication app(argc, argv);
    TARNEX *window = startMainWindow(app);
    HidSimulator *sim = HidSimulator::active();
    SimDevice *dev = sim ? sim->device(0) : nullptr;
    if (!dev)
        return 2;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (dev->statusPollCount() == 0)
            return;
        poll.stop();
        QTimer::singleShot(kLinkedSettleMs, [] { reportShownSoon(); });
    });
    poll.start(20);
    QTimer::singleShot(20000, [] { QCoreApplication::exit(2); });
    const int code = app.exec();
    endMainWindow(window);
    return code;
}

struct Run {
    double ms = 0;
    double cpuMs = -1;          // user and system, to the first frame
    long peak = -1;
    long faults = -1;
    long resident = -1;
    bool ok = false;
};

Run runOnce(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    Run r;
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return r;
    QByteArray out;
    while (!out.contains('\n')) {
        if (!p.waitForReadyRead(30000))
            break;
        out += p.readAllStandardOutput();
    }
    r.ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(10000);
    const QList<QByteArray> words = out.trimmed().split(' ');
    if (words.value(0) == "SHOWN") {
        r.ok = true;
        r.peak = words.value(1).toLong();
        r.faults = words.value(2).toLong();
        r.resident = words.value(3).toLong();
        r.cpuMs = words.size() > 4 ? words.value(4).toLongLong() / 1000.0 : -1;
    }
    return r;
}

// One of the three programs of a round.
struct Subject {
    QString program;
    QStringList args;
    QProcessEnvironment env;
    QVector<double> ms;
    QVector<double> cpuMs;
    QVector<double> faults;
    long peak = 0;
};

struct Platform {
    bool ok = false;
    double programMs = 0, formsMs = 0, bareMs = 0;  // medians of each
    double programCpu = 0, formsCpu = 0, bareCpu = 0;  // ms, medians of each
    double vsForms = 0, vsBare = 0;                 // medians of per-round ratios
    double cpuVsForms = 0;                          // the same of the CPU times
    double programMb = 0, formsMb = 0, bareMb = 0;  // peaks at the first frame
    double programFaults = 0, formsFaults = 0;      // medians, at the first frame
};

// kRounds rounds of the three programs on one platform, in rotated order.
Platform measure(const QString &self, const QString &forms, const QString &bare,
                 const QString &platform, const QString &display, const QString &configDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    env.remove(QStringLiteral("VORNEXA_HID_BACKEND"));
    QProcessEnvironment yardstickEnv = env;
    yardstickEnv.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));

    Subject subjects[3] = {{self, {QStringLiteral("--child")}, env, {}, {}, {}, 0},
                           {forms, {}, yardstickEnv, {}, {}, {}, 0},
                           {bare, {}, yardstickEnv, {}, {}, {}, 0}};
    Platform m;
    // One warm-up each (disk cache), then the rounds.
    for (const Subject &s : subjects)
        runOnce(s.program, s.args, s.env);
    QVector<double> vsForms, vsBare, cpuVsForms;
    for (int round = 0; round < kRounds; ++round) {
        double ms[3] = {}, cpu[3] = {};
        for (int k = 0; k < 3; ++k) {
            const int i = (round + k) % 3;
            Subject &s = subjects[i];
            const Run r = runOnce(s.program, s.args, s.env);
            if (!r.ok) {
                std::fprintf(stderr, "%s round %d: %s failed\n", qPrintable(platform), round,
                             qPrintable(QFileInfo(s.program).fileName()));
                return m;
            }
            ms[i] = r.ms;
            cpu[i] = r.cpuMs;
            s.ms << r.ms;
            s.cpuMs << r.cpuMs;
            s.peak = std::max(s.peak, r.peak);
            s.faults << r.faults;
        }
        vsForms << ms[0] / ms[1];
        vsBare << ms[0] / ms[2];
        if (cpu[0] > 0 && cpu[1] > 0)
            cpuVsForms << cpu[0] / cpu[1];
    }
    m.ok = true;
    m.programMs = median(subjects[0].ms);
    m.formsMs = median(subjects[1].ms);
    m.bareMs = median(subjects[2].ms);
    m.programCpu = median(subjects[0].cpuMs);
    m.formsCpu = median(subjects[1].cpuMs);
    m.bareCpu = median(subjects[2].cpuMs);
    m.vsForms = median(vsForms);
    m.vsBare = median(vsBare);
    m.cpuVsForms = median(cpuVsForms);
    m.programMb = subjects[0].peak / 1024.0;
    m.formsMb = subjects[1].peak / 1024.0;
    m.bareMb = subjects[2].peak / 1024.0;
    m.programFaults = median(subjects[0].faults);
    m.formsFaults = median(subjects[1].faults);
    return m;
}

// Prints one platform and adds its figures to the run.
void report(BenchRun &run, const char *name, const char *platform, const Platform &m)
{
    std::printf("%s, %d rounds (medians; ratios are medians of per-round ratios):\n", name,
                kRounds);
    std::printf("                  wall time   CPU time (user + system)\n");
    std::printf("  program      %8.1f ms   %8.1f ms   peak memory %6.1f MB\n", m.programMs,
                m.programCpu, m.programMb);
    std::printf("  forms only   %8.1f ms   %8.1f ms   peak memory %6.1f MB\n", m.formsMs,
                m.formsCpu, m.formsMb);
    std::printf("  bare dialog  %8.1f ms   %8.1f ms   peak memory %6.1f MB\n", m.bareMs,
                m.bareCpu, m.bareMb);
    std::printf("  (forms only: its stock buttons and sliders set the 1 KB pixmap cache limit "
                "where the program's image buttons and sliders do)\n");
    std::printf("  program / forms only  %5.2f   goal <= %.2f\n", m.vsForms, kFormsFactor);
    std::printf("  program / forms only, CPU time %5.2f   (diagnostic)\n", m.cpuVsForms);
    std::printf("  program / bare dialog %5.2f   (diagnostic)\n", m.vsBare);
    std::printf("  minor page faults to the first frame: program %.0f, forms only %.0f "
                "(diagnostic)\n",
                m.programFaults, m.formsFaults);
    std::printf("  peak at the first frame %.1f MB   goal <= forms only + %.0f MB = %.1f MB\n",
                m.programMb, kPeakAboveFormsMb, m.formsMb + kPeakAboveFormsMb);
    std::fflush(stdout);
    run.add("startup-vs-forms", platform, m.vsForms, kFormsFactor);
    run.add("peak-first-frame", platform, m.programMb, m.formsMb + kPeakAboveFormsMb);
}

// Memory of the linked, idle program: the highest of three runs; false when
// a run failed, and *under whether it stayed under its limit. The goal
// is on what it holds once linked and idle; the peak, reached while the
// loading shade still covered the window at the end of the full read, is
// printed beside it.
bool reportLinked(BenchRun &run, const QString &self, const QString &display,
                  const QString &configDir, bool *under)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    env.insert(QStringLiteral("VORNEXA_HID_BACKEND"), QStringLiteral("simulator"));
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    long peak = 0, resident = 0;
    for (int i = 0; i < 3; ++i) {
        const Run r = runOnce(self, {QStringLiteral("--child-linked")}, env);
        if (!r.ok) {
            std::fprintf(stderr, "linked run %d failed\n", i + 1);
            return false;
        }
        peak = std::max(peak, r.peak);
        resident = std::max(resident, r.resident);
    }
    const double mb = resident / 1024.0;
    std::printf("linked to the simulator and idle, Xvfb: memory %.1f MB   goal < %.0f MB   "
                "(peak %.1f MB, diagnostic)\n",
                mb, kLinkedLimitMb, peak / 1024.0);
    std::fflush(stdout);
    run.add("memory-linked", "xcb", mb, kLinkedLimitMb);
    *under = mb < kLinkedLimitMb;
    return true;
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QDir here = QFileInfo(self).dir();
    const QString forms = here.filePath(QStringLiteral("bench_startup_forms"));
    const QString bare = here.filePath(QStringLiteral("bench_startup_bare"));
    for (const QString &yardstick : {forms, bare}) {
        if (!QFileInfo::exists(yardstick)) {
            std::fprintf(stderr, "%s not found\n", qPrintable(yardstick));
            return 2;
        }
    }
    QTemporaryDir config;
    BenchRun run;
    std::printf("start-up to the first frame of the main window:\n");
    const Platform offscreen =
        measure(self, forms, bare, QStringLiteral("offscreen"), QString(), config.path());
    if (!offscreen.ok)
        return 2;
    report(run, "offscreen", "offscreen", offscreen);

    BenchXvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    const Platform xcb =
        measure(self, forms, bare, QStringLiteral("xcb"), xvfb.display(), config.path());
    if (!xcb.ok)
        return 2;
    report(run, "Xvfb", "xcb", xcb);
    bool under = false;
    if (!reportLinked(run, self, xvfb.display(), config.path(), &under))
        return 2;
    const bool pass = run.finish() && under;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0)
            return runChild(argc, argv);
        if (std::strcmp(argv[i], "--child-linked") == 0)
            return runLinkedChild(argc, argv);
    }
    return runParent(argc, argv);
}
