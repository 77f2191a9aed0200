#pragma once
// What the main window writes into the model besides the tuning: the request
// flags of its bulk transfers, the lock it takes from the data on a full
// refresh and the translated channel type names. Each call holds
// g_ModelMutex once; none of them publishes a change (the caller refreshes
// what it shows itself).

#include <QStringList>

namespace ShellEdit {

// Raises or clears one of the request flags (RequestFlags.h).
void raiseRequest(bool &flag);
void clearRequest(bool &flag);

// g_Locked from the lock markers of the live data (isDataLocked) and
// g_PasswordCopy from the password characters of output 1, under one hold of
// the lock. Returns g_Locked.
bool takeLockFromData();

// The translated channel type names (g_ChTypeNames), 25 in code order.
void setChannelTypeNames(const QStringList &names);

} // namespace ShellEdit
