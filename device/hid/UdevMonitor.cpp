/*
 * Reports HID arrivals and removals as signals from the thread that owns the object. start() first
 * asks the current backend for a presence listener; a nonzero id means the backend's changes are
 * posted queued to relay(), and no udev is opened. Otherwise it opens a udev netlink monitor
 * filtered to hidraw, and readEvents drains it whenever its socket becomes readable. stop() undoes
 * either path, may run repeatedly, and runs from the destructor.
 */
#include "hid/UdevMonitor.h"
#include "hid/HidBackend.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>

#include <libudev.h>

namespace {
constexpr int kMaxEventsPerWake = 64;   // bound one burst, the notifier fires again
}

UdevMonitor::UdevMonitor(QObject *parent) : QObject(parent) {}

UdevMonitor::~UdevMonitor()
{
    stop();
}

bool UdevMonitor::start()
{
    if (m_active)
        return true;
    HidBackend *backend = HidBackend::instance();
    // The QPointer makes a listener call after destruction do nothing; it is checked both when
    // called and again when the queued call runs.
    QPointer<UdevMonitor> self(this);
    const int listener = backend->addPresenceListener([self](const QString &path, bool arrived) {
        if (!self)
            return;
        QMetaObject::invokeMethod(self.data(), [self, path, arrived] {
            if (self)
                self->relay(path, arrived);
        }, Qt::QueuedConnection);
    });
    // A listener id of 0 means the backend reports no presence changes, so udev is used instead.
    if (listener != 0) {
        m_presence = backend;
        m_presenceListener = listener;
        m_active = true;
        return true;
    }

    m_udev = udev_new();
    if (!m_udev)
        return false;
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (!m_monitor
        || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "hidraw", nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0) {
        // stop() releases whatever was already created and leaves the object inactive.
        stop();
        return false;
    }
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0) {
        stop();
        return false;
    }
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevMonitor::readEvents);
    m_active = true;
    return true;
}

void UdevMonitor::stop()
{
    if (m_presenceListener && m_presence)
        m_presence->removePresenceListener(m_presenceListener);   // backends live until exit
    m_presence = nullptr;
    m_presenceListener = 0;
    // The notifier is removed before the monitor, and with it the watched descriptor, is released.
    delete m_notifier;
    m_notifier = nullptr;
    if (m_monitor) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    if (m_udev) {
        udev_unref(m_udev);
        m_udev = nullptr;
    }
    m_active = false;
}

void UdevMonitor::readEvents()
{
    if (!m_monitor)
        return;
    for (int i = 0; i < kMaxEventsPerWake; ++i) {
        udev_device *dev = udev_monitor_receive_device(m_monitor);
        if (!dev)
            break;
        const char *action = udev_device_get_action(dev);
        const char *node = udev_device_get_devnode(dev);
        // Events without an action or a node are skipped, and actions other than add and remove
        // are ignored.
        if (action && node) {
            const QString path = QString::fromLocal8Bit(node);
            const QByteArray a(action);
            if (a == "add")
                emit deviceArrived(path);
            else if (a == "remove")
                emit deviceRemoved(path);
        }
        udev_device_unref(dev);
    }
}

void UdevMonitor::relay(const QString &path, bool arrived)
{
    // A queued relay that arrives after stop() emits nothing.
    if (!m_active)
        return;
    if (arrived)
        emit deviceArrived(path);
    else
        emit deviceRemoved(path);
}
