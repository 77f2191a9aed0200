// The model side of device presets, file names and the password lock:
// what each call writes, which requests it raises, and what it refuses.
#include <QtTest>

#include "records/ChannelTables.h"
#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "edit/PresetEdit.h"
#include "records/RequestFlags.h"

#include <cstring>

#include "tst_main.h"
#include "tst_modelfixture.h"

using namespace PresetEdit;

namespace {

QByteArray nameField(const QString &name)
{
    // The field is zero-filled at kNameBytes, and storeName writes at most kShownNameBytes + 1
    // bytes. The rest stays zero, the form a stored name is compared in.
    QByteArray field(kNameBytes, '\0');
    storeName(reinterpret_cast<uint8_t *>(field.data()), kShownNameBytes + 1, name);
    return field;
}

// This gives a raw n-byte copy for byte-exact comparisons of name fields and passwords.
QByteArray bytesOf(const uint8_t *p, int n) { return QByteArray(reinterpret_cast<const char *>(p), n); }

} // namespace

class TestPresetEdit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every test starts from a reset model with its requests cleared, so any request flag
        // checked later was raised by the call under test.
        ModelFixture::reset(ModelFixture::ClearRequests);
    }

    void recall_data();
    void recall();
    void store_data();
    void store();
    void deleteMarksCurrentEdited_data();
    void deleteMarksCurrentEdited();
    void lockedRefusesPresets();
    void nameFromFile_data();
    void nameFromFile();
    void nameCurrentDataRaisesNameRequest();
    void lockAndUnlock();
    void passwordRefusals_data();
    void passwordRefusals();
    void clearWhileLocked_data();
    void clearWhileLocked();
    void soloAndLinksEnd();
};

void TestPresetEdit::recall_data()
{
    // linked decides whether the recall raises requests. The unnamed row shows that an empty slot
    // name marks the data edited.
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QString>("slotName");
    QTest::newRow("linked, named") << true << "Rock";
    QTest::newRow("linked, unnamed") << true << "";
    QTest::newRow("unlinked") << false << "Jazz";
}

void TestPresetEdit::recall()
{
    QFETCH(bool, linked);
    QFETCH(QString, slotName);
    const QByteArray field = nameField(slotName);
    std::memcpy(g_StoredPresets[2].name, field.constData(), kNameBytes);
    // Both system images start at preset 1, so the test can see that the recall rewrites both.
    g_CurSys.b[kSysPresetNo] = 1;
    g_SentSys.b[kSysPresetNo] = 1;

    QVERIFY(recallPreset(2, linked));
    QCOMPARE(bytesOf(g_CurData.name, kNameBytes), field);
    // Recall takes a zero-based slot index: slot 2 becomes device preset number 3.
    QCOMPARE(g_DevicePresetNo, 3);
    // Both images carry the recalled number: the bar marks it, and the
    // detector has nothing to write back.
    QCOMPARE(int(g_CurSys.b[kSysPresetNo]), 3);
    QCOMPARE(int(g_SentSys.b[kSysPresetNo]), 3);
    QCOMPARE(currentPresetNumber(), 3);
    QCOMPARE(g_BulkRequest, linked);
    QCOMPARE(g_RecallPresetRequest, linked);
    // Only a linked recall of a slot whose name is empty sets g_DataEdited.
    QCOMPARE(g_DataEdited, linked && slotName.isEmpty());

    // -1 and 6 lie outside the slot indices that recall accepts, and both return false.
    QVERIFY(!recallPreset(-1, linked));
    QVERIFY(!recallPreset(6, linked));
}

void TestPresetEdit::store_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("linked") << true;
    QTest::newRow("unlinked") << false;
}

void TestPresetEdit::store()
{
    QFETCH(bool, linked);
    // The sent gain of 123 differs from the unsent current gain of 456, so the stored copy shows
    // which image the preset was taken from.
    g_SentData.out[4].main.setGain(123);
    g_CurData.out[4].main.setGain(456);      // edited, not yet sent
    // This is captured before the store because an unlinked store leaves the stored output data
    // unchanged.
    const int before = g_StoredPresets[4].out[4].main.gain();
    // A two-character non-ASCII name tests the round trip through storeName and storedPresetName.
    const QByteArray field = nameField(QStringLiteral("低音"));

    // storePreset takes a one-based number: number 5 fills g_StoredPresets[4] and sets
    // kSysPresetNo to 5.
    QVERIFY(storePreset(5, reinterpret_cast<const uint8_t *>(field.constData()), linked));
    QCOMPARE(bytesOf(g_CurData.name, kNameBytes), field);
    QCOMPARE(bytesOf(g_StoredPresets[4].name, kNameBytes), field);
    QCOMPARE(storedPresetName(4), QStringLiteral("低音"));
    QCOMPARE(g_DevicePresetNo, 5);
    QCOMPARE(int(g_CurSys.b[kSysPresetNo]), 5);
    // The preset takes what the device holds: the data sent.
    QCOMPARE(int(g_StoredPresets[4].out[4].main.gain()), linked ? 123 : before);
    QCOMPARE(g_StorePresetRequest, linked);
    QCOMPARE(g_BulkRequest, linked);

    // Numbers 0 and 7 are refused, the range being 1 to 6 in this test.
    QVERIFY(!storePreset(0, reinterpret_cast<const uint8_t *>(field.constData()), linked));
    QVERIFY(!storePreset(7, reinterpret_cast<const uint8_t *>(field.constData()), linked));
}

void TestPresetEdit::deleteMarksCurrentEdited_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("edited");
    QTest::newRow("the current preset") << 2 << true;
    QTest::newRow("another preset") << 4 << false;
}

void TestPresetEdit::deleteMarksCurrentEdited()
{
    QFETCH(int, current);
    QFETCH(bool, edited);
    const QByteArray field = nameField(QStringLiteral("Pop"));
    // The same name goes into slot index 1 and into the current data. deletePreset(2) clears slot
    // index 1, since preset numbers are one-based.
    std::memcpy(g_StoredPresets[1].name, field.constData(), kNameBytes);
    std::memcpy(g_CurData.name, field.constData(), kNameBytes);
    // The current preset number decides g_DataEdited: deleting preset 2 while 2 is current marks
    // the data edited, while 4 leaves them alone.
    g_CurSys.b[kSysPresetNo] = uint8_t(current);

    QVERIFY(deletePreset(2));
    QCOMPARE(bytesOf(g_StoredPresets[1].name, kNameBytes), QByteArray(kNameBytes, '\0'));
    // The request carries the deleted preset number. 0 means no request, as the locked test
    // expects.
    QCOMPARE(g_DeletePresetRequest, 2);
    QCOMPARE(g_DataEdited, edited);
    // The current data keep their name until the next edit is sent.
    QCOMPARE(bytesOf(g_CurData.name, kNameBytes), field);
    // Number 0 is refused.
    QVERIFY(!deletePreset(0));
}

void TestPresetEdit::lockedRefusesPresets()
{
    // While locked, recall, store and delete all return false, and neither the data nor any
    // request flag changes.
    g_Locked = true;
    const PresetData before = g_CurData;
    const QByteArray field = nameField(QStringLiteral("X"));
    QVERIFY(!recallPreset(0, true));
    QVERIFY(!storePreset(1, reinterpret_cast<const uint8_t *>(field.constData()), true));
    QVERIFY(!deletePreset(1));
    // The comparison covers the whole PresetData byte for byte, padding included.
    QCOMPARE(std::memcmp(&before, &g_CurData, sizeof before), 0);
    QVERIFY(!g_BulkRequest && !g_RecallPresetRequest && !g_StorePresetRequest);
    QCOMPARE(g_DeletePresetRequest, 0);
}

void TestPresetEdit::nameFromFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("scene") << "/home/u/Bass Boost.ezqg" << "Bass Boost";
    QTest::newRow("whole machine") << "/tmp/车载.ezqf" << "车载";
    // Five characters by count, whatever they are.
    QTest::newRow("other extension") << "/tmp/abc.json" << "abc";
    // The file name "ab" is shorter than five characters, so nothing is left once five are
    // dropped.
    QTest::newRow("shorter than five") << "/tmp/ab" << "";
    // 13 GBK bytes at most; a two-byte character crossing the limit goes whole.
    QTest::newRow("long ascii") << "/x/ABCDEFGHIJKLMNOP.ezqg" << "ABCDEFGHIJKLM";
    // Eight characters of two bytes each: six fill 12 bytes, and a seventh would end at byte 14,
    // past the limit of 13, so it is dropped whole.
    QTest::newRow("long chinese") << "/x/一二三四五六七八.ezqg" << "一二三四五六";
    // Only '/' splits the path here, so "a\b" stays one name and only the extension goes.
    QTest::newRow("backslash is no separator") << "a\\b.ezqg" << "a\\b";
}

void TestPresetEdit::nameFromFile()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(nameFromFilePath(path), name);
}

void TestPresetEdit::nameCurrentDataRaisesNameRequest()
{
    // All 16 bytes are set to 'A' first, so the test can see which bytes nameCurrentData writes
    // and which it leaves.
    std::memset(g_CurData.name, 0x41, kNameBytes);
    nameCurrentData(QStringLiteral("一二三四五六七"));
    // Cut to 13 bytes, zero padded through byte 13; bytes 14 and 15 untouched.
    QCOMPARE(bytesOf(g_CurData.name, 14), toGbk(QStringLiteral("一二三四五六")) + QByteArray(2, '\0'));
    // Bytes 14 and 15 still read "AA", so the write never reaches them.
    QCOMPARE(bytesOf(g_CurData.name + 14, 2), QByteArray("AA"));
    QVERIFY(g_SendNameRequest);
}

void TestPresetEdit::lockAndUnlock()
{
    // Unlocked data plus a six-character password lock: every output gets the locked marker.
    // Output 0 and g_PasswordCopy hold the password, and output 1's password bytes equal the front
    // defaults'.
    QCOMPARE(applyPassword("ABC123"), PasswordResult::Locked);
    QVERIFY(g_Locked);
    QVERIFY(isDataLocked());
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(g_CurData.out[o].lock.marker, g_LockedMark);
    QCOMPARE(bytesOf(g_CurData.out[0].lock.password, 6), QByteArray("ABC123"));
    QCOMPARE(QByteArray(g_PasswordCopy, 6), QByteArray("ABC123"));
    QCOMPARE(bytesOf(g_CurData.out[1].lock.password, 6), bytesOf(g_OutputDefaultsFront.lock.password, 6));

    // Case counts.
    QCOMPARE(applyPassword("abc123"), PasswordResult::WrongPassword);
    QVERIFY(g_Locked);
    // The same password unlocks and puts every marker back to unlocked.
    QCOMPARE(applyPassword("ABC123"), PasswordResult::Unlocked);
    QVERIFY(!g_Locked);
    for (int o = 0; o < kOutputCount; ++o)
        QCOMPARE(g_CurData.out[o].lock.marker, g_UnlockedMark);
    // The password stays where it was.
    QCOMPARE(bytesOf(g_CurData.out[0].lock.password, 6), QByteArray("ABC123"));
}

void TestPresetEdit::passwordRefusals_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<int>("result");
    // An empty password gives Empty. Five or seven characters give WrongLength whether locked or
    // not, and a wrong six-character password while locked gives WrongPassword.
    QTest::newRow("empty") << false << QByteArray() << int(PasswordResult::Empty);
    QTest::newRow("five") << false << QByteArray("ABCDE") << int(PasswordResult::WrongLength);
    QTest::newRow("seven") << true << QByteArray("ABCDEFG") << int(PasswordResult::WrongLength);
    QTest::newRow("wrong") << true << QByteArray("ZZZZZZ") << int(PasswordResult::WrongPassword);
}

void TestPresetEdit::passwordRefusals()
{
    QFETCH(bool, locked);
    QFETCH(QByteArray, password);
    QFETCH(int, result);
    // Locked rows lock first with "QWERTY", so the refused call meets a locked model.
    if (locked)
        QCOMPARE(applyPassword("QWERTY"), PasswordResult::Locked);
    // The snapshot is taken after locking, so the comparison shows that the refused call wrote
    // nothing and left g_Locked as it was.
    const PresetData before = g_CurData;
    QCOMPARE(int(applyPassword(password)), result);
    QCOMPARE(g_Locked, locked);
    QCOMPARE(std::memcmp(&before, &g_CurData, sizeof before), 0);
}

void TestPresetEdit::clearWhileLocked_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("linked") << true;
    QTest::newRow("unlinked") << false;
}

void TestPresetEdit::clearWhileLocked()
{
    QFETCH(bool, linked);
    // The name, the music crossover and the source are set before locking, so the test can show
    // that clearLockedData leaves them unchanged.
    const QByteArray name = nameField(QStringLiteral("Mine"));
    std::memcpy(g_CurData.name, name.constData(), kNameBytes);
    g_CurData.music.crossover.setHpFreq(333);
    g_CurSys.b[kSysSource] = kSourceBluetooth;
    // Every output's gain is set to 17 so that the clear has something to overwrite in each one.
    for (OutputRecord &o : g_CurData.out)
        o.main.setGain(17);
    QCOMPARE(applyPassword("PASS99"), PasswordResult::Locked);

    clearLockedData(linked);
    QVERIFY(!g_Locked);
    QVERIFY(!isDataLocked());
    for (int o = 0; o < kOutputCount; ++o) {
        // Outputs 5 and 6 too take the defaults of outputs 1 to 4.
        OutputRecord expected = g_OutputDefaultsFront;
        // The two mix items starting at mixA are taken from the result, because the mixes get
        // their own defaults and are checked below.
        std::memcpy(&expected.mixA, &g_CurData.out[o].mixA, 2 * sizeof(MixItem));
        QCOMPARE(std::memcmp(&expected, &g_CurData.out[o], sizeof expected), 0);
        QCOMPARE(bytesOf(g_CurData.out[o].lock.password, 6), QByteArray(6, '\0'));
    }
    // The mixes are the defaults of the outputs' types.
    const PresetData cleared = g_CurData;
    // Applying the default mixes again to the cleared data changes nothing, which shows the clear
    // had already set them.
    for (int o = 0; o < kOutputCount; ++o)
        setDefaultMix(o);
    setDefaultRearMix();
    QCOMPARE(std::memcmp(&cleared, &g_CurData, sizeof cleared), 0);
    QCOMPARE(bytesOf(g_CurData.name, kNameBytes), name);
    QCOMPARE(int(g_CurData.music.crossover.hpFreq()), 333);
    QCOMPARE(int(g_CurSys.b[kSysSource]), int(kSourceBluetooth));
    // After the clear, the sent image equals the current one.
    QCOMPARE(std::memcmp(&g_SentData, &g_CurData, sizeof g_CurData), 0);
    QCOMPARE(g_BulkRequest, linked);
    QCOMPARE(g_SendCurrentRequest, linked);
}

void TestPresetEdit::soloAndLinksEnd()
{
    // Outputs 1 and 4 are soloed with their sound off. The call is expected to return exactly
    // those two and turn their sound back on.
    g_Solo[1] = g_Solo[4] = true;
    g_CurData.out[1].main.soundOn = 0;
    g_CurData.out[4].main.soundOn = 0;
    g_DelayLinkGroup[0] = 2;
    g_GainLinkGroup[3] = 1;
    g_LRLinkGroup[2] = g_LRLinkGroup[3] = 5;
    g_LinkGroup[1] = 0;
    QCOMPARE(clearSoloAndLinks(), QVector<int>({1, 4}));
    for (int o = 0; o < kOutputCount; ++o) {
        QVERIFY(!g_Solo[o]);
        QCOMPARE(g_DelayLinkGroup[o], 0);
        QCOMPARE(g_GainLinkGroup[o], 0);
        QCOMPARE(g_LRLinkGroup[o], 0);
        // Each output's EQ link group becomes its own index, while the delay, gain and left/right
        // tables all return to 0.
        QCOMPARE(g_LinkGroup[o], o);
    }
    QCOMPARE(int(g_CurData.out[1].main.soundOn), 1);
    QCOMPARE(int(g_CurData.out[4].main.soundOn), 1);
}

VX_TEST_MAIN(TestPresetEdit, testmain::guiless())
#include "tst_presetedit.moc"
