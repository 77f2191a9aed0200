// TARNEX: the factory reset. The embedded whole-machine file is copied to
// the Documents folder, opened like a whole-machine file the user chose and
// sent to the device whole.
#include "TARNEX.h"

#include "DataCommunication.h"
#include "DeviceData.h"
#include "HID_UsbTool.h"
#include "PresetFile.h"
#include "QMsgBox.h"
#include "RequestFlags.h"
#include "ShellEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const char *const kFactoryResource = ":/Theme/Default/FactoryDefaultData.ezqf";
const char *const kFactoryFileName = "ZQ_Factory_Default_Data_2023.ezqf";
constexpr int kLampHoldMs = 1000;
} // namespace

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
    ShellEdit::raiseRequest(g_BulkRequest);
    pauseLampUpdates();
    // An older copy is opened when no new one could be made.
    PresetFile file;
    if (!QFileInfo(m_FactoryPath).isFile() || !file.open(m_FactoryPath, false)) {
        ShellEdit::clearRequest(g_BulkRequest);
        showMessage(QCoreApplication::translate("PresetFileBtn", "加载整机场景错误！"), kMsgError,
                    kButtonsOk, 2200);
        return;
    }
    dataThread()->renameToCustom(true);
    resetChannelLinks();
    resetRLLink();
    ShellEdit::raiseRequest(g_SendAllPresetsRequest);
    pauseLampUpdates();
    refreshChannelData(false);
}
