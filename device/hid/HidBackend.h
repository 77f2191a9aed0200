#pragma once
// The layer below HID_UsbTool: finding HID devices and exchanging 65-byte
// reports with one of them. Two implementations, chosen at run time:
//   - HidrawBackend (default, in this folder): /dev/hidrawN found with
//     libudev;
//   - HidSimulator (device/sim/): an in-process simulated processor,
//     selected by the environment variable VORNEXA_HID_BACKEND=simulator (or
//     installed by a test with HidSimulator::install()).
// This folder knows the interface and hidraw only. The choice is made one
// level up, where both backends are seen: chooseHidBackend() below, defined
// in device/link/HidBackendChoice.cpp.
//
// A report is g_ReportLength (65) bytes: byte 0 is the report id 0, bytes
// 1..64 the data.

#include "hid/HidReport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

struct HidDeviceInfo {
    QString path;               // what open() takes, e.g. /dev/hidraw0
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint16_t release = 0;       // bcdDevice
    QString product;            // product text, may be empty
};

enum class HidIo {
    Ok,
    Timeout,                    // nothing within the time given
    Failed,                     // the device failed or went away
    Closed,                     // the handle was closed (possibly by another thread)
};

// One open device. Every link keeps its own reference; closing it from one
// thread wakes a read or write that is blocked on it in another thread, and
// every later call returns HidIo::Closed. Safe to use from two threads: one
// doing I/O, the other closing.
class HidHandle
{
public:
    virtual ~HidHandle() = default;
    // Writes one report of g_ReportLength bytes (shorter input is zero
    // padded, longer input is refused).
    virtual HidIo write(const QByteArray &report, int timeoutMs) = 0;
    // Waits up to timeoutMs for one input report; on Ok, report holds
    // g_ReportLength bytes with byte 0 = 0 and the data in bytes 1..64.
    virtual HidIo read(QByteArray &report, int timeoutMs) = 0;
    // Drops pending input.
    virtual void purge() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString path() const = 0;
};
using HidHandlePtr = std::shared_ptr<HidHandle>;

class HidBackend
{
public:
    virtual ~HidBackend() = default;
    virtual QString name() const = 0;
    // Present HID devices, in the system's order. Empty when the platform
    // offers no device list (no udev, no sysfs).
    virtual QList<HidDeviceInfo> enumerate() = 0;
    // Opens path for exclusive report I/O, but only while it still is a
    // device with these ids (paths are reused). nullptr when it cannot be
    // opened or its ids differ.
    virtual HidHandlePtr open(const QString &path, uint16_t vendorId, uint16_t productId,
                              uint16_t release) = 0;

    // Arrival and removal that the backend makes known itself, in process
    // (the simulated processor's devices leaving the bus and coming back).
    // The listener is called from the thread that caused the change and must
    // not add or remove listeners; once removePresenceListener has returned
    // it is not called any more. Returns an id for removePresenceListener,
    // or 0 when the backend has no such news: its devices come and go
    // through udev (hidraw, the default here).
    using PresenceListener = std::function<void(const QString &path, bool arrived)>;
    virtual int addPresenceListener(PresenceListener listener);
    virtual void removePresenceListener(int id);

    // The backend in use: the one installed with setInstance, else, made at
    // the first call, the one chooseHidBackend() gives.
    static HidBackend *instance();
    // Replaces the backend in use (tests). The previous one is kept alive,
    // since handles from it may still be in use.
    static HidBackend *setInstance(std::unique_ptr<HidBackend> backend);
    // True when VORNEXA_HID_BACKEND asks for the simulated processor.
    static bool simulatorRequested();
};

// The program's backend, made once at the first use of
// HidBackend::instance(): the simulated processor when simulatorRequested(),
// else hidraw. Defined above this layer (device/link/HidBackendChoice.cpp),
// which sees the simulator's folder; nothing in device/hid includes it.
std::unique_ptr<HidBackend> chooseHidBackend();
