#pragma once
// The simulator's frame log as the real-input suite reads it: the frames
// the processor received and sent, read as the log grows, and the image of
// the processor's data that the suite keeps from them (what the full read
// returned, changed by every write since).

#include "records/DeviceData.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace xsuite {

struct Frame {
    bool received = false; // host -> processor
    QByteArray bytes;      // the whole frame, sync bytes to end byte

    bool valid() const; // long enough for its header and length
    int type() const { return quint8(bytes.at(4)); }
    int value() const { return quint8(bytes.at(6)); }
    int devClass() const { return quint8(bytes.at(7)); }
    int channel() const { return quint8(bytes.at(8)); }
    int item() const { return quint8(bytes.at(9)); }
    QByteArray payload() const;
    bool isWrite() const { return received && type() == 0xA1; }
    bool isRead() const { return received && type() == 0xA2; }
    // The idle link's status poll (a read of system item 3).
    bool isPoll() const;
    // A write of the current data's name.
    bool isNameWrite() const;
    // "write out 1 band 3: ..." and the like, for messages.
    QString describe() const;
};

// Reads the lines the simulator appends: "<time> <recv|send> <hex>".
class FrameLog
{
public:
    explicit FrameLog(const QString &path) : m_path(path) {}
    // The frames appended since the last call (complete lines only).
    QList<Frame> readNew();

private:
    QString m_path;
    qint64 m_offset = 0;
    QByteArray m_partial;
};

// What the processor holds of the data the link writes: six output records,
// system bytes 0..39 and the current name.
struct DeviceImage {
    OutputRecord out[kOutputCount] = {};
    uint8_t sys[40] = {};
    QByteArray name;

    // A reply to the read request before it stores what the read returned.
    void storeReply(const Frame &request, const Frame &reply);
    // A write of the current data changes what it names.
    void applyWrite(const Frame &write);
};

// One item write of the current data, as the processor receives it.
struct ItemWrite {
    int devClass = 0;
    int channel = 0;
    int item = 0;
    QByteArray payload;
    bool operator==(const ItemWrite &o) const;
    bool operator<(const ItemWrite &o) const;
    QString describe() const;
};

ItemWrite itemWriteOf(const Frame &write);
// The item writes that take the processor from `from` to `to`: one per
// output item or system item (2, 5, 52, 8) that differs.
QList<ItemWrite> writesBetween(const DeviceImage &from, const DeviceImage &to);
// True when the writes change an EQ band, a crossover, a mix or the
// crossover-off item: the current data then take the name "Custom" and
// preset number 0.
bool renamesToCustom(const QList<ItemWrite> &writes);

} // namespace xsuite
