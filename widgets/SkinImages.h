#pragma once
// The skin's images, decoded once per process. Skin images are embedded
// resources that cannot change while the program runs, so every widget that
// names the same image shares one decoded copy (QPixmap is implicitly
// shared) instead of decoding it again; a name that finds no image is
// remembered as well. The process-wide pixmap cache stays as small as the
// buttons and sliders set it. A path outside the resources (":/") is read
// anew on every call. GUI thread only.

#include <QPixmap>
#include <QString>

QPixmap skinImage(const QString &path);
