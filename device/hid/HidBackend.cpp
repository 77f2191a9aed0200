// The backend in use and the ones kept alive for the handles they gave out.
// The choice of the first one is made above this layer (chooseHidBackend).
#include "hid/HidBackend.h"

#include <QMutex>
#include <QMutexLocker>
#include <vector>

namespace {
QMutex s_backendMutex;
HidBackend *s_current = nullptr;
// Every backend ever installed stays alive until exit: a link thread may
// still hold a handle that refers to it.
std::vector<std::unique_ptr<HidBackend>> &keptBackends()
{
    static std::vector<std::unique_ptr<HidBackend>> kept;
    return kept;
}
}

bool HidBackend::simulatorRequested()
{
    return qEnvironmentVariable("VORNEXA_HID_BACKEND").trimmed().compare(
               QLatin1String("simulator"), Qt::CaseInsensitive) == 0;
}

int HidBackend::addPresenceListener(PresenceListener)
{
    return 0;
}

void HidBackend::removePresenceListener(int) {}

HidBackend *HidBackend::instance()
{
    QMutexLocker lock(&s_backendMutex);
    if (!s_current) {
        std::unique_ptr<HidBackend> b = chooseHidBackend();
        s_current = b.get();
        keptBackends().push_back(std::move(b));
    }
    return s_current;
}

HidBackend *HidBackend::setInstance(std::unique_ptr<HidBackend> backend)
{
    QMutexLocker lock(&s_backendMutex);
    if (!backend)
        return s_current;
    s_current = backend.get();
    keptBackends().push_back(std::move(backend));
    return s_current;
}
