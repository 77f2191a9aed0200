/*
 * Defines the shared presentation globals and scales a built window's geometry by g_UiScale.
 */
#include "UiGlobals.h"

#include <QWidget>

QString g_ThemeRoot = QStringLiteral(":/Theme/");
QString g_ThemePublic;
QString g_ThemeOutput;
QString g_ThemeInputMusic;
QString g_ThemeButton;
const QString g_TransparentStyle = QStringLiteral("background:transparent");
const QString g_SpinBlurStyle = QStringLiteral("background:transparent");

float g_UiScale = 1.0f;
int g_LanguageId = kLanguageEnglish;

bool isChineseUi()
{
    return g_LanguageId == kLanguageChinese;
}

static int scaled(int v)
{
    // Truncates toward zero: at a scale of 1.5, 101 becomes 151.
    return int(v * g_UiScale);
}

void applyUiScale(QWidget *window)
{
    if (!window)
        return;
    // findChildren is recursive, so nested widgets are scaled too, each relative to its own
    // parent; calling this twice scales twice.
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        w->resize(scaled(w->width()), scaled(w->height()));
        w->move(scaled(w->x()), scaled(w->y()));
    }
    window->resize(scaled(window->width()), scaled(window->height()));
}
