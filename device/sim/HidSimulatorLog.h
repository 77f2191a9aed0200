#pragma once
// The simulator's frame log (VORNEXA_SIM_LOG=<file>): one line per frame the
// simulated devices receive or send, "<local time with ms> <recv|send> <hex>",
// so that a test or a user at the window can see what the device got.
// The file is opened for appending and created when missing; lock items
// carry the password, so a regular file is the user's alone (mode 0600, also
// when it was there before). A file that cannot be opened or made private,
// or a write that fails, is reported once on stderr and the simulator goes
// on without a log.

#include <QByteArray>
#include <QString>

#include <memory>
#include <mutex>

class SimFrameLog
{
public:
    // The log named by VORNEXA_SIM_LOG, or nullptr when it is not set or the
    // file cannot be opened.
    static std::shared_ptr<SimFrameLog> fromEnvironment();
    static std::shared_ptr<SimFrameLog> open(const QString &path);
    ~SimFrameLog();

    // received: a host frame that reached the device; else a frame it sent.
    void frame(bool received, const QByteArray &bytes);

private:
    SimFrameLog(int fd, const QString &path) : m_fd(fd), m_path(path) {}

    std::mutex m_mutex;
    int m_fd = -1;              // -1 after a failed write
    QString m_path;
};
