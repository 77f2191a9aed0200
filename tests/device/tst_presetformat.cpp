// Preset files against a second, independent writer and reader of the format:
// the document text is put together here by hand (members in key order, no
// white space) and scrambled with a loop of its own, so that a file written by
// PresetFile matches it byte for byte and a file written by it opens in
// PresetFile. Nothing here goes through QJsonDocument or PresetFile::scramble.

#include "tst_presetfilesupport.h"
#include "records/ProductStrings.h"
#include "records/Conversions.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

constexpr int kBlock = 1024;    // the block length this program writes with

QByteArray xorBlocks(const QByteArray &in)
{
    QByteArray out(in.size(), '\0');
    for (int i = 0; i < in.size(); ++i)
        out[i] = char(uint8_t(in[i]) ^ uint8_t(i % kBlock));
    return out;
}

QByteArray str(const QString &s)
{
    QByteArray out = "\"";
    for (QChar c : s) {
        Q_ASSERT(c.unicode() >= 0x20);
        if (c == '"' || c == '\\')
            out += '\\';
        out += QString(c).toUtf8();
    }
    return out + '"';
}

QByteArray nums(const void *p, int n)
{
    const auto *b = static_cast<const uint8_t *>(p);
    QByteArray out = "[";
    for (int i = 0; i < n; ++i) {
        if (i)
            out += ',';
        out += QByteArray::number(b[i]);
    }
    return out + ']';
}

// The nine strings of a maker or client record, in key order.
QByteArray company(const QStringList &v)
{
    static const char *keys[] = {"company_brand", "company_briefing_en", "company_briefing_zh",
                                 "company_contacts", "company_name", "company_qq", "company_tel",
                                 "company_web", "company_weixin"};
    Q_ASSERT(v.size() == 9);
    QByteArray out = "{";
    for (int i = 0; i < 9; ++i)
        out += (i ? "," : "") + str(keys[i]) + ':' + str(v.at(i));
    return out + '}';
}

struct Header {
    QStringList yux, client;
    QStringList text;       // the sixteen strings of data_info in key order
    int encByte = 0, groupNum = 0, headData = 0;
};

QByteArray dataInfo(const Header &h, const QString &uploadTime)
{
    const QStringList t = h.text;
    Q_ASSERT(t.size() == 16);
    QByteArray out = "{";
    out += "\"data_android_version\":" + str(t[0]);
    out += ",\"data_car_brand\":" + str(t[1]);
    out += ",\"data_car_type\":" + str(t[2]);
    out += ",\"data_eff_briefing\":" + str(t[3]);
    out += ",\"data_encryption_bool\":" + str(t[4]);
    out += ",\"data_encryption_byte\":" + QByteArray::number(h.encByte);
    out += ",\"data_group_name\":" + str(t[5]);
    out += ",\"data_group_num\":" + QByteArray::number(h.groupNum);
    out += ",\"data_head_data\":" + QByteArray::number(h.headData);
    out += ",\"data_ios_version\":" + str(t[6]);
    out += ",\"data_json_version\":" + str(t[7]);
    out += ",\"data_machine_type\":" + str(t[8]);
    out += ",\"data_mcu_version\":" + str(t[9]);
    out += ",\"data_pc_version\":" + str(t[10]);
    out += ",\"data_upload_time\":" + str(uploadTime);
    out += ",\"data_user_info\":" + str(t[12]);
    out += ",\"data_user_mailbox\":" + str(t[13]);
    out += ",\"data_user_name\":" + str(t[14]);
    out += ",\"data_user_tel\":" + str(t[15]);
    return out + '}';
}

QByteArray group(const PresetData &p)
{
    QByteArray out = "{\"group_name\":" + nums(p.name, 16);
    out += ",\"music\":{\"music\":[" + nums(&p.music, 112) + "]}";
    out += ",\"output\":{\"output\":[";
    for (int o = 0; o < 6; ++o)
        out += (o ? "," : "") + nums(&p.out[o], 296);
    return out + "]}}";
}

// The whole document as the format has it, from the model as it stands.
QByteArray documentText(const Header &h, bool single, const QString &uploadTime)
{
    QByteArray out = "{\"client\":" + company(h.client);
    if (single) {
        out += ",\"data\":" + group(g_CurData);
    } else {
        out += ",\"data\":[" + group(g_CurData);
        for (const PresetData &p : g_StoredPresets)
            out += ',' + group(p);
        out += ']';
    }
    out += ",\"data_info\":" + dataInfo(h, uploadTime);
    out += QByteArray(",\"fileType\":") + (single ? "\"single\"" : "\"complete\"");
    if (!single)
        out += ",\"system\":" + nums(g_CurSys.b, 48);
    out += ",\"yux\":" + company(h.yux);
    return out + '}';
}

// The header a fresh PresetFile writes: the fixed defaults as literals, the
// values the format leaves open from the object.
Header defaultHeader(const PresetFile &pf)
{
    Header h;
    const CompanyInfo &c = pf.company;
    h.yux = QStringList{"YUX", c.briefingEn, c.briefingZh, c.contacts, c.name, c.qq, c.tel, c.web, c.weixin};
    const QString brandText = pf.client.briefingEn;
    h.client = QStringList{"16", brandText, brandText, "020-XXXXXXXX", "ZQ", "QQ", "020-XXXXXXXX",
                           g_MakerUrl, "WEIXIN"};
    h.text = QStringList{"(Beta V1.02)", "2016-02-30", pf.dataInfo.carType, "木吉他", "0", "Share",
                         "IOS-HL-", "JsonV1.00", "VORNEXA", "VEDA-RI1.00", "VAZO-RE1.01", QString(),
                         "MC", "", pf.dataInfo.userName, pf.dataInfo.userTel};
    h.encByte = 0;
    h.groupNum = 0;
    h.headData = 94;
    return h;
}

} // namespace

class TestPresetFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { ModelFixture::reset(); }

    void writtenFileMatchesFormat_data();
    void writtenFileMatchesFormat();
    void foreignFileOpens_data();
    void foreignFileOpens();
    void constructionSelectsGbkNames();

private:
    QTemporaryDir m_dir;
};

void TestPresetFormat::initTestCase()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QVERIFY(m_dir.isValid());
}

void TestPresetFormat::writtenFileMatchesFormat_data()
{
    QTest::addColumn<bool>("single");
    QTest::newRow("scene") << true;
    QTest::newRow("whole machine") << false;
}

void TestPresetFormat::writtenFileMatchesFormat()
{
    QFETCH(bool, single);
    fillModel(single ? 21 : 22);
    PresetFile pf;
    const QString path = m_dir.filePath(single ? "w.ezqg" : "w.ezqf");
    QVERIFY(pf.save(path, single));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = xorBlocks(f.readAll());

    const QRegularExpression timeRe(QStringLiteral(
        "\"data_upload_time\":\"(\\d{4}\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) ([^\"]+)\""));
    const QRegularExpressionMatch m = timeRe.match(QString::fromUtf8(text));
    QVERIFY2(m.hasMatch(), text.left(200).constData());
    const QDateTime t = QDateTime::fromString(m.captured(1), QStringLiteral("yyyy.MM.dd hh:mm:ss.zzz"));
    QVERIFY(t.isValid());
    QVERIFY(qAbs(t.secsTo(QDateTime::currentDateTime())) < 60);
    QCOMPARE(m.captured(2), QLocale::system().dayName(t.date().dayOfWeek(), QLocale::ShortFormat));

    const QByteArray expected = documentText(defaultHeader(pf), single, m.captured(1) + ' ' + m.captured(2));
    QCOMPARE(text.size(), expected.size());
    QCOMPARE(text, expected);
}

void TestPresetFormat::foreignFileOpens_data()
{
    writtenFileMatchesFormat_data();
}

// A file from another writer of the format, with a header of its own, opens
// and gives back every byte it carries.
void TestPresetFormat::foreignFileOpens()
{
    QFETCH(bool, single);
    fillModel(30);
    const ModelSnapshot wanted = ModelSnapshot::take();

    Header h;
    h.yux = QStringList{"YUX", "b en", "简介", "c", "n", "q", "t", "w", "x"};
    h.client = QStringList{"16", "Brand \"X\"", "品牌", "1", "2", "3", "4", "http://a/b", "5"};
    h.text = QStringList{"A1", "B", "车型", "E", "1", "G", "I", "JsonV9", "VORNEXA", "M", "P", "",
                         "U", "m@x", "李四", "139"};
    h.encByte = 255;
    h.groupNum = 3;
    h.headData = 1000000;
    const QByteArray file = xorBlocks(documentText(h, single, "2024.01.02 03:04:05.006 Tue"));
    const QString path = m_dir.filePath(single ? "foreign.ezqg" : "foreign.ezqf");
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(file), qint64(file.size()));
    }

    fillModel(31);
    const ModelSnapshot before = ModelSnapshot::take();
    PresetFile pf;
    QVERIFY(pf.open(path, single));
    const ModelSnapshot after = ModelSnapshot::take();

    auto sameContent = [](const PresetData &a, const PresetData &b) {
        return std::memcmp(a.name, b.name, 16) == 0 && std::memcmp(&a.music, &b.music, 112) == 0
            && std::memcmp(a.out, b.out, sizeof a.out) == 0;
    };
    QVERIFY(sameContent(after.cur, wanted.cur));
    for (int i = 0; i < kStoredPresetCount; ++i)
        QVERIFY(sameContent(after.stored[i], single ? before.stored[i] : wanted.stored[i]));
    QVERIFY(std::memcmp(after.sys.b, single ? before.sys.b : wanted.sys.b, 48) == 0);
    QVERIFY(std::memcmp(after.sys.b + 48, before.sys.b + 48, 40) == 0);

    QCOMPARE(pf.fileType, QString(single ? "single" : "complete"));
    QCOMPARE(pf.company.briefingZh, QString("简介"));
    QCOMPARE(pf.client.briefingEn, QString("Brand \"X\""));
    QCOMPARE(pf.client.web, QString("http://a/b"));
    QCOMPARE(pf.dataInfo.carType, QString("车型"));
    QCOMPARE(pf.dataInfo.userName, QString("李四"));
    QCOMPARE(pf.dataInfo.uploadTime, QString("2024.01.02 03:04:05.006 Tue"));
    QCOMPARE(pf.dataInfo.encryptionByte, 255);
    QCOMPARE(pf.dataInfo.groupNumber, 3);
    QCOMPARE(pf.dataInfo.headData, 1000000);

    // Saved again, the file carries that header back, with a new time.
    const QByteArray again = xorBlocks(pf.saveToBytes(single));
    const int at = again.indexOf("\"data_upload_time\":\"") + 20;
    const QByteArray stamp = again.mid(at, again.indexOf('"', at) - at);
    QCOMPARE(again, documentText(h, single, QString::fromUtf8(stamp)));
}

// Names are read with the GBK name codec from the moment a preset-file object
// exists, also after another part of the program chose another codec.
void TestPresetFormat::constructionSelectsGbkNames()
{
    setNameCodec("GB18030");
    QVERIFY(nameCodec()->name() != "GBK");
    PresetFile pf;
    QCOMPARE(nameCodec()->name(), QByteArray("GBK"));
}

VX_TEST_MAIN(TestPresetFormat, testmain::guiless())
#include "tst_presetformat.moc"
