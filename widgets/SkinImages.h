#pragma once
// The skin's images, decoded once per process. Skin images are embedded
// resources that cannot change while the program runs, so every widget that
// names the same image shares one decoded copy (QPixmap is implicitly
// shared) instead of decoding it again; a name that finds no image is
// remembered as well. The process-wide pixmap cache stays as small as the
// buttons and sliders set it. A path outside the resources (":/") is read
// anew on every call. GUI thread only.
//
// A window that knows which images it is about to ask for can have them
// decoded on a worker thread while it builds its widgets: skinImage() then
// takes an image from the worker, waiting for it if the worker is on it, and
// decodes one the worker has not started yet itself.

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QStringList>

QPixmap skinImage(const QString &path);

// A skin image decoded into the format a pixmap keeps, so that making the
// pixmap from it copies nothing. Any thread.
QImage readSkinImage(const QString &path);

// Queues these resource images for the worker, in this order; names already
// decoded or queued are skipped.
void prefetchSkinImages(const QStringList &paths);

// For tests: how many images skinImage() decoded that were never queued for
// the worker, and how many queued images wait for a skinImage() call;
// clearSkinImages() forgets every decoded and queued image.
struct SkinImageCounts {
    int unlisted = 0;
    int prefetchedWaiting = 0;
};
SkinImageCounts skinImageCounts();
void clearSkinImages();
