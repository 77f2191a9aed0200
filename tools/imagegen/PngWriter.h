#pragma once
// Writes an image as a PNG file that is quick to decode: rows are filtered
// with None, Sub or Up only (the program decodes every image at start, and
// the Average and Paeth filters cost several times more per byte to undo),
// and an image without any transparent pixel is written without alpha.
// The pixels read back are those of the image.

#include <QByteArray>
#include <QImage>
#include <QString>

QByteArray encodePng(const QImage& image);
bool writePng(const QImage& image, const QString& file);
