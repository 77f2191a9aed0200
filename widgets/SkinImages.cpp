#include "SkinImages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

QHash<QString, QPixmap> *s_images = nullptr;

// Pixmaps must not outlive the application object.
void dropImages()
{
    delete s_images;
    s_images = nullptr;
}

// Skin images are PNG files named without their extension: that file is
// tried first, so that the image reader need not try the extension of every
// format it knows. Any other name loads as the reader finds it.
QPixmap readImage(const QString &path)
{
    if (QFileInfo(path).suffix().isEmpty()) {
        const QString png = path + QLatin1String(".png");
        QPixmap image;
        if (QFile::exists(png) && image.load(png, "PNG"))
            return image;
    }
    return QPixmap(path);
}

} // namespace

QPixmap skinImage(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    if (!path.startsWith(QLatin1String(":/")))
        return QPixmap(path);
    if (!s_images) {
        s_images = new QHash<QString, QPixmap>;
        qAddPostRoutine(dropImages);
    }
    auto it = s_images->constFind(path);
    if (it == s_images->constEnd())
        it = s_images->insert(path, readImage(path));
    return it.value();
}
