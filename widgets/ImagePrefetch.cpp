/*
 * Runs readSkinImage on a std::async thread and hands the result out once, as a pixmap, on the
 * calling thread.
 */
#include "ImagePrefetch.h"

#include "SkinImages.h"

ImagePrefetch::~ImagePrefetch()
{
    if (m_image.valid())
        m_image.wait();
}

void ImagePrefetch::start(const QString &path)
{
    // The earlier read finishes before its future is replaced.
    if (m_image.valid())
        m_image.wait();
    m_path = path;
    m_image = std::async(std::launch::async, readSkinImage, path);
}

QPixmap ImagePrefetch::take(const QString &path)
{
    QImage image;
    if (m_image.valid() && m_path == path) {
        image = m_image.get();
        m_path.clear();
    } else {
        image = readSkinImage(path);
    }
    return QPixmap::fromImage(std::move(image));
}
