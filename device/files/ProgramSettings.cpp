#include "files/ProgramSettings.h"

#include "records/ProductStrings.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// False for a path that exists and is not a regular file (after symbolic
// links); such a path is reported once per run, with what follows from it.
bool readableWithoutBlocking(const QString &path, const char *consequence)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return true;
    static QMutex mutex;
    static QSet<QString> reported;
    QMutexLocker lock(&mutex);
    if (!reported.contains(path)) {
        reported.insert(path);
        qWarning("Settings: %s is not a regular file, so it is not read; %s",
                 qPrintable(QDir::toNativeSeparators(path)), consequence);
    }
    return false;
}

bool allReadable(const QStringList &paths, const char *consequence)
{
    bool ok = true;
    for (const QString &p : paths)
        ok = readableWithoutBlocking(p, consequence) && ok; // every bad one is reported
    return ok;
}

// Where the settings of a name live for this run when the user's file
// cannot be read: a folder of this process, removed at exit.
QString standInFile(const QString &application)
{
    static QTemporaryDir folder;
    return folder.isValid() ? folder.filePath(application + QStringLiteral(".conf")) : QString();
}

} // namespace

SettingsFiles settingsFiles(const QString &application)
{
    // As QSettings finds them on this platform: the user's configuration
    // folder, then every folder of XDG_CONFIG_DIRS; in each the
    // application's own file, then the organisation's.
    const QString appFile = g_OrgName + QLatin1Char('/') + application + QStringLiteral(".conf");
    const QString orgFile = g_OrgName + QStringLiteral(".conf");
    const QString userDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList systemDirs =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    systemDirs.removeAll(userDir);

    SettingsFiles files;
    files.user = QDir(userDir).filePath(appFile);
    files.userLock = files.user + QStringLiteral(".lock");
    files.fallbacks << QDir(userDir).filePath(orgFile);
    for (const QString &dir : systemDirs)
        files.fallbacks << QDir(dir).filePath(appFile);
    for (const QString &dir : systemDirs)
        files.fallbacks << QDir(dir).filePath(orgFile);
    return files;
}

std::unique_ptr<QSettings> openSettings(const QString &application)
{
    const SettingsFiles files = settingsFiles(application);
    const bool userReadable =
        allReadable({files.user, files.userLock},
                    "these settings start from their defaults and are not kept after this run");
    const bool fallbacksReadable =
        allReadable(files.fallbacks, "the settings go on without the values it would give");
    if (userReadable && fallbacksReadable)
        return std::make_unique<QSettings>(g_OrgName, application);
    if (userReadable)
        return std::make_unique<QSettings>(files.user, QSettings::IniFormat);
    return std::make_unique<QSettings>(standInFile(application), QSettings::IniFormat);
}
