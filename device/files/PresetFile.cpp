/*
 * Converts the model's current data, system bytes and stored presets to and from the scrambled
 * JSON preset file. Saving copies the records under g_ModelMutex and builds the document from the
 * key tables and the company, client and dataInfo members. It then serializes the document
 * compactly, scrambles it and writes it through QSaveFile. Opening descrambles and parses with one
 * repair step, then reads the header and each group into a ParsedDocument. Only when readDocument
 * accepts all of it does storeDocument copy the bytes into the model under the lock and publish
 * one change for everything.
 */
#include "files/PresetFile.h"
#include "files/RegularFile.h"

#include "records/Conversions.h"
#include "records/DeviceData.h"
#include "edit/ModelEvents.h"
#include "records/ProductStrings.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>
#include <QMutexLocker>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A write beyond the process's file-size limit raises SIGXFSZ, which ends the
// program by default. While one of these lives the signal is ignored, so that
// the write fails with EFBIG and the save reports failure instead.
class FileSizeSignalIgnored
{
public:
    // Installs SIG_IGN for SIGXFSZ and keeps the previous action in m_old; m_saved records whether
    // that succeeded.
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_saved = sigaction(SIGXFSZ, &ignore, &m_old) == 0;
    }
    // Restores the earlier action only when it was actually saved, so a failed install never
    // writes back an empty m_old.
    ~FileSizeSignalIgnored()
    {
        if (m_saved)
            sigaction(SIGXFSZ, &m_old, nullptr);
    }
    // Not copyable: a copy would restore the saved action a second time when it ends.
    FileSizeSignalIgnored(const FileSizeSignalIgnored &) = delete;
    FileSizeSignalIgnored &operator=(const FileSizeSignalIgnored &) = delete;

private:
    struct sigaction m_old {};
    bool m_saved = false;
};

// fsync of a file just written: false when the disk refused the data (a
// file system that cannot sync at all is not an error).
bool syncedToDisk(int fd)
{
    // A negative descriptor, as QSaveFile's handle() gives when no file is open, counts as not
    // synced.
    if (fd < 0)
        return false;
    int rc;
    // An fsync interrupted by a signal is retried; any other failure ends the loop with errno
    // still set by it.
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    // EINVAL and EROFS mean the file cannot be synced at all, so they count as success; EIO or
    // ENOSPC, for example, give false.
    return rc == 0 || errno == EINVAL || errno == EROFS;
}

} // namespace

// The day name (ddd) follows the locale used in buildDocument, so the same instant can be written
// as different text on different systems.
const char *const PresetFile::kUploadTimePattern = "yyyy.MM.dd hh:mm:ss.zzz ddd";

namespace {

// Byte counts of what a group and the system array carry.
constexpr int kNameBytes = 16;
constexpr int kMusicBytes = int(sizeof(MusicRecord));
constexpr int kOutputBytes = int(sizeof(OutputRecord));
constexpr int kSysBytes = int(sizeof(SysData));
constexpr int kSysBytesWritten = 48;             // items 2, 5, 6, 52, 8 and the first info bytes
// Group 0 holds the current data and the groups after it the stored presets, so a whole-machine
// file carries at most this many groups; more are ignored on reading.
constexpr int kMaxGroups = 1 + kStoredPresetCount;

// Values of "fileType"; checkHeader compares them exactly, so a file of one kind never opens as
// the other.
const QString kKindSingle = QStringLiteral("single");
const QString kKindComplete = QStringLiteral("complete");

// Each entry pairs a JSON key with a member pointer, so writing and reading walk the same list and
// cannot disagree on a key.
struct CompanyKey { const char *key; QString CompanyInfo::*field; };
const CompanyKey kCompanyKeys[] = {
    {"company_brand", &CompanyInfo::brand},
    {"company_briefing_en", &CompanyInfo::briefingEn},
    {"company_briefing_zh", &CompanyInfo::briefingZh},
    {"company_contacts", &CompanyInfo::contacts},
    {"company_name", &CompanyInfo::name},
    {"company_qq", &CompanyInfo::qq},
    {"company_tel", &CompanyInfo::tel},
    {"company_web", &CompanyInfo::web},
    {"company_weixin", &CompanyInfo::weixin},
};

struct DataTextKey { const char *key; QString DataInfo::*field; };
const DataTextKey kDataTextKeys[] = {
    {"data_android_version", &DataInfo::androidVersion},
    {"data_car_brand", &DataInfo::carBrand},
    {"data_car_type", &DataInfo::carType},
    {"data_eff_briefing", &DataInfo::effectBriefing},
    {"data_encryption_bool", &DataInfo::encryptionFlag},
    {"data_group_name", &DataInfo::groupName},
    {"data_ios_version", &DataInfo::iosVersion},
    {"data_json_version", &DataInfo::jsonVersion},
    {"data_machine_type", &DataInfo::machineType},
    {"data_mcu_version", &DataInfo::mcuVersion},
    {"data_pc_version", &DataInfo::pcVersion},
    {"data_upload_time", &DataInfo::uploadTime},
    {"data_user_info", &DataInfo::userInfo},
    {"data_user_mailbox", &DataInfo::userMailbox},
    {"data_user_name", &DataInfo::userName},
    {"data_user_tel", &DataInfo::userTel},
};

// Integer fields are written as JSON numbers and read back through entryValue, so a non-number or
// fractional value becomes 0.
struct DataIntKey { const char *key; int32_t DataInfo::*field; };
const DataIntKey kDataIntKeys[] = {
    {"data_encryption_byte", &DataInfo::encryptionByte},
    {"data_group_num", &DataInfo::groupNumber},
    {"data_head_data", &DataInfo::headData},
};

QJsonObject companyToJson(const CompanyInfo &c)
{
    QJsonObject o;
    for (const CompanyKey &k : kCompanyKeys)
        o.insert(QLatin1String(k.key), c.*k.field);
    return o;
}

// A missing or non-string key gives an empty string, overwriting whatever the member held.
void companyFromJson(const QJsonObject &o, CompanyInfo &c)
{
    for (const CompanyKey &k : kCompanyKeys)
        c.*k.field = o.value(QLatin1String(k.key)).toString();
}

QJsonArray bytesToArray(const uint8_t *p, int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(int(p[i]));
    return a;
}

// Low eight bits of each entry, at most limit entries.
QByteArray arrayToBytes(const QJsonArray &a, int limit)
{
    // Example: 20 entries with limit 16 give 16 bytes; entries 300 and -1 give bytes 44 and 255; a
    // non-number gives 0.
    const int n = std::min(a.size(), limit);
    QByteArray out(n, '\0');
    for (int i = 0; i < n; ++i)
        out[i] = char(uint8_t(PresetFile::entryValue(a.at(i)) & 0xFF));
    return out;
}

QJsonObject groupToJson(const PresetData &p)
{
    QJsonObject group;
    // The name is written as all 16 raw bytes, padding included, one JSON number per byte.
    group.insert(QStringLiteral("group_name"), bytesToArray(p.name, kNameBytes));

    QJsonObject music;
    // "music" is an array holding a single array of the record's raw bytes; readGroup reads back
    // only its first element.
    music.insert(QStringLiteral("music"),
                 QJsonArray{bytesToArray(reinterpret_cast<const uint8_t *>(&p.music), kMusicBytes)});
    group.insert(QStringLiteral("music"), music);

    QJsonArray outs;
    // One array per output record, in index order; readGroup maps them back by position.
    for (int i = 0; i < kOutputCount; ++i)
        outs.append(bytesToArray(reinterpret_cast<const uint8_t *>(&p.out[i]), kOutputBytes));
    QJsonObject output;
    output.insert(QStringLiteral("output"), outs);
    group.insert(QStringLiteral("output"), output);
    return group;
}

bool nonEmptyObject(const QJsonValue &v)
{
    return v.isObject() && !v.toObject().isEmpty();
}

// Success is judged only by the parse error; a top-level array also passes, and openFromBytes then
// refuses it with isObject.
bool parseObject(const QByteArray &text, QJsonDocument &doc)
{
    QJsonParseError err;
    doc = QJsonDocument::fromJson(text, &err);
    return err.error == QJsonParseError::NoError;
}

// Parses the descrambled text. A document followed by NUL bytes is taken
// up to the first NUL; a document whose tail was damaged gets one repair:
// cut at the first "]}\n" and close it with "]}".
QJsonDocument parseDocument(const QByteArray &text)
{
    QJsonDocument doc;
    if (parseObject(text, doc))
        return doc;
    // Example: "{...}" followed by padding NULs fails as a whole and parses once cut at the first
    // NUL.
    const int zero = text.indexOf('\0');
    const QByteArray head = zero >= 0 ? text.left(zero) : text;
    if (zero >= 0 && parseObject(head, doc))
        return doc;
    // The text "...]}\n" followed by junk is cut before "]}\n" and gets "]}" back, so everything
    // after that closing is dropped; without "]}\n" the two characters are simply appended.
    QString repaired = QString::fromUtf8(head);
    const int cut = repaired.indexOf(QLatin1String("]}\n"));
    if (cut >= 0)
        repaired.truncate(cut);
    repaired += QLatin1String("]}");
    if (parseObject(repaired.toUtf8(), doc))
        return doc;
    // A null document is not an object, so openFromBytes refuses it.
    return QJsonDocument();
}

} // namespace

struct PresetFile::ParsedGroup {
    QByteArray name;                    // at most 16 bytes
    QByteArray music;                   // at most 112 bytes
    QByteArray out[kOutputCount];       // at most 296 bytes each
};

// The whole file as read, kept apart from the model until every part has been accepted.
struct PresetFile::ParsedDocument {
    bool single = true;
    QByteArray system;                  // at most 88 bytes (whole machine only)
    QVector<ParsedGroup> groups;        // group 0 the current data, then presets 1..6
};

// The defaults below are what buildDocument writes as the header until a file is opened, since
// checkHeader replaces them with the file's values.
PresetFile::PresetFile()
{
    // Preset names and the password are GBK text from now on (the firmware
    // dialog may have chosen GB2312 before). Only the name codec changes: the
    // locale codec stays UTF-8, so file names keep working.
    setNameCodec("GBK");

    company.brand = QStringLiteral("YUX");
    company.briefingEn = QStringLiteral("Digital sound processors for car audio");
    company.briefingZh = QStringLiteral("车载音频数字处理器");
    company.contacts = QStringLiteral("Service");
    company.name = g_MakerName;
    company.qq = QStringLiteral("QQ");
    company.tel = QStringLiteral("020-XXXXXXXX");
    company.web = g_MakerUrl;
    company.weixin = QStringLiteral("WEIXIN");

    client.brand = g_ClientBrandId;
    client.briefingEn = g_ProductName;
    client.briefingZh = g_ProductName;
    client.contacts = QStringLiteral("020-XXXXXXXX");
    client.name = g_MakerName;
    client.qq = QStringLiteral("QQ");
    client.tel = QStringLiteral("020-XXXXXXXX");
    client.web = g_MakerUrl;
    client.weixin = QStringLiteral("WEIXIN");

    dataInfo.androidVersion = QStringLiteral("(Beta V1.02)");
    dataInfo.carBrand = QStringLiteral("2016-02-30");
    dataInfo.carType = QStringLiteral("示例车型");
    dataInfo.effectBriefing = QStringLiteral("木吉他");
    dataInfo.encryptionFlag = QStringLiteral("0");
    dataInfo.encryptionByte = 0;
    dataInfo.groupName = QStringLiteral("Share");
    dataInfo.groupNumber = 0;
    dataInfo.headData = 94;
    dataInfo.iosVersion = QStringLiteral("IOS-HL-");
    dataInfo.jsonVersion = QStringLiteral("JsonV1.00");
    dataInfo.machineType = g_ProductName;
    dataInfo.mcuVersion = g_ExpectedDeviceVersion;
    dataInfo.pcVersion = g_PcVersion;
    dataInfo.uploadTime = QString();
    dataInfo.userInfo = QStringLiteral("MC");
    dataInfo.userMailbox = QString();
    dataInfo.userName = QStringLiteral("User");
    dataInfo.userTel = QStringLiteral("13000000000");

    // checkHeader later sets this to whatever kind the last document claimed.
    fileType = kKindSingle;
}

// XOR with the position inside the block, low eight bits: with 1024, byte 300 is XORed with 44 and
// byte 1030 with 6. XOR undoes itself, so the same call scrambles and descrambles. A blockLength
// of zero or less falls back to kBlockLength rather than taking a modulo by it.
QByteArray PresetFile::scramble(const QByteArray &bytes, int32_t blockLength)
{
    if (blockLength <= 0)
        blockLength = kBlockLength;
    QByteArray out = bytes;
    char *p = out.data();
    const int n = out.size();
    for (int i = 0; i < n; ++i)
        p[i] = char(uint8_t(p[i]) ^ uint8_t((i % blockLength) & 0xFF));
    return out;
}

// Examples: 7 gives 7, 7.5 gives 0, the string "7" gives 0, 3e10 gives 0, NaN gives 0.
int32_t PresetFile::entryValue(const QJsonValue &v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    // The range check comes before the cast, because converting an out-of-range double to int32_t
    // is undefined behaviour.
    if (!std::isfinite(d) || d != std::floor(d)
        || d < double(std::numeric_limits<int32_t>::min())
        || d > double(std::numeric_limits<int32_t>::max()))
        return 0;
    return int32_t(d);
}

// Holding g_ModelMutex only for the copies gives the document one consistent state even when
// another thread edits the model, without keeping the lock while JSON is allocated.
QJsonObject PresetFile::buildDocument(bool single)
{
    // Copy out of the model under the lock, build the document afterwards.
    PresetData cur;
    SysData sys;
    PresetData stored[kStoredPresetCount];
    {
        QMutexLocker lock(&g_ModelMutex);
        cur = g_CurData;
        sys = g_CurSys;
        // Stored presets are copied only for a whole-machine file; for a scene file the stored
        // array is never read.
        if (!single)
            for (int i = 0; i < kStoredPresetCount; ++i)
                stored[i] = g_StoredPresets[i];
    }

    QJsonObject info;
    for (const DataTextKey &k : kDataTextKeys)
        info.insert(QLatin1String(k.key), dataInfo.*k.field);
    for (const DataIntKey &k : kDataIntKeys)
        info.insert(QLatin1String(k.key), int(dataInfo.*k.field));
    // This replaces the data_upload_time the loop above took from dataInfo, so each save stamps
    // the current time while dataInfo.uploadTime itself stays unchanged.
    info.insert(QStringLiteral("data_upload_time"),
                QLocale::system().toString(QDateTime::currentDateTime(),
                                           QLatin1String(kUploadTimePattern)));

    QJsonObject doc;
    doc.insert(QStringLiteral("fileType"), single ? kKindSingle : kKindComplete);
    doc.insert(QStringLiteral("yux"), companyToJson(company));
    doc.insert(QStringLiteral("client"), companyToJson(client));
    doc.insert(QStringLiteral("data_info"), info);
    if (single) {
        doc.insert(QStringLiteral("data"), groupToJson(cur));
    } else {
        // Only the first 48 system bytes are written; on opening, storeBytes copies back just as
        // many, so the rest of g_CurSys keeps its value.
        doc.insert(QStringLiteral("system"), bytesToArray(sys.b, kSysBytesWritten));
        QJsonArray groups;
        // Current data first, then the stored presets in order, the index layout storeDocument
        // relies on.
        groups.append(groupToJson(cur));
        for (int i = 0; i < kStoredPresetCount; ++i)
            groups.append(groupToJson(stored[i]));
        doc.insert(QStringLiteral("data"), groups);
    }
    return doc;
}

QByteArray PresetFile::saveToBytes(bool single)
{
    // QJsonObject keeps its keys sorted, so the compact text has its members
    // in ascending key order.
    const QByteArray text = QJsonDocument(buildDocument(single)).toJson(QJsonDocument::Compact);
    // blockLength is a const member initialised to kBlockLength, so files from every PresetFile
    // instance use the same scramble.
    return scramble(text, blockLength);
}

bool PresetFile::save(const QString &path, bool single)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = saveToBytes(single);
    // Declared before the QSaveFile, so it is destroyed after it: the signal stays ignored through
    // write, flush and commit.
    const FileSizeSignalIgnored noSignal;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A small file stays in QSaveFile's buffer until it is flushed, and
    // commit() flushes without reporting a failed write (it would replace
    // the old file with what was written). So every byte is flushed and
    // synced to the disk here, and commit() only renames.
    const bool written = file.write(bytes) == bytes.size() && file.flush()
                         && file.error() == QFileDevice::NoError && syncedToDisk(file.handle());
    if (!written) {
        file.cancelWriting();
        file.commit();      // discards the temporary file; the old file stays
        return false;
    }
    // commit() is false when the rename over the old file fails; the old file then stays.
    return file.commit();
}

bool PresetFile::open(const QString &path, bool single)
{
    if (path.isEmpty())
        return false;
    // Only a regular file is read (a FIFO or a device is refused at once).
    QByteArray bytes;
    // An empty file is refused here as well as a missing, oversized or non-regular one.
    if (!readRegularFile(path, kMaxFileSize, &bytes) || bytes.isEmpty())
        return false;
    return openFromBytes(bytes, single);
}

bool PresetFile::openFromBytes(const QByteArray &fileBytes, bool single)
{
    // Rechecked here because callers may pass bytes that did not come through open().
    if (fileBytes.isEmpty() || fileBytes.size() > kMaxFileSize)
        return false;
    const QJsonDocument doc = parseDocument(scramble(fileBytes, blockLength));
    if (!doc.isObject())
        return false;
    ParsedDocument parsed;
    if (!readDocument(doc.object(), single, parsed))
        return false;
    storeDocument(parsed);
    return true;
}

// Checks, in this order, a non-empty data_info and client, the kind, the product name, the client
// brand and a non-empty yux block, and only then copies the header into the members.
bool PresetFile::checkHeader(const QJsonObject &doc, const QString &kind)
{
    const QJsonValue infoValue = doc.value(QStringLiteral("data_info"));
    if (!nonEmptyObject(infoValue))
        return false;
    const QJsonValue clientValue = doc.value(QStringLiteral("client"));
    if (!nonEmptyObject(clientValue))
        return false;
    // fileType is set before the comparison, so it holds the claimed kind even of a file refused
    // here.
    fileType = doc.value(QStringLiteral("fileType")).toString();
    if (fileType != kind)
        return false;
    const QJsonObject info = infoValue.toObject();
    const QJsonObject clientObj = clientValue.toObject();
    if (info.value(QStringLiteral("data_machine_type")).toString() != g_ProductName)
        return false;
    if (clientObj.value(QStringLiteral("company_brand")).toString() != g_ClientBrandId)
        return false;
    const QJsonValue yuxValue = doc.value(QStringLiteral("yux"));
    if (!nonEmptyObject(yuxValue))
        return false;

    // The header members are filled before readDocument reads any group, so they hold the file's
    // values even when a group is refused afterwards.
    companyFromJson(yuxValue.toObject(), company);
    companyFromJson(clientObj, client);
    for (const DataTextKey &k : kDataTextKeys)
        dataInfo.*k.field = info.value(QLatin1String(k.key)).toString();
    for (const DataIntKey &k : kDataIntKeys)
        dataInfo.*k.field = entryValue(info.value(QLatin1String(k.key)));
    return true;
}

bool PresetFile::readGroup(const QJsonObject &group, ParsedGroup &out)
{
    // A missing or non-array group_name reads as empty, which refuses the group.
    const QJsonArray name = group.value(QStringLiteral("group_name")).toArray();
    if (name.isEmpty())
        return false;
    out.name = arrayToBytes(name, kNameBytes);

    const QJsonObject music = group.value(QStringLiteral("music")).toObject();
    const QJsonObject output = group.value(QStringLiteral("output")).toObject();
    if (music.isEmpty() || output.isEmpty())
        return false;

    const QJsonArray musicArrays = music.value(QStringLiteral("music")).toArray();
    // With no music array, music stays empty and storeDocument leaves that record's music as it
    // was.
    if (!musicArrays.isEmpty())
        out.music = arrayToBytes(musicArrays.at(0).toArray(), kMusicBytes);

    const QJsonArray outArrays = output.value(QStringLiteral("output")).toArray();
    // Output arrays beyond kOutputCount are ignored; missing ones stay empty and leave those
    // outputs unchanged.
    const int outs = std::min(outArrays.size(), kOutputCount);
    for (int i = 0; i < outs; ++i)
        out.out[i] = arrayToBytes(outArrays.at(i).toArray(), kOutputBytes);
    return true;
}

bool PresetFile::readDocument(const QJsonObject &doc, bool single, ParsedDocument &out)
{
    // Reset first, so a refused call leaves no groups from an earlier document in out.
    out = ParsedDocument();
    out.single = single;
    if (!checkHeader(doc, single ? kKindSingle : kKindComplete))
        return false;

    if (single) {
        ParsedGroup group;
        if (!readGroup(doc.value(QStringLiteral("data")).toObject(), group))
            return false;
        out.groups.append(group);
        return true;
    }

    // The system array is required only for a whole-machine file and is cut to the size of
    // SysData.
    const QJsonArray system = doc.value(QStringLiteral("system")).toArray();
    if (system.isEmpty())
        return false;
    out.system = arrayToBytes(system, kSysBytes);

    const QJsonArray data = doc.value(QStringLiteral("data")).toArray();
    if (data.isEmpty())
        return false;
    // Extra groups beyond kMaxGroups are ignored and fewer are accepted; one group that fails
    // readGroup refuses the whole document.
    const int groups = std::min(data.size(), kMaxGroups);
    for (int i = 0; i < groups; ++i) {
        ParsedGroup group;
        if (!readGroup(data.at(i).toObject(), group))
            return false;
        out.groups.append(group);
    }
    return true;
}

namespace {

// Copies only as many bytes as were parsed, which the limits in readGroup and readDocument keep
// within the target; an empty array leaves it untouched. Example: a 10-entry name overwrites the
// first 10 name bytes and keeps the other 6.
void storeBytes(void *target, const QByteArray &bytes)
{
    if (!bytes.isEmpty())
        std::memcpy(target, bytes.constData(), size_t(bytes.size()));
}

} // namespace

void PresetFile::storeDocument(const ParsedDocument &doc)
{
    // A whole replacement: every pane shows the new data.
    struct Published {
        // Declared before the locker, so it is destroyed after it: the change is published once
        // the mutex is released, on every way out of the function.
        ~Published() { ModelEvents::publish(ModelChange::everything()); }
    } published;
    QMutexLocker lock(&g_ModelMutex);
    if (!doc.single) {
        // System bytes are stored only from a whole-machine file; a scene file leaves g_CurSys and
        // g_SentSys alone.
        storeBytes(g_CurSys.b, doc.system);
        // g_SentSys takes all of g_CurSys, including the bytes the file did not carry.
        g_SentSys = g_CurSys;
    }
    for (int i = 0; i < doc.groups.size() && i < kMaxGroups; ++i) {
        // Index 0 is the current data and index i the stored preset i - 1, matching the order
        // buildDocument writes.
        PresetData &target = i == 0 ? g_CurData : g_StoredPresets[i - 1];
        const ParsedGroup &group = doc.groups.at(i);
        storeBytes(target.name, group.name);
        storeBytes(&target.music, group.music);
        for (int o = 0; o < kOutputCount; ++o)
            storeBytes(&target.out[o], group.out[o]);
    }
    // Set for scene and whole-machine files alike, after every group was stored.
    g_SentData = g_CurData;
}
