#pragma once
// Arrival and removal of HID devices. With the hidraw backend: a udev monitor
// on subsystem "hidraw", read through a QSocketNotifier in the thread that
// owns the object (the GUI thread). With a backend that makes its presence
// changes known itself (the simulated processor): those changes, delivered
// queued to that thread.
// No udev or no netlink (a container) is not an error: start() returns
// false and the program simply hears of no device.

#include <QObject>
#include <QString>

class HidBackend;
class QSocketNotifier;
struct udev;
struct udev_monitor;

class UdevMonitor : public QObject
{
    Q_OBJECT
public:
    explicit UdevMonitor(QObject *parent = nullptr);
    ~UdevMonitor() override;

    // Starts listening; true when events can arrive. Calling it again does
    // nothing more.
    bool start();
    void stop();
    bool isActive() const { return m_active; }

signals:
    // path: the device node (/dev/hidrawN) or the simulated device's path.
    void deviceArrived(const QString &path);
    void deviceRemoved(const QString &path);

private:
    void readEvents();
    void relay(const QString &path, bool arrived);

    udev *m_udev = nullptr;
    udev_monitor *m_monitor = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    HidBackend *m_presence = nullptr;   // the backend listened to
    int m_presenceListener = 0;
    bool m_active = false;
};
