/*
 * Defines the product-wide string constants, plus three mutable strings that start empty and are
 * set later by the link thread and the upgrade dialog.
 */
#include "records/ProductStrings.h"

const QString g_MakerName = QStringLiteral("ZQ");
const QString g_MakerUrl;                       // no web address is published
const QString g_ProductName = QStringLiteral("VORNEXA");
// Built from the two strings above during dynamic initialisation. This works because they are
// defined earlier in this file, and definitions within one file initialise in order.
const QString g_OrgName = g_MakerName + QLatin1Char(' ') + g_ProductName;
const QString g_ExpectedDeviceVersion = QStringLiteral("VEDA-RI1.00");
const QString g_PcVersion = QStringLiteral("VAZO-RE1.01");
// Empty until the link thread stores the version reply.
QString g_DeviceVersion;
const QString g_ClientBrandId = QStringLiteral("16");
const QString g_SingleFileExt = QStringLiteral(".ezqg");
const QString g_SingleFileFilter = QStringLiteral("Config Files (*.ezqg)");
const QString g_AllFileExt = QStringLiteral(".ezqf");
const QString g_AllFileFilter = QStringLiteral("Config Files (*.ezqf)");
const QString g_CustomName = QStringLiteral("Custom");
const QString g_LangSettingsApp = QStringLiteral("Setting");
const QString g_FileSettingsApp = QStringLiteral("PC_File");
const QString g_UsbSettingsApp = QStringLiteral("USB");
const QString g_KeyLang = QStringLiteral("Lang");
const QString g_KeyHexPath = QStringLiteral("Hex_Path");
const QString g_KeyHexName = QStringLiteral("Hex_Name");
const QString g_KeyName = QStringLiteral("Name");
const QString g_KeyPath = QStringLiteral("Path");
// Both start empty until the upgrade dialog chooses an image.
QString g_HexFilePath;
QString g_HexFolder;
