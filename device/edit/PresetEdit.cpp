/*
 * Each edit runs its body inside publishing, which holds g_ModelMutex, snapshots the model first
 * and diffs it after the body, then publishes the difference only once the lock is gone. Recall
 * and clearLockedData ask for a whole replacement, so a successful body there publishes everything
 * rather than the diff. The bodies change the model and raise request flags; refused bodies return
 * early and still publish, with whatever the snapshot found changed. currentPresetNumber and
 * storedPresetName only read, under the lock, and publish nothing.
 */
#include "edit/PresetEdit.h"

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "edit/ModelEvents.h"
#include "records/ProductStrings.h"
#include "records/RequestFlags.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <type_traits>

namespace PresetEdit {

namespace {

// Runs body under the model lock and publishes what it changed once the
// lock is released; whole: a whole replacement, which names everything
// when body did it (returned true).
template <typename Body>
auto publishing(Body body, bool whole = false)
{
    // Declared outside the lambda so the diff outlives the lock's scope and can be published after
    // it.
    ModelChange change;
    // The immediately called lambda bounds the QMutexLocker, so publish below runs unlocked and
    // its listeners can take the lock themselves.
    auto result = [&] {
        QMutexLocker lock(&g_ModelMutex);
        // Taken after the lock is held, so the snapshot and the body see the same model with no
        // link-thread write between them.
        const ModelSnapshot before;
        auto r = body();
        change = before.changesSince();
        return r;
    }();
    // Only a bool body can mark a whole replacement; PasswordResult and QVector bodies always
    // publish the diff.
    if constexpr (std::is_same_v<decltype(result), bool>) {
        if (whole && result)
            change = ModelChange::everything();
    }
    change.origin = ModelEvents::Origin::current();
    ModelEvents::publish(change);
    return result;
}

} // namespace

bool recallPreset(int index, bool linked)
{
    return publishing([&] {
        // Refusal comes before any write, so a refused recall changes nothing and publishes an
        // empty diff.
        if (g_Locked || index < 0 || index >= kStoredPresetCount)
            return false;
        // Raised before the name and numbers change, so the change detector does not treat them as
        // edits to send piecemeal.
        if (linked)
            g_BulkRequest = true;
        const PresetData &slot = g_StoredPresets[index];
        std::memcpy(g_CurData.name, slot.name, kNameBytes);
        // index is 0-based, the preset number 1-based: index 2 recalls preset 3.
        g_DevicePresetNo = index + 1;
        // The device takes the number itself with the recall: the sent image
        // says so too, so the detector does not write it back.
        g_CurSys.b[kSysPresetNo] = uint8_t(index + 1);
        g_SentSys.b[kSysPresetNo] = uint8_t(index + 1);
        if (linked) {
            g_RecallPresetRequest = true;
            // An unnamed preset sets g_DataEdited, so the next sent edit lets renameToCustom
            // rename the data.
            if (nameFromBytes(slot.name, kNameBytes).isEmpty())
                g_DataEdited = true;
        }
        return true;
    }, true);
}

bool storePreset(int number, const uint8_t *name, bool linked)
{
    return publishing([&] {
        if (g_Locked || !isStoredPresetNumber(number) || !name)
            return false;
        if (linked)
            g_BulkRequest = true;
        // number is 1-based, the slot array 0-based: number 1 writes slot 0.
        PresetData &slot = g_StoredPresets[number - 1];
        std::memcpy(g_CurData.name, name, kNameBytes);
        std::memcpy(slot.name, name, kNameBytes);
        g_DevicePresetNo = number;
        g_CurSys.b[kSysPresetNo] = uint8_t(number);
        if (linked) {
            // What the device holds now: the image last sent to it.
            for (int o = 0; o < kOutputCount; ++o)
                slot.out[o] = g_SentData.out[o];
            g_StorePresetRequest = true;
        }
        return true;
    });
}

bool deletePreset(int number)
{
    return publishing([&] {
        if (g_Locked || !isStoredPresetNumber(number))
            return false;
        std::memset(g_StoredPresets[number - 1].name, 0, kNameBytes);
        // Holds the preset number itself, not a flag.
        g_DeletePresetRequest = number;
        // Only the current preset's deletion marks the data edited.
        if (g_CurSys.b[kSysPresetNo] == number)
            g_DataEdited = true;
        return true;
    });
}

int currentPresetNumber()
{
    QMutexLocker lock(&g_ModelMutex);
    return g_CurSys.b[kSysPresetNo];
}

QString storedPresetName(int index)
{
    // Range checked before locking, so a bad index costs no lock.
    if (index < 0 || index >= kStoredPresetCount)
        return QString();
    QMutexLocker lock(&g_ModelMutex);
    return nameFromBytes(g_StoredPresets[index].name, kNameBytes);
}

QString nameFromFilePath(const QString &path)
{
    const QString file = QFileInfo(path).fileName();
    // qMax keeps names shorter than five characters from giving a negative length; "abcdefgh12345"
    // (13 characters) becomes "abcdefgh" before the GBK cut.
    return truncateGbk(file.left(qMax(0, file.size() - 5)), kShownNameBytes);
}

void nameCurrentData(const QString &name)
{
    publishing([&] {
        // The name takes the first 14 bytes; the last two stay as they were.
        storeName(g_CurData.name, kShownNameBytes + 1, truncateGbk(name, kShownNameBytes));
        g_SendNameRequest = true;
        return true;
    });
}

bool renameToCustom(bool force)
{
    return publishing([&] {
        // g_DataEdited is cleared only when the rename happens, so a refused call leaves it for
        // later.
        if (!force && !g_DataEdited)
            return false;
        g_DataEdited = false;
        // Preset number 0 marks custom data.
        g_CurSys.b[kSysPresetNo] = 0;
        storeName(g_CurData.name, kShownNameBytes + 1, g_CustomName);
        g_SendNameRequest = true;
        return true;
    });
}

PasswordResult applyPassword(const QByteArray &password)
{
    // Both length checks run before the lock, so they publish nothing.
    if (password.isEmpty())
        return PasswordResult::Empty;
    if (password.size() != kPasswordLength)
        return PasswordResult::WrongLength;
    // The lock coming or going changes what every pane shows.
    return publishing([&] {
        if (g_Locked) {
            // Compared with g_PasswordCopy, not with output 1's lock item.
            if (std::memcmp(password.constData(), g_PasswordCopy, kPasswordLength) != 0)
                return PasswordResult::WrongPassword;
            // The password bytes stay in output 1's lock item.
            setLockMarker(false);
            g_Locked = false;
            return PasswordResult::Unlocked;
        }
        setLockMarker(true);
        // Locking writes the password both into the data and into the copy that unlocking compares
        // against.
        std::memcpy(g_CurData.out[0].lock.password, password.constData(), kPasswordLength);
        std::memcpy(g_PasswordCopy, password.constData(), kPasswordLength);
        g_Locked = true;
        return PasswordResult::Locked;
    });
}

void clearLockedData(bool linked)
{
    publishing([&] {
        if (linked)
            g_BulkRequest = true;
        for (int o = 0; o < kOutputCount; ++o)
            g_CurData.out[o] = g_OutputDefaultsFront;
        for (int o = 0; o < kOutputCount; ++o)
            setDefaultMix(o);
        setDefaultRearMix();
        // With the sent image equal to the data the detector finds no difference; the whole send
        // comes from g_SendCurrentRequest instead.
        g_SentData = g_CurData;
        g_Locked = false;
        if (linked)
            g_SendCurrentRequest = true;
        return true;
    }, true);
}

QVector<int> clearSoloAndLinks()
{
    return publishing([&] {
        // Filled as o ascends, so the result is in ascending order.
        QVector<int> sounding;
        for (int o = 0; o < kOutputCount; ++o) {
            // Delay and gain links are cleared here; the EQ and left/right groups are reset by
            // resetLinkGroups.
            g_DelayLinkGroup[o] = 0;
            g_GainLinkGroup[o] = 0;
            if (g_Solo[o]) {
                g_Solo[o] = false;
                // Sound is turned back on only for outputs that were soloed.
                g_CurData.out[o].main.soundOn = 1;
                sounding.append(o);
            }
        }
        resetLinkGroups();
        g_TypeButtonsLocked = false;
        return sounding;
    });
}

} // namespace PresetEdit
