#pragma once
// HID devices through the Linux hidraw nodes. Devices are listed with libudev
// (subsystem "hidraw"); vendor, product and release come from the parent USB
// device's idVendor, idProduct and bcdDevice, since the hidraw ioctl does not
// carry the release. A node is opened O_RDWR|O_CLOEXEC and locked with
// flock(LOCK_EX|LOCK_NB), so a second opener (another copy of the program)
// is refused. An eventfd in the poll set lets close() wake a blocked read.

#include "hid/HidBackend.h"

class HidrawBackend : public HidBackend
{
public:
    QString name() const override { return QStringLiteral("hidraw"); }
    QList<HidDeviceInfo> enumerate() override;
    HidHandlePtr open(const QString &path, uint16_t vendorId, uint16_t productId,
                      uint16_t release) override;

    // Makes a handle of an open, non-blocking node descriptor (already
    // locked); the handle owns fd from now on, also when this fails.
    static HidHandlePtr adoptDescriptor(int fd, const QString &path);

    // Parses a sysfs id attribute ("0483", "0483\n"); false when it is not
    // a 16-bit hex number.
    static bool parseHexId(const char *text, uint16_t *out);
};
