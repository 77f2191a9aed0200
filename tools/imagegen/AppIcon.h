#pragma once
// The program's icon for the desktop (menus, docks, software centres), in
// the skin's look, at a given square size in pixels.

#include <QImage>

QImage drawAppIcon(int size);
