#pragma once
// Preset files: scene files (".ezqg", the current data alone) and
// whole-machine files (".ezqf", system settings, current data and the six
// stored presets). A file is a compact JSON document with sorted keys whose
// bytes are scrambled on disk by a keyless, position-dependent XOR.
//
// Saving writes through QSaveFile: a failed save (a full disk or a file-size
// limit included) returns false and leaves the previous file untouched.
// Opening reads regular files only (a FIFO or a device is refused without
// waiting for it), then parses the whole document first and stores
// into the model only when all of it was accepted, so a refused file changes
// no record. Neither call shows or logs anything.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVector>
#include <cstdint>

struct PresetData;

struct CompanyInfo {
    QString brand;          // "company_brand"
    QString briefingEn;     // "company_briefing_en"
    QString briefingZh;     // "company_briefing_zh"
    QString contacts;       // "company_contacts"
    QString name;           // "company_name"
    QString qq;             // "company_qq"
    QString tel;            // "company_tel"
    QString web;            // "company_web"
    QString weixin;         // "company_weixin"
};

// The client record has the same fields and keys as the maker's record.
struct ClientInfo : CompanyInfo {};

struct DataInfo {
    QString androidVersion;     // "data_android_version"
    QString carBrand;           // "data_car_brand"
    QString carType;            // "data_car_type"
    QString effectBriefing;     // "data_eff_briefing"
    QString encryptionFlag;     // "data_encryption_bool"
    int32_t encryptionByte = 0; // "data_encryption_byte"
    QString groupName;          // "data_group_name"
    int32_t groupNumber = 0;    // "data_group_num"
    int32_t headData = 0;       // "data_head_data"
    QString iosVersion;         // "data_ios_version"
    QString jsonVersion;        // "data_json_version"
    QString machineType;        // "data_machine_type"
    QString mcuVersion;         // "data_mcu_version"
    QString pcVersion;          // "data_pc_version"
    QString uploadTime;         // "data_upload_time"
    QString userInfo;           // "data_user_info"
    QString userMailbox;        // "data_user_mailbox"
    QString userName;           // "data_user_name"
    QString userTel;            // "data_user_tel"
};

class PresetFile
{
public:
    // Block length of the on-disk scramble. Part of the file format: files
    // written with one value only open with the same value. Never change it.
    static constexpr int32_t kBlockLength = 1024;

    // Files larger than this are refused unread (a whole-machine file is
    // about 35 KB).
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

    // Pattern of "data_upload_time" (day name in the system locale).
    static const char *const kUploadTimePattern;

    PresetFile();

    // single: true a scene file, false a whole-machine file.
    bool save(const QString &path, bool single);
    bool open(const QString &path, bool single);

    // The same two operations on the bytes of a file as they are on disk
    // (scrambled); save()/open() are these plus the file I/O.
    QByteArray saveToBytes(bool single);
    bool openFromBytes(const QByteArray &fileBytes, bool single);

    // The on-disk scramble; applying it twice gives back the input.
    static QByteArray scramble(const QByteArray &bytes, int32_t blockLength = kBlockLength);

    // Reads one array entry or int field: a whole number within the int32
    // range gives its value, anything else 0.
    static int32_t entryValue(const QJsonValue &v);

    CompanyInfo company;
    ClientInfo client;
    DataInfo dataInfo;
    QString fileType;                       // kind of the last document read
    const int32_t blockLength = kBlockLength;

private:
    struct ParsedGroup;
    struct ParsedDocument;

    QJsonObject buildDocument(bool single);
    bool readDocument(const QJsonObject &doc, bool single, ParsedDocument &out);
    bool checkHeader(const QJsonObject &doc, const QString &kind);
    static bool readGroup(const QJsonObject &group, ParsedGroup &out);
    static void storeDocument(const ParsedDocument &doc);
};
