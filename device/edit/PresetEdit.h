#pragma once
// The model side of the device presets, of naming the data after a file and
// of the password lock. The windows call these; nothing here sends: the
// change detector turns the raised requests into frames. Every call holds
// g_ModelMutex while it reads and writes the model and the request flags,
// and publishes what it changed (ModelEvents.h) once it released the lock:
// a recall and the clearing of locked data replace the data and name
// everything.
//
// linked: a device is linked now (g_Linked as the caller saw it just before
// the call, after any dialog it ran).

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

namespace PresetEdit {

constexpr int kNameBytes = 16;          // a preset's name field
constexpr int kShownNameBytes = 13;     // what a typed or file-given name may use
constexpr int kPasswordLength = 6;

// Recalls stored preset index (0..5): the current data take its name, the
// preset number and the current-preset byte (live and sent) become index + 1;
// when linked the recall is requested (and a preset without a name makes the
// next edit sent rename the data "Custom"). False when refused: locked, or
// index out of range.
bool recallPreset(int index, bool linked);

// Stores the current data as preset number (1..6) under name (16 bytes, as
// the name dialog filled them): the name goes to the current data and to the
// stored preset, the number to the current-preset byte; when linked the
// outputs last sent become the preset's outputs and the store is requested.
bool storePreset(int number, const uint8_t *name, bool linked);

// Deletes preset number (1..6): its name is cleared and the delete
// requested; deleting the current preset makes the next edit sent rename the
// data "Custom".
bool deletePreset(int number);

// The current preset number (system byte 24): 0 custom data, 1..6 a preset.
int currentPresetNumber();
// The name of stored preset index (0..5), empty when it has none.
QString storedPresetName(int index);

// The name a file gives the data: its file name without the folder, less
// its last five characters (counted, whatever they are), cut to the longest
// prefix of at most 13 GBK bytes.
QString nameFromFilePath(const QString &path);
// Writes name (cut as above) into the current data's name and raises the
// name request. Part of a file load, so also while the data are locked.
void nameCurrentData(const QString &name);

// The current data become custom data, when force or when a sent edit
// changed the sound since the last rename (g_DataEdited, which is cleared):
// the current preset number (system byte 24) is 0, the name "Custom" (in
// the first 14 bytes; the last two stay as they were) and the name request
// is raised. What changed is published. Also while the data are locked: it
// names the data, it edits no tuning. True when it renamed.
bool renameToCustom(bool force);

// ---- the password lock --------------------------------------------------------
enum class PasswordResult {
    Locked,         // the data were open and are now locked with the password
    Unlocked,       // the password matched the lock's
    Empty,          // nothing typed
    WrongLength,    // not exactly six bytes
    WrongPassword,  // locked, and the password differs
};
// Locks the open data with password, or unlocks the locked data when it
// matches the lock's password (byte for byte, case-sensitive). password is
// in the name codec (one byte per letter or digit).
PasswordResult applyPassword(const QByteArray &password);
// Clears the locked data without the password: all six outputs take the
// defaults of outputs 1 to 4 and their default mixes, the sent image becomes
// the current data, the lock is off; when linked the current data are sent
// whole. The name, the music record and the system settings stay.
void clearLockedData(bool linked);

// Solo, delay, gain and left/right links end, every output is its own EQ
// group again and the type buttons are free (new data replaced the old). A soloed output sounds again;
// returns those outputs, ascending.
QVector<int> clearSoloAndLinks();

// ---- opening a preset file and sending it ---------------------------------------
// The preset-file menu's two open entries and the factory reset. Linked, the
// bulk request stands from before the open until the send request follows
// it, so the change detector compares nothing while the data are replaced.

enum class FileKind {
    Scene,        // the current data; sent as its six outputs
    WholeMachine, // system settings, current data and the six presets; sent whole
};

// The name the loaded data take, only when linked (it goes to the device).
enum class LoadNaming {
    FromFile, // the file's name (nameFromFilePath), the name request raised
    Custom,   // "Custom", preset number 0 (renameToCustom, forced)
};

enum class LoadResult {
    Sent,           // opened and named: the send request stands, the link sends it
    OpenedUnlinked, // opened; no link: nothing requested, the file's own name kept
    Refused,        // the open refused the file (unreadable, not a preset file, of the
                    // other kind): no request left standing, nothing named, links
                    // and solo as they were
};

struct FileLoad {
    FileKind kind = FileKind::Scene;
    bool linked = false;
    QString path;
    LoadNaming naming = LoadNaming::FromFile;
    // Reads the file into the model: the caller's PresetFile::open (single:
    // a scene; the files' room stays out of the edit path). False when it
    // refused the file.
    std::function<bool(const QString &path, bool single)> open;
    // Holds the device's status reports back (the main dialog's lamp hold);
    // called before a linked whole-machine open, whose source and volumes a
    // report taken meanwhile would overwrite. May be empty.
    std::function<void()> holdStatusReports;
};

// Linked: raises the bulk request (and holds the reports for a whole
// machine), opens the file, names the data, ends solo and every link
// (clearSoloAndLinks) and raises the send request, g_SendCurrentRequest for a
// scene or g_SendAllPresetsRequest for a whole machine. Unlinked: opens the
// file and ends solo and the links. A refused file withdraws the bulk
// request. Each step publishes what it changed (the open: everything).
LoadResult loadPresetFile(const FileLoad &load);

} // namespace PresetEdit
