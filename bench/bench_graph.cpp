// The EQ graph's drag frame and the page's full refresh, offscreen.
//
// Drag frame: one mouse move of a band drag, delivered to the graph, and
// the graph's paint that follows, with all six outputs' curves drawn and
// the dragged band linked on all six (every step changes six curves).
// Measured twice in the same run:
//   cached - the program's graph: curves computed once per change, outside
//            the paint, from the per-band results that did not change;
//   plain  - the same graph whose paint computes every visible curve (a
//            fresh filter per output, all 31 bands and both sides) and its
//            smooth path, as a paint that caches nothing would.
// Prints both medians and their ratio; goal: cached at most 2 ms.
//
// Full refresh: the main window's refresh of every pane after a full read
// (every output's bands and crossover changed), and the graph's share.
//
// Run without arguments: measures offscreen and then under an Xvfb server
// that it starts (each in a child process, --child), prints the load
// average at the start and the end of the run beside the figures, and exits
// 1 when a figure misses its goal, 2 when a run fails.

#include "CRQStatic.h"
#include "records/ChannelTables.h"
#include "records/DeviceData.h"
#include "protocol/DeviceFrames.h"
#include "EQFilter.h"
#include "SmoothPath.h"
#include "TARNEX.h"
#include "ThemeStyle.h"

#include "bench_figure.h"
#include "bench_xvfb.h"

#include <QApplication>
#include <QProcess>
#include <cstring>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFrames = 400;
constexpr int kRefreshRuns = 60;
constexpr double kTargetMs = 2.0;
constexpr int kBand = 2;

class PlainGraph : public CRQStatic
{
public:
    using CRQStatic::CRQStatic;
    bool plain = false;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        if (plain) {
            for (int o = 0; o < kOutputCount; ++o) {
                if (o != route() && !g_CurveVisible[o])
                    continue;
                EQFilter f;
                f.setPlotArea(plotRect(), o, kClassOutput);
                m_sink += smoothCurvePath(f.curvePoints(), false, 0.5, 2).elementCount();
            }
        }
        CRQStatic::paintEvent(event);
    }

private:
    long m_sink = 0;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void spreadModel()
{
    QMutexLocker l(&g_ModelMutex);
    for (int o = 0; o < kOutputCount; ++o) {
        OutputRecord &r = g_CurData.out[o];
        for (int b = 0; b < kBandCount; ++b) {
            r.band[b].setFrequency(uint16_t(25 + b * 600));
            r.band[b].setGainValue(uint16_t(560 + (b * 7 + o) % 80));
            r.band[b].setBandwidth(uint16_t(40 + b));
            r.band[b].type = 0;
        }
        r.crossover.setHpFreq(uint16_t(40 + o));
        r.crossover.setLpFreq(uint16_t(16000 - o));
        r.crossover.hpSlope = 3;
        r.crossover.lpSlope = 3;
        g_LinkGroup[o] = 0;
        g_CurveVisible[o] = true;
    }
}

// One frame: a move of the drag, then the paint it asked for.
double dragFrames(PlainGraph &g, bool plain)
{
    g.plain = plain;
    const QRectF box = g.currentFilter().itemBox(kBand);
    const QPoint from(int(box.center().x()), int(box.center().y()));
    sendMouse(&g, QEvent::MouseMove, from, Qt::NoButton);
    sendMouse(&g, QEvent::MouseButtonPress, from, Qt::LeftButton);
    std::vector<double> ms;
    ms.reserve(kFrames);
    QElapsedTimer t;
    for (int i = 0; i < kFrames; ++i) {
        // Up and down over the plot, one whole dB a step or more.
        const int y = 30 + (i * 17) % 170;
        t.start();
        sendMouse(&g, QEvent::MouseMove, QPoint(from.x(), y), Qt::LeftButton);
        g.repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    sendMouse(&g, QEvent::MouseButtonRelease, from, Qt::NoButton);
    return median(ms);
}

// The measurement on the platform of the environment.
int runChild(int argc, char **argv)
{
    qputenv("VORNEXA_HID_BACKEND", "simulator");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    initDeviceData();
    QApplication app(argc, argv);
    initApplicationLook();

    // ---- drag frame -----------------------------------------------------------
    spreadModel();
    g_CurOutput = 0;
    QWidget host;
    host.resize(1000, 280);
    PlainGraph graph(&host);
    graph.setGeometry(10, 10, 951, 241);
    graph.setupGraph(graph.rect(), kClassOutput, 0);
    graph.refreshPane(false);
    host.show();
    app.processEvents();

    dragFrames(graph, false);                       // warm-up
    const double cached = dragFrames(graph, false);
    const double plain = dragFrames(graph, true);
    std::printf("drag frame, six curves, band linked on six outputs (%d frames)\n", kFrames);
    std::printf("  cached: %.3f ms median\n", cached);
    std::printf("  plain:  %.3f ms median\n", plain);
    std::printf("  ratio plain / cached: %.2f\n", cached > 0 ? plain / cached : 0.0);
    std::printf("  goal: cached at most %.1f ms: %s\n", kTargetMs,
                cached <= kTargetMs ? "met" : "MISSED");
    const bool pass = printFigure("drag-frame", qPrintable(QGuiApplication::platformName()),
                                  cached, kTargetMs);

    // ---- full refresh -----------------------------------------------------------
    TARNEX window;
    window.show();
    app.processEvents();
    auto *pageGraph = window.findChild<CRQStatic *>(QStringLiteral("QOutputEQ_Map"));
    std::vector<double> page, graphOnly;
    QElapsedTimer t;
    for (int i = 0; i < kRefreshRuns; ++i) {
        // A full read: every output's data are new.
        {
            QMutexLocker l(&g_ModelMutex);
            for (OutputRecord &r : g_CurData.out)
                for (int b = 0; b < kBandCount; ++b)
                    r.band[b].setGainValue(uint16_t(500 + (b * 13 + i * 7) % 200));
        }
        t.start();
        window.refreshChannelData(false);
        window.repaint();
        page.push_back(t.nsecsElapsed() / 1e6);

        {
            QMutexLocker l(&g_ModelMutex);
            for (OutputRecord &r : g_CurData.out)
                for (int b = 0; b < kBandCount; ++b)
                    r.band[b].setGainValue(uint16_t(500 + (b * 11 + i * 5) % 200));
        }
        t.start();
        pageGraph->refreshPane(false);
        pageGraph->repaint();
        graphOnly.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("full refresh after a full read (%d runs)\n", kRefreshRuns);
    std::printf("  whole page (every listed pane, painted): %.3f ms median\n", median(page));
    std::printf("  the graph alone (refresh and paint): %.3f ms median\n", median(graphOnly));
    std::fflush(stdout);
    return pass ? 0 : 1;
}

// One platform in a child process; its exit code. Its report is printed,
// its figure kept for the end of the run.
int runPlatform(BenchRun &run, const QString &platform, const QString &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        env.insert(QStringLiteral("DISPLAY"), display);
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    std::printf("%s:\n", qPrintable(platform));
    std::fflush(stdout);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    const bool done = p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit;
    if (!done) {
        p.kill();
        p.waitForFinished(3000);
    }
    const QByteArray out = p.readAllStandardOutput();
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            run.take(line);
    }
    std::fflush(stdout);
    return done ? p.exitCode() : 2;
}

int runParent(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    BenchRun run;
    const int offscreen = runPlatform(run, QStringLiteral("offscreen"), QString());
    BenchXvfb xvfb;
    if (!xvfb.start()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 2;
    }
    const int xcb = runPlatform(run, QStringLiteral("xcb"), xvfb.display());
    if (offscreen == 2 || xcb == 2)
        return 2;
    return run.finish() && !offscreen && !xcb ? 0 : 1;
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
