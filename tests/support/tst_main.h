#pragma once
// How every test executable starts. One function makes the application
// object a test needs and takes the start-up steps it asks for; a test names
// its start with VX_TEST_MAIN(TestObject, start):
//   testmain::widgets()   a QApplication, as Qt's QTEST_MAIN makes it
//   testmain::gui()       a QGuiApplication, as QTEST_MAIN without widgets
//   testmain::guiless()   a QCoreApplication, as QTEST_GUILESS_MAIN
//   testmain::appless()   no application object, as QTEST_APPLESS_MAIN
// and, added to any of them, .privateSettings() (the settings written into a
// temporary folder), .systemDpi() (the screen's own resolution, not Qt's
// test default of 96 dpi) or .childFirst(f) (f runs first, and its exit code
// ends the process when it is not negative). The link's tests start with
// linkStart() of tst_linksupport.h, the main window's with programStart()
// of tst_tarnexsupport.h.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#ifdef QT_GUI_LIB
#include <QGuiApplication>
#endif
#ifdef QT_WIDGETS_LIB
#include <QApplication>
#endif

#include <functional>
#include <memory>

namespace testmain {

using MakeApp = QCoreApplication *(*)(int &argc, char **argv);

struct Start {
    MakeApp makeApp = nullptr; // null: no application object
    bool use96Dpi = true;      // as Qt's own test mains set it
    bool withPrivateSettings = false;
    int (*child)(int, char **) = nullptr;
    std::function<void()> beforeApp; // steps before the application object
    std::function<void()> afterApp;  // steps once it exists, before the test object

    Start privateSettings() const
    {
        Start s = *this;
        s.withPrivateSettings = true;
        return s;
    }
    Start systemDpi() const
    {
        Start s = *this;
        s.use96Dpi = false;
        return s;
    }
    Start childFirst(int (*run)(int, char **)) const
    {
        Start s = *this;
        s.child = run;
        return s;
    }
};

inline QCoreApplication *makeCoreApp(int &argc, char **argv)
{
    return new QCoreApplication(argc, argv);
}

inline Start startWith(MakeApp make)
{
    Start s;
    s.makeApp = make;
    return s;
}

inline Start guiless()
{
    return startWith(&makeCoreApp);
}
inline Start appless()
{
    return Start();
}

#ifdef QT_GUI_LIB
inline QCoreApplication *makeGuiApp(int &argc, char **argv)
{
    return new QGuiApplication(argc, argv);
}

inline Start gui()
{
    return startWith(&makeGuiApp);
}
#endif

#ifdef QT_WIDGETS_LIB
inline QCoreApplication *makeWidgetApp(int &argc, char **argv)
{
    auto *app = new QApplication(argc, argv);
#ifdef QT_KEYPAD_NAVIGATION
    QApplication::setNavigationMode(Qt::NavigationModeNone);
#endif
    return app;
}

inline Start widgets()
{
    return startWith(&makeWidgetApp);
}
#endif

template <typename TestObject>
int run(int argc, char **argv, const char *sourceFile, const Start &start)
{
    if (start.child) {
        const int code = start.child(argc, argv);
        if (code >= 0)
            return code;
    }
    if (start.makeApp)
        QTest::Internal::callInitMain<TestObject>();
    std::unique_ptr<QTemporaryDir> config;
    if (start.withPrivateSettings) {
        config = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", config->path().toLocal8Bit());
    }
    if (start.beforeApp)
        start.beforeApp();
    std::unique_ptr<QCoreApplication> app;
    if (start.makeApp) {
        app.reset(start.makeApp(argc, argv));
        if (start.use96Dpi)
            app->setAttribute(Qt::AA_Use96Dpi, true);
    }
    if (start.afterApp)
        start.afterApp();
    TestObject tc;
    QTest::setMainSourcePath(sourceFile);
    return QTest::qExec(&tc, argc, argv);
}

} // namespace testmain

#define VX_TEST_MAIN(TestObject, start)                                                            \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return testmain::run<TestObject>(argc, argv, __FILE__, start);                             \
    }
