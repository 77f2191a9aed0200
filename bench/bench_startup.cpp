// Start-up time and memory of the program against a bare Qt program.
//
// Run without arguments: starts this program in child mode and the bare
// program (bench_startup_bare, built beside it) one after the other, each
// several times, offscreen, and measures from process start to the first
// paint of the main window. Prints the medians, their ratio and the peak
// memory of the program. Targets: at most 2 x the bare time, under 80 MB.
//
// Child mode (--child): the program's own start-up, main window shown, then
// "SHOWN <peak kB>" on stdout and exit.

#include "DeviceData.h"
#include "TARNEX.h"
#include "TARNEX_Startup.h"

#include "bench_peak.h"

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

constexpr int kRuns = 15;
constexpr double kTimeFactor = 2.0;
constexpr double kMemoryLimitMb = 80.0;

// Prints the line once the window has been painted, then ends the loop.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_done) {
            m_done = true;
            QTimer::singleShot(0, [] {
                std::printf("SHOWN %ld\n", peakKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_done = false;
};

int runChild(int argc, char **argv)
{
    initDeviceData();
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

Run runOnce(const QString &program, const QStringList &args, const QString &configDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir);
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

double median(QVector<double> v)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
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
    QVector<double> appMs, bareMs;
    long appPeak = 0, barePeak = 0;
    // One warm-up each (disk cache), then alternating runs.
    runOnce(self, {QStringLiteral("--child")}, config.path());
    runOnce(bare, {}, config.path());
    for (int i = 0; i < kRuns; ++i) {
        const Run a = runOnce(self, {QStringLiteral("--child")}, config.path());
        const Run b = runOnce(bare, {}, config.path());
        if (!a.ok || !b.ok) {
            std::fprintf(stderr, "run %d failed (program %d, bare %d)\n", i, a.ok, b.ok);
            return 2;
        }
        appMs << a.ms;
        bareMs << b.ms;
        appPeak = std::max(appPeak, a.peak);
        barePeak = std::max(barePeak, b.peak);
    }
    const double am = median(appMs);
    const double bm = median(bareMs);
    const double ratio = bm > 0 ? am / bm : 0;
    const double peakMb = appPeak / 1024.0;
    std::printf("start-up to main window shown (offscreen, median of %d):\n", kRuns);
    std::printf("  program   %8.1f ms   peak memory %6.1f MB\n", am, peakMb);
    std::printf("  bare Qt   %8.1f ms   peak memory %6.1f MB\n", bm, barePeak / 1024.0);
    std::printf("  ratio     %8.2f      (target <= %.1f)\n", ratio, kTimeFactor);
    std::printf("  memory    %8.1f MB   (target < %.0f MB)\n", peakMb, kMemoryLimitMb);
    const bool pass = ratio <= kTimeFactor && peakMb < kMemoryLimitMb;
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
