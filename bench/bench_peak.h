#pragma once
// Peak resident memory of this process (VmHWM), in kB; -1 when unknown.
// Besides, its minor page faults so far.

#include <QByteArray>
#include <QFile>
#include <sys/resource.h>

inline long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

inline long minorFaults()
{
    rusage u {};
    return getrusage(RUSAGE_SELF, &u) == 0 ? u.ru_minflt : -1;
}
