#pragma once
// The program's per-user settings: QSettings of the organisation g_OrgName,
// one application name per concern ("Setting", "PC_File", "USB").
//
// QSettings opens and reads its files blocking, so a FIFO (or a device) in
// place of one would hold up the program for good. Every settings object of
// the program comes from openSettings, which looks at the files first: one
// that exists and is not a regular file is not read, and it is reported
// once on stderr. When that is the user's own file (or its lock file), the
// settings of that name start from their defaults and live only for this
// run; when it is only a fallback file (organisation-wide or of the
// system), the user's own file is read alone.

#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

struct SettingsFiles {
    QString user;          // the user's own file, written by setValue
    QString userLock;      // the lock file QSettings takes while writing it
    QStringList fallbacks; // read too, never written
};

// The files QSettings(g_OrgName, application) reads and writes.
SettingsFiles settingsFiles(const QString &application);

// The settings of one application name, as QSettings(g_OrgName, application)
// when all of its files are regular files or absent.
std::unique_ptr<QSettings> openSettings(const QString &application);
