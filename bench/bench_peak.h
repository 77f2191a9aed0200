#pragma once
// Peak resident memory of this process (VmHWM) and its resident memory now
// (VmRSS), in kB; -1 when unknown. Besides, its minor page faults and the
// CPU time (user and system, every thread) it has taken so far.

#include <QByteArray>
#include <QFile>
#include <sys/resource.h>

inline long statusKb(const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

inline long peakKb()
{
    return statusKb("VmHWM:");
}

inline long residentKb()
{
    return statusKb("VmRSS:");
}

inline long minorFaults()
{
    rusage u {};
    return getrusage(RUSAGE_SELF, &u) == 0 ? u.ru_minflt : -1;
}

// Microseconds of CPU, user and system together; -1 when unknown.
inline long long cpuMicroseconds()
{
    rusage u {};
    if (getrusage(RUSAGE_SELF, &u) != 0)
        return -1;
    return (long long)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000
           + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}
