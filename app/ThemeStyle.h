#pragma once
// Skins: the application style sheet and the image-folder prefixes.

#include "UiGlobals.h"
#include <QList>
#include <QString>
#include <QStringList>

// Each skin: id (decimal text), folder, display name, thumbnail folder.
extern QList<QStringList> g_ThemeTable;     // GUI thread only, like g_ThemeId
// The skin applied at start.
extern int g_ThemeId;

// Applies the skin whose id equals themeId: installs ":/Theme/<folder>/MainStyle.qss"
// as the application style sheet (pixel values scaled by g_UiScale) and sets
// g_ThemeRoot, g_ThemePublic, g_ThemeOutput, g_ThemeInputMusic and
// g_ThemeButton. An unknown id changes nothing.
void setThemeStyle(const int &themeId);

// Makes the application font the font the installed style sheet gives a
// plain widget (setThemeStyle does it after installing the sheet).
void adoptSheetFont();

// Multiplies every decimal number directly followed by "px" by the factor,
// rounded to the nearest integer; only the digits change, so a sign stays.
QString scaleStyleSheetPixels(const QString &sheet, double factor);

// Start-up steps before the main dialog: UTF-8 as the locale codec, the
// organisation and application names, and the skin g_ThemeId. Needs the
// application object.
void initApplicationLook();
