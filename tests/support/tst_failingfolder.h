#pragma once
// A folder where saving fails as on a full disk or on a read-only file
// system, for the tests of saved files.
//
// Where the test may mount (root, as in most CI containers), the folder is a
// small tmpfs in the test process's own mount namespace, so that no mount
// outlives the process: "full" fills it up, "read-only" remounts it so.
// Elsewhere a full disk is a file-size limit of the process (the file saved
// must be larger than it) and a read-only folder is its permission bits,
// which root ignores: that case is then not available.
//
// Use: FailingFolder f(path); write the old file; f.arm(kind); save; f.disarm()
// (or let it go out of scope).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

class FailingFolder
{
public:
    enum Kind { Full, FileSizeLimit, ReadOnly };

    static constexpr rlim_t kFileSizeLimit = 4096;
    static inline const char *const kFillerName = "filler";

    explicit FailingFolder(const QString &path) : m_path(path)
    {
        QDir().mkpath(path);
        m_mounted = mayMount()
            && ::mount("vornexa-test", QFile::encodeName(path).constData(), "tmpfs", 0,
                       "size=512k,mode=0755")
                == 0;
    }
    ~FailingFolder()
    {
        disarm();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    FailingFolder(const FailingFolder &) = delete;
    FailingFolder &operator=(const FailingFolder &) = delete;

    // True when the folder is a file system of its own.
    bool mounted() const { return m_mounted; }

    // Makes saving into the folder fail; false when this kind cannot be
    // made here (a read-only folder for root without a mount).
    bool arm(Kind kind)
    {
        if (kind == Full && !m_mounted)
            kind = FileSizeLimit;
        switch (kind) {
        case Full:
            return fill();
        case FileSizeLimit:
            return capFileSize();
        case ReadOnly:
            if (m_mounted) {
                m_remounted = ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr,
                                      MS_REMOUNT | MS_RDONLY, nullptr)
                    == 0;
                return m_remounted;
            }
            if (geteuid() == 0)
                return false;
            m_chmodded = QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
            return m_chmodded;
        }
        return false;
    }

    // Saving works again (the filler stays: check the folder first).
    void disarm()
    {
        if (m_capped) {
            setrlimit(RLIMIT_FSIZE, &m_oldLimit);
            sigaction(SIGXFSZ, &m_oldAction, nullptr);
            m_capped = false;
        }
        if (m_remounted) {
            ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT, nullptr);
            m_remounted = false;
        }
        if (m_chmodded) {
            QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            m_chmodded = false;
        }
    }

    // The files in the folder other than the filler.
    QStringList files() const
    {
        QStringList names = QDir(m_path).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QString::fromLatin1(kFillerName));
        return names;
    }

private:
    // Once per process: a mount namespace of its own whose mounts do not
    // reach the system's.
    static bool mayMount()
    {
        static const bool ok = ::unshare(CLONE_NEWNS) == 0
            && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return ok;
    }

    bool fill()
    {
        const QByteArray name = QFile::encodeName(QDir(m_path).filePath(kFillerName));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray chunk(4096, 'f');
        while (::write(fd, chunk.constData(), size_t(chunk.size())) > 0) {
        }
        // Whatever a page left over still takes.
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
        return true;
    }

    bool capFileSize()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        if (getrlimit(RLIMIT_FSIZE, &m_oldLimit) != 0
            || sigaction(SIGXFSZ, &ignore, &m_oldAction) != 0)
            return false;
        rlimit cap = m_oldLimit;
        cap.rlim_cur = kFileSizeLimit;
        m_capped = setrlimit(RLIMIT_FSIZE, &cap) == 0;
        if (!m_capped)
            sigaction(SIGXFSZ, &m_oldAction, nullptr);
        return m_capped;
    }

    QString m_path;
    bool m_mounted = false;
    bool m_remounted = false;
    bool m_chmodded = false;
    bool m_capped = false;
    rlimit m_oldLimit{};
    struct sigaction m_oldAction {};
};
