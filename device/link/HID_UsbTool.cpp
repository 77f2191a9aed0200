#include "link/HID_UsbTool.h"
#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "hid/UdevMonitor.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <cstring>
#include <memory>

std::atomic<bool> g_UsbOpen{false};
std::atomic<bool> g_Linked{false};
QString g_DevicePath;
QStringList g_DevicePaths;
QStringList g_UpgradeDevicePaths;
int g_UpgradeDeviceIndex = 0;
uint8_t g_WriteReport[g_ReportLength];
uint8_t g_ReadReport[g_ReportLength];
QObject *g_NotifyWindow = nullptr;

namespace {

// The open device. Guarded by s_handleMutex, which is never held during I/O.
QMutex s_handleMutex;
HidHandlePtr s_handle;
QPointer<UdevMonitor> s_monitor;    // GUI thread

void setHandle(HidHandlePtr h)
{
    HidHandlePtr old;
    {
        QMutexLocker lock(&s_handleMutex);
        old = std::move(s_handle);
        s_handle = std::move(h);
    }
    if (old)
        old->close();       // wakes a link still blocked on it
}

void zeroReports()
{
    std::memset(g_WriteReport, 0, sizeof g_WriteReport);
    std::memset(g_ReadReport, 0, sizeof g_ReadReport);
}

std::unique_ptr<QSettings> usbSettings()
{
    return openSettings(g_UsbSettingsApp);
}

bool isAllZero(const uint8_t *p, int n)
{
    for (int i = 0; i < n; ++i) {
        if (p[i])
            return false;
    }
    return true;
}

} // namespace

bool HID_UsbTool::findDevices()
{
    // A search leaves an open device alone (the callers close it first).
    g_DevicePaths.clear();
    const QList<HidDeviceInfo> all = HidBackend::instance()->enumerate();
    for (const HidDeviceInfo &info : all) {
        if (info.vendorId == g_VendorId && info.productId == g_ProductId
            && info.release == g_VersionNumber && !g_DevicePaths.contains(info.path))
            g_DevicePaths.append(info.path);
    }
    if (g_DevicePaths.isEmpty()) {
        clearUsbSettings();
        if (!currentHandle())
            g_UsbOpen = false;
        return false;
    }
    return true;
}

bool HID_UsbTool::isDeviceFree(const QString &path)
{
    const auto s = usbSettings();
    s->sync();      // another running copy may have written it meanwhile
    if (s->status() != QSettings::NoError) {
        s->setValue(g_KeyPath, path);
        return true;
    }
    return s->value(g_KeyPath).toString() != path;
}

bool HID_UsbTool::selectDevice(bool *searched)
{
    *searched = false;
    if (!g_DevicePath.isEmpty() && isDeviceFree(g_DevicePath))
        return true;
    *searched = true;
    findDevices();
    for (const QString &path : qAsConst(g_DevicePaths)) {
        if (isDeviceFree(path)) {
            g_DevicePath = path;
            return true;
        }
    }
    g_DevicePath.clear();
    return false;
}

bool HID_UsbTool::selectDevice()
{
    bool searched = false;
    return selectDevice(&searched);
}

bool HID_UsbTool::openDevice()
{
    if (g_DevicePath.isEmpty())
        return false;
    HidHandlePtr h = HidBackend::instance()->open(g_DevicePath, g_VendorId, g_ProductId,
                                                 g_VersionNumber);
    if (!h)
        return false;
    h->purge();
    setHandle(h);
    g_UsbOpen = true;
    storeDevicePath();
    return true;
}

bool HID_UsbTool::autoConnect()
{
    bool searched = false;
    QString failed;
    if (selectDevice(&searched)) {
        if (openDevice())
            return true;
        failed = g_DevicePath;
    }
    // A kept path that does not open any more (unplugged, node reused) is
    // not trusted together with the old list: search again.
    if (!searched)
        findDevices();
    const QStringList paths = g_DevicePaths;
    for (const QString &path : paths) {
        if (path == failed || !isDeviceFree(path))
            continue;
        g_DevicePath = path;
        if (openDevice())
            return true;
    }
    g_DevicePath.clear();
    return false;
}

bool HID_UsbTool::closeDevice()
{
    HidHandlePtr h;
    {
        QMutexLocker lock(&s_handleMutex);
        h = std::move(s_handle);
    }
    if (!h && !g_UsbOpen) {
        // Nothing open (a failed reopen after the bootloader restart already
        // dropped the handle): the link is down all the same.
        g_Linked = false;
        return false;
    }
    qDebug("CloseUSB");
    // The flags drop before the handle closes: a link woken by the close
    // then finds the device closed and ends its cycle quietly, instead of
    // taking the closed handle for a lost device.
    g_Linked = false;
    g_UsbOpen = false;
    if (h)
        h->close();
    zeroReports();
    removeDevicePathSetting();
    return true;
}

QString HID_UsbTool::upgradeDevicePath()
{
    if (g_UpgradeDeviceIndex < 0 || g_UpgradeDeviceIndex >= g_UpgradeDevicePaths.size())
        return QString();
    return g_UpgradeDevicePaths.at(g_UpgradeDeviceIndex);
}

bool HID_UsbTool::reopenAfterUpgrade()
{
    removeDevicePathSetting();
    setHandle(nullptr);
    zeroReports();
    const QString path = upgradeDevicePath();
    if (path.isEmpty()) {
        g_UsbOpen = false;
        return false;
    }
    g_DevicePath = path;
    if (openDevice())
        return true;
    // The restarted device may come back under another node: while it was
    // away its old node was still held open here, so it got a new number.
    // It is found again by its ids, but only when exactly one matching,
    // free device is new since the upgrade list was made, so that no other
    // processor is ever taken for it. A chosen node that is still there but
    // does not open is not replaced.
    QString moved;
    int candidates = 0;
    bool chosenPresent = false;
    const QList<HidDeviceInfo> all = HidBackend::instance()->enumerate();
    for (const HidDeviceInfo &info : all) {
        if (info.vendorId != g_VendorId || info.productId != g_ProductId
            || info.release != g_VersionNumber)
            continue;
        if (info.path == path)
            chosenPresent = true;
        else if (!g_UpgradeDevicePaths.contains(info.path) && info.path != moved
                 && isDeviceFree(info.path)) {
            moved = info.path;
            ++candidates;
        }
    }
    if (chosenPresent || candidates != 1)
        return false;
    g_DevicePath = moved;
    if (!openDevice()) {
        g_DevicePath = path;
        return false;
    }
    // The list names the device in use, for the next restart.
    g_UpgradeDevicePaths[g_UpgradeDeviceIndex] = moved;
    return true;
}

void HID_UsbTool::storeDevicePath()
{
    const auto s = usbSettings();
    if (s->status() != QSettings::NoError)
        return;
    s->setValue(g_KeyPath, g_DevicePath);
    s->sync();      // visible to another copy right away
}

void HID_UsbTool::removeDevicePathSetting()
{
    const auto s = usbSettings();
    s->remove(g_KeyPath);
    s->sync();
}

void HID_UsbTool::clearUsbSettings()
{
    const auto s = usbSettings();
    s->clear();
    s->setValue(g_KeyName, g_ProductName);
    s->sync();
}

bool HID_UsbTool::registerDeviceNotification()
{
    if (!s_monitor)
        s_monitor = new UdevMonitor(g_NotifyWindow);
    return s_monitor->start();
}

UdevMonitor *HID_UsbTool::deviceMonitor()
{
    return s_monitor.data();
}

bool HID_UsbTool::connectDevicePath(const QString &path)
{
    if (!isDeviceFree(path))
        return false;
    g_DevicePath = path;
    if (!openDevice())
        return false;
    std::memset(g_ReadReport, 0, sizeof g_ReadReport);
    return true;
}

// ---- report I/O ------------------------------------------------------------

HidHandlePtr HID_UsbTool::currentHandle()
{
    QMutexLocker lock(&s_handleMutex);
    return s_handle;
}

HidIo HID_UsbTool::writeReport(const HidHandlePtr &handle, const uint8_t *report,
                               const StopCheck &stop)
{
    if (!handle)
        return HidIo::Closed;
    // One buffer per thread, refilled for every report: a backend that kept
    // a copy of the last one makes the refill detach from it.
    thread_local QByteArray r(g_ReportLength, '\0');
    char *out = r.data();
    std::memcpy(out, report, g_ReportLength);
    out[0] = 0;
    QElapsedTimer waited;
    waited.start();
    // The first attempt has the whole wait before it.
    for (int left = kWriteCompleteMs;; left = kWriteCompleteMs - int(waited.elapsed())) {
        if ((stop && stop()) || !g_UsbOpen.load())
            return HidIo::Closed;
        if (left <= 0)
            return HidIo::Timeout;
        // A slice that times out has written nothing: the report goes again.
        const HidIo result = handle->write(r, qMin(left, kIoSliceMs));
        if (result != HidIo::Timeout)
            return result;
    }
}

HidIo HID_UsbTool::readReport(const HidHandlePtr &handle, uint8_t *report, int timeoutMs,
                              const StopCheck &stop)
{
    std::memset(report, 0, g_ReportLength);
    if (!handle)
        return HidIo::Closed;
    QElapsedTimer waited;
    waited.start();
    QByteArray r;
    // The first attempt has the whole wait before it.
    for (int left = timeoutMs;; left = timeoutMs - int(waited.elapsed())) {
        if ((stop && stop()) || !g_UsbOpen.load())
            return HidIo::Closed;
        if (left <= 0) {
            handle->purge();        // a reply arriving late is not left behind
            return HidIo::Timeout;
        }
        const HidIo result = handle->read(r, qMin(left, kIoSliceMs));
        if (result == HidIo::Ok)
            break;
        if (result != HidIo::Timeout)
            return result;
    }
    std::memcpy(report, r.constData(), size_t(qMin(int(r.size()), g_ReportLength)));
    report[0] = 0;
    if (isAllZero(report, g_ReportLength))
        QThread::msleep(kZeroReportPauseMs);
    return HidIo::Ok;
}

HidIo HID_UsbTool::writeReport()
{
    return writeReport(currentHandle(), g_WriteReport);
}

HidIo HID_UsbTool::readReport()
{
    return readReport(currentHandle(), g_ReadReport);
}

void HID_UsbTool::purge(const HidHandlePtr &handle)
{
    if (handle)
        handle->purge();
}
