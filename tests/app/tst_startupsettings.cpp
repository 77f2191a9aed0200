// Start-up with a settings file that is not a regular file (a FIFO, a
// folder): the program's own start-up runs in a child process, so that a
// start-up that blocks is ended and fails the test instead of holding it up.
// The child builds and shows the main window, connects to the simulated
// processor (the USB settings are read and written), reports the language
// it took from the settings and ends.

#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "TARNEX.h"
#include "TARNEX_Startup.h"
#include "UiGlobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tst_main.h"

#include <cstdio>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

const char kChildVar[] = "VORNEXA_TEST_STARTUP_CHILD";
// Only a bound for a start-up that hangs; a good one ends in a second or two.
constexpr int kHangGuardMs = 60000;

int runStartupChild(int argc, char **argv)
{
    initDeviceData();
    prepareStartupEnvironment();
    QApplication app(argc, argv);
    TARNEX *window = startMainWindow(app);
    const bool linked = window->connectDevice(true);
    std::printf("lang=%d linked=%d\n", g_LanguageId, int(linked));
    std::fflush(stdout);
    endMainWindow(window);
    return 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestStartupSettings : public QObject
{
    Q_OBJECT

private slots:
    void filesAreThoseQtReads();
    void blockedFileIsNotRead_data();
    void blockedFileIsNotRead();
};

// The files looked at are the ones QSettings opens.
void TestStartupSettings::filesAreThoseQtReads()
{
    for (const QString &app : {g_LangSettingsApp, g_FileSettingsApp, g_UsbSettingsApp})
        QCOMPARE(settingsFiles(app).user, QSettings(g_OrgName, app).fileName());
}

void TestStartupSettings::blockedFileIsNotRead_data()
{
    // The path under the temporary folder: "config" is XDG_CONFIG_HOME,
    // "system" is XDG_CONFIG_DIRS. The user's Setting.conf chooses Chinese
    // (2); the defaults give English (1).
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<bool>("fifo");
    QTest::addColumn<int>("language");
    QTest::newRow("none") << QString() << true << 2;
    QTest::newRow("language settings") << "config/ZQ VORNEXA/Setting.conf" << true << 1;
    QTest::newRow("language settings, a folder") << "config/ZQ VORNEXA/Setting.conf" << false << 1;
    QTest::newRow("file settings") << "config/ZQ VORNEXA/PC_File.conf" << true << 2;
    QTest::newRow("USB settings") << "config/ZQ VORNEXA/USB.conf" << true << 2;
    QTest::newRow("lock file of the USB settings")
        << "config/ZQ VORNEXA/USB.conf.lock" << true << 2;
    QTest::newRow("organisation's file") << "config/ZQ VORNEXA.conf" << true << 2;
    QTest::newRow("system's language settings") << "system/ZQ VORNEXA/Setting.conf" << true << 2;
}

void TestStartupSettings::blockedFileIsNotRead()
{
    QFETCH(QString, blocked);
    QFETCH(bool, fifo);
    QFETCH(int, language);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath("config");
    if (blocked != "config/ZQ VORNEXA/Setting.conf")
        QVERIFY(writeFile(QDir(config).filePath("ZQ VORNEXA/Setting.conf"), "[General]\nLang=2\n"));
    const QString blockedPath = blocked.isEmpty() ? QString() : dir.filePath(blocked);
    if (!blocked.isEmpty()) {
        QVERIFY(QDir().mkpath(QFileInfo(blockedPath).absolutePath()));
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(blockedPath).constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(blockedPath));
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVar, "1");
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", config);
    env.insert("XDG_CONFIG_DIRS", dir.filePath("system"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("VORNEXA_HID_BACKEND", "simulator");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForStarted());
    if (!child.waitForFinished(kHangGuardMs)) {
        child.kill();
        child.waitForFinished();
        QFAIL("start-up blocked on the settings");
    }
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    const QStringList messages =
        QString::fromLocal8Bit(child.readAllStandardError()).split('\n').filter("Settings: ");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    QVERIFY2(out.contains(QStringLiteral("lang=%1 linked=1").arg(language)), qPrintable(out));

    if (blocked.isEmpty()) {
        QCOMPARE(messages, QStringList());
        return;
    }
    // Said once, and the file is left as it was.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(blockedPath + " is not a regular file"),
             qPrintable(messages.first()));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(blockedPath).constData(), &st), 0);
    QVERIFY(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
}

// A child started with kChildVar runs the program's start-up instead.
int childFirst(int argc, char **argv)
{
    return qEnvironmentVariableIsSet(kChildVar) ? runStartupChild(argc, argv) : -1;
}

VX_TEST_MAIN(TestStartupSettings,
             testmain::guiless().privateSettings().systemDpi().childFirst(childFirst))

#include "tst_startupsettings.moc"
