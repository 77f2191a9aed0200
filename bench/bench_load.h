#pragma once
// The machine's load average (/proc/loadavg), which a bench reads at the
// start and at the end of its run and prints beside its figures. Other
// programs running beside a bench (builds, other benches) stretch its wall
// and CPU times; a run counts as loaded when the load over the last minute,
// at its start or at its end, is above a quarter of the machine's cores
// (the bench's own share included), and its figures say so.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QThread>
#include <algorithm>

struct LoadAverage {
    double oneMinute = -1, fiveMinutes = -1, fifteenMinutes = -1;

    static LoadAverage read()
    {
        LoadAverage a;
        QFile f(QStringLiteral("/proc/loadavg"));
        if (!f.open(QIODevice::ReadOnly))
            return a;
        const QList<QByteArray> w = f.readAll().split(' ');
        if (w.size() >= 3) {
            a.oneMinute = w[0].toDouble();
            a.fiveMinutes = w[1].toDouble();
            a.fifteenMinutes = w[2].toDouble();
        }
        return a;
    }

    static double loadedAbove() { return std::max(1, QThread::idealThreadCount()) / 4.0; }

    static bool loaded(const LoadAverage &start, const LoadAverage &end)
    {
        return std::max(start.oneMinute, end.oneMinute) > loadedAbove();
    }

    QByteArray text() const
    {
        if (oneMinute < 0)
            return "unknown";
        return QByteArray::number(oneMinute, 'f', 2) + " (1 min), "
               + QByteArray::number(fiveMinutes, 'f', 2) + " (5 min), "
               + QByteArray::number(fifteenMinutes, 'f', 2) + " (15 min)";
    }

    static QByteArray verdict(const LoadAverage &start, const LoadAverage &end)
    {
        const QByteArray limit = QByteArray::number(loadedAbove(), 'f', 1);
        const QByteArray cores = QByteArray::number(QThread::idealThreadCount());
        if (start.oneMinute < 0 || end.oneMinute < 0)
            return "load average unknown: whether the machine was loaded is not known";
        if (loaded(start, end))
            return "the machine was LOADED (1-minute load above " + limit + " on " + cores
                   + " cores at the start or the end): the times are stretched by other work";
        return "the machine was quiet (1-minute load at most " + limit + " on " + cores
               + " cores at the start and the end)";
    }
};
