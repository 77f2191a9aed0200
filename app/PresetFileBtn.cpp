/*
 * Offers a menu for scene and whole-machine preset files on the computer, plus device-preset
 * entries when m_devicePresetEntries is set. A scene is opened through PresetEdit::loadPresetFile,
 * with m_presetFile doing the reading, and is saved straight from m_presetFile. A whole-machine
 * save takes two steps: OnSaveAllPreset records the path and raises the read-all request, then
 * SaveAllPresetFile writes the file to that path. dropPendingWholeSave withdraws a request that is
 * still pending. Saves are refused while the data are locked, and each chosen file's folder is
 * stored as the next dialog's start.
 */
#include "PresetFileBtn.h"

#include "records/DeviceData.h"
#include "DialogFolder.h"
#include "link/HID_UsbTool.h"
#include "MCUPreset_Load_Save_Dlg.h"
#include "edit/PresetEdit.h"
#include "records/ProductStrings.h"
#include "files/ProgramSettings.h"
#include "QMsgBox.h"
#include "records/RequestFlags.h"
#include "edit/ShellEdit.h"
#include "TARNEX.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QShortcut>

namespace {

constexpr int kMessageMs = 2200;

void raiseFlag(bool &flag)
{
    ShellEdit::raiseRequest(flag);
}

// A name typed without an extension gets the filter's.
QString withExtension(const QString &path, const QString &ext)
{
    // An empty path stays empty; "mix" gets the extension appended, while "mix.bak" is kept as
    // typed.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + ext;
}

// A preset file carries the data with the lock's password characters in
// the open: while the data are locked, no file is saved.
bool refusedWhileLocked()
{
    if (!g_Locked)
        return false;
    showMessage(QCoreApplication::translate("TARNEX", "数据已加密!"), kMsgWarning, kButtonsOk,
                kMessageMs);
    return true;
}

} // namespace

PresetFileBtn::PresetFileBtn(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    buildMenu();
}

void PresetFileBtn::buildMenu()
{
    m_menu = new QMenu(this);
    m_sceneSave = new QAction(this);
    m_wholeSave = new QAction(this);
    m_sceneOpen = new QAction(this);
    m_wholeOpen = new QAction(this);
    // Only the device entries depend on the flag, and they go above the file entries; when the
    // flag is false they are not created.
    if (m_devicePresetEntries) {
        m_devLoad = new QAction(this);
        m_devSave = new QAction(this);
        m_devDelete = new QAction(this);
        m_menu->addAction(m_devLoad);
        m_menu->addAction(m_devSave);
        m_menu->addAction(m_devDelete);
        connect(m_devLoad, &QAction::triggered, this, &PresetFileBtn::OnLoadMCUPreset);
        connect(m_devSave, &QAction::triggered, this, &PresetFileBtn::OnSaveMCUPreset);
        connect(m_devDelete, &QAction::triggered, this, &PresetFileBtn::OnDelMCUPreset);
    }
    m_sceneSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_sceneOpen->setShortcut(QKeySequence::Open);
    m_menu->addAction(m_sceneOpen);
    m_menu->addAction(m_sceneSave);
    m_menu->addAction(m_wholeOpen);
    m_menu->addAction(m_wholeSave);
    retranslateMenu();

    connect(this, &QPushButton::clicked, this, &PresetFileBtn::popupmenu);
    connect(m_sceneOpen, &QAction::triggered, this, &PresetFileBtn::OnOpenSiglePreset);
    connect(m_sceneSave, &QAction::triggered, this, &PresetFileBtn::OnSaveSiglePreset);
    connect(m_wholeOpen, &QAction::triggered, this, &PresetFileBtn::OnOpenAllPreset);
    connect(m_wholeSave, &QAction::triggered, this, &PresetFileBtn::OnSaveAllPreset);

    // These QShortcuts let Ctrl+S and Ctrl+O act anywhere in the button's window while the menu is
    // closed; the actions' own shortcuts show the keys in the menu.
    auto *save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    save->setContext(Qt::WindowShortcut);
    connect(save, &QShortcut::activated, this, &PresetFileBtn::OnSaveSiglePreset);
    auto *open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, &PresetFileBtn::OnOpenSiglePreset);

    setLinkedActionsEnabled(true);
    const auto settings = openSettings(g_FileSettingsApp);
    // m_settingsKey picks this button's entry, and the stored folder then passes through
    // dialogStartFolder by way of dialogFolder.
    m_lastFolder = settings->value(m_settingsKey).toString();
    dialogFolder();
}

void PresetFileBtn::setLinkedActionsEnabled(bool enabled)
{
    // The device actions may not exist, so null entries are skipped.
    for (QAction *a : {m_wholeOpen, m_wholeSave, m_devLoad, m_devSave, m_devDelete}) {
        if (a)
            a->setEnabled(enabled);
    }
}

void PresetFileBtn::retranslateMenu()
{
    m_sceneOpen->setText(tr("加载 电脑上场景文件"));
    m_sceneSave->setText(tr("另存为 电脑上场景文件"));
    m_wholeOpen->setText(tr("加载 整机场景"));
    m_wholeSave->setText(tr("保存 整机场景"));
    if (m_devicePresetEntries) {
        m_devLoad->setText(tr("加载 机器预置场景"));
        m_devSave->setText(tr("另存为 机器预置场景"));
        m_devDelete->setText(tr("删除 机器预置场景"));
    }
}

QString PresetFileBtn::dialogFolder()
{
    // Every file dialog starts from the folder returned here, and the result is kept for the next
    // dialog.
    m_lastFolder = dialogStartFolder(m_lastFolder);
    return m_lastFolder;
}

void PresetFileBtn::rememberFolder(const QString &path)
{
    // The file's absolute folder, so /data/a.ext gives /data; it is written to the settings at
    // once.
    m_lastFolder = QFileInfo(path).absolutePath();
    const auto settings = openSettings(g_FileSettingsApp);
    settings->setValue(m_settingsKey, m_lastFolder);
}

void PresetFileBtn::popupmenu()
{
    m_menu->exec(mapToGlobal(QPoint(0, height())));
}

void PresetFileBtn::setEffectNameFromFile(const QString &path, bool whole)
{
    Q_UNUSED(whole);    // both extensions are five characters long
    // Without a link the current data are not renamed and no updateEffName is emitted.
    if (!g_Linked)
        return;
    PresetEdit::nameCurrentData(PresetEdit::nameFromFilePath(path));
    emit updateEffName();
}

void PresetFileBtn::OnOpenSiglePreset()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("打开电脑上的场景文件"),
                                                      dialogFolder(), g_SingleFileFilter);
    if (path.isEmpty())
        return;
    if (!openFile(path, PresetEdit::FileKind::Scene))
        showMessage(tr("场景文件错误！"), kMsgError, kButtonsOk, kMessageMs);
}

void PresetFileBtn::OnOpenAllPreset()
{
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("打开电脑上整机场景"),
                                                      dialogFolder(), g_AllFileFilter);
    if (path.isEmpty())
        return;
    if (!openFile(path, PresetEdit::FileKind::WholeMachine))
        showMessage(tr("加载整机场景错误！"), kMsgError, kButtonsOk, kMessageMs);
}

bool PresetFileBtn::openFile(const QString &path, PresetEdit::FileKind kind)
{
    PresetEdit::FileLoad load;
    load.kind = kind;
    // The link may have gone while the dialog was open.
    load.linked = g_Linked;
    load.path = path;
    // The loader calls back here, so the file is read by this button's m_presetFile, with the
    // single flag passed through.
    load.open = [this](const QString &file, bool single) {
        return m_presetFile.open(file, single);
    };
    load.holdStatusReports = [] {
        // Pauses the main window's lamp updates, and does nothing when g_MainWindow is null.
        if (g_MainWindow)
            g_MainWindow->pauseLampUpdates();
    };
    // The load published the new data to the panes.
    const PresetEdit::LoadResult result = PresetEdit::loadPresetFile(load);
    if (result == PresetEdit::LoadResult::Sent)
        emit updateEffName(); // named after the file
    // Only Refused counts as a failure; any other result, sent or not, brings no error message
    // from the caller.
    return result != PresetEdit::LoadResult::Refused;
}

void PresetFileBtn::OnSaveSiglePreset()
{
    // Checked before the file dialog, so no name is asked for while locked.
    if (refusedWhileLocked())
        return;
    const QString chosen = QFileDialog::getSaveFileName(nullptr, tr("另存为电脑上的场景文件"),
                                                        dialogFolder(), g_SingleFileFilter);
    if (chosen.isEmpty())
        return;
    const QString path = withExtension(chosen, g_SingleFileExt);
    // Remembered before writing, so the folder is kept even when the save fails.
    rememberFolder(path);
    if (!m_presetFile.save(path, true)) {
        showMessage(tr("另存为电脑上场景保存错误！"), kMsgError, kButtonsOk, kMessageMs);
        return;
    }
    setEffectNameFromFile(path, false);
    showMessage(tr("保存场景成功！"), kMsgInfo, kButtonsOk, kMessageMs);
}

void PresetFileBtn::OnSaveAllPreset()
{
    if (refusedWhileLocked())
        return;
    const QString chosen = QFileDialog::getSaveFileName(nullptr, tr("保存整机场景"), dialogFolder(),
                                                        g_AllFileFilter);
    // A cancelled dialog keeps the path of an earlier confirmed save: a
    // read still pending writes there.
    if (chosen.isEmpty())
        return;
    // Kept in the member because SaveAllPresetFile writes to this path later.
    m_wholeMachinePath = withExtension(chosen, g_AllFileExt);
    rememberFolder(m_wholeMachinePath);
    if (!g_Linked) {
        // The device went while the dialog was open: nothing can be read.
        showMessage(tr("保存整机场景错误！"), kMsgError, kButtonsOk, kMessageMs);
        return;
    }
    // Raised only with a link; m_wholeSavePending then marks that a read was asked for.
    raiseFlag(g_ReadAllPresetsRequest);
    m_wholeSavePending = true;
}

bool PresetFileBtn::dropPendingWholeSave()
{
    // Returns true only when a save was pending, after clearing the flag and withdrawing the read
    // request.
    if (!m_wholeSavePending)
        return false;
    m_wholeSavePending = false;
    ShellEdit::clearRequest(g_ReadAllPresetsRequest);
    return true;
}

void PresetFileBtn::showWholeSaveFailed()
{
    showMessage(tr("保存整机场景错误！"), kMsgError, kButtonsOk, kMessageMs);
}

void PresetFileBtn::SaveAllPresetFile()
{
    // Cleared first, so the pending state ends even when the save below is refused or fails.
    m_wholeSavePending = false;
    // The data may have been locked since the read was asked for.
    if (refusedWhileLocked())
        return;
    // An empty path means no confirmed save has chosen a file yet; false asks m_presetFile for the
    // whole-machine form.
    if (m_wholeMachinePath.isEmpty() || !m_presetFile.save(m_wholeMachinePath, false)) {
        showWholeSaveFailed();
        return;
    }
    setEffectNameFromFile(m_wholeMachinePath, true);
    showMessage(tr("保存整机场景成功！"), kMsgInfo, kButtonsOk, kMessageMs);
}

void PresetFileBtn::On_Open_ConfigPrint_Dlg()
{
    emit openRQP_Dlg();
}

void PresetFileBtn::runSlotDialog(int mode)
{
    // On the stack and modal: exec returns when the slot dialog closes, and the dialog is
    // destroyed on return.
    MCUPreset_Load_Save_Dlg dlg(nullptr);
    dlg.setMode(mode);
    dlg.exec();
}

void PresetFileBtn::OnLoadMCUPreset()
{
    runSlotDialog(1);
}

void PresetFileBtn::OnSaveMCUPreset()
{
    runSlotDialog(2);
}

void PresetFileBtn::OnDelMCUPreset()
{
    runSlotDialog(3);
}
