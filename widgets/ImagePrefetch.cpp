#include "ImagePrefetch.h"

#include <QImageReader>

namespace {

// The worker also converts to the format a pixmap keeps, so that making the
// pixmap on the GUI thread copies nothing.
QImage decode(const QString &path)
{
    QImage image = QImageReader(path).read();
    if (image.hasAlphaChannel() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

} // namespace

ImagePrefetch::~ImagePrefetch()
{
    if (m_image.valid())
        m_image.wait();
}

void ImagePrefetch::start(const QString &path)
{
    if (m_image.valid())
        m_image.wait();
    m_path = path;
    m_image = std::async(std::launch::async, decode, path);
}

QPixmap ImagePrefetch::take(const QString &path)
{
    if (m_image.valid() && m_path == path) {
        QImage image = m_image.get();
        m_path.clear();
        return QPixmap::fromImage(std::move(image));
    }
    return QPixmap(path);
}
