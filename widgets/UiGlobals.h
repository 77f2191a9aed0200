#pragma once
// Process-wide presentation state shared by every window: the UI scale factor
// and the language id. The skin's image prefixes (g_ThemeRoot, g_ThemeButton,
// ...) live with the other process-wide strings in DeviceData.h.

class QWidget;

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
