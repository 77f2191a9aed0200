#pragma once
// Process-wide presentation state shared by every window: the UI scale factor
// and the language id, the skin's image prefixes and the style strings the kit
// applies. GUI thread only.

#include <QString>

class QWidget;

// Image prefixes of the current skin, set by the theme at start-up.
extern QString g_ThemeRoot;         // ":/Theme/" until a skin is applied
extern QString g_ThemePublic;
extern QString g_ThemeOutput;
extern QString g_ThemeInputMusic;
extern QString g_ThemeButton;
// Style sheets the number fields apply on focus changes.
extern const QString g_TransparentStyle;
extern const QString g_SpinBlurStyle;

enum LanguageId {
    kLanguageEnglish = 1, // English translation installed (also the default)
    kLanguageChinese = 2, // the source texts, no translator
};

// Every window multiplies its child geometry, its own size, font pixel sizes
// and the style sheet's pixel values by this factor.
extern float g_UiScale;

// The language id read at start-up and written by the options menu. Widgets
// pick their Chinese image variants when it equals kLanguageChinese.
extern int g_LanguageId;

// True when the Chinese variants ("CH_") of language-dependent images apply.
bool isChineseUi();

// Scales a built window by g_UiScale: every descendant widget is resized to
// its size times the factor and moved to its position times the factor (each
// value truncated to whole pixels), then the window itself is resized.
void applyUiScale(QWidget *window);
