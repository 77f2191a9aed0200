/*
 * Pops up a menu below the button whose five entries switch the language, run the firmware update
 * dialog, confirm a factory reset, and ask by signal for the default source or the about box. The
 * language switch writes the new id to the settings only after the translation has loaded. The
 * update dialog runs modally with m_upgradeDialog pointing at it; when it reports a prepared
 * image, upgradeRequested goes out and a timer closes the dialog a second later. A confirmed reset
 * is requested after a short delay if a device is still linked.
 */
#include "OptionsMenuBtn.h"

#include "records/DeviceData.h"
#include "EncryPwd_Dlg.h"
#include "link/HID_UsbTool.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "QMsgBox.h"
#include "SetLanguage.h"
#include "UiGlobals.h"
#include "UpgradeDlg.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {
constexpr int kMessageMs = 2200;
constexpr int kFactoryResetDelayMs = 200;
constexpr int kUpgradeDialogCloseMs = 1000;
} // namespace

OptionsMenuBtn::OptionsMenuBtn(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    m_menu = new QMenu(this);
    m_upgrade = new QAction(this);
    m_factoryReset = new QAction(this);
    m_about = new QAction(this);
    m_language = new QAction(this);
    m_defaultSource = new QAction(this);
    m_menu->addAction(m_language);
    m_menu->addAction(m_upgrade);
    m_menu->addAction(m_factoryReset);
    m_menu->addAction(m_defaultSource);
    m_menu->addAction(m_about);
    retranslateMenu();

    connect(m_language, &QAction::triggered, this, &OptionsMenuBtn::On_Open_Language_Dlg);
    connect(m_upgrade, &QAction::triggered, this, &OptionsMenuBtn::On_Open_Upgrade_Dlg);
    connect(m_factoryReset, &QAction::triggered, this, &OptionsMenuBtn::ResetFactoryFunc);
    connect(m_defaultSource, &QAction::triggered, this, &OptionsMenuBtn::On_Open_DefaultSource_Dlg);
    connect(m_about, &QAction::triggered, this, &OptionsMenuBtn::ShowAboutDlg);
    connect(this, &QPushButton::clicked, this, &OptionsMenuBtn::popupmenu);
}

void OptionsMenuBtn::retranslateMenu()
{
    // Always the other language, in its own words.
    m_language->setText(tr("English"));
    m_upgrade->setText(tr("固件更新"));
    m_factoryReset->setText(tr("恢复出厂设置"));
    m_defaultSource->setText(tr("开机默认音源"));
    m_about->setText(tr("关于"));
}

UpgradeDlg *OptionsMenuBtn::upgradeDialog() const
{
    return m_upgradeDialog.data();
}

void OptionsMenuBtn::closeUpgradeDialog()
{
    if (m_upgradeDialog)
        m_upgradeDialog->close();
}

void OptionsMenuBtn::popupmenu()
{
    // exec blocks until an entry is chosen or the menu is dismissed; a chosen entry's slot runs
    // from inside this call.
    m_menu->exec(mapToGlobal(QPoint(0, height())));
}

void OptionsMenuBtn::On_Open_Language_Dlg()
{
    const int previous = g_LanguageId;
    // A toggle: Chinese goes to English, and any other id goes to Chinese.
    const int target = g_LanguageId == kLanguageChinese ? kLanguageEnglish : kLanguageChinese;
    // The windows re-translate during the switch and read the id then.
    g_LanguageId = target;
    SetLanguage *language = SetLanguage::getInstance();
    language->setLanguage(target);
    if (language->currentId() != target) {
        // The translation did not load: the old language stays, and so
        // does the stored id.
        g_LanguageId = previous;
        return;
    }
    const auto settings = openSettings(g_LangSettingsApp);
    settings->setValue(g_KeyLang, g_LanguageId);
}

void OptionsMenuBtn::On_Open_Upgrade_Dlg()
{
    auto *dlg = new UpgradeDlg(nullptr);
    m_upgradeDialog = dlg;
    // Queued, so the slot runs from the event loop that exec below keeps running, after the
    // dialog's emitting code has returned.
    connect(dlg, &UpgradeDlg::openProcess, this, &OptionsMenuBtn::SLOT_Show_UpgradeProcess,
            Qt::QueuedConnection);
    connect(dlg, &UpgradeDlg::linkDropRequested, this, &OptionsMenuBtn::linkDropRequested);
    dlg->exec();
    dlg->deleteLater();
    // exec has returned here; clearing the pointer makes closeUpgradeDialog and upgradeDialog see
    // no dialog while deleteLater is pending.
    m_upgradeDialog = nullptr;
}

void OptionsMenuBtn::SLOT_Show_UpgradeProcess()
{
    // Closing after 1000 ms ends the dialog's exec in On_Open_Upgrade_Dlg; if it has already
    // closed, the cleared QPointer makes the timed call do nothing.
    QTimer::singleShot(kUpgradeDialogCloseMs, this, &OptionsMenuBtn::closeUpgradeDialog);
    emit upgradeRequested();
}

void OptionsMenuBtn::ResetFactoryFunc()
{
    // A zero result from the question ends here, before the link is checked.
    if (!showMessage(tr("是否恢复出厂设置？"), kMsgWarning, kButtonsYesNo, 0))
        return;
    if (!g_Linked) {
        showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    // The reset starts after the question has gone; the device may have
    // gone by then too.
    QTimer::singleShot(kFactoryResetDelayMs, this, [this] {
        if (!g_Linked) {
            showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, kMessageMs);
            return;
        }
        emit factoryResetRequested();
    });
}

void OptionsMenuBtn::On_Open_DefaultSource_Dlg()
{
    emit defaultSourceRequested();
}

void OptionsMenuBtn::ShowAboutDlg()
{
    emit aboutRequested();
}

void OptionsMenuBtn::On_Open_Advanced_Dlg()
{
    if (g_Locked) {
        showMessage(tr("数据已加密!"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    emit advancedRequested();
}

void OptionsMenuBtn::On_Open_EncryPWD_Dlg()
{
    if (g_Locked) {
        showMessage(tr("数据已加密!"), kMsgWarning, kButtonsOk, kMessageMs);
        return;
    }
    EncryPwd_Dlg dlg(nullptr);
    dlg.setMode(kPasswordAccessCode);
    if (dlg.exec() == QDialog::Accepted) {
        if (m_proAction)
            m_proAction->setEnabled(false);
        // Only an accepted code disables m_proAction, when it is set, and unlocks the phase
        // controls.
        emit phaseControlsUnlocked();
    }
}
