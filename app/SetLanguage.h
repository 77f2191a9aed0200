#pragma once
// The language switch: installs or removes the English translation and tells
// the windows to re-translate themselves.

#include <QObject>

class QTranslator;

class SetLanguage : public QObject
{
    Q_OBJECT

public:
    // The process-wide instance, created on the first call and never destroyed.
    static SetLanguage *getInstance();

    // kLanguageEnglish installs ":/Language/QT_English.qm", any other id shows
    // the source texts. Emits LanguageChaned() when the language switched;
    // nothing happens for the current id or when the translation fails to load.
    void setLanguage(int id);

    int currentId() const { return m_currentId; }
    bool isTranslatorInstalled() const { return m_installed; }

    static const char *const kEnglishFile;

signals:
    void LanguageChaned();

private:
    SetLanguage();
    void removeTranslator();

    QTranslator *m_translator;
    int m_currentId = 0;
    bool m_installed = false;
};

// Start-up steps after the skin: reads "Setting"/"Lang" into g_LanguageId and
// installs the English translation when it is missing (0) or 1. Returns the id.
int applyStartupLanguage();
