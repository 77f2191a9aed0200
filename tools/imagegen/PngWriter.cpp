/*
 * Encodes a QImage as a PNG byte stream and writes it to disk. encodePng flattens each row to RGB
 * or RGBA bytes and prefixes it with the cheapest of the None, Sub and Up filters. The filtered
 * rows are deflated with qCompress, and the result is wrapped in IHDR, IDAT and IEND chunks built
 * by appendChunk. writePng goes through QSaveFile, so a failed write leaves any existing file in
 * place.
 */
#include "PngWriter.h"

#include <QSaveFile>
#include <QtEndian>
#include <cstdlib>

namespace {

quint32 crc32(const QByteArray& bytes)
{
    // The standard table-driven CRC-32 that PNG chunks use. The table is built once, on the first
    // call, and kept for all later calls.
    static quint32 table[256];
    static bool ready = false;
    if (!ready) {
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        ready = true;
    }
    quint32 c = 0xffffffffu;
    for (const char b : bytes)
        c = table[(c ^ quint8(b)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void appendU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// A chunk is its data length, then the type and data, then a CRC. The CRC covers the type and data
// but not the length, which is why body is built on its own first.
void appendChunk(QByteArray& out, const char type[4], const QByteArray& data)
{
    appendU32(out, quint32(data.size()));
    QByteArray body(type, 4);
    body += data;
    out += body;
    appendU32(out, crc32(body));
}

bool isOpaque(const QImage& argb)
{
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

// Sum of the filtered bytes read as signed: the usual measure of how well
// a row will compress.
long cost(const QByteArray& row)
{
    long sum = 0;
    for (const char b : row)
        sum += std::abs(int(qint8(b)));
    return sum;
}

} // namespace

QByteArray encodePng(const QImage& image)
{
    if (image.isNull())
        return {};
    // The format is straight, not premultiplied, ARGB, because PNG stores unassociated alpha.
    // Reading premultiplied pixels here would darken semi-transparent edges.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const bool opaque = isOpaque(argb);
    const int channels = opaque ? 3 : 4;
    const int w = argb.width();
    const int h = argb.height();
    const int stride = w * channels;

    QByteArray raw;
    raw.reserve((stride + 1) * h);
    // previous starts as zeros, so for the first row the Up filter equals None.
    QByteArray previous(stride, '\0');
    QByteArray current(stride, '\0');
    QByteArray sub(stride, '\0');
    QByteArray up(stride, '\0');
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        char* c = current.data();
        for (int x = 0; x < w; ++x) {
            c[x * channels] = char(qRed(row[x]));
            c[x * channels + 1] = char(qGreen(row[x]));
            c[x * channels + 2] = char(qBlue(row[x]));
            if (!opaque)
                c[x * channels + 3] = char(qAlpha(row[x]));
        }
        for (int i = 0; i < stride; ++i) {
            // Sub subtracts the same channel of the pixel before. The first pixel of a row
            // subtracts 0; the arithmetic wraps modulo 256, as the PNG filters require.
            const int left = i >= channels ? quint8(c[i - channels]) : 0;
            sub[i] = char(quint8(c[i]) - left);
            up[i] = char(quint8(c[i]) - quint8(previous[i]));
        }
        const long none = cost(current), bySub = cost(sub), byUp = cost(up);
        // Ties go to None first and then to Sub, so a row that costs the same under every filter
        // is stored unfiltered.
        if (none <= bySub && none <= byUp) {
            raw.append('\0');
            raw += current;
        } else if (bySub <= byUp) {
            raw.append('\1');
            raw += sub;
        } else {
            raw.append('\2');
            raw += up;
        }
        // After the swap, current holds the old row, but the next iteration overwrites all of its
        // stride bytes before they are read.
        std::swap(previous, current);
    }

    QByteArray header;
    appendU32(header, quint32(w));
    appendU32(header, quint32(h));
    header.append(char(8));                  // bits per sample
    header.append(char(opaque ? 2 : 6));     // RGB or RGB with alpha
    header.append(char(0));                  // deflate
    header.append(char(0));                  // adaptive filtering
    header.append(char(0));                  // not interlaced

    // qCompress gives a zlib stream behind a 4-byte length.
    const QByteArray zlib = qCompress(raw, 9).mid(4);

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", zlib);
    appendChunk(out, "IEND", QByteArray());
    return out;
}

bool writePng(const QImage& image, const QString& file)
{
    const QByteArray bytes = encodePng(image);
    if (bytes.isEmpty())
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(bytes);
    // commit() returns false if any write failed, and in that case the target file is not
    // replaced.
    return out.commit();
}
