#pragma once
// An open handle to a simulated device, as HidSimulator::open() hands it
// out: reports written to it reach the device's frame assembly, reads take
// the device's replies when they are due. Opened and purged in the GUI
// thread, then written and read by the link thread that owns it; close()
// may come from another thread and wakes a read or write that is waiting.
// Only the handle the device was last opened with works.

#include "hid/HidBackend.h"

#include <memory>

class SimDeviceCore;

class SimHandle : public HidHandle
{
public:
    SimHandle(std::shared_ptr<SimDeviceCore> core, uint64_t id) : m_core(std::move(core)), m_id(id)
    {}
    ~SimHandle() override { close(); }

    HidIo write(const QByteArray &report, int timeoutMs) override;
    HidIo read(QByteArray &report, int timeoutMs) override;
    void purge() override;
    void close() override;
    bool isOpen() const override;
    QString path() const override;

private:
    std::shared_ptr<SimDeviceCore> m_core;
    const uint64_t m_id;
    bool m_closed = false; // guarded by the device's lock
};
