// The main window's writes that are no tuning edit.
#include "edit/ShellEdit.h"

#include "records/ChannelTables.h"
#include "records/DeviceData.h"

#include <QMutexLocker>
#include <cstring>

namespace ShellEdit {

// Taken under the model lock so the link thread reads the flag consistently with the model it
// guards.
void raiseRequest(bool &flag)
{
    QMutexLocker lock(&g_ModelMutex);
    flag = true;
}

void clearRequest(bool &flag)
{
    QMutexLocker lock(&g_ModelMutex);
    flag = false;
}

bool takeLockFromData()
{
    QMutexLocker lock(&g_ModelMutex);
    // The lock state and its password copy are set under one hold, so no reader sees a lock
    // without its password.
    g_Locked = isDataLocked();
    std::memcpy(g_PasswordCopy, g_CurData.out[0].lock.password, sizeof g_PasswordCopy);
    return g_Locked;
}

void setChannelTypeNames(const QStringList &names)
{
    QMutexLocker lock(&g_ModelMutex);
    g_ChTypeNames = names;
}

} // namespace ShellEdit
