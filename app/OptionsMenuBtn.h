#pragma once
// The options menu of the main window (the form's QB_Option_Menu): switch
// the interface language, update the firmware, restore the factory
// settings, choose the power-on source and show the about box. Each entry
// only starts the dialog that does the work, or asks the main window (which
// connects the requests below where it builds the menu).

#include <QPointer>
#include <QPushButton>

class QAction;
class QMenu;
class UpgradeDlg;

class OptionsMenuBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit OptionsMenuBtn(QWidget *parent = nullptr);

    // The entries' texts in the current language; the main window calls it
    // on every language change.
    void retranslateMenu();
    void closeUpgradeDialog();

    QMenu *menu() const { return m_menu; }
    QAction *languageAction() const { return m_language; }
    QAction *upgradeAction() const { return m_upgrade; }
    QAction *factoryResetAction() const { return m_factoryReset; }
    QAction *defaultSourceAction() const { return m_defaultSource; }
    QAction *aboutAction() const { return m_about; }
    // The update dialog while it is open, else null.
    UpgradeDlg *upgradeDialog() const;

signals:
    void openUpgradeDlg();
    // The update dialog prepared an image: the upgrade runs with its
    // progress window.
    void upgradeRequested();
    // The update dialog drops the link, without a message, before it looks
    // for the devices; served before the call returns.
    void linkDropRequested();
    // The user confirmed the reset while a device is linked.
    void factoryResetRequested();
    void defaultSourceRequested();
    void aboutRequested();
    void advancedRequested();
    // The access code was accepted.
    void phaseControlsUnlocked();

public slots:
    void popupmenu();
    void ResetFactoryFunc();
    void ShowAboutDlg();
    void On_Open_DefaultSource_Dlg();
    void On_Open_Language_Dlg();
    void On_Open_Upgrade_Dlg();
    void SLOT_Show_UpgradeProcess();
    // The advanced options dialog: no entry leads here.
    void On_Open_Advanced_Dlg();
    // Access-code mode of the password dialog: no entry leads here.
    void On_Open_EncryPWD_Dlg();

private:
    QMenu *m_menu = nullptr;
    QAction *m_upgrade = nullptr;
    QAction *m_factoryReset = nullptr;
    QAction *m_about = nullptr;
    QAction *m_language = nullptr;
    QAction *m_defaultSource = nullptr;
    QAction *m_proAction = nullptr;     // the access-code entry; never created
    QPointer<UpgradeDlg> m_upgradeDialog;
};
