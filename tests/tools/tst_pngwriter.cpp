// The image generator's PNG writer: what a PNG reader gets back is the image
// drawn, alpha included, and the rows use only the filters that are cheap
// to undo.
#include "PngWriter.h"

#include <QPainter>
#include <QtEndian>
#include <QtTest>

#include "tst_main.h"

namespace {

// Draws a diagonal gradient with centred text over a transparent fill. With translucent false
// every stop is opaque and the fill covers the canvas, so no pixel is translucent even in an alpha
// format; with true the first stop has alpha 0 and the middle one 128.
QImage gradient(int w, int h, QImage::Format format, bool translucent)
{
    QImage img(w, h, format);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(30, 37, 45, translucent ? 0 : 255));
    g.setColorAt(0.5, QColor(53, 153, 255, translucent ? 128 : 255));
    g.setColorAt(1, QColor(54, 213, 54));
    p.fillRect(img.rect(), g);
    p.setPen(Qt::white);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("EQ 12"));
    return img;
}

// Fills pixels from a fixed-seed linear congruential generator, so every run gets the same image.
// Rows whose y is not a multiple of 3 are forced opaque; rows 0, 3, 6 and so on keep the
// generator's top byte as alpha, so their alpha varies.
QImage noise(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            img.setPixel(x, y, seed | (y % 3 ? 0xff000000u : 0u));
        }
    return img;
}

// The filter byte of every row, read from the IDAT data.
QList<int> rowFilters(const QByteArray &png, int *colourType)
{
    QByteArray idat;
    // Chunks start after the 8-byte PNG signature; each is a 4-byte big-endian length, a 4-byte
    // type, the data and a 4-byte CRC, hence the step of 12 plus the length.
    int pos = 8, w = 0, h = 0;
    while (pos + 8 <= png.size()) {
        const int len = int(qFromBigEndian<quint32>(png.constData() + pos));
        const QByteArray type = png.mid(pos + 4, 4);
        const QByteArray data = png.mid(pos + 8, len);
        if (type == "IHDR") {
            w = int(qFromBigEndian<quint32>(data.constData()));
            h = int(qFromBigEndian<quint32>(data.constData() + 4));
            *colourType = quint8(data.at(9));
        } else if (type == "IDAT") {
            idat += data;
        }
        pos += 12 + len;
    }
    // Colour type 2 is RGB and any other value is taken as RGBA, at 8 bits per sample; a row is
    // one filter byte and then its samples, so a 97-pixel RGBA row is 97 * 4 + 1 = 389 bytes.
    const int channels = *colourType == 2 ? 3 : 4;
    const int stride = w * channels + 1;
    // qUncompress wants the expected size as a 4-byte big-endian prefix before the zlib stream
    // that the IDAT chunks form together.
    QByteArray sized(4, '\0');
    qToBigEndian(quint32(stride * h), sized.data());
    const QByteArray raw = qUncompress(sized + idat);
    QList<int> filters;
    for (int y = 0; y < h && y * stride < raw.size(); ++y)
        filters << quint8(raw.at(y * stride));
    return filters;
}

} // namespace

class TestPngWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void nullImageWritesNothing();
};

void TestPngWriter::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("opaque");
    QTest::newRow("translucent, premultiplied")
        << gradient(97, 41, QImage::Format_ARGB32_Premultiplied, true) << false;
    QTest::newRow("opaque drawn on a transparent canvas")
        << gradient(64, 30, QImage::Format_ARGB32_Premultiplied, false) << true;
    QTest::newRow("opaque format") << gradient(33, 17, QImage::Format_RGB32, false) << true;
    QTest::newRow("noise with clear rows") << noise(23, 19) << false;
    QTest::newRow("one pixel") << QImage(1, 1, QImage::Format_RGB32) << true;
}

void TestPngWriter::roundTrip()
{
    QFETCH(QImage, image);
    QFETCH(bool, opaque);
    // The one-pixel image is built uninitialised, so it gets a known colour before it is compared.
    if (image.width() == 1)
        image.fill(QColor(1, 2, 3));
    const QByteArray png = encodePng(image);
    QImage back;
    QVERIFY(back.loadFromData(png, "PNG"));
    QCOMPARE(back.size(), image.size());
    QCOMPARE(back.hasAlphaChannel(), !opaque);
    // Both sides go through non-premultiplied ARGB32, so a premultiplied source and the decoded
    // image compare pixel for pixel.
    QCOMPARE(back.convertToFormat(QImage::Format_ARGB32),
             image.convertToFormat(QImage::Format_ARGB32));

    int colourType = -1;
    const QList<int> filters = rowFilters(png, &colourType);
    // Colour type 2 (RGB) is expected for every opaque row, including one drawn in a premultiplied
    // alpha format, and type 6 (RGBA) otherwise.
    QCOMPARE(colourType, opaque ? 2 : 6);
    QCOMPARE(filters.size(), image.height());
    // Filters 0 to 2 are None, Sub and Up; an Average or Paeth row fails here.
    for (int f : filters)
        QVERIFY2(f >= 0 && f <= 2, qPrintable(QString::number(f)));

    // Written to a file, the same bytes.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.png"));
    QVERIFY(writePng(image, file));
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), png);
}

void TestPngWriter::nullImageWritesNothing()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.png"));
    QVERIFY(encodePng(QImage()).isEmpty());
    QVERIFY(!writePng(QImage(), file));
    QVERIFY(!QFile::exists(file));
}

VX_TEST_MAIN(TestPngWriter, testmain::gui())
#include "tst_pngwriter.moc"
