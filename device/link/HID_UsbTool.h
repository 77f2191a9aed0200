#pragma once
// Finding, opening and closing the processor, and the report I/O steps that
// the link thread uses. The class has no data members: the transport state
// is process-wide (below). The main window and the firmware-upgrade dialog
// each own an instance. The devices themselves are reached through the HID
// backend in device/hid/ (hidraw, or the simulated processor).
//
// A device-in-use marker "USB"/"Path" in the per-user settings keeps a second
// running copy of the program from taking the device the first one holds.

#include "hid/HidBackend.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>

class QObject;
class UdevMonitor;

// ---- device identity -------------------------------------------------------
constexpr uint16_t g_VendorId = 0x0483;
constexpr uint16_t g_ProductId = 0x5750;
constexpr uint16_t g_VersionNumber = 0x0200;    // release number
// Reports are g_ReportLength (65) bytes: report id 0 + 64 data bytes (hid/HidReport.h).

// ---- transport timing (link thread) ----------------------------------------
constexpr int kWriteWaitMs = 20;        // wait after each report write
constexpr int kWriteCompleteMs = 5000;  // bound for a write the node holds back
constexpr int kReadWaitMs = 5000;       // wait for each report read
constexpr int kZeroReportPauseMs = 10;  // pause after an all-zero input report
constexpr int kIoSliceMs = 50;          // a waiting read or write looks at its stop request this often

// ---- transport state (process-wide) ----------------------------------------
// The two flags are atomic, no lock: written by the GUI thread, polled by the
// link thread between reports. The rest belongs to the GUI thread alone (the
// main window and the upgrade dialog) and takes no lock; the link thread
// never touches it. The open device itself is kept behind a lock of its own
// (currentHandle).
extern std::atomic<bool> g_UsbOpen;     // a device is open; every I/O loop stops when it drops
extern std::atomic<bool> g_Linked;      // a link is up (set by the main window, cleared by closeDevice)
extern QString g_DevicePath;            // GUI thread: device in use or last chosen
extern QStringList g_DevicePaths;       // GUI thread: matching devices of the last search
extern QStringList g_UpgradeDevicePaths;    // GUI thread: devices offered for the upgrade
extern int g_UpgradeDeviceIndex;            // GUI thread: the one chosen
extern uint8_t g_WriteReport[g_ReportLength];   // GUI thread (the link has buffers of its own)
extern uint8_t g_ReadReport[g_ReportLength];    // GUI thread (the link has buffers of its own)
extern QObject *g_NotifyWindow;         // GUI thread: receives arrival/removal (the main window)

class HID_UsbTool
{
public:
    // Fills g_DevicePaths; false when no matching device is present (the
    // "USB" settings are then reset to the product name).
    bool findDevices();
    // Free unless "USB"/"Path" (re-read from disk) names this path.
    bool isDeviceFree(const QString &path);
    // Keeps g_DevicePath if it is set and free, else searches and takes the
    // first free device.
    bool selectDevice();
    // Opens g_DevicePath (ids checked again), purges, sets g_UsbOpen and the
    // in-use entry.
    bool openDevice();
    // selectDevice + openDevice, falling back to every free device found.
    bool autoConnect();
    // Writes "CloseUSB", closes, zeroes the report buffers, clears g_Linked
    // and g_UsbOpen, removes the in-use entry. True when a device was open.
    bool closeDevice();
    // After the bootloader restart: opens g_UpgradeDevicePaths at
    // g_UpgradeDeviceIndex (false when the index is out of range). A device
    // that came back under a new node is taken by its ids when it is the
    // only new matching one; the list entry then names the new node.
    bool reopenAfterUpgrade();
    void storeDevicePath();
    void removeDevicePathSetting();
    void clearUsbSettings();
    // Starts the arrival/removal monitor (a child of g_NotifyWindow when set);
    // false when the platform gives no events (not an error).
    bool registerDeviceNotification();
    // Takes path if free, opens it and clears the input report.
    bool connectDevicePath(const QString &path);

    // The chosen upgrade device, or empty when g_UpgradeDeviceIndex is out
    // of range.
    static QString upgradeDevicePath();
    // The monitor started by registerDeviceNotification, or nullptr.
    static UdevMonitor *deviceMonitor();

    // ---- report I/O of the link thread ------------------------------------
    // A link takes its own reference to the open device when it starts and
    // does all its I/O on it; closeDevice closes that device, which wakes the
    // link's blocked read. nullptr when no device is open.
    static HidHandlePtr currentHandle();
    static HidHandlePtr linkHandle() { return currentHandle(); }   // same thing
    // True when a waiting read or write should give up (the link's stop flag).
    using StopCheck = std::function<bool()>;
    // Writes one 65-byte report (report[0] = 0). A node that holds the
    // report back is waited for up to kWriteCompleteMs (then HidIo::Timeout),
    // in slices of kIoSliceMs, giving up (HidIo::Closed) as soon as stop()
    // says so or g_UsbOpen drops; a closed handle ends it with HidIo::Closed.
    static HidIo writeReport(const HidHandlePtr &handle, const uint8_t *report,
                             const StopCheck &stop = {});
    // The program's one report read, the link's: zeroes report, then waits
    // up to timeoutMs for one report, in slices of kIoSliceMs so that it
    // gives up (HidIo::Closed) as soon as stop() says so or g_UsbOpen drops;
    // a closed handle also ends it with HidIo::Closed. A time-out purges the
    // device. On Ok, report holds the 65 bytes with byte 0 = 0; an all-zero
    // report is followed by a 10 ms pause.
    static HidIo readReport(const HidHandlePtr &handle, uint8_t *report,
                            int timeoutMs = kReadWaitMs, const StopCheck &stop = {});
    // The same on g_WriteReport / g_ReadReport and the current device.
    static HidIo writeReport();
    static HidIo readReport();
    static void purge(const HidHandlePtr &handle);

private:
    bool selectDevice(bool *searched);
};
