/*
 * Opens without blocking, checks that the open descriptor is a regular file within maxBytes, then
 * hands it to QFile, which closes it; every failure clears bytes and returns false.
 */
#include "files/RegularFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    bytes->clear();
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes) {
        ::close(fd);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    *bytes = file.read(maxBytes + 1);
    // With a limit of 10, up to 11 bytes are read; getting 11 means the file grew past the limit.
    if (bytes->size() > maxBytes || file.error() != QFileDevice::NoError) {
        bytes->clear();
        return false;
    }
    return true;
}
