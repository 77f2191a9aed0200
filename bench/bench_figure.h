#pragma once
// One machine-readable line per figure, beside the readable report:
//   figure <name> <platform> <value> goal <goal> load <start> <end> [loaded]
// A figure meets its goal when value <= goal. <start> and <end> are the
// machine's load average over the last minute, read at the start and at the
// end of the run; "loaded" ends the line of a run on a loaded machine
// (bench_load.h). A bench keeps its figures in a BenchRun, which prints them
// with the load once the run is over.

#include "bench_load.h"

#include <QByteArray>
#include <QList>
#include <cstdio>

// A figure line without the load: what a child process of a bench prints
// for its parent's BenchRun to take up (BenchRun::take).
inline bool printFigure(const char *name, const char *platform, double value, double goal)
{
    std::printf("figure %s %s %.3f goal %.3f\n", name, platform, value, goal);
    std::fflush(stdout);
    return value <= goal;
}

class BenchRun
{
public:
    // Reads the load at the start of the run and prints it.
    BenchRun() : m_start(LoadAverage::read())
    {
        std::printf("load average at the start: %s\n", m_start.text().constData());
        std::fflush(stdout);
    }

    // A figure of this run, printed by finish(); true when it meets its goal.
    bool add(const char *name, const char *platform, double value, double goal)
    {
        m_figures << Figure{name, platform, value, goal};
        return value <= goal;
    }

    // A line a child printed: a figure line (printFigure) is kept for
    // finish() and true returned; any other line is printed as it is.
    bool take(const QByteArray &line)
    {
        const QList<QByteArray> w = line.trimmed().split(' ');
        if (w.size() == 6 && w[0] == "figure" && w[4] == "goal") {
            m_figures << Figure{w[1], w[2], w[3].toDouble(), w[5].toDouble()};
            return true;
        }
        std::printf("%s\n", line.constData());
        return false;
    }

    // Reads the load at the end of the run and prints it beside every
    // figure; true when all of them meet their goals.
    bool finish()
    {
        const LoadAverage end = LoadAverage::read();
        const bool loaded = LoadAverage::loaded(m_start, end);
        std::printf("load average at the end: %s\n", end.text().constData());
        std::printf("%s\n", LoadAverage::verdict(m_start, end).constData());
        bool pass = true;
        for (const Figure &f : m_figures) {
            std::printf("figure %s %s %.3f goal %.3f load %.2f %.2f%s\n", f.name.constData(),
                        f.platform.constData(), f.value, f.goal, m_start.oneMinute,
                        end.oneMinute, loaded ? " loaded" : "");
            pass = f.value <= f.goal && pass;
        }
        std::fflush(stdout);
        return pass;
    }

private:
    struct Figure {
        QByteArray name, platform;
        double value = 0, goal = 0;
    };
    LoadAverage m_start;
    QList<Figure> m_figures;
};
