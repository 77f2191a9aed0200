// The embedded English translation: it loads from the resources, gives the
// English of the windows' texts in the context of the class that translates
// them (trailing blanks, doubled ampersands and line breaks kept), and holds
// every message of its source file.

#include <QtTest>

#include <QCoreApplication>
#include <QFile>
#include <QTranslator>
#include <QXmlStreamReader>

#include "tst_main.h"

namespace {

// Path in the Qt resource system (":/" prefix), so initTestCase can only pass if the .qm is
// compiled into the test's resources, not merely present on disk.
const char *const kEnglishQm = ":/Language/QT_English.qm";

// One message as readTs collects it: the context it appeared under, its source text, its English,
// and whether its translation element had no type attribute.
struct TsMessage
{
    QString context;
    QString source;
    QString translation;
    // Starts true; readTs sets it false when the translation element carries any non-empty type
    // attribute, whatever its value.
    bool finished = true;
};

// Messages of a .ts file; *error is set when the file cannot be read.
QVector<TsMessage> readTs(const QString &path, QString *error)
{
    // Messages come back in document order. If the file cannot be opened, the result is empty.
    // After a parse error, the messages read before it are still returned. error must point at a
    // QString: it is written without a check and left as it was on success.
    QVector<TsMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot open ") + path;
        return messages;
    }
    QXmlStreamReader xml(&file);
    // Holds the text of the last name element read, so each message takes the context enclosing
    // it. readElementText consumes the whole element, so the loop resumes after its end tag.
    QString context;
    TsMessage current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const QStringRef name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            // Each message element starts from a default TsMessage, so no source, translation or
            // finished flag carries over from the message before.
            current = TsMessage();
            current.context = context;
        } else if (name == QLatin1String("source")) {
            current.source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            current.finished = type.isEmpty();
            current.translation = xml.readElementText();
            // A message is stored only when its translation element is reached, so a message
            // without one is never recorded.
            messages.append(current);
        }
    }
    if (xml.hasError())
        *error = xml.errorString() + QStringLiteral(" at line ") + QString::number(xml.lineNumber());
    return messages;
}

} // namespace

// Qt Test runs initTestCase first, so every test below queries the translator loaded there.
class tst_Translation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void translatesInItsContext_data();
    void translatesInItsContext();
    void sameTextDiffersByContext();
    void everySourceMessageIsCompiled();
    void installedTranslatorServesTranslate();

private:
    // Loaded once and shared by all tests; only installedTranslatorServesTranslate installs it
    // application-wide, and it removes it again before returning.
    QTranslator m_translator;
};

void tst_Translation::initTestCase()
{
    // Checked before load so that a resource missing from the build fails with its own message
    // instead of a bare load failure.
    QVERIFY2(QFile::exists(QLatin1String(kEnglishQm)), "the translation is not among the resources");
    QVERIFY(m_translator.load(QLatin1String(kEnglishQm)));
    // A file that loads but holds no messages would pass load, so emptiness is checked separately.
    QVERIFY(!m_translator.isEmpty());
}

void tst_Translation::translatesInItsContext_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");

    // Each row is named from context and English, e.g. "TARNEX FL-M && T". The context is read as
    // Latin-1 because class names are ASCII, while source and English are read as UTF-8 because
    // either may hold Chinese (see the OptionsMenuBtn row).
    auto row = [](const char *context, const char *source, const char *english) {
        QTest::addRow("%s %s", context, english)
            << QString::fromLatin1(context) << QString::fromUtf8(source) << QString::fromUtf8(english);
    };
    // Output types of the main dialog: "&&" stays doubled, it shows as one "&".
    row("TARNEX", "空", "NULL");
    row("TARNEX", "前左中高", "FL-M && T");
    row("TARNEX", "前右中低", "FR-M && WF");
    row("TARNEX", "超低", "Subwoofer");
    // Main dialog: form, image buttons, messages; trailing blanks kept.
    row("TARNEX", "延时", "Delay ");
    row("TARNEX", "恢复", "En.");
    row("TARNEX", "混音", "Mixer ");
    row("TARNEX", "未连接", "Not connect");
    row("TARNEX", "直通EQ", "Bypass EQ");
    row("TARNEX", "USB连接已断开！", "USB disconnected! ");
    row("TARNEX", "当前音效：", "Current Preset: ");
    row("TARNEX", "数据已加密!", "The data is locked!");
    // The embedded line break and the blank before it must survive compilation exactly, since
    // QCOMPARE matches every character.
    row("TARNEX", "确认重置所有均衡？", "Resetting the EQ will erase all settings. \nDo you want to continue?");
    row("TARNEX", "确认PEQ转GEQ模式？", "Switch from P.EQ to G.EQ?\n( All settings will be lost )");
    row("TARNEX", "没有左右通道可以联调!", "No link L&R output!");
    // Widget kit.
    row("QMsgBox", "USB连接已断开", "USB disconnected! ");
    row("QMsgBox", "固件更新成功", "Firmware update completed");
    row("QMsgBox", "确定", "Yes");
    row("QMsgBox", "退出", "Quit");
    row("LoadDisplayDlg", "数据加载中", "Data processing");
    row("QCustomProgressbar", "数据处理中", "Data processing");
    row("NumSpin", "延时", "Delay ");
    row("NumSpin", "低音相位", "Bass phase");
    row("NumSpin", "Pos数据错误：", "Pos data error:");
    row("NumSpin", "关闭", "OFF");
    row("DataCommunication", "擦除中...", "Erase...");
    // Shell dialogs and menus.
    row("OptionsMenuBtn", "English", "中文");
    row("OptionsMenuBtn", "恢复出厂设置", "Restore factory settings");
    row("PresetFileBtn", "加载 电脑上场景文件", "Load PC Preset");
    row("PresetFileBtn", "保存整机场景错误！", "Save All Presets Error!");
    row("EncryPwd_Dlg", "清空数据", "Clear");
    row("EncryPwd_Dlg", "密码错误", "wrong password");
    row("EncryPwd_Dlg", "密码错误！", "wrong password!");
    // The %1 placeholder must appear in the English too, or arg() on the translated text would
    // have nothing to fill.
    row("UpgradeProcessDlg", "固件升级中，当前进度：%1", "Firmware is being updated : %1");
    row("MCUPreset_Load_Save_Dlg", "是否删除第", "Do you delete the ");
    row("SaveDlg", "名称不能为空！", "The name cannot be empty! ");
    row("Msg_LinkCH_Dlg", "联调前需要同步左右通道的数据，请选择同步方式：",
        "Need to synchronize the data transfer,please select sync mode:");
    // Editors.
    row("EQFilter", "关闭", "OFF");
    row("CH_Map_Button", "中高频", "Midrange Tweeter");
    row("HLP_Dlg", "宁克-锐", "Link-Ril");
    row("InputSourceDlg", "低电平", "AUX");
    row("AdvDlg", "功放+处理器", "AMP+Processor");
    row("MixInputDlg", "蓝牙/播放器左", "BT/Player-L");
    row("MixRouteWidget", "蓝牙右", "BLE-R");
    row("DelayDlg", "延时设置", "TCR setting");
    row("DelayForm", "延时：", "Delay:");
}

void tst_Translation::translatesInItsContext()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, english);
    // translate takes C strings, so the QString columns are turned back into UTF-8 bytes; they are
    // named locals so constData stays valid for the call.
    const QByteArray ctx = context.toUtf8();
    const QByteArray src = source.toUtf8();
    // QTranslator returns an empty string for an unknown message, so a missing entry fails here as
    // a mismatch against an empty actual value.
    QCOMPARE(m_translator.translate(ctx.constData(), src.constData()), english);
}

void tst_Translation::sameTextDiffersByContext()
{
    // The same source text is translated per class, so a text missing from
    // one context is not borrowed from another.
    QCOMPARE(m_translator.translate("QMsgBox", "确定"), QStringLiteral("Yes"));
    // Same source as the line above, different English: the lookup key is the context plus the
    // source.
    QCOMPARE(m_translator.translate("SaveDlg", "确定"), QStringLiteral("Store"));
    QCOMPARE(m_translator.translate("LinkButton", "取消联调"), QStringLiteral("Cancel link"));
    // These two differ only in the case of one letter, so a lookup that fell back across contexts
    // would be caught.
    QCOMPARE(m_translator.translate("DelayLinkButton", "取消联调"), QStringLiteral("Cancel Link"));
    QCOMPARE(m_translator.translate("MixInputDlg", "混音混频"), QStringLiteral("Mixer"));
    // Same context, different sources: the first gives "Mixer", the second "Mixer " with a
    // trailing blank.
    QCOMPARE(m_translator.translate("MixInputDlg", "混音"), QStringLiteral("Mixer "));
    // The text is translated under TARNEX (see the data rows) but not under QMsgBox, and the
    // direct translator returns empty rather than the source.
    QVERIFY(m_translator.translate("QMsgBox", "未连接").isEmpty());
    QVERIFY(m_translator.translate("NoSuchClass", "确定").isEmpty());
}

void tst_Translation::everySourceMessageIsCompiled()
{
    // QFINDTESTDATA returns an empty string when the file cannot be found, which turns into a skip
    // instead of a failure.
    const QString ts = QFINDTESTDATA("../../resources/Language/QT_English.ts");
    if (ts.isEmpty())
        QSKIP("the translation source is not beside this test");
    QString error;
    const QVector<TsMessage> messages = readTs(ts, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());

    QSet<QString> seen;
    for (const TsMessage &m : messages) {
        // Key used in messages and for duplicate detection, e.g. "NumSpin/关闭".
        const QString where = m.context + QLatin1Char('/') + m.source;
        QVERIFY2(m.finished, qPrintable(where + QStringLiteral(" is unfinished")));
        QVERIFY2(!m.translation.isEmpty(), qPrintable(where + QStringLiteral(" has no English")));
        // A repeated context/source pair fails here, before the comparison below, which could only
        // match one of the two translations.
        QVERIFY2(!seen.contains(where), qPrintable(where + QStringLiteral(" appears twice")));
        seen.insert(where);
        const QByteArray ctx = m.context.toUtf8();
        const QByteArray src = m.source.toUtf8();
        // The compiled .qm must give exactly the .ts English for every message, so the two files
        // cannot drift apart unnoticed.
        QCOMPARE(m_translator.translate(ctx.constData(), src.constData()), m.translation);
    }
}

void tst_Translation::installedTranslatorServesTranslate()
{
    // QCoreApplication::translate consults installed translators, so this checks the same loaded
    // file through the path the program's windows use.
    QVERIFY(QCoreApplication::installTranslator(&m_translator));
    QCOMPARE(QCoreApplication::translate("TARNEX", "已连接"), QStringLiteral("Connected"));
    QCOMPARE(QCoreApplication::translate("CH_OutRoute", "独奏"), QStringLiteral("solo"));
    QCoreApplication::removeTranslator(&m_translator);
    // With the translator removed, QCoreApplication::translate falls back to the source text
    // itself, unlike QTranslator::translate, which gives an empty string.
    QCOMPARE(QCoreApplication::translate("TARNEX", "已连接"), QString::fromUtf8("已连接"));
}

VX_TEST_MAIN(tst_Translation, testmain::guiless())
#include "tst_translation.moc"
