#pragma once
// The preset-file menu of the main window (the form's QB_File_Menu): open
// and save scene files (".ezqg", the current data) and whole-machine files
// (".ezqf", system settings, current data and the six stored presets).
// A load replaces the model and asks the link to send it; the whole-machine
// save first has the link read the six stored presets and writes the file
// when the last one arrived (SaveAllPresetFile, on the link's
// readOutAllData). While the data are locked both saves are refused with
// "数据已加密!": a file would carry the lock's password characters.

#include "edit/PresetEdit.h"
#include "files/PresetFile.h"

#include <QPushButton>

class QAction;
class QMenu;

class PresetFileBtn : public QPushButton
{
    Q_OBJECT

public:
    explicit PresetFileBtn(QWidget *parent = nullptr);

    // The whole-machine entries work only while a device is linked.
    void setLinkedActionsEnabled(bool enabled);
    void retranslateMenu();
    // Names the current data after the file (while linked) and has the
    // link write the name.
    void setEffectNameFromFile(const QString &path, bool whole);
    // The link went down: a whole-machine save still waiting for the read of
    // the stored presets will not happen. Its read is no longer asked for, so
    // no later link writes the file; true when there was one, which
    // showWholeSaveFailed() then tells the user.
    bool dropPendingWholeSave();
    void showWholeSaveFailed();

    QMenu *menu() const { return m_menu; }
    QString wholeMachinePath() const { return m_wholeMachinePath; }
    QString lastFolder() const { return m_lastFolder; }
    QAction *sceneOpenAction() const { return m_sceneOpen; }
    QAction *sceneSaveAction() const { return m_sceneSave; }
    QAction *wholeOpenAction() const { return m_wholeOpen; }
    QAction *wholeSaveAction() const { return m_wholeSave; }

signals:
    void updateControls(bool);
    void openRQP_Dlg();
    void updateEffName();

public slots:
    void popupmenu();
    void OnOpenSiglePreset();
    void OnSaveSiglePreset();
    void OnOpenAllPreset();
    void OnSaveAllPreset();
    void SaveAllPresetFile();
    void On_Open_ConfigPrint_Dlg();
    void OnLoadMCUPreset();
    void OnSaveMCUPreset();
    void OnDelMCUPreset();

private:
    void buildMenu();
    // The folder the dialogs start in: the last one, or the documents folder
    // when there is none or it is gone.
    QString dialogFolder();
    void rememberFolder(const QString &path);
    void runSlotDialog(int mode);
    // Opens the file as kind and, while linked, has it sent under its name;
    // false when the file was refused.
    bool openFile(const QString &path, PresetEdit::FileKind kind);

    QString m_wholeMachinePath;
    bool m_wholeSavePending = false;    // the read for a confirmed save runs
    const QString m_settingsKey = QStringLiteral("Preset_Path");
    QString m_lastFolder;
    const bool m_devicePresetEntries = false;
    QMenu *m_menu = nullptr;
    QAction *m_sceneSave = nullptr;
    QAction *m_wholeSave = nullptr;
    QAction *m_sceneOpen = nullptr;
    QAction *m_wholeOpen = nullptr;
    QAction *m_devLoad = nullptr;
    QAction *m_devSave = nullptr;
    QAction *m_devDelete = nullptr;
    PresetFile m_presetFile;
};
