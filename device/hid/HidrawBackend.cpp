/*
 * Talks to real devices through Linux hidraw nodes. libudev lists the nodes and reads vendor,
 * product and release ids from each node's USB parent. open() checks those ids again for the path,
 * opens the node non-blocking and takes an exclusive flock so that a second opener fails. Each
 * HidrawHandle pairs the node with an eventfd: every wait polls both, and close() writes the
 * eventfd to wake them. A busy count lets close() run while other threads are in a read or write;
 * the descriptors are closed by close() or by the last call to leave, whichever comes later.
 */
#include "hid/HidrawBackend.h"

#include <QElapsedTimer>

#include <libudev.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kDataBytes = g_ReportLength - 1;
// purge() stops after this many reads even if reports keep arriving.
constexpr int kMaxPurgeReads = 256;     // bound for draining a chattering device

// One functor for the three udev object types, so each unique_ptr releases its object with the
// matching unref.
struct UdevDeleter {
    void operator()(udev *u) const { udev_unref(u); }
    void operator()(udev_enumerate *e) const { udev_enumerate_unref(e); }
    void operator()(udev_device *d) const { udev_device_unref(d); }
};

// Returns every hidraw node udev reports, with ids taken from the USB device above it; any udev
// setup failure yields an empty list rather than an error.
QList<HidDeviceInfo> listHidraw()
{
    QList<HidDeviceInfo> found;
    std::unique_ptr<udev, UdevDeleter> u(udev_new());
    if (!u)
        return found;
    std::unique_ptr<udev_enumerate, UdevDeleter> e(udev_enumerate_new(u.get()));
    if (!e)
        return found;
    if (udev_enumerate_add_match_subsystem(e.get(), "hidraw") < 0
        || udev_enumerate_scan_devices(e.get()) < 0)
        return found;

    udev_list_entry *entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e.get())) {
        const char *syspath = udev_list_entry_get_name(entry);
        if (!syspath)
            continue;
        std::unique_ptr<udev_device, UdevDeleter> dev(
            udev_device_new_from_syspath(u.get(), syspath));
        if (!dev)
            continue;
        const char *node = udev_device_get_devnode(dev.get());
        if (!node || !*node)
            continue;
        HidDeviceInfo info;
        info.path = QString::fromLocal8Bit(node);
        // The parent belongs to the child device; it is not unreferenced.
        udev_device *usb = udev_device_get_parent_with_subsystem_devtype(
            dev.get(), "usb", "usb_device");
        if (usb) {
            uint16_t v = 0;
            // Sysfs gives these ids as hex text; a missing or unparsable attribute leaves its
            // field unchanged.
            if (HidrawBackend::parseHexId(udev_device_get_sysattr_value(usb, "idVendor"), &v))
                info.vendorId = v;
            if (HidrawBackend::parseHexId(udev_device_get_sysattr_value(usb, "idProduct"), &v))
                info.productId = v;
            if (HidrawBackend::parseHexId(udev_device_get_sysattr_value(usb, "bcdDevice"), &v))
                info.release = v;
            const char *product = udev_device_get_sysattr_value(usb, "product");
            if (product)
                info.product = QString::fromUtf8(product).trimmed();
        }
        // A hidraw node without a USB parent (Bluetooth, I2C) keeps ids 0
        // and never matches.
        found.append(info);
    }
    return found;
}

// Milliseconds left of timeoutMs, never negative, and 0 makes poll return at once. Example: a
// budget of 500 ms after 520 ms have elapsed gives 0.
int remainingMs(const QElapsedTimer &t, int timeoutMs)
{
    const qint64 left = timeoutMs - t.elapsed();
    return left > 0 ? int(left) : 0;
}

class HidrawHandle : public HidHandle
{
public:
    HidrawHandle(const QString &path, int fd, int wakeFd)
        : m_path(path), m_fd(fd), m_wakeFd(wakeFd) {}
    ~HidrawHandle() override
    {
        close();
    }

    // The node is non-blocking: on EAGAIN the write polls for POLLOUT within what remains of
    // timeoutMs and tries again. A partial write counts as a failure, because a report must go out
    // whole.
    HidIo write(const QByteArray &report, int timeoutMs) override
    {
        if (report.size() > g_ReportLength)
            return HidIo::Failed;
        QByteArray out = report;
        if (out.size() < g_ReportLength)
            out.append(QByteArray(g_ReportLength - out.size(), '\0'));
        if (!enter())
            return HidIo::Closed;
        QElapsedTimer t;
        t.start();
        HidIo result = HidIo::Failed;
        for (;;) {
            const ssize_t n = ::write(m_fd, out.constData(), size_t(out.size()));
            if (n == out.size()) {
                result = HidIo::Ok;
                break;
            }
            if (n >= 0) {                       // a short write of a report
                result = HidIo::Failed;
                break;
            }
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                result = HidIo::Failed;
                break;
            }
            result = waitFor(POLLOUT, remainingMs(t, timeoutMs));
            if (result != HidIo::Ok)
                break;
        }
        leave();
        return result;
    }

    // Reads up to 64 bytes and places them after a zero id byte, giving the same 65-byte layout as
    // a written report; tail bytes that were not read stay zero.
    HidIo read(QByteArray &report, int timeoutMs) override
    {
        if (!enter())
            return HidIo::Closed;
        QElapsedTimer t;
        t.start();
        HidIo result = HidIo::Timeout;
        for (;;) {
            result = waitFor(POLLIN, remainingMs(t, timeoutMs));
            if (result != HidIo::Ok)
                break;
            char buf[kDataBytes];
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n == 0) {                       // no report is empty: the node has gone
                result = HidIo::Failed;
                break;
            }
            if (n > 0) {
                report = QByteArray(g_ReportLength, '\0');
                std::memcpy(report.data() + 1, buf, size_t(n));
                result = HidIo::Ok;
                break;
            }
            // Another reader may have taken the report between poll and read; wait again unless
            // the time is used up.
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) {
                if (remainingMs(t, timeoutMs) == 0) {
                    result = HidIo::Timeout;
                    break;
                }
                continue;                       // woken without data: wait on
            }
            result = HidIo::Failed;
            break;
        }
        leave();
        return result;
    }

    // Drains the reports already queued in the node without waiting; once the node is empty, the
    // non-blocking read fails with EAGAIN and ends the loop.
    void purge() override
    {
        if (!enter())
            return;
        char buf[kDataBytes];
        for (int i = 0; i < kMaxPurgeReads; ++i) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
        }
        leave();
    }

    // The eventfd write wakes any poll in waitFor, which then returns Closed. The descriptors are
    // closed here only when no call is inside; otherwise the last leave() closes them.
    void close() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed)
            return;
        m_closed = true;
        const uint64_t one = 1;
        ssize_t ignored = ::write(m_wakeFd, &one, sizeof one);
        (void)ignored;
        if (m_busy == 0)
            releaseLocked();
    }

    bool isOpen() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return !m_closed;
    }

    QString path() const override { return m_path; }

private:
    // I/O runs outside the lock; the descriptors stay valid until the last
    // call in progress has left, even when another thread closed the handle.
    bool enter()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed)
            return false;
        ++m_busy;
        return true;
    }
    void leave()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_busy == 0 && m_closed)
            releaseLocked();
    }
    // Releases the flock taken in open() before closing. Both fds are set to -1, so a second
    // release does nothing.
    void releaseLocked()
    {
        if (m_fd >= 0) {
            flock(m_fd, LOCK_UN);
            ::close(m_fd);
            m_fd = -1;
        }
        if (m_wakeFd >= 0) {
            ::close(m_wakeFd);
            m_wakeFd = -1;
        }
    }
    bool closedNow()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_closed;
    }

    // Waits until the node is ready for events, the handle is closed or
    // the time is up.
    HidIo waitFor(short events, int timeoutMs)
    {
        QElapsedTimer t;
        t.start();
        for (;;) {
            pollfd fds[2] = {{m_fd, events, 0}, {m_wakeFd, POLLIN, 0}};
            const int r = ::poll(fds, 2, remainingMs(t, timeoutMs));
            if (r < 0) {
                if (errno == EINTR)             // a signal does not extend the wait
                    continue;
                return HidIo::Failed;
            }
            // Checked before the node's result, so a close wins over data that arrived at the same
            // moment.
            if (fds[1].revents || closedNow())
                return HidIo::Closed;
            if (r == 0)
                return HidIo::Timeout;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                return HidIo::Failed;           // unplugged
            if (fds[0].revents & events)
                return HidIo::Ok;
        }
    }

    const QString m_path;
    int m_fd = -1;
    int m_wakeFd = -1;
    mutable std::mutex m_mutex;
    int m_busy = 0;
    bool m_closed = false;
};

} // namespace

// Accepts hex text with surrounding whitespace; for example 1a2b gives 0x1A2B. Text that is not
// hex or exceeds 0xFFFF fails and leaves *out untouched.
bool HidrawBackend::parseHexId(const char *text, uint16_t *out)
{
    if (!text)
        return false;
    bool ok = false;
    const uint value = QByteArray(text).trimmed().toUInt(&ok, 16);
    if (!ok || value > 0xFFFF)
        return false;
    *out = uint16_t(value);
    return true;
}

QList<HidDeviceInfo> HidrawBackend::enumerate()
{
    return listHidraw();
}

HidHandlePtr HidrawBackend::open(const QString &path, uint16_t vendorId, uint16_t productId,
                                 uint16_t release)
{
    // Node numbers are reused: check that the path still is the device
    // wanted before opening it.
    bool match = false;
    for (const HidDeviceInfo &info : listHidraw()) {
        if (info.path == path) {
            match = info.vendorId == vendorId && info.productId == productId
                    && info.release == release;
            break;
        }
    }
    if (!match)
        return nullptr;

    const QByteArray node = path.toLocal8Bit();
    // The handle relies on the node being non-blocking: its reads, writes and purge use EAGAIN
    // together with poll to keep to their timeouts.
    const int fd = ::open(node.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {     // held by another opener
        ::close(fd);
        return nullptr;
    }
    return adoptDescriptor(fd, path);
}

// Takes ownership of fd: on failure it is unlocked and closed here, on success the handle closes
// it.
HidHandlePtr HidrawBackend::adoptDescriptor(int fd, const QString &path)
{
    if (fd < 0)
        return nullptr;
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        flock(fd, LOCK_UN);
        ::close(fd);
        return nullptr;
    }
    return std::make_shared<HidrawHandle>(path, fd, wakeFd);
}
