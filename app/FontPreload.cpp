#include "FontPreload.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

std::thread *s_preload = nullptr;
std::thread *s_database = nullptr;

bool headlessPlatform()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return platform.startsWith("offscreen") || platform.startsWith("minimal");
}

} // namespace

void startFontPreload()
{
    if (s_preload || headlessPlatform())
        return;
    s_preload = new std::thread([] { FcInit(); });
}

void finishFontPreload()
{
    if (!s_preload)
        return;
    s_preload->join();
    delete s_preload;
    s_preload = nullptr;
}

bool fontPreloadPending()
{
    return s_preload != nullptr;
}

void startFontDatabaseLoad()
{
    if (s_database)
        return;
    s_database = new std::thread([] { QFontDatabase().families(); });
}

void finishFontDatabaseLoad()
{
    if (!s_database)
        return;
    s_database->join();
    delete s_database;
    s_database = nullptr;
}

bool fontDatabaseLoadPending()
{
    return s_database != nullptr;
}
