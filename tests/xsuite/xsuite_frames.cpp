/*
 * Turns the simulator's frame log into frames, decodes each frame's header and payload into
 * readable text, and keeps a DeviceImage of what the processor holds. FrameLog::readNew parses
 * only the complete lines added since the last call. Callers pass a received read and the reply
 * sent after it to storeReply, and pass writes to applyWrite, so that the image follows the
 * device. writesBetween compares two images and returns one ItemWrite per differing 8-byte system
 * span or output item. renamesToCustom checks such a list for writes that change the current
 * data's name.
 */
#include "xsuite_frames.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace xsuite {

namespace {

// Bytes 12 and 13 hold the payload length, little-endian, and the payload starts at byte 14; two
// more bytes follow it.
constexpr int kHeader = 14;
constexpr int kClassOutput = 4;
constexpr int kClassSys = 9;
constexpr int kWhole = 0x77;

// System items the link writes, with the first system byte each carries.
struct SysItemSpan {
    int item;
    int first;
};
// Each system item maps to 8 bytes of DeviceImage::sys starting at `first`; for example, item 52
// covers sys[24..31]. The spans do not overlap and all of them lie within the 40 bytes.
constexpr SysItemSpan kSysItems[] = {{2, 0}, {5, 8}, {52, 24}, {8, 32}};

// Returns -1 for an item that is not in the table, so callers test for >= 0 before using the
// result as an offset.
int sysFirstByte(int item)
{
    for (const SysItemSpan &s : kSysItems) {
        if (s.item == item)
            return s.first;
    }
    return -1;
}

QString itemText(int devClass, int channel, int item, const QByteArray &p)
{
    // Both readers are little-endian: payload bytes 0x10 0x27 give u16(0) = 0x2710 = 10000.
    const auto u16 = [&p](int at) { return quint8(p.at(at)) | (quint8(p.at(at + 1)) << 8); };
    const auto u8 = [&p](int at) { return int(quint8(p.at(at))); };
    // Only output items of exactly kItemSize bytes are decoded field by field. Channels print
    // 1-based, and bands print as item + 1.
    if (devClass == kClassOutput && p.size() == kItemSize) {
        const QString out = QStringLiteral("out %1 ").arg(channel + 1);
        if (item < kBandCount)
            return out
                + QStringLiteral("band %1: freq %2 gain %3 bw %4 type %5")
                      .arg(item + 1)
                      .arg(u16(0))
                      .arg(u16(2))
                      .arg(u16(4))
                      .arg(u8(7));
        if (item == kOutMain)
            return out
                + QStringLiteral("main: sound-on %1 polarity %2 gain %3 delay %4 mode %5")
                      .arg(u8(0))
                      .arg(u8(1))
                      .arg(u16(2))
                      .arg(u16(4))
                      .arg(u8(6));
        if (item == kOutCrossover)
            return out
                + QStringLiteral(
                      "crossover: hp %1 Hz family %2 slope %3, lp %4 Hz family %5 slope %6")
                      .arg(u16(0))
                      .arg(u8(2))
                      .arg(u8(3))
                      .arg(u16(4))
                      .arg(u8(6))
                      .arg(u8(7));
        // Any other output item prints its number and its raw bytes in hex.
        return out + QStringLiteral("item %1: %2").arg(item).arg(QString::fromLatin1(p.toHex(' ')));
    }
    // System channel 0, item 0 is the name: at most 15 bytes, with NULs removed.
    if (devClass == kClassSys && item == 0 && channel == 0)
        return QStringLiteral("name \"%1\"").arg(QString::fromLatin1(p.left(15)).remove(QChar(0)));
    return QStringLiteral("class %1 channel %2 item %3: %4")
        .arg(devClass)
        .arg(channel)
        .arg(item)
        .arg(QString::fromLatin1(p.toHex(' ')));
}

} // namespace

bool Frame::valid() const
{
    // The two length bytes at 12 and 13 must exist before they are read. With n = 8 the frame
    // needs at least 14 + 8 + 2 = 24 bytes.
    if (bytes.size() < kHeader + 2)
        return false;
    const int n = quint8(bytes.at(12)) | (quint8(bytes.at(13)) << 8);
    return bytes.size() >= kHeader + n + 2;
}

QByteArray Frame::payload() const
{
    // Reads the length without a size check, so it relies on valid() being true; readNew keeps
    // only frames that pass it.
    const int n = quint8(bytes.at(12)) | (quint8(bytes.at(13)) << 8);
    return bytes.mid(kHeader, n);
}

bool Frame::isPoll() const
{
    // The poll is recognised by channel 3 of the system class. Its item is not examined.
    return isRead() && devClass() == kClassSys && channel() == 3;
}

bool Frame::isNameWrite() const
{
    return isWrite() && devClass() == kClassSys && channel() == 0 && value() == 0;
}

QString Frame::describe() const
{
    // Frames the processor sent are labelled "reply", and received frames are labelled by type.
    const QString dir = !received ? QStringLiteral("reply")
        : isWrite()               ? QStringLiteral("write")
                                  : QStringLiteral("read");
    // A read is described by its header numbers alone, with no payload decoding.
    if (isRead())
        return QStringLiteral("read class %1 channel %2 item %3 value %4")
            .arg(devClass())
            .arg(channel())
            .arg(item())
            .arg(value());
    QString text = dir + QLatin1Char(' ') + itemText(devClass(), channel(), item(), payload());
    if (value() != 0)
        text += QStringLiteral(" (value %1)").arg(value());
    return text;
}

QList<Frame> FrameLog::readNew()
{
    QList<Frame> frames;
    QFile file(m_path);
    // A missing or unreadable log gives no frames and leaves the offset unchanged.
    if (!file.open(QIODevice::ReadOnly))
        return frames;
    // A file shorter than the bytes already consumed means the log was replaced, so reading starts
    // again at byte 0.
    if (file.size() < m_offset) // a new log: start again
        m_offset = 0;
    file.seek(m_offset);
    const QByteArray chunk = file.readAll();
    m_offset += chunk.size();
    m_partial += chunk;
    // Only text up to the last newline is parsed. Given "a\nb", line "a" is parsed and "b" waits
    // in m_partial for the next call.
    const int end = m_partial.lastIndexOf('\n');
    if (end < 0)
        return frames;
    const QList<QByteArray> lines = m_partial.left(end).split('\n');
    m_partial = m_partial.mid(end + 1);
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.split(' ');
        // Lines with fewer than three fields, or with a direction word other than recv or send,
        // are skipped.
        if (parts.size() < 3 || (parts.at(1) != "recv" && parts.at(1) != "send"))
            continue;
        Frame f;
        f.received = parts.at(1) == "recv";
        // The hex is taken from after the time, the direction word and their two spaces to the end
        // of the line, not from parts.at(2). fromHex skips the spaces, so hex written with spaces
        // between bytes still decodes.
        f.bytes = QByteArray::fromHex(line.mid(parts.at(0).size() + parts.at(1).size() + 2));
        // Dropping frames that are too short lets the header accessors index bytes 4 to 13 later
        // without checks.
        if (f.valid())
            frames << f;
    }
    return frames;
}

void DeviceImage::storeReply(const Frame &request, const Frame &reply)
{
    // Accepts only a received read with value 0 paired with a frame the processor sent, of type
    // 0x53, with the same class and channel. Items are not compared.
    if (!request.isRead() || reply.received || reply.type() != 0x53 || request.value() != 0
        || reply.devClass() != request.devClass() || reply.channel() != request.channel())
        return;
    const QByteArray p = reply.payload();
    // The whole output record is copied from the start of the payload. The channel bound keeps the
    // index within out.
    if (reply.devClass() == kClassOutput && reply.channel() < kOutputCount
        && p.size() >= int(sizeof(OutputRecord))) {
        std::memcpy(&out[reply.channel()], p.constData(), sizeof(OutputRecord));
    } else if (reply.devClass() == kClassSys && reply.channel() == 0) {
        // Only the first 13 payload bytes are kept as the name.
        name = p.left(13);
    } else if (reply.devClass() == kClassSys && sysFirstByte(reply.channel()) >= 0
               && p.size() >= 8) {
        // A system reply's first 8 bytes go to the span of the system item named by the channel.
        std::memcpy(sys + sysFirstByte(reply.channel()), p.constData(), 8);
    }
}

void DeviceImage::applyWrite(const Frame &write)
{
    // Only received writes with value 0 change the image.
    if (!write.isWrite() || write.value() != 0)
        return;
    const QByteArray p = write.payload();
    if (write.devClass() == kClassOutput && write.channel() < kOutputCount) {
        // A single item of exactly kItemSize bytes goes to its own slot; otherwise item 0 carrying
        // a whole record's bytes replaces the record.
        if (write.item() < kOutputItemCount && p.size() == kItemSize)
            std::memcpy(out[write.channel()].item(write.item()), p.constData(), kItemSize);
        else if (write.item() == 0 && p.size() == int(sizeof(OutputRecord)))
            std::memcpy(&out[write.channel()], p.constData(), sizeof(OutputRecord));
    } else if (write.devClass() == kClassSys && write.channel() == 0) {
        name = p.left(13);
    } else if (write.devClass() == kClassSys && sysFirstByte(write.channel()) >= 0
               && p.size() >= 8) {
        // As in storeReply, the channel selects the system span.
        std::memcpy(sys + sysFirstByte(write.channel()), p.constData(), 8);
    }
}

bool ItemWrite::operator==(const ItemWrite &o) const
{
    return devClass == o.devClass && channel == o.channel && item == o.item && payload == o.payload;
}

bool ItemWrite::operator<(const ItemWrite &o) const
{
    // Compares lexicographically by class, then channel, then item, then payload, giving a strict
    // order for sorting lists of writes.
    return std::tie(devClass, channel, item, payload)
        < std::tie(o.devClass, o.channel, o.item, o.payload);
}

QString ItemWrite::describe() const
{
    return itemText(devClass, channel, item, payload);
}

ItemWrite itemWriteOf(const Frame &write)
{
    // The frame's value byte is not carried into the ItemWrite.
    return {write.devClass(), write.channel(), write.item(), write.payload()};
}

QList<ItemWrite> writesBetween(const DeviceImage &from, const DeviceImage &to)
{
    QList<ItemWrite> writes;
    // System writes come first, in table order. Each puts the system item in the channel field
    // with item 0, which is the form applyWrite reads back.
    for (const SysItemSpan &s : kSysItems) {
        if (std::memcmp(from.sys + s.first, to.sys + s.first, 8) != 0)
            writes << ItemWrite{kClassSys, s.item, 0,
                                QByteArray(reinterpret_cast<const char *>(to.sys + s.first), 8)};
    }
    // Output writes follow, by channel and then by item, each carrying kItemSize bytes from `to`.
    // Names are not compared.
    for (int ch = 0; ch < kOutputCount; ++ch) {
        for (int id = 0; id < kOutputItemCount; ++id) {
            const uint8_t *a = from.out[ch].item(id);
            const uint8_t *b = to.out[ch].item(id);
            if (std::memcmp(a, b, kItemSize) != 0)
                writes << ItemWrite{kClassOutput, ch, id,
                                    QByteArray(reinterpret_cast<const char *>(b), kItemSize)};
        }
    }
    return writes;
}

bool renamesToCustom(const QList<ItemWrite> &writes)
{
    // Only output-class writes count here; a system write never makes this true.
    return std::any_of(writes.begin(), writes.end(), [](const ItemWrite &w) {
        return w.devClass == kClassOutput
            && (w.item < kBandCount || w.item == kOutCrossover || w.item == kOutMixA
                || w.item == kOutMixB || w.item == kOutFlags);
    });
}

} // namespace xsuite
