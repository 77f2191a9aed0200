/*
 * Runs two one-shot background steps, the font configuration's initialisation and the loading of
 * Qt's font list, each held in a Step that starts at most one thread and joins it on finish. Once
 * a Step has finished it can be started again.
 */
#include "FontPreload.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

// One step on its own thread, started once and joined once.
class Step
{
public:
    void start(void (*work)())
    {
        if (!m_thread)
            m_thread = new std::thread(work);
    }
    void finish()
    {
        if (!m_thread)
            return;
        m_thread->join();
        delete m_thread;
        m_thread = nullptr;
    }
    bool pending() const { return m_thread != nullptr; }

private:
    std::thread *m_thread = nullptr;    // never a joinable thread left at exit
};

Step s_configuration;
Step s_database;

bool headlessPlatform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.startsWith("offscreen") || platform.startsWith("minimal");
}

} // namespace

void startFontPreload()
{
    // On headless platforms nothing is started, so fontPreloadPending stays false and
    // finishFontPreload returns at once.
    if (!headlessPlatform())
        s_configuration.start([] { FcInit(); });
}

void finishFontPreload()
{
    s_configuration.finish();
}

bool fontPreloadPending()
{
    return s_configuration.pending();
}

void startFontDatabaseLoad()
{
    s_database.start([] { QFontDatabase().families(); });
}

void finishFontDatabaseLoad()
{
    s_database.finish();
}

bool fontDatabaseLoadPending()
{
    return s_database.pending();
}
