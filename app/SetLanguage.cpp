/*
 * Keeps one translator in a lazily created instance. setLanguage installs it for English and
 * removes it for any other id. applyStartupLanguage reads the stored id and switches to English
 * for 0 or for the English id.
 */
#include "SetLanguage.h"

#include "records/DeviceData.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "UiGlobals.h"

#include <QCoreApplication>
#include <QTranslator>

const char *const SetLanguage::kEnglishFile = ":/Language/QT_English.qm";

SetLanguage::SetLanguage() : QObject(nullptr), m_translator(new QTranslator(nullptr))
{
}

SetLanguage *SetLanguage::getInstance()
{
    static SetLanguage *instance = new SetLanguage;
    return instance;
}

void SetLanguage::removeTranslator()
{
    if (m_installed) {
        QCoreApplication::removeTranslator(m_translator);
        m_installed = false;
    }
}

void SetLanguage::setLanguage(int id)
{
    // m_currentId starts at 0, so a first setLanguage(0) does nothing.
    if (id == m_currentId)
        return;
    if (id == kLanguageEnglish) {
        removeTranslator();
        // On a failed load the id stays unchanged, so a later call tries again.
        if (!m_translator->load(QString::fromLatin1(kEnglishFile)))
            return;
        m_installed = QCoreApplication::installTranslator(m_translator);
    } else {
        removeTranslator();
    }
    m_currentId = id;
    emit LanguageChaned();
}

int applyStartupLanguage()
{
    {
        const auto settings = openSettings(g_LangSettingsApp);
        g_LanguageId = settings->value(g_KeyLang).toInt();
    }
    SetLanguage *language = SetLanguage::getInstance();
    // Any other stored id leaves the source texts in place.
    if (g_LanguageId == 0) {
        g_LanguageId = kLanguageEnglish; // not written back
        language->setLanguage(kLanguageEnglish);
    } else if (g_LanguageId == kLanguageEnglish) {
        language->setLanguage(kLanguageEnglish);
    }
    return g_LanguageId;
}
