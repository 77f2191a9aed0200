#include "FontPreload.h"

#include <QByteArray>
#include <QtGlobal>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {

std::thread *s_preload = nullptr;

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
