// Skins and language: the style sheet and image prefixes that setThemeStyle
// applies, the pixel scaling of a style sheet, the language read at start-up
// and the switch that installs and removes the English translation.

#include <QtTest>

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QLibraryInfo>
#include <QProcess>
#include <QResource>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextCodec>

#include "CH_OutRoute.h"
#include "records/DeviceData.h"
#include "EncryPwd_Dlg.h"
#include "FontPreload.h"
#include "NumSpin.h"
#include "records/ProductStrings.h"
#include "SaveDlg.h"
#include "SetLanguage.h"
#include "TARNEX_Startup.h"
#include "ThemeStyle.h"
#include "UiGlobals.h"
#include "tst_main.h"
#include "tst_modelfixture.h"

namespace {

// Resource path of the default skin's style sheet; every test that compares sheet text skips when
// this file is absent from the build's resources.
const char *const kSkinSheet = ":/Theme/Default/MainStyle.qss";

// Returns the sheet text a test should expect from setThemeStyle. Only the bytes before the first
// NUL are kept and read as Latin-1. A scale above 1 is passed through scaleStyleSheetPixels, so
// 1.0 gives the file unchanged and 2.0 doubles each px value. A file that cannot be opened yields
// an empty string.
QString expectedSheet(const QString &path, double scale)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = f.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString sheet = QString::fromLatin1(bytes);
    return scale > 1.0 ? scaleStyleSheetPixels(sheet, scale) : sheet;
}

// Puts the prefixes back to the state before any skin is applied: root ":/Theme/" and the four
// subfolder prefixes empty. skinLookup's rows with an empty root expect exactly this state.
void resetPrefixes()
{
    g_ThemeRoot = QStringLiteral(":/Theme/");
    g_ThemePublic.clear();
    g_ThemeOutput.clear();
    g_ThemeInputMusic.clear();
    g_ThemeButton.clear();
}

// Relative luminance of a colour. Each sRGB channel is linearised (the 0.04045 threshold separates
// the linear part from the power curve) and then weighted. The weights sum to 1, so white gives
// 1.0 and black gives 0.0.
double luminance(const QColor &c)
{
    auto channel = [](double s) { return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// Contrast ratio of two colours, whichever order they come in: (lighter + 0.05) / (darker + 0.05).
// Black on white gives 1.05 / 0.05 = 21, and equal colours give 1. The readability tests below
// require at least 4.5.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// Looks up a text in the "QMsgBox" context. Qt returns the source unchanged when no installed
// translator has it, so a Chinese result shows that no English translation is active.
QString english(const char *source)
{
    return QCoreApplication::translate("QMsgBox", source);
}

} // namespace

class tst_Theme : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultSkin();
    void skinLookup_data();
    void skinLookup();
    void scalePixels_data();
    void scalePixels();
    void scaledSkinSheet();
    void sheetFontIsApplicationFont_data();
    void sheetFontIsApplicationFont();
    void sheetFontBeforeAnyWidget_data();
    void sheetFontBeforeAnyWidget();
    void startupLook();
    void startupGlIntegration_data();
    void startupGlIntegration();
    void fontPreload_data();
    void fontPreload();
    void fontDatabaseLoad();

    void startupLanguageKeepsSourceTexts_data();
    void startupLanguageKeepsSourceTexts();
    void missingTranslationChangesNothing();
    void startupLanguageWithoutSetting();
    void switchingLanguages();
    void fileDialogReadable_data();
    void fileDialogReadable();
    void passwordFieldLikeNameField_data();
    void passwordFieldLikeNameField();
    void stripGainFits_data();
    void stripGainFits();

private:
    bool ensureEnglishTranslation(QString *why);
    void writeLang(const QVariant &value);

    // Holds the redirected settings files, the translation built by ensureEnglishTranslation and
    // the file dialog's start folder.
    QTemporaryDir m_dir;
    // Copy of g_ThemeTable taken at start. It is restored before and after each test so that rows
    // appended by skinLookup do not carry over.
    QList<QStringList> m_table;
    // Set once ensureEnglishTranslation has built and registered a translation itself.
    bool m_generated = false;
};

// Native-format user settings go into the temporary folder, so the language values written by
// writeLang never touch the real configuration.
void tst_Theme::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("config"));
    m_table = g_ThemeTable;
}

// Each test starts at scale 1, with the original skin table, the root-only prefixes and no
// application style sheet.
void tst_Theme::init()
{
    g_UiScale = 1.0f;
    g_ThemeTable = m_table;
    resetPrefixes();
    qApp->setStyleSheet(QString());
}

void tst_Theme::cleanup()
{
    g_UiScale = 1.0f;
    g_ThemeTable = m_table;
}

// Expects exactly two built-in skins, and skin 0 as the current one.
void tst_Theme::defaultSkin()
{
    QCOMPARE(g_ThemeTable.size(), 2);
    QCOMPARE(g_ThemeTable.at(0), (QStringList{"0", "Default", "默认皮肤", ":/Theme/Default/ThumbPic"}));
    QCOMPARE(g_ThemeTable.at(1), (QStringList{"1", "VN", "Varnel风格", ":/Theme/Default/ThumbPic"}));
    QCOMPARE(g_ThemeId, 0);

    // Applying skin 0 takes the "Default" folder from its row and builds each prefix as root plus
    // subfolder plus "/".
    setThemeStyle(g_ThemeId);
    QCOMPARE(g_ThemeRoot, QStringLiteral(":/Theme/Default/"));
    QCOMPARE(g_ThemePublic, QStringLiteral(":/Theme/Default/Public/"));
    QCOMPARE(g_ThemeOutput, QStringLiteral(":/Theme/Default/Output/"));
    QCOMPARE(g_ThemeInputMusic, QStringLiteral(":/Theme/Default/InputMusic/"));
    QCOMPARE(g_ThemeButton, QStringLiteral(":/Theme/Default/Button/"));

    // The prefixes are checked before this skip because they do not depend on the sheet being
    // present.
    if (!QFile::exists(QLatin1String(kSkinSheet)))
        QSKIP("the skin's style sheet is not among the resources of this build");
    // Installed unchanged at scale 1.
    QCOMPARE(qApp->styleSheet(), expectedSheet(QLatin1String(kSkinSheet), 1.0));
    QVERIFY(!qApp->styleSheet().isEmpty());
}

// Each row appends extra table rows and then applies one id. An empty root means the prefixes must
// stay as resetPrefixes left them.
void tst_Theme::skinLookup_data()
{
    QTest::addColumn<QList<QStringList>>("extra");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("root"); // "" = nothing changes

    QTest::newRow("unknown id") << QList<QStringList>{} << 7 << QString();
    QTest::newRow("empty folder")
            << QList<QStringList>{{"5", "", "x", "y"}} << 5 << QString();
    QTest::newRow("no style sheet")
            << QList<QStringList>{{"5", "Nowhere", "x", "y"}} << 5 << QString(":/Theme/Nowhere/");
    // The extra row for id 1 comes after the built-in row for id 1, and the later row, "Other", is
    // the one expected.
    QTest::newRow("last match wins")
            << QList<QStringList>{{"1", "Other", "x", "y"}} << 1 << QString(":/Theme/Other/");
    // "012" must match id 12, so the text is parsed as decimal and not as octal.
    QTest::newRow("id text read as a decimal")
            << QList<QStringList>{{"012", "Twelve", "x", "y"}} << 12 << QString(":/Theme/Twelve/");
}

void tst_Theme::skinLookup()
{
    QFETCH(QList<QStringList>, extra);
    QFETCH(int, id);
    QFETCH(QString, root);

    // Appended after the built-in rows, which matters for the "last match wins" row.
    g_ThemeTable += extra;
    // A known sheet is installed first so that any replacement by setThemeStyle would show in the
    // comparison.
    const QString before = QStringLiteral("QWidget{color:#123456;}");
    qApp->setStyleSheet(before);
    setThemeStyle(id);

    // A skin without a style sheet leaves the application's style sheet alone.
    QCOMPARE(qApp->styleSheet(), before);
    // An unknown id or an empty folder name leaves the root at ":/Theme/" and the prefixes empty.
    if (root.isEmpty()) {
        QCOMPARE(g_ThemeRoot, QStringLiteral(":/Theme/"));
        QVERIFY(g_ThemeButton.isEmpty());
        QVERIFY(g_ThemePublic.isEmpty());
    } else {
        QCOMPARE(g_ThemeRoot, root);
        QCOMPARE(g_ThemeButton, root + "Button/");
        QCOMPARE(g_ThemeOutput, root + "Output/");
    }
}

// Worked cases: -2 x 1.5 = -3 keeps its sign; 5 x 1.5 = 7.5 becomes 8; 7 x 1.2 = 8.4 becomes 8; 99
// x 11 = 1089 checks that replacements stay in place when the text grows. "#123456" and the pt, %
// and em values carry no px, so they are untouched.
void tst_Theme::scalePixels_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<double>("factor");
    QTest::addColumn<QString>("scaled");

    QTest::newRow("one value") << "QLabel{font:12px;}" << 2.0 << "QLabel{font:24px;}";
    QTest::newRow("several") << "margin:1px 2px 3px 4px;" << 2.0 << "margin:2px 4px 6px 8px;";
    QTest::newRow("sign kept") << "padding-top:-2px;" << 1.5 << "padding-top:-3px;";
    QTest::newRow("halves away from zero") << "width:5px" << 1.5 << "width:8px";
    QTest::newRow("rounded down") << "width:7px" << 1.2 << "width:8px";
    QTest::newRow("decimal number") << "border:1.5px solid" << 2.0 << "border:3px solid";
    QTest::newRow("other units untouched") << "font:9pt; width:50%; x:10em" << 2.0
                                           << "font:9pt; width:50%; x:10em";
    QTest::newRow("numbers without px untouched") << "color:#123456; x:7px" << 2.0
                                                  << "color:#123456; x:14px";
    QTest::newRow("value at the very end") << "a:9px" << 3.0 << "a:27px";
    QTest::newRow("growing numbers") << "a:99px;b:99px" << 11.0 << "a:1089px;b:1089px";
    QTest::newRow("empty") << "" << 2.0 << "";
}

void tst_Theme::scalePixels()
{
    QFETCH(QString, sheet);
    QFETCH(double, factor);
    QFETCH(QString, scaled);
    QCOMPARE(scaleStyleSheetPixels(sheet, factor), scaled);
}

void tst_Theme::scaledSkinSheet()
{
    if (!QFile::exists(QLatin1String(kSkinSheet)))
        QSKIP("the skin's style sheet is not among the resources of this build");
    // At a UI scale of 2, setThemeStyle must install the sheet with every px value doubled.
    g_UiScale = 2.0f;
    setThemeStyle(0);
    const QString sheet = qApp->styleSheet();
    QCOMPARE(sheet, expectedSheet(QLatin1String(kSkinSheet), 2.0));
    // The sheet is only required to differ from the unscaled one when it holds px values at all.
    if (expectedSheet(QLatin1String(kSkinSheet), 1.0).contains(QLatin1String("px")))
        QVERIFY(sheet != expectedSheet(QLatin1String(kSkinSheet), 1.0));
}

void tst_Theme::sheetFontIsApplicationFont_data()
{
    QTest::addColumn<int>("skin");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("pixelSize");
    // The sheet's 12 px font at scale 1; at 1.5 it becomes 12 x 1.5 = 18 px.
    QTest::newRow("default skin") << 0 << 1.0 << 12;
    QTest::newRow("second skin") << 1 << 1.0 << 12;
    QTest::newRow("scaled 1.5") << 0 << 1.5 << 18;
}

// A widget's text is laid out once before the widget is polished: that first
// layout must already use the sheet's font, so polishing changes no font.
void tst_Theme::sheetFontIsApplicationFont()
{
    QFETCH(int, skin);
    QFETCH(double, scale);
    QFETCH(int, pixelSize);
    if (!QFile::exists(QLatin1String(kSkinSheet)))
        QSKIP("the skin's style sheet is not among the resources of this build");
    // setThemeStyle changes the application font, so the font is saved here and restored at the
    // end for the later tests.
    const QFont original = QApplication::font();
    g_UiScale = float(scale);
    setThemeStyle(skin);
    QCOMPARE(QApplication::font().pixelSize(), pixelSize);

    QWidget parent;
    QLineEdit edit(&parent);
    NumSpin spin(&parent);
    QPushButton button(QStringLiteral("Text"), &parent);
    const QList<QWidget *> widgets{&edit, &spin, &button};
    // Fonts captured before polishing, compared below with the fonts after it.
    QList<QFont> unpolished;
    for (QWidget *w : widgets)
        unpolished << w->font();
    parent.ensurePolished();
    for (int i = 0; i < widgets.size(); ++i) {
        QCOMPARE(widgets.at(i)->font().pixelSize(), pixelSize);
        QCOMPARE(widgets.at(i)->font(), unpolished.at(i));
    }
    QApplication::setFont(original);
}

void tst_Theme::fontPreload_data()
{
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("started");
    // An empty platform value counts as a display server; offscreen and minimal start no preload.
    QTest::newRow("display server") << QByteArray("xcb") << true;
    QTest::newRow("default platform") << QByteArray() << true;
    QTest::newRow("offscreen") << QByteArray("offscreen") << false;
    QTest::newRow("minimal") << QByteArray("minimal") << false;
}

// The font configuration loads beside the application object only where
// that object waits on a display server; joining ends it, once.
void tst_Theme::fontPreload()
{
    QFETCH(QByteArray, platform);
    QFETCH(bool, started);
    const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform);
    // Called twice to check that a second start is harmless.
    startFontPreload();
    startFontPreload();
    // The variable is restored before any check, so a failing QCOMPARE, which returns early,
    // cannot leave it changed.
    qputenv("QT_QPA_PLATFORM", saved);
    QCOMPARE(fontPreloadPending(), started);
    finishFontPreload();
    QVERIFY(!fontPreloadPending());
    // A second finish with nothing pending changes nothing.
    finishFontPreload();
    QVERIFY(!fontPreloadPending());
}

// Qt's font list filled on a thread: started once, joined once, and the
// list is there afterwards.
void tst_Theme::fontDatabaseLoad()
{
    startFontDatabaseLoad();
    // A second start while one load is pending; the single finish below must still leave nothing
    // pending.
    startFontDatabaseLoad();
    QVERIFY(fontDatabaseLoadPending());
    finishFontDatabaseLoad();
    QVERIFY(!fontDatabaseLoadPending());
    finishFontDatabaseLoad();
    // After the join, Qt's font list must be filled.
    QVERIFY(!QFontDatabase().families().isEmpty());
}

void tst_Theme::sheetFontBeforeAnyWidget_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::newRow("sheet names families")
        << QStringLiteral("* { font-family: \"SimSun\", \"Arial\"; font-size: 12px; }");
    QTest::newRow("sheet names no family") << QStringLiteral("* { font-size: 13px; font-weight: bold; }");
}

// Adopted before any widget exists (at start-up), the application font is
// the font a widget polished from the platform's default font gets.
void tst_Theme::sheetFontBeforeAnyWidget()
{
    QFETCH(QString, sheet);
    // The check relies on no widget having been created yet, so it skips if an earlier test left
    // widgets behind.
    if (!QApplication::allWidgets().isEmpty())
        QSKIP("an earlier test left widgets");
    const QFont original = QApplication::font();
    const QString originalSheet = qApp->styleSheet();
    qApp->setStyleSheet(sheet);
    // The probe is polished from the platform's general font under the sheet, and the font it ends
    // up with is the expected one.
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QFont expected;
    {
        QWidget probe;
        probe.ensurePolished();
        expected = probe.font();
    }
    // A clearly different font is set first, so adoptSheetFont has to set the font itself and
    // cannot pass by keeping the current one.
    QApplication::setFont(QFont(QStringLiteral("Serif"), 30));
    adoptSheetFont();
    const QFont adopted = QApplication::font();
    // Sheet and font are restored before the comparisons, which may return early.
    qApp->setStyleSheet(originalSheet);
    QApplication::setFont(original);
    // The comparisons grow stricter in turn, so a failure shows which part of the font differs.
    QCOMPARE(adopted.families(), expected.families());
    QCOMPARE(adopted.family(), expected.family());
    QCOMPARE(adopted.toString(), expected.toString());
    QCOMPARE(adopted, expected);
}

void tst_Theme::startupLook()
{
    initApplicationLook();
    // After initApplicationLook the locale codec is UTF-8, the application names are the
    // product's, and skin 0's root is applied.
    QCOMPARE(QTextCodec::codecForLocale()->name(), QByteArray("UTF-8"));
    QCOMPARE(QCoreApplication::organizationName(), g_MakerName);
    QCOMPARE(QCoreApplication::organizationDomain(), g_MakerUrl);
    QCOMPARE(QCoreApplication::applicationName(), g_ProductName);
    QCOMPARE(g_ThemeRoot, QStringLiteral(":/Theme/Default/"));
}

void tst_Theme::startupGlIntegration_data()
{
    QTest::addColumn<bool>("userSet");
    QTest::addColumn<QByteArray>("userValue");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("not set: none") << false << QByteArray() << QByteArray("none");
    QTest::newRow("the user's choice") << true << QByteArray("xcb_egl") << QByteArray("xcb_egl");
    // A variable that is set but empty counts as no choice and becomes "none".
    QTest::newRow("empty, as Qt reads it: no choice") << true << QByteArray() << QByteArray("none");
}

void tst_Theme::startupGlIntegration()
{
    // The X platform loads no GL integration unless the user asks for one.
    QFETCH(bool, userSet);
    QFETCH(QByteArray, userValue);
    QFETCH(QByteArray, expected);
    const char *name = "QT_XCB_GL_INTEGRATION";
    // Both the set flag and the value are saved, because unset and set-but-empty are different
    // cases here.
    const bool wasSet = qEnvironmentVariableIsSet(name);
    const QByteArray was = qgetenv(name);
    if (userSet)
        qputenv(name, userValue);
    else
        qunsetenv(name);
    prepareStartupEnvironment();
    const bool nowSet = qEnvironmentVariableIsSet(name);
    const QByteArray now = qgetenv(name);
    // The caller's environment is restored before the checks, which may return early.
    if (wasSet)
        qputenv(name, was);
    else
        qunsetenv(name);
    // prepareStartupEnvironment must leave the variable set in every row.
    QVERIFY(nowSet);
    QCOMPARE(now, expected);
}

void tst_Theme::writeLang(const QVariant &value)
{
    // An invalid value removes the key. sync() writes it out before the program's own settings
    // object reads it.
    QSettings settings(g_OrgName, g_LangSettingsApp);
    if (value.isValid())
        settings.setValue(g_KeyLang, value);
    else
        settings.remove(g_KeyLang);
    settings.sync();
}

void tst_Theme::startupLanguageKeepsSourceTexts_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("languageId");

    QTest::newRow("Chinese") << QVariant(2) << 2;
    QTest::newRow("unknown id stays as read") << QVariant(7) << 7;
}

// Runs before any switch: the singleton still has id 0.
void tst_Theme::startupLanguageKeepsSourceTexts()
{
    QFETCH(QVariant, stored);
    QFETCH(int, languageId);

    writeLang(stored);
    SetLanguage *language = SetLanguage::getInstance();
    QSignalSpy switched(language, &SetLanguage::LanguageChaned);
    // The stored id is returned and kept in g_LanguageId. For these ids setLanguage is not called,
    // so no signal is emitted and no translator is installed.
    QCOMPARE(applyStartupLanguage(), languageId);
    QCOMPARE(g_LanguageId, languageId);
    QCOMPARE(language->currentId(), 0); // setLanguage was never called
    QVERIFY(!language->isTranslatorInstalled());
    QCOMPARE(switched.count(), 0);
    QCOMPARE(english("警告"), QStringLiteral("警告"));
    // True only for the Chinese row.
    QCOMPARE(isChineseUi(), languageId == kLanguageChinese);
}

// The embedded translation is taken out of the resources for the test, so
// that loading it fails as it would in a build without it.
void tst_Theme::missingTranslationChangesNothing()
{
    const bool embedded = QFile::exists(QLatin1String(SetLanguage::kEnglishFile));
    // The embedded language resource is unregistered so that loading the English file fails.
    if (embedded)
        Q_CLEANUP_RESOURCE(language);
    // The destructor registers the resource again on every exit from the test, including a failed
    // QVERIFY's early return.
    struct Restore {
        bool embedded;
        ~Restore()
        {
            if (embedded)
                Q_INIT_RESOURCE(language);
        }
    } restore{embedded};
    QVERIFY(!QFile::exists(QLatin1String(SetLanguage::kEnglishFile)));

    SetLanguage *language = SetLanguage::getInstance();
    QSignalSpy switched(language, &SetLanguage::LanguageChaned);
    // When the file cannot be loaded, the switch leaves the id at 0 and emits nothing.
    language->setLanguage(kLanguageEnglish);
    QCOMPARE(language->currentId(), 0);
    QVERIFY(!language->isTranslatorInstalled());
    QCOMPARE(switched.count(), 0);
    QCOMPARE(english("警告"), QStringLiteral("警告"));

    // The start-up without a setting still reads as English, in source texts.
    writeLang(QVariant());
    // With no stored setting, start-up still returns the English id even though the translation
    // failed to load.
    QCOMPARE(applyStartupLanguage(), int(kLanguageEnglish));
    QCOMPARE(language->currentId(), 0);
    QVERIFY(!language->isTranslatorInstalled());
    QCOMPARE(switched.count(), 0);
}

// Builds a small English translation with the Qt tools when the build carries
// none yet, and registers it under the path the program loads.
bool tst_Theme::ensureEnglishTranslation(QString *why)
{
    if (QFile::exists(QLatin1String(SetLanguage::kEnglishFile)))
        return true;
    // lrelease and rcc are taken from Qt's own binaries folder; a reason is set only when they are
    // missing or the build fails.
    const QString bin = QLibraryInfo::location(QLibraryInfo::BinariesPath);
    const QString lrelease = bin + "/lrelease", rcc = bin + "/rcc";
    if (!QFile::exists(lrelease) || !QFile::exists(rcc)) {
        *why = "no lrelease/rcc to build a stand-in translation";
        return false;
    }
    QFile ts(m_dir.filePath("en.ts"));
    if (!ts.open(QIODevice::WriteOnly))
        return false;
    // The two messages sit in the "QMsgBox" context that english() looks up. The second
    // translation keeps a trailing space, and the test compares it exactly.
    ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
             "<TS version=\"2.1\" language=\"en_US\">\n<context><name>QMsgBox</name>\n"
             "<message><source>警告</source><translation>Warning</translation></message>\n"
             "<message><source>USB连接已断开</source><translation>USB disconnected! </translation></message>\n"
             "</context>\n</TS>\n");
    ts.close();
    QFile qrc(m_dir.filePath("lang.qrc"));
    if (!qrc.open(QIODevice::WriteOnly))
        return false;
    // The compiled en.qm is packed under the "/Language" prefix with the alias QT_English.qm.
    qrc.write("<RCC><qresource prefix=\"/Language\"><file alias=\"QT_English.qm\">en.qm</file>"
              "</qresource></RCC>\n");
    qrc.close();
    // lrelease compiles the .ts file into a .qm file, rcc packs it into a binary resource, and the
    // resource is registered. Any step that fails ends with a reason set.
    if (QProcess::execute(lrelease, {"-silent", m_dir.filePath("en.ts"), "-qm", m_dir.filePath("en.qm")}) != 0
        || QProcess::execute(rcc, {"-binary", m_dir.filePath("lang.qrc"), "-o", m_dir.filePath("lang.rcc")}) != 0
        || !QResource::registerResource(m_dir.filePath("lang.rcc"))) {
        *why = "the stand-in translation could not be built";
        return false;
    }
    m_generated = true;
    // True only when the registered path is the one the program loads.
    return QFile::exists(QLatin1String(SetLanguage::kEnglishFile));
}

void tst_Theme::startupLanguageWithoutSetting()
{
    QString why;
    if (!ensureEnglishTranslation(&why))
        QSKIP(qPrintable(why));
    writeLang(QVariant());
    SetLanguage *language = SetLanguage::getInstance();
    QSignalSpy switched(language, &SetLanguage::LanguageChaned);
    // With no stored key, English is the default. Unlike the stored ids, it goes through
    // setLanguage: one signal and an installed translator.
    QCOMPARE(applyStartupLanguage(), int(kLanguageEnglish));
    QCOMPARE(g_LanguageId, int(kLanguageEnglish));
    QCOMPARE(language->currentId(), int(kLanguageEnglish));
    QVERIFY(language->isTranslatorInstalled());
    QCOMPARE(switched.count(), 1);
    QCOMPARE(english("警告"), QStringLiteral("Warning"));
    QCOMPARE(english("USB连接已断开"), QStringLiteral("USB disconnected! "));
    // The default is not written back.
    QVERIFY(!QSettings(g_OrgName, g_LangSettingsApp).contains(g_KeyLang));
}

void tst_Theme::switchingLanguages()
{
    QString why;
    if (!ensureEnglishTranslation(&why))
        QSKIP(qPrintable(why));
    SetLanguage *language = SetLanguage::getInstance();
    // getInstance returns the same object on every call.
    QCOMPARE(SetLanguage::getInstance(), language);
    // English is made current before the spy exists, so the counts below start from a known state.
    language->setLanguage(kLanguageEnglish);
    QSignalSpy switched(language, &SetLanguage::LanguageChaned);

    // Choosing the language that is already current emits nothing and keeps the translator.
    language->setLanguage(kLanguageEnglish); // already current
    QCOMPARE(switched.count(), 0);
    QCOMPARE(english("警告"), QStringLiteral("Warning"));

    // Switching to Chinese removes the translator, so source texts show again.
    language->setLanguage(kLanguageChinese);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(language->currentId(), int(kLanguageChinese));
    QVERIFY(!language->isTranslatorInstalled());
    QCOMPARE(english("警告"), QStringLiteral("警告"));

    language->setLanguage(kLanguageChinese);
    QCOMPARE(switched.count(), 1);

    language->setLanguage(kLanguageEnglish);
    QCOMPARE(switched.count(), 2);
    QCOMPARE(english("警告"), QStringLiteral("Warning"));

    // An unknown id still counts as a switch: it emits, is kept as the current id, and installs no
    // translator.
    language->setLanguage(9); // any other id shows the source texts
    QCOMPARE(switched.count(), 3);
    QCOMPARE(language->currentId(), 9);
    QCOMPARE(english("警告"), QStringLiteral("警告"));
}

// Qt's own file dialog (preset files, firmware images) is not drawn by the
// program; under either skin its lists, combos and buttons must still be
// legible, not the skin's light text on Qt's light defaults.
void tst_Theme::fileDialogReadable_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("default") << 0;
    QTest::newRow("VN") << 1;
}

void tst_Theme::fileDialogReadable()
{
    QFETCH(int, skin);
    setThemeStyle(skin);
    if (qApp->styleSheet().isEmpty())
        QSKIP("the skins' style sheets are not among the resources of this build");
    QFileDialog dlg(nullptr, QStringLiteral("open"), m_dir.path(), QStringLiteral("files(*.bin)"));
    // Forces Qt's widget-based dialog, so that its child list, buttons and combos can be found and
    // checked.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // "treeView" is the object name of the file list inside Qt's file dialog.
    auto *tree = dlg.findChild<QTreeView *>(QStringLiteral("treeView"));
    QVERIFY(tree);
    const QPalette view = tree->palette();
    QVERIFY2(contrast(view.color(QPalette::Active, QPalette::Text), view.color(QPalette::Active, QPalette::Base)) >= 4.5, "file list");
    const auto buttons = dlg.findChildren<QPushButton *>();
    QVERIFY(!buttons.isEmpty());
    for (QPushButton *b : buttons) {
        const QPalette p = b->palette();
        QVERIFY2(contrast(p.color(QPalette::Active, QPalette::ButtonText), p.color(QPalette::Active, QPalette::Button)) >= 4.5,
                 qPrintable(b->text()));
    }
    const auto combos = dlg.findChildren<QComboBox *>();
    for (QComboBox *c : combos) {
        const QPalette p = c->palette();
        QVERIFY2(contrast(p.color(QPalette::Active, QPalette::ButtonText), p.color(QPalette::Active, QPalette::Button)) >= 4.5,
                 qPrintable(c->objectName()));
    }
}

// A strip's gain field is 42 px wide; its widest texts must show whole under
// either skin, not scrolled so that the sign or the unit is cut.
void tst_Theme::passwordFieldLikeNameField_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("default") << 0;
    QTest::newRow("VN") << 1;
}

void tst_Theme::passwordFieldLikeNameField()
{
    // Both the password dialog and the name dialog are shown under the same skin.
    QFETCH(int, skin);
    setThemeStyle(skin);
    if (qApp->styleSheet().isEmpty())
        QSKIP("the skins' style sheets are not among the resources of this build");
    EncryPwd_Dlg password;
    SaveDlg name;
    for (QDialog *dlg : {static_cast<QDialog *>(&password), static_cast<QDialog *>(&name)}) {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg));
    }
    // The field's own colour, right of any text.
    auto fieldColour = [](QLineEdit *field) {
        // The field is sampled 4 px from its right edge at mid-height, where no text is expected,
        // so the pixel shows the field's background.
        const QImage image = field->grab().toImage();
        return image.pixelColor(image.width() - 4, image.height() / 2);
    };
    const QColor shown = fieldColour(password.findChild<QLineEdit *>("QEdit_Encry"));
    QCOMPARE(shown.name(), fieldColour(name.findChild<QLineEdit *>("QEdit_Name")).name());
    // The two fields must match exactly and be dark: luminance below 0.1.
    QVERIFY2(luminance(shown) < 0.1, qPrintable(shown.name()));
}

void tst_Theme::stripGainFits_data()
{
    QTest::addColumn<int>("skin");
    QTest::newRow("default") << 0;
    QTest::newRow("VN") << 1;
}

void tst_Theme::stripGainFits()
{
    QFETCH(int, skin);
    setThemeStyle(skin);
    if (qApp->styleSheet().isEmpty())
        QSKIP("the skins' style sheets are not among the resources of this build");
    // The model is reset before the test for known data, and again afterwards so that the gains
    // written here do not reach later tests.
    ModelFixture::reset();
    CH_OutRoute strip;
    // Route 0, so the strip reads out[0], the record the loop below writes into.
    strip.setRouteID(0);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QLineEdit *edit = strip.gainSpin()->findChild<QLineEdit *>();
    QVERIFY(edit);
    for (int gain : {1, 11, 12, 588}) {     // -59.9, -58.9, -58.8, -1.2 dB
        g_CurData.out[0].main.setGain(uint16_t(gain));
        // Pulls the new raw gain into the field's text before it is measured.
        strip.refreshData();
        const QString text = edit->text();
        // QLineEdit keeps 2 px on each side of its text.
        QVERIFY2(edit->fontMetrics().horizontalAdvance(text) <= edit->contentsRect().width() - 4,
                 qPrintable(text));
    }
    ModelFixture::reset();
}

VX_TEST_MAIN(tst_Theme, testmain::widgets())
#include "tst_theme.moc"
