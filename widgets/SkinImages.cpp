#include "SkinImages.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

QHash<QString, QPixmap> *s_images = nullptr;
int s_unlisted = 0;       // decoded by skinImage() without being queued

// The prefetch worker's state, shared with the GUI thread under its mutex.
struct Prefetch {
    std::mutex mutex;
    std::condition_variable decoded;
    QStringList queue;              // not started yet, in order
    QString working;                // the image the worker decodes now
    QHash<QString, QImage> ready;   // decoded, not yet asked for
    bool running = false;
    std::thread thread;
};

Prefetch &prefetch()
{
    static Prefetch *const state = new Prefetch;
    return *state;
}

// Ends the worker once it has finished the image it is on.
void stopWorker()
{
    Prefetch &p = prefetch();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        p.queue.clear();
    }
    if (p.thread.joinable())
        p.thread.join();
}

// Pixmaps must not outlive the application object.
void dropImages()
{
    stopWorker();
    prefetch().ready.clear();
    delete s_images;
    s_images = nullptr;
}

void ensureImages()
{
    if (!s_images) {
        s_images = new QHash<QString, QPixmap>;
        qAddPostRoutine(dropImages);
    }
}

// Skin images are PNG files named without their extension: that file is
// tried first, so that the image reader need not try the extension of every
// format it knows. Any other name loads as the reader finds it. Thread-safe.
QImage readImage(const QString &path)
{
    if (QFileInfo(path).suffix().isEmpty()) {
        const QString png = path + QLatin1String(".png");
        QImage image;
        if (QFile::exists(png) && image.load(png, "PNG"))
            return image;
    }
    return QImage(path);
}

void runWorker()
{
    Prefetch &p = prefetch();
    std::unique_lock<std::mutex> lock(p.mutex);
    while (!p.queue.isEmpty()) {
        p.working = p.queue.takeFirst();
        const QString path = p.working;
        lock.unlock();
        QImage image = readSkinImage(path);
        lock.lock();
        p.ready.insert(path, std::move(image));
        p.working.clear();
        p.decoded.notify_all();
    }
    p.running = false;
}

// The worker's image of path, waiting for it while the worker is on it.
// False when the worker has not decoded it and will not: a queued image the
// worker has not started leaves the queue, its caller decodes it.
bool takePrefetched(const QString &path, QImage *image, bool *queued)
{
    Prefetch &p = prefetch();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (;;) {
        auto it = p.ready.find(path);
        if (it != p.ready.end()) {
            *image = std::move(it.value());
            p.ready.erase(it);
            return true;
        }
        if (p.working != path)
            break;
        p.decoded.wait(lock);
    }
    *queued = p.queue.removeOne(path);
    return false;
}

} // namespace

QPixmap skinImage(const QString &path)
{
    if (path.isEmpty())
        return QPixmap();
    if (!path.startsWith(QLatin1String(":/")))
        return QPixmap(path);
    ensureImages();
    auto it = s_images->constFind(path);
    if (it == s_images->constEnd()) {
        QImage image;
        bool queued = false;
        if (!takePrefetched(path, &image, &queued)) {
            image = readSkinImage(path);
            if (!queued)
                ++s_unlisted;
        }
        it = s_images->insert(path, QPixmap::fromImage(std::move(image)));
    }
    return it.value();
}

QImage readSkinImage(const QString &path)
{
    QImage image = readImage(path);
    if (image.hasAlphaChannel() && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}

void prefetchSkinImages(const QStringList &paths)
{
    ensureImages();
    Prefetch &p = prefetch();
    std::unique_lock<std::mutex> lock(p.mutex);
    for (const QString &path : paths) {
        if (path.startsWith(QLatin1String(":/")) && !s_images->contains(path)
            && !p.queue.contains(path) && !p.ready.contains(path) && p.working != path)
            p.queue << path;
    }
    if (p.running || p.queue.isEmpty())
        return;
    // A worker that ran out of work has ended; it is joined before the next.
    if (p.thread.joinable()) {
        lock.unlock();
        p.thread.join();
        lock.lock();
    }
    p.running = true;
    p.thread = std::thread(runWorker);
}

SkinImageCounts skinImageCounts()
{
    Prefetch &p = prefetch();
    std::lock_guard<std::mutex> lock(p.mutex);
    SkinImageCounts counts;
    counts.unlisted = s_unlisted;
    counts.prefetchedWaiting = p.ready.size() + p.queue.size() + (p.working.isEmpty() ? 0 : 1);
    return counts;
}

void clearSkinImages()
{
    stopWorker();
    prefetch().ready.clear();
    if (s_images)
        s_images->clear();
    s_unlisted = 0;
}
