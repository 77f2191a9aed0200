#pragma once
// Process-wide product strings: names, versions, file extensions and the keys
// of the settings the program keeps. Constants, except where noted.

#include <QString>

extern const QString g_MakerName;
extern const QString g_MakerUrl;
extern const QString g_ProductName;
extern const QString g_OrgName;
extern const QString g_ExpectedDeviceVersion;
extern const QString g_PcVersion;
// Version text of the linked device, set by the link thread's version reply
// and read by the GUI thread; guarded by g_ModelMutex.
extern QString g_DeviceVersion;
extern const QString g_ClientBrandId;
extern const QString g_SingleFileExt;
extern const QString g_SingleFileFilter;
extern const QString g_AllFileExt;
extern const QString g_AllFileFilter;
extern const QString g_CustomName;
extern const QString g_LangSettingsApp;     // "Setting"
extern const QString g_FileSettingsApp;     // "PC_File"
extern const QString g_UsbSettingsApp;      // "USB"
extern const QString g_KeyLang;             // "Lang"
extern const QString g_KeyHexPath;          // "Hex_Path"
extern const QString g_KeyHexName;          // "Hex_Name"
extern const QString g_KeyName;             // "Name"
extern const QString g_KeyPath;             // "Path"
// Firmware image chosen in the upgrade dialog; GUI thread only.
extern QString g_HexFilePath;
extern QString g_HexFolder;
