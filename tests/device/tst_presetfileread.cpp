// Preset files, opening: header checks, entry rules, the limits of arrays
// and groups, damaged documents, and that a refused file changes nothing.

#include "tst_presetfilesupport.h"

#include <QtTest>

#include <functional>

#include "tst_main.h"
#include "tst_modelfixture.h"

using DocEdit = std::function<void(QJsonObject &)>;
// Registering DocEdit as a metatype lets the data functions carry document edits as a QTest
// column, so one test body can run many different damages.
Q_DECLARE_METATYPE(DocEdit)

namespace {

// A missing key or a non-object value gives an empty object, so callers can chain lookups without
// checking each level.
QJsonObject member(const QJsonObject &o, const char *key) { return o.value(key).toObject(); }

// Edits a nested object in place: doc[key] = edit(doc[key]).
void editObject(QJsonObject &doc, const char *key, const std::function<void(QJsonObject &)> &edit)
{
    // QJsonObject values are copies, so the edited object must be inserted back; a missing key
    // starts from an empty object and is created by the insert.
    QJsonObject o = doc.value(key).toObject();
    edit(o);
    doc.insert(key, o);
}

// Edits group i of a document (the scene's only group when i < 0).
void editGroup(QJsonObject &doc, int i, const std::function<void(QJsonObject &)> &edit)
{
    // A negative index stands for a scene document, whose "data" is one group object rather than
    // an array of groups.
    if (i < 0) {
        editObject(doc, "data", edit);
        return;
    }
    // Array and element are copied out, edited, and written back from the inside out, because
    // editing the copy alone would leave the document unchanged.
    QJsonArray groups = doc.value("data").toArray();
    QJsonObject g = groups.at(i).toObject();
    edit(g);
    groups[i] = g;
    doc.insert("data", groups);
}

// Sets entry index of inner array output in group.output.output and rebuilds the three nested
// levels in turn, since each level is a separate copy.
void setOutputEntry(QJsonObject &group, int output, int index, const QJsonValue &v)
{
    QJsonObject outObj = group.value("output").toObject();
    QJsonArray outs = outObj.value("output").toArray();
    QJsonArray a = outs.at(output).toArray();
    a[index] = v;
    outs[output] = a;
    outObj.insert("output", outs);
    group.insert("output", outObj);
}

// Saving a fresh PresetFile of the chosen kind and parsing it back gives a document the reader
// accepts for the current model, which each test then damages in one place.
QJsonObject validDocument(bool single)
{
    PresetFile pf;
    return documentOf(pf.saveToBytes(single));
}

} // namespace

class TestPresetFileRead : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void headerCheck_data();
    void headerCheck();
    void kindMustMatch_data();
    void kindMustMatch();
    void headerReplacedEvenWhenGroupsRefused();
    void saveAfterOpenCarriesOpenedHeader();
    void entryRules_data();
    void entryRules();
    void headerIntRules();
    void refusedGroups_data();
    void refusedGroups();
    void limits();
    void shortArraysLeaveTheRest();
    void fewerGroupsLeaveLaterPresets();
    void damagedDocuments_data();
    void damagedDocuments();
};

// QtTest runs this before every test function and every data row, so each starts from the model
// reset and refilled by fillModel(100).
void TestPresetFileRead::init()
{
    ModelFixture::reset();
    fillModel(100);
}

void TestPresetFileRead::headerCheck_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<DocEdit>("edit");
    QTest::addColumn<QString>("fileTypeAfter");   // "<kept>": the field is untouched

    // The sentinel means the refused open must not assign fileType at all. Any other expected
    // value means fileType was taken from the document before the refusal.
    const QString kept = "<kept>";
    // Every header case is checked for both scene and whole-machine files.
    for (bool single : {true, false}) {
        const QString kind = single ? "single" : "complete";
        auto row = [&](const char *name, DocEdit edit, const QString &after) {
            QTest::newRow(qPrintable(kind + ": " + name)) << single << edit << after;
        };
        // Missing or malformed data_info or client leave fileType as it was, so these are refused
        // before fileType is read.
        row("no data_info", [](QJsonObject &d) { d.remove("data_info"); }, kept);
        row("empty data_info", [](QJsonObject &d) { d.insert("data_info", QJsonObject()); }, kept);
        row("data_info an array", [](QJsonObject &d) { d.insert("data_info", QJsonArray{1}); }, kept);
        row("no client", [](QJsonObject &d) { d.remove("client"); }, kept);
        row("empty client", [](QJsonObject &d) { d.insert("client", QJsonObject()); }, kept);
        // A missing or non-string fileType ends up as an empty string, showing fileType is
        // assigned before the check that refuses it.
        row("no fileType", [](QJsonObject &d) { d.remove("fileType"); }, "");
        row("fileType a number", [](QJsonObject &d) { d.insert("fileType", 1); }, "");
        // The kind is compared case-sensitively: the capitalised value is stored, yet the file is
        // refused.
        row("fileType in capitals", [kind](QJsonObject &d) { d.insert("fileType", kind.toUpper()); },
            kind.toUpper());
        // The machine type must match exactly. Lower case, a trailing blank or a missing value are
        // each refused after fileType has been taken.
        row("machine type lower case", [](QJsonObject &d) {
            editObject(d, "data_info", [](QJsonObject &o) { o.insert("data_machine_type", "vornexa"); });
        }, kind);
        row("machine type with a blank", [](QJsonObject &d) {
            editObject(d, "data_info", [](QJsonObject &o) { o.insert("data_machine_type", "VORNEXA "); });
        }, kind);
        row("no machine type", [](QJsonObject &d) {
            editObject(d, "data_info", [](QJsonObject &o) { o.remove("data_machine_type"); });
        }, kind);
        // The client brand must be the expected string. Another string or the same digits as a
        // JSON number are refused alike.
        row("client brand 17", [](QJsonObject &d) {
            editObject(d, "client", [](QJsonObject &o) { o.insert("company_brand", "17"); });
        }, kind);
        row("client brand a number", [](QJsonObject &d) {
            editObject(d, "client", [](QJsonObject &o) { o.insert("company_brand", 16); });
        }, kind);
        // A missing, empty or non-object yux member is refused too.
        row("no yux", [](QJsonObject &d) { d.remove("yux"); }, kind);
        row("empty yux", [](QJsonObject &d) { d.insert("yux", QJsonObject()); }, kind);
        row("yux a string", [](QJsonObject &d) { d.insert("yux", "YUX"); }, kind);
    }
}

// A refused header changes no record and no header field; only fileType
// follows the document once data_info and client are present.
void TestPresetFileRead::headerCheck()
{
    QFETCH(bool, single);
    QFETCH(DocEdit, edit);
    QFETCH(QString, fileTypeAfter);

    // The edit is applied to a document that would otherwise open, so the one damaged member is
    // the cause of the refusal.
    QJsonObject doc = validDocument(single);
    edit(doc);
    PresetFile pf;
    // Marker values are set before opening so any write to these header fields by a refused open
    // would show.
    pf.fileType = "marker";
    pf.company.name = "before";
    pf.client.weixin = "before";
    pf.dataInfo.userName = "before";
    const ModelSnapshot before = ModelSnapshot::take();

    QVERIFY(!pf.openFromBytes(fileOf(doc), single));
    // ModelSnapshot equality proves that no record of the model was touched.
    QVERIFY(ModelSnapshot::take() == before);
    QCOMPARE(pf.fileType, fileTypeAfter == "<kept>" ? QString("marker") : fileTypeAfter);
    QCOMPARE(pf.company.name, QString("before"));
    QCOMPARE(pf.client.weixin, QString("before"));
    QCOMPARE(pf.dataInfo.userName, QString("before"));
}

void TestPresetFileRead::kindMustMatch_data()
{
    QTest::addColumn<bool>("savedSingle");
    QTest::newRow("scene file opened as whole machine") << true;
    QTest::newRow("whole-machine file opened as scene") << false;
}

void TestPresetFileRead::kindMustMatch()
{
    QFETCH(bool, savedSingle);
    PresetFile pf;
    // The file is saved before fillModel(101) changes the model, so a wrong-kind open that wrote
    // anything would be caught by the snapshot.
    const QByteArray file = pf.saveToBytes(savedSingle);
    fillModel(101);
    const ModelSnapshot before = ModelSnapshot::take();
    QVERIFY(!pf.openFromBytes(file, !savedSingle));
    QVERIFY(ModelSnapshot::take() == before);
    // fileType is replaced by the document's own kind even though the kind did not match.
    QCOMPARE(pf.fileType, savedSingle ? QString("single") : QString("complete"));
    // Opening the same bytes as the right kind succeeds, so the refusal above came from the kind
    // alone.
    QVERIFY(pf.openFromBytes(file, savedSingle));
}

void TestPresetFileRead::headerReplacedEvenWhenGroupsRefused()
{
    QJsonObject doc = validDocument(false);
    // Removing company_qq checks that an absent header field becomes empty rather than keeping an
    // old value.
    editObject(doc, "yux", [](QJsonObject &o) { o.insert("company_name", "Other maker"); o.remove("company_qq"); });
    editObject(doc, "data_info", [](QJsonObject &o) { o.insert("data_user_name", "张三"); });
    // Group 3 without group_name makes the whole open fail after the header was read.
    editGroup(doc, 3, [](QJsonObject &g) { g.remove("group_name"); });

    PresetFile pf;
    const ModelSnapshot before = ModelSnapshot::take();
    QVERIFY(!pf.openFromBytes(fileOf(doc), false));
    // The records stay untouched while company and data_info already hold the document's values.
    QVERIFY(ModelSnapshot::take() == before);
    QCOMPARE(pf.company.name, QString("Other maker"));
    QCOMPARE(pf.company.qq, QString());
    QCOMPARE(pf.dataInfo.userName, QString("张三"));
}

// Opening a scene file and then saving a whole-machine file carries the opened client and
// data_info through, except for the upload time, which the save writes anew.
void TestPresetFileRead::saveAfterOpenCarriesOpenedHeader()
{
    QJsonObject doc = validDocument(true);
    editObject(doc, "client", [](QJsonObject &o) { o.insert("company_weixin", "other-id"); });
    editObject(doc, "data_info", [](QJsonObject &o) {
        o.insert("data_upload_time", "old time");
        o.insert("data_head_data", 7);
        o.insert("data_pc_version", "anything");   // not checked
    });
    PresetFile pf;
    QVERIFY(pf.openFromBytes(fileOf(doc), true));
    const QJsonObject saved = documentOf(pf.saveToBytes(false));
    QCOMPARE(member(saved, "client").value("company_weixin").toString(), QString("other-id"));
    const QJsonObject info = member(saved, "data_info");
    QCOMPARE(info.value("data_head_data").toInt(), 7);
    QCOMPARE(info.value("data_pc_version").toString(), QString("anything"));
    QVERIFY(info.value("data_upload_time").toString() != "old time");
    // fileType follows the kind being saved, not the kind that was opened.
    QCOMPARE(saved.value("fileType").toString(), QString("complete"));
}

// Whole numbers within int32 are stored as their low eight bits in two's complement: 300 gives 300
// − 256 = 44, 1000 gives 1000 − 3 × 256 = 232, −1 gives 255, and 2147483647 (0x7FFFFFFF) gives
// 255. Fractions, numbers outside int32, strings, booleans, null and arrays all store 0.
void TestPresetFileRead::entryRules_data()
{
    QTest::addColumn<QJsonValue>("entry");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << QJsonValue(0) << 0;
    QTest::newRow("255") << QJsonValue(255) << 255;
    QTest::newRow("256") << QJsonValue(256) << 0;
    QTest::newRow("300") << QJsonValue(300) << 44;
    QTest::newRow("-1") << QJsonValue(-1) << 255;
    QTest::newRow("1e3") << QJsonValue(1e3) << 232;
    QTest::newRow("int32 max") << QJsonValue(2147483647.0) << 255;
    QTest::newRow("int32 min") << QJsonValue(-2147483648.0) << 0;
    QTest::newRow("int32 min + 1") << QJsonValue(-2147483647.0) << 1;
    QTest::newRow("above int32") << QJsonValue(2147483648.0 + 7) << 0;
    QTest::newRow("below int32") << QJsonValue(-2147483649.0) << 0;
    QTest::newRow("12.5") << QJsonValue(12.5) << 0;
    QTest::newRow("string 12") << QJsonValue("12") << 0;
    QTest::newRow("true") << QJsonValue(true) << 0;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
    QTest::newRow("array") << QJsonValue(QJsonArray{5}) << 0;
}

// The same rule holds for the name, music, output and system arrays.
void TestPresetFileRead::entryRules()
{
    // The same entry goes into the last stored position of each array kind: system 40, name 3,
    // music byte 111, output 5 byte 295, and output 2 of a stored preset.
    QFETCH(QJsonValue, entry);
    QFETCH(int, stored);
    QJsonObject doc = validDocument(false);
    QJsonArray sys = doc.value("system").toArray();
    sys[40] = entry;
    doc.insert("system", sys);
    editGroup(doc, 0, [&](QJsonObject &g) {
        QJsonArray name = g.value("group_name").toArray();
        name[3] = entry;
        g.insert("group_name", name);
        QJsonArray m0 = g.value("music").toObject().value("music").toArray().at(0).toArray();
        m0[111] = entry;
        // Music is replaced by a single inner array. The test relies on a shorter music list
        // leaving the rest of the record alone.
        g.insert("music", QJsonObject{{"music", QJsonArray{m0}}});
        setOutputEntry(g, 5, 295, entry);
    });
    // Document group 6 lands in g_StoredPresets[5]: group 0 fills g_CurData and group i fills
    // stored preset i − 1.
    editGroup(doc, 6, [&](QJsonObject &g) { setOutputEntry(g, 2, 100, entry); });

    PresetFile pf;
    QVERIFY(pf.openFromBytes(fileOf(doc), false));
    QCOMPARE(int(g_CurSys.b[40]), stored);
    QCOMPARE(int(g_CurData.name[3]), stored);
    // Music and output records are filled byte by byte, so an entry index is the byte offset
    // inside the record.
    QCOMPARE(int(reinterpret_cast<const uint8_t *>(&g_CurData.music)[111]), stored);
    QCOMPARE(int(reinterpret_cast<const uint8_t *>(&g_CurData.out[5])[295]), stored);
    QCOMPARE(int(reinterpret_cast<const uint8_t *>(&g_StoredPresets[5].out[2])[100]), stored);
}

void TestPresetFileRead::headerIntRules()
{
    QJsonObject doc = validDocument(true);
    // A string digit and a fraction become 0, and a number where a string is expected becomes
    // empty. A negative whole number outside the byte range keeps its full value.
    editObject(doc, "data_info", [](QJsonObject &o) {
        o.insert("data_head_data", "94");
        o.insert("data_group_num", 2.5);
        o.insert("data_encryption_byte", -300);
        o.insert("data_car_type", 5);
    });
    PresetFile pf;
    QVERIFY(pf.openFromBytes(fileOf(doc), true));
    QCOMPARE(pf.dataInfo.headData, 0);
    QCOMPARE(pf.dataInfo.groupNumber, 0);
    QCOMPARE(pf.dataInfo.encryptionByte, -300);     // int fields keep the whole int32
    QCOMPARE(pf.dataInfo.carType, QString());
}

void TestPresetFileRead::refusedGroups_data()
{
    QTest::addColumn<bool>("single");
    QTest::addColumn<DocEdit>("edit");
    // Each group case becomes two rows. The scene row edits the single data object, and the
    // whole-machine row edits the given group index, which varies so that refusals are checked at
    // the first, middle and last groups.
    auto both = [](const char *name, int group, std::function<void(QJsonObject &)> g) {
        QTest::newRow(qPrintable(QString("scene: ") + name))
            << true << DocEdit([g](QJsonObject &d) { editGroup(d, -1, g); });
        QTest::newRow(qPrintable(QString("whole machine: ") + name))
            << false << DocEdit([g, group](QJsonObject &d) { editGroup(d, group, g); });
    };
    both("no group_name", 0, [](QJsonObject &g) { g.remove("group_name"); });
    both("empty group_name", 2, [](QJsonObject &g) { g.insert("group_name", QJsonArray()); });
    both("group_name an object", 6, [](QJsonObject &g) { g.insert("group_name", QJsonObject{{"a", 1}}); });
    both("empty music", 1, [](QJsonObject &g) { g.insert("music", QJsonObject()); });
    both("music an array", 0, [](QJsonObject &g) { g.insert("music", QJsonArray{1}); });
    both("no output", 6, [](QJsonObject &g) { g.remove("output"); });
    both("empty output", 4, [](QJsonObject &g) { g.insert("output", QJsonObject()); });
    // Wrapping the scene's data object in an array is refused, as is a missing data member.
    QTest::newRow("scene: no data") << true << DocEdit([](QJsonObject &d) { d.remove("data"); });
    QTest::newRow("scene: data an array")
        << true << DocEdit([](QJsonObject &d) { d.insert("data", QJsonArray{d.value("data")}); });
    QTest::newRow("whole machine: no system") << false << DocEdit([](QJsonObject &d) { d.remove("system"); });
    QTest::newRow("whole machine: empty system")
        << false << DocEdit([](QJsonObject &d) { d.insert("system", QJsonArray()); });
    QTest::newRow("whole machine: no data") << false << DocEdit([](QJsonObject &d) { d.remove("data"); });
    QTest::newRow("whole machine: empty data")
        << false << DocEdit([](QJsonObject &d) { d.insert("data", QJsonArray()); });
    // Replacing the group array with its first group object is refused for whole-machine files.
    QTest::newRow("whole machine: data an object")
        << false << DocEdit([](QJsonObject &d) { d.insert("data", d.value("data").toArray().at(0)); });
    QTest::newRow("whole machine: group 5 a number") << false << DocEdit([](QJsonObject &d) {
        QJsonArray groups = d.value("data").toArray();
        // One non-object group among valid ones refuses the whole file.
        groups[5] = 5;
        d.insert("data", groups);
    });
}

// Whatever part of the document is refused, no record changes: not the
// system bytes, not the groups before the refused one, not its name.
void TestPresetFileRead::refusedGroups()
{
    QFETCH(bool, single);
    QFETCH(DocEdit, edit);
    // The document is built from the model filled with 102 and then opened over the model filled
    // with 103. Every record therefore differs from the file, and a partial write before the
    // refusal would show in the snapshot.
    fillModel(102);
    QJsonObject doc = validDocument(single);
    edit(doc);
    fillModel(103);
    const ModelSnapshot before = ModelSnapshot::take();
    PresetFile pf;
    QVERIFY(!pf.openFromBytes(fileOf(doc), single));
    QVERIFY(ModelSnapshot::take() == before);
}

// Entries, inner arrays and groups beyond the limits are ignored.
void TestPresetFileRead::limits()
{
    QJsonObject doc = validDocument(false);
    // Every array is longer than its record: 120 system entries for 88 bytes, 40 name entries for
    // 16, and 300 music entries for 112 bytes.
    QJsonArray sys = byteArray(120, 7);
    doc.insert("system", sys);
    QJsonArray groups = doc.value("data").toArray();
    QJsonObject g0 = groups.at(0).toObject();
    g0.insert("group_name", byteArray(40, 9));
    // Only the first music inner array is used, so the 12s in the second never reach the record.
    g0.insert("music", QJsonObject{{"music", QJsonArray{byteArray(300, 11), byteArray(112, 12)}}});
    QJsonArray outs;
    // Nine output arrays of 500 entries are given, while only six outputs of 296 bytes each are
    // stored.
    for (int i = 0; i < 9; ++i)
        outs.append(byteArray(500, 20 + i));
    g0.insert("output", QJsonObject{{"output", outs}});
    groups[0] = g0;
    // The saved document has groups 0 through 7. The two appended elements are not objects, yet
    // the open still succeeds.
    groups.append(QJsonValue(1));            // groups 8 and 9: ignored, even invalid
    groups.append(QJsonObject());
    doc.insert("data", groups);

    const ModelSnapshot before = ModelSnapshot::take();
    PresetFile pf;
    QVERIFY(pf.openFromBytes(fileOf(doc), false));
    for (int i = 0; i < 88; ++i)
        QCOMPARE(int(g_CurSys.b[i]), 7);
    for (int i = 0; i < 16; ++i)
        QCOMPARE(int(g_CurData.name[i]), 9);
    // The head of the current data is not taken from group 0.
    QVERIFY(std::memcmp(g_CurData.head, before.cur.head, sizeof g_CurData.head) == 0);
    const auto *m = reinterpret_cast<const uint8_t *>(&g_CurData.music);
    for (int i = 0; i < 112; ++i)
        QCOMPARE(int(m[i]), 11);
    for (int o = 0; o < 6; ++o) {
        const auto *b = reinterpret_cast<const uint8_t *>(&g_CurData.out[o]);
        for (int i = 0; i < 296; ++i)
            QCOMPARE(int(b[i]), 20 + o);
    }
    // After a successful open, the sent copies equal the current system and data records.
    QVERIFY(std::memcmp(&g_SentSys, &g_CurSys, sizeof g_CurSys) == 0);
    QVERIFY(std::memcmp(&g_SentData, &g_CurData, sizeof g_CurData) == 0);
}

void TestPresetFileRead::shortArraysLeaveTheRest()
{
    QJsonObject doc = validDocument(false);
    // Ten system entries change only the first ten bytes. The remaining 78 keep their earlier
    // values.
    doc.insert("system", byteArray(10, 3));
    editGroup(doc, 2, [](QJsonObject &g) {
        g.insert("group_name", byteArray(4, 65));
        // An empty music list is accepted and leaves the whole music record as it was.
        g.insert("music", QJsonObject{{"music", QJsonArray()}});       // stores nothing
        // Output 0 gets its first eight bytes. An empty inner array for output 1 and a number for
        // output 2 change nothing, and outputs 3 to 5, absent here, stay as they were.
        g.insert("output", QJsonObject{{"output", QJsonArray{byteArray(8, 1), QJsonArray(), 5}}});
    });
    // A music object that lacks a "music" member is accepted and leaves stored preset 3's music
    // untouched, unlike the empty music object refused in refusedGroups.
    editGroup(doc, 4, [](QJsonObject &g) { g.insert("music", QJsonObject{{"other", 1}}); });
    const ModelSnapshot before = ModelSnapshot::take();
    PresetFile pf;
    QVERIFY(pf.openFromBytes(fileOf(doc), false));

    for (int i = 0; i < 88; ++i)
        QCOMPARE(int(g_CurSys.b[i]), i < 10 ? 3 : int(before.sys.b[i]));
    const PresetData &p = g_StoredPresets[1];
    const PresetData &old = before.stored[1];
    for (int i = 0; i < 16; ++i)
        QCOMPARE(int(p.name[i]), i < 4 ? 65 : int(old.name[i]));
    QVERIFY(std::memcmp(&p.music, &old.music, sizeof p.music) == 0);
    const auto *o0 = reinterpret_cast<const uint8_t *>(&p.out[0]);
    const auto *old0 = reinterpret_cast<const uint8_t *>(&old.out[0]);
    for (int i = 0; i < 296; ++i)
        QCOMPARE(int(o0[i]), i < 8 ? 1 : int(old0[i]));
    // This memcmp covers outputs 1 through 5 of stored preset 1 in one comparison.
    QVERIFY(std::memcmp(&p.out[1], &old.out[1], 5 * sizeof(OutputRecord)) == 0);
    QVERIFY(std::memcmp(&g_StoredPresets[3].music, &before.stored[3].music, sizeof(MusicRecord)) == 0);
}

void TestPresetFileRead::fewerGroupsLeaveLaterPresets()
{
    // The document is saved from fillModel(104) and opened over fillModel(105), so the groups that
    // are read differ from the model.
    fillModel(104);
    QJsonObject doc = validDocument(false);
    QJsonArray groups = doc.value("data").toArray();
    // Three groups remain, filling the current data and stored presets 0 and 1.
    while (groups.size() > 3)
        groups.removeLast();
    doc.insert("data", groups);
    fillModel(105);
    const ModelSnapshot before = ModelSnapshot::take();
    PresetFile pf;
    QVERIFY(pf.openFromBytes(fileOf(doc), false));
    // Stored preset 1 was read from the file, so its outputs change.
    QVERIFY(std::memcmp(g_StoredPresets[1].out, before.stored[1].out, sizeof(g_StoredPresets[1].out)) != 0);
    // Stored presets 2 through 5 have no group in the file and keep their earlier contents.
    QVERIFY(std::memcmp(&g_StoredPresets[2], &before.stored[2], 4 * sizeof(PresetData)) == 0);
}

void TestPresetFileRead::damagedDocuments_data()
{
    QTest::addColumn<QByteArray>("text");       // the text before scrambling
    QTest::addColumn<bool>("opens");

    // A whole-machine document whose last member is "system", so that the
    // text ends in "]}" as older writers produced it.
    QJsonObject doc = validDocument(false);
    // QJsonObject keeps its keys sorted, so "yux" would follow "system". The text is therefore
    // assembled by hand, with the closing brace chopped off and system appended before it.
    const QJsonArray sys = doc.value("system").toArray();
    doc.remove("system");
    QByteArray systemLast = QJsonDocument(doc).toJson(QJsonDocument::Compact);
    systemLast.chop(1);
    systemLast += ",\"system\":" + QJsonDocument(sys).toJson(QJsonDocument::Compact) + "}";
    const QByteArray valid = QJsonDocument(validDocument(false)).toJson(QJsonDocument::Compact);

    QTest::newRow("valid") << valid << true;
    QTest::newRow("valid, system last") << systemLast << true;
    // NUL bytes after the document, and whatever follows the first of them, do not stop the open.
    QTest::newRow("followed by NUL bytes") << valid + QByteArray(300, '\0') << true;
    QTest::newRow("followed by a NUL and junk") << valid + QByteArray("\0junk{", 6) << true;
    // Dropping the last two characters loses the system array's closing bracket and the document's
    // closing brace, and the file still opens.
    QTest::newRow("final ]} lost") << systemLast.left(systemLast.size() - 2) << true;
    // Text after the final "]}" and a line feed is accepted as well.
    QTest::newRow("text after ]} and a line feed") << systemLast.left(systemLast.size() - 2) + "]}\n{\"x\":" << true;
    // A document cut mid-way is refused rather than partly read.
    QTest::newRow("cut in the middle") << valid.left(valid.size() / 2) << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("NUL bytes only") << QByteArray(64, '\0') << false;
    QTest::newRow("top level an array") << QByteArray("[1,2,3]") << false;
    QTest::newRow("top level a number") << QByteArray("5") << false;
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe{\x80}") << false;
    // A hundred thousand open brackets must be refused rather than accepted.
    QTest::newRow("deep nesting") << QByteArray(100000, '[') << false;
}

void TestPresetFileRead::damagedDocuments()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, opens);
    // fillModel(106) sets a known model just before each row's open.
    fillModel(106);
    const ModelSnapshot before = ModelSnapshot::take();
    PresetFile pf;
    QCOMPARE(pf.openFromBytes(fileOfText(text), false), opens);
    // A refused open leaves every record unchanged. A successful one must leave system bytes 48
    // through 87 equal to their values before the open.
    if (!opens)
        QVERIFY(ModelSnapshot::take() == before);
    else
        QVERIFY(std::memcmp(g_CurSys.b + 48, before.sys.b + 48, 40) == 0);
}

VX_TEST_MAIN(TestPresetFileRead, testmain::guiless())
#include "tst_presetfileread.moc"
