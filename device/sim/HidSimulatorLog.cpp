/*
 * Opens the simulator's frame log from a path or from the environment and appends one timestamped
 * hex line per frame to it. open() hands out a shared SimFrameLog that owns the descriptor only
 * when the file opened and, if it is a regular file, could be limited to its owner; otherwise it
 * warns and returns nullptr. frame() builds each line outside the mutex and writes it under the
 * mutex, so lines from different threads stay whole. The first failed write closes the descriptor,
 * and every later frame() call returns at once.
 */
#include "sim/HidSimulatorLog.h"

#include <QDateTime>
#include <QFile>
#include <QtGlobal>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::shared_ptr<SimFrameLog> SimFrameLog::fromEnvironment()
{
    const QString path = qEnvironmentVariable("VORNEXA_SIM_LOG");
    if (path.isEmpty())
        return nullptr;
    return open(path);
}

std::shared_ptr<SimFrameLog> SimFrameLog::open(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Non-blocking for the open only: a FIFO without a reader fails at once
    // instead of holding up the program.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK,
                          0600);
    if (fd < 0) {
        qWarning("Simulator: cannot open the frame log %s (%s); going on without it",
                 name.constData(), std::strerror(errno));
        return nullptr;
    }
    // Lock items carry the password: a log file that was there before is
    // made the user's alone too. A log that cannot be is not written.
    struct stat st {};
    // The mask 077 is the group and other bits. Clearing them keeps the owner's bits, so 0644
    // becomes 0600. Only a regular file is changed, so a FIFO keeps its mode. A failed fstat also
    // drops the log.
    if (::fstat(fd, &st) != 0 || (S_ISREG(st.st_mode) && (st.st_mode & 077) != 0
                                  && ::fchmod(fd, st.st_mode & 0700) != 0)) {
        qWarning("Simulator: cannot make the frame log %s private (%s); going on without it",
                 name.constData(), std::strerror(errno));
        ::close(fd);
        return nullptr;
    }
    // The descriptor goes back to blocking, so a full pipe makes a write wait instead of failing
    // and ending the log.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::shared_ptr<SimFrameLog>(new SimFrameLog(fd, path));
}

SimFrameLog::~SimFrameLog()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void SimFrameLog::frame(bool received, const QByteArray &bytes)
{
    // Bytes 01 ab give a line of "<time> send 01 ab".
    QByteArray line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toLatin1();
    line += received ? " recv " : " send ";
    line += bytes.toHex(' ');
    line += '\n';

    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_fd < 0)
        return;
    const char *p = line.constData();
    size_t left = size_t(line.size());
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, left);
        // A write cut short by a signal is retried. A partial write moves p forward and loops for
        // the rest.
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes is reported as EIO.
        if (n <= 0) {
            qWarning("Simulator: writing the frame log %s failed (%s); the log ends here",
                     qPrintable(m_path), std::strerror(n < 0 ? errno : EIO));
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        p += n;
        left -= size_t(n);
    }
}
