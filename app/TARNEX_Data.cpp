// TARNEX: the device's data as the window sees them come and go: the end of
// a full read, the status report, solo and links cleared after new data, the
// lock button and the factory reset.
#include "TARNEX.h"
#include "ui_TARNEX.h"

#include "records/DeviceData.h"
#include "EncryPwd_Dlg.h"
#include "link/HID_UsbTool.h"
#include "edit/ModelEdit.h"
#include "edit/PresetEdit.h"
#include "files/PresetFile.h"
#include "QMsgBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char *const kFactoryResource = ":/Theme/Default/FactoryDefaultData.ezqf";
const char *const kFactoryFileName = "ZQ_Factory_Default_Data_2023.ezqf";
} // namespace

// ---- the full read and the status report --------------------------------------------

void TARNEX::SLOT_ReDataOver()
{
    // The read published the new data; the panes follow that change.
    clearSoloAndLinks();
    SLOT_Show_CurEffName();
}

void TARNEX::clearSoloAndLinks()
{
    // Delay and gain groups and solo go (a soloed output sounds again), and
    // the left/right and EQ links; the panes follow the change.
    PresetEdit::clearSoloAndLinks();
}

void TARNEX::SLOT_ReLampDataOver()
{
    // A report inside the hold is dropped, not kept for later: the next
    // report after the hold brings the device's values.
    if (!g_Linked || g_LampHold)
        return;
    // What the device reported goes into the live and the last-sent system
    // data alike: the change detector never sends the device's own values
    // back. The panes that show it follow the change.
    ModelEdit::applyStatusReport();
}

// ---- the lock button ----------------------------------------------------------------
// The password dialog locks, unlocks or clears the data; an accepted dialog
// refreshes every pane, which takes the lock state and the password copy
// from the data again.

// The password dialog locks, unlocks or clears the data; an accepted dialog
// refreshes every pane, which takes the lock state and the password copy
// from the data again.

void TARNEX::on_QBtn_Encry_clicked()
{
    bool accepted = false;
    {
        EncryPwd_Dlg dlg(nullptr);
        dlg.setMode(kPasswordLock);
        accepted = dlg.exec() == QDialog::Accepted;
    }
    // The button shows the lock state, not the click.
    ui->QBtn_Encry->setSelected(g_Locked, false);
    if (accepted)
        refreshChannelData(false);
}

// ---- the factory reset --------------------------------------------------------------
// The embedded whole-machine file is copied to the Documents folder, opened
// like a whole-machine file the user chose and sent to the device whole.

// The embedded whole-machine file is copied to the Documents folder, opened
// like a whole-machine file the user chose and sent to the device whole.

QString TARNEX::factoryResource() const
{
    return m_FactoryResource.isEmpty() ? QString::fromLatin1(kFactoryResource) : m_FactoryResource;
}

bool TARNEX::copyFactoryDefaultFile()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    m_FactoryPath = QDir(documents).filePath(QString::fromLatin1(kFactoryFileName));
    const QFileInfo target(m_FactoryPath);
    if (target.exists() && target.isFile())
        QFile::remove(m_FactoryPath);
    if (!QFile::copy(factoryResource(), m_FactoryPath))
        return false;
    // A copy of a resource is read-only; the next reset replaces it.
    QFile::setPermissions(m_FactoryPath, QFile::permissions(m_FactoryPath) | QFileDevice::WriteOwner);
    return true;
}

void TARNEX::loadFactoryDefault()
{
    // The device may have gone while the question was open.
    if (!g_Linked || !dataThread()) {
        showMessage(tr("未找到设备！"), kMsgWarning, kButtonsOk, 2200);
        return;
    }
    if (!copyFactoryDefaultFile())
        copyFactoryDefaultFile();
    // An older copy is opened when no new one could be made.
    PresetFile file;
    PresetEdit::FileLoad load;
    load.kind = PresetEdit::FileKind::WholeMachine;
    load.linked = true; // checked above
    load.path = m_FactoryPath;
    load.naming = PresetEdit::LoadNaming::Custom;
    load.open = [&file](const QString &path, bool single) {
        return QFileInfo(path).isFile() && file.open(path, single);
    };
    load.holdStatusReports = [this] { pauseLampUpdates(); };
    if (PresetEdit::loadPresetFile(load) == PresetEdit::LoadResult::Refused) {
        showMessage(QCoreApplication::translate("PresetFileBtn", "加载整机场景错误！"), kMsgError,
                    kButtonsOk, 2200);
        return;
    }
    SLOT_Show_CurEffName(); // "Custom"
    pauseLampUpdates();
    refreshChannelData(false);
}
