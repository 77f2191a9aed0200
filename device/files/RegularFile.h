#pragma once
// Reads a whole file that must be a regular file of at most maxBytes.

#include <QByteArray>
#include <QString>

// Opens without blocking and checks the open handle, so a FIFO or a device
// is refused at once (a FIFO without a writer would block the open) and
// nothing can be put in place of the file between the check and the read.
// One byte beyond the limit is read: a file that grew since is refused too.
// False, with bytes empty, for any error.
bool readRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes);
