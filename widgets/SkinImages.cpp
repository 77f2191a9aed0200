#include "SkinImages.h"

#include <QCoreApplication>
#include <QHash>

namespace {

QHash<QString, QPixmap> *s_images = nullptr;

// Pixmaps must not outlive the application object.
void dropImages()
{
    delete s_images;
    s_images = nullptr;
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
        it = s_images->insert(path, QPixmap(path));
    return it.value();
}
