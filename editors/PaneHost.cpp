/*
 * Keeps one file-local host pointer; paneHost() falls back to a static host whose calls do
 * nothing, and clearPaneHost resets the pointer only while that host is still the registered one.
 */
#include "PaneHost.h"

namespace {

class NullHost final : public PaneHost
{
public:
    void selectOutput(int) override {}
    void refreshChannelData(bool) override {}
    void showLinkedStrips() override {}
    void pauseLampUpdates() override {}
};

NullHost s_nullHost;
PaneHost *s_host = nullptr;

} // namespace

PaneHost *paneHost()
{
    return s_host ? s_host : &s_nullHost;
}

void setPaneHost(PaneHost *host)
{
    s_host = host;
}

void clearPaneHost(PaneHost *host)
{
    if (s_host == host)
        s_host = nullptr;
}
