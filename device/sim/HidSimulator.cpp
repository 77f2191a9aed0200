// The simulator as a HID backend: its list of devices, enumeration, open,
// install and the presence listeners. Run by the GUI thread (the search for
// devices and open) and by tests; the device list has a mutex of its own,
// held only to copy or change the list, never together with a device's.
// The simulator uses the standard library's mutexes, condition variables
// and threads throughout (see HidSimulator.h for why).
#include "sim/HidSimulator.h"
#include "sim/HidSimulatorCore.h"
#include "sim/HidSimulatorEnvironment.h"
#include "sim/HidSimulatorHandle.h"
#include "sim/HidSimulatorNotifier.h"

#include <mutex>
#include <vector>

struct HidSimulator::Private {
    mutable std::mutex mutex;
    std::shared_ptr<SimNotifier> notifier = std::make_shared<SimNotifier>();
    SimDeviceCore::Start start;
    std::vector<std::unique_ptr<SimDevice>> devices;
};

HidSimulator::HidSimulator() : d(new Private)
{
    d->start = simStartFromEnvironment();
    addDevice();
}

HidSimulator::~HidSimulator() = default;

SimDevice *HidSimulator::addDevice(uint16_t vendorId, uint16_t productId, uint16_t release)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    HidDeviceInfo info;
    info.path = QStringLiteral("simulator:%1").arg(d->devices.size());
    info.vendorId = vendorId;
    info.productId = productId;
    info.release = release;
    info.product = QStringLiteral("Simulated processor");
    d->devices.push_back(std::make_unique<SimDevice>(
        std::make_shared<SimDeviceCore>(info, d->notifier, d->start)));
    return d->devices.back().get();
}

int HidSimulator::deviceCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return int(d->devices.size());
}

SimDevice *HidSimulator::device(int index)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (index < 0 || index >= int(d->devices.size()))
        return nullptr;
    return d->devices[size_t(index)].get();
}

void HidSimulator::resetAll()
{
    std::vector<std::unique_ptr<SimDevice>> removed;
    std::unique_lock<std::mutex> lock(d->mutex);
    while (d->devices.size() > 1) {
        removed.push_back(std::move(d->devices.back()));
        d->devices.pop_back();
    }
    SimDevice *first = d->devices.empty() ? nullptr : d->devices.front().get();
    lock.unlock();
    // Handles of a removed device keep its core alive and fail from now on.
    for (auto &dev : removed)
        dev->vanish();
    if (!first) {
        addDevice();
        return;
    }
    auto core = locked(first->core());
    core->resetLocked();
    core->dropConnectionLocked();
    core->info.vendorId = kSimVendor;
    core->info.productId = kSimProduct;
    core->info.release = kSimRelease;
}

QList<HidDeviceInfo> HidSimulator::enumerate()
{
    QList<HidDeviceInfo> list;
    std::vector<SimDevice *> devs;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        for (auto &dev : d->devices)
            devs.push_back(dev.get());
    }
    for (SimDevice *dev : devs) {
        if (dev->isPresent())
            list.append(dev->info());
    }
    return list;
}

HidHandlePtr HidSimulator::open(const QString &path, uint16_t vendorId, uint16_t productId,
                                uint16_t release)
{
    std::shared_ptr<SimDeviceCore> core;
    std::vector<std::shared_ptr<SimDeviceCore>> cores;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        for (auto &dev : d->devices)
            cores.push_back(dev->core());
    }
    for (auto &c : cores) {
        if (locked(c)->info.path == path) // a restart may move it
            core = c;
    }
    if (!core)
        return nullptr;
    SimDeviceCore::Event ev;
    HidHandlePtr handle;
    {
        std::lock_guard<std::mutex> lock(core->m);
        const bool ok = core->presentLocked(&ev) && core->openId == 0
                        && core->info.vendorId == vendorId && core->info.productId == productId
                        && core->info.release == release;
        if (ok) {
            core->openId = core->nextId++;
            core->rx.reset();
            core->input.clear();
            core->pendingForever = false;
            handle = std::make_shared<SimHandle>(core, core->openId);
        }
    }
    core->announce(ev);
    return handle;
}

HidSimulator *HidSimulator::active()
{
    return dynamic_cast<HidSimulator *>(HidBackend::instance());
}

HidSimulator *HidSimulator::install()
{
    if (HidSimulator *sim = active())
        return sim;
    return static_cast<HidSimulator *>(HidBackend::setInstance(std::make_unique<HidSimulator>()));
}

int HidSimulator::addListener(Listener listener)
{
    return d->notifier->add(std::move(listener));
}

void HidSimulator::removeListener(int id)
{
    d->notifier->remove(id);
}
