#include "TARNEX_Startup.h"

#include "records/DeviceData.h"
#include "FontPreload.h"
#include "SetLanguage.h"
#include "TARNEX.h"
#include "ThemeStyle.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int kAutoConnectDelayMs = 1000;
const char kGlIntegrationVar[] = "QT_XCB_GL_INTEGRATION";
} // namespace

void enableHighDpiScaling()
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::RoundPreferFloor);
}

void prepareStartupEnvironment()
{
    enableHighDpiScaling();
    if (qEnvironmentVariableIsEmpty(kGlIntegrationVar))
        qputenv(kGlIntegrationVar, "none");
    startFontPreload();
}

TARNEX *startMainWindow(QApplication &app)
{
    // Qt's font list loads on a thread while the window is built. Where the
    // font configuration was loaded beside the application object, the list
    // is a short load, started once the skin is in place (started before it,
    // it slows the skin's set-up more than it gains); elsewhere its load
    // brings the configuration's with it and starts at once.
    const bool configured = fontPreloadPending();
    finishFontPreload();
    if (!configured)
        startFontDatabaseLoad();
    initApplicationLook();      // locale codec, names, skin
    if (configured)
        startFontDatabaseLoad();
    applyStartupLanguage();     // "Setting"/"Lang", English when missing

    auto *window = new TARNEX(nullptr);
    finishFontDatabaseLoad();
    app.installEventFilter(window);
    window->show();
    QTimer::singleShot(kAutoConnectDelayMs, window, &TARNEX::SLOT_AutoConnectUSB);
    // The window is the program: when it ends by any path, so does the loop.
    QObject::connect(window, &QDialog::finished, &app, [] { QCoreApplication::exit(0); });
    return window;
}

void endMainWindow(TARNEX *window)
{
    if (!window)
        return;
    window->shutdownLink();
    delete window;
}

int runVornexa(int argc, char **argv)
{
    initDeviceData();
    prepareStartupEnvironment();
    QApplication app(argc, argv);
    TARNEX *window = startMainWindow(app);
    const int code = app.exec();
    endMainWindow(window);
    return code;
}
