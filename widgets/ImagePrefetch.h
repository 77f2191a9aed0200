#pragma once
// One image decoded on a worker thread while the GUI thread goes on (a
// window's background, started before its widgets are built). take() hands
// it out once, waiting for the worker if it is not done yet; an image that
// was not started, or was started for another path, is read at once.

#include <QImage>
#include <QPixmap>
#include <QString>

#include <future>

class ImagePrefetch
{
public:
    ImagePrefetch() = default;
    ImagePrefetch(const ImagePrefetch &) = delete;
    ImagePrefetch &operator=(const ImagePrefetch &) = delete;
    ~ImagePrefetch();

    void start(const QString &path);
    QPixmap take(const QString &path);

private:
    QString m_path;
    std::future<QImage> m_image;
};
