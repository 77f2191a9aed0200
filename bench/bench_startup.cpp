// Start-up time and memory of the program against a bare Qt program.
//
// Run without arguments: starts this program in child mode and the bare
// program (bench_startup_bare, built beside it) one after the other, each
// several times, offscreen and then under an Xvfb server that it starts,
// and measures from process start to the first paint of the main window,
// taken once the window system has it (bench_shown.h).
// Prints the medians, their ratio and the peak memory of both programs.
// Goals: at most 1.25 x the bare time on each platform; peak memory under
// 50 MB under Xvfb. Exits 1 when a figure misses its goal, 2 when a run
// fails.
//
// The program starts with the environment of the caller, less any GL
// integration setting, so that its own choice is measured. The bare dialog
// is given QT_XCB_GL_INTEGRATION=none: it is the yardstick of the least a
// Qt dialog costs, not of a GL driver being loaded.
//
// Child mode (--child): the program's own start-up, main window shown, then
// "SHOWN <peak kB>" on stdout and exit.

#include "DeviceData.h"
#include "TARNEX.h"
#include "TARNEX_Startup.h"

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

constexpr int kRuns = 21;
constexpr double kTimeFactor = 1.25;
constexpr double kMemoryLimitMb = 50.0;     // under Xvfb

// Prints the line once the window has been painted, then ends the loop.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            reportShownSoon();
        }
        return QObject::eventFilter(watched, event);
    }

private:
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

struct Run {
    double ms = 0;
    long peak = -1;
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
        if (!p.waitForReadyRead(10000))
            break;
        out += p.readAllStandardOutput();
    }
    r.ms = t.nsecsElapsed() / 1e6;
    p.waitForFinished(5000);
    const QList<QByteArray> words = out.trimmed().split(' ');
    if (words.value(0) == "SHOWN") {
        r.ok = true;
        r.peak = words.value(1).toLong();
    }
    return r;
}

struct Platform {
    bool ok = false;
    double programMs = 0, bareMs = 0;
    double programMb = 0, bareMb = 0;
    double ratio() const { return bareMs > 0 ? programMs / bareMs : 0; }
};

// kRuns alternating runs of the program and the bare dialog on one platform.
Platform measure(const QString &self, const QString &bare, const QString &platform,
                 const QString &display, const QString &configDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
    QProcessEnvironment bareEnv = env;
    bareEnv.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));

    Platform m;
    QVector<double> appMs, bareMs;
    long appPeak = 0, barePeak = 0;
    // One warm-up each (disk cache), then alternating runs.
    runOnce(self, {QStringLiteral("--child")}, env);
    runOnce(bare, {}, bareEnv);
    for (int i = 0; i < kRuns; ++i) {
        const Run a = runOnce(self, {QStringLiteral("--child")}, env);
        const Run b = runOnce(bare, {}, bareEnv);
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "%s run %d failed (program %d, bare %d)\n", qPrintable(platform), i,
                         a.ok, b.ok);
            return m;
        }
        appMs << a.ms;
        bareMs << b.ms;
        appPeak = std::max(appPeak, a.peak);
        barePeak = std::max(barePeak, b.peak);
    }
    m.ok = true;
    m.programMs = median(appMs);
    m.bareMs = median(bareMs);
    m.programMb = appPeak / 1024.0;
    m.bareMb = barePeak / 1024.0;
    return m;
}

// Prints one platform; true when it meets its goals.
bool report(const char *name, const Platform &m, bool memoryGoal)
{
    const bool timeOk = m.ratio() <= kTimeFactor;
    const bool memoryOk = !memoryGoal || m.programMb < kMemoryLimitMb;
    std::printf("%s, median of %d:\n", name, kRuns);
    std::printf("  program   %8.1f ms   peak memory %6.1f MB\n", m.programMs, m.programMb);
    std::printf("  bare Qt   %8.1f ms   peak memory %6.1f MB\n", m.bareMs, m.bareMb);
    std::printf("  ratio     %8.2f      goal <= %.2f      %s\n", m.ratio(), kTimeFactor,
                timeOk ? "PASS" : "FAIL");
    if (memoryGoal)
        std::printf("  memory    %8.1f MB   goal < %.0f MB      %s\n", m.programMb, kMemoryLimitMb,
                    memoryOk ? "PASS" : "FAIL");
    std::fflush(stdout);
    return timeOk && memoryOk;
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QFileInfo(self).dir().filePath(QStringLiteral("bench_startup_bare"));
    if (!QFileInfo::exists(bare)) {
        std::fprintf(stderr, "bench_startup_bare not found beside %s\n", qPrintable(self));
        return 2;
    }
    QTemporaryDir config;
    std::printf("start-up to the first paint of the main window:\n");
    const Platform offscreen = measure(self, bare, QStringLiteral("offscreen"), QString(), config.path());
    if (!offscreen.ok)
        return 2;
    bool pass = report("offscreen", offscreen, false);

    BenchXvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    const Platform xcb = measure(self, bare, QStringLiteral("xcb"), xvfb.display(), config.path());
    if (!xcb.ok)
        return 2;
    pass = report("Xvfb", xcb, true) && pass;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--child") == 0)
            return runChild(argc, argv);
    }
    return runParent(argc, argv);
}
