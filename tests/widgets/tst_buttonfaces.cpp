// The button faces against the skin: every image a face names is in the
// default skin, and a button's state images have the size of its normal
// image (the button is fixed to that size and draws the others scaled to
// it), in both languages and for every output, group, unit and corner the
// windows ask for.
#include <QtTest>

#include "ButtonFace.h"
#include "records/DeviceData.h"
#include "SkinImages.h"
#include "UiGlobals.h"

#include "tst_main.h"

#include <functional>

// Registers the factory type so a QTest data column can hold it; each row stores a function that
// builds its face only once that row's language is set.
Q_DECLARE_METATYPE(std::function<ButtonFace()>)

class TestButtonFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void imagesInSkin_data();
    void imagesInSkin();

private:
    // The language in force before the suite, restored in cleanupTestCase because each row
    // overwrites the global.
    int m_savedLanguage = 0;
};

void TestButtonFaces::initTestCase()
{
    // The prefixes the theme sets for the default skin.
    g_ThemeRoot = QStringLiteral(":/Theme/Default/");
    g_ThemePublic = g_ThemeRoot + QStringLiteral("Public/");
    g_ThemeOutput = g_ThemeRoot + QStringLiteral("Output/");
    g_ThemeButton = g_ThemeRoot + QStringLiteral("Button/");
    m_savedLanguage = g_LanguageId;
}

void TestButtonFaces::cleanupTestCase()
{
    g_LanguageId = m_savedLanguage;
}

// For each language the rows are a dozen fixed faces, then one row per output, link group, speaker
// group, delay unit and corner.
void TestButtonFaces::imagesInSkin_data()
{
    using Face = std::function<ButtonFace()>;
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("dropDown");
    QTest::addColumn<Face>("face");
    // Every face is listed once per language, and each row name begins with the language tag, e.g.
    // "ch mute".
    const std::pair<const char *, int> languages[] = {{"en", kLanguageEnglish},
                                                      {"ch", kLanguageChinese}};
    for (const auto &l : languages) {
        // Opens a row named after the language and the face, already holding the language column,
        // and returns it so the caller appends dropDown and the factory in column order.
        const auto row = [&l](const QString &name) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(l.first), name)))
                   << l.second;
        };
        row(QStringLiteral("text")) << false << Face(faces::textButton);
        row(QStringLiteral("maximize")) << false << Face(faces::maximizeButton);
        row(QStringLiteral("link")) << false << Face(faces::linkButton);
        row(QStringLiteral("eq page")) << false << Face(faces::eqPageButton);
        row(QStringLiteral("preset")) << false << Face(faces::presetButton);
        row(QStringLiteral("mute")) << false << Face(faces::muteButton);
        row(QStringLiteral("master mute")) << false << Face(faces::masterMuteButton);
        row(QStringLiteral("polarity")) << false << Face(faces::polarityButton);
        row(QStringLiteral("eq bypass")) << false << Face(faces::eqBypassButton);
        row(QStringLiteral("listening")) << false << Face(faces::listeningButton);
        row(QStringLiteral("source box")) << true << Face(faces::sourceBox);
        row(QStringLiteral("crossover box")) << true << Face(faces::crossoverBox);
        for (int out = 0; out < kOutputCount; ++out) {
            // Loop values are captured by copy because the factory runs later, in imagesInSkin,
            // after the loop has ended.
            row(QStringLiteral("curve %1").arg(out)) << false << Face([out] { return faces::curveToggle(out); });
            row(QStringLiteral("channel name %1").arg(out))
                << false << Face([out] { return faces::channelNameButton(out); });
        }
        for (const char *group : {"A", "B", "C", "D", "GainA", "GainB"})
            row(QStringLiteral("link group %1").arg(QLatin1String(group)))
                << false << Face([group] { return faces::linkGroupButton(QLatin1String(group)); });
        for (int g = 0; g < faces::kSpeakerGroupFaces; ++g)
            row(QStringLiteral("speaker group %1").arg(g))
                << false << Face([g] { return faces::speakerGroupButton(g); });
        for (DelayUnit unit : {kUnitMs, kUnitCm, kUnitInch})
            row(QStringLiteral("delay unit %1").arg(int(unit)))
                << false << Face([unit] { return faces::delayUnitButton(unit); });
        for (int corner = 0; corner < 4; ++corner)
            row(QStringLiteral("listening marker %1").arg(corner))
                << false << Face([corner] { return faces::listeningMarker(corner); });
    }
}

void TestButtonFaces::imagesInSkin()
{
    QFETCH(int, language);
    QFETCH(bool, dropDown);
    QFETCH(std::function<ButtonFace()>, face);
    g_LanguageId = language;
    // The face is built only after the global language is set, so any language-dependent image
    // path is the one this row's language gives.
    const ButtonFace f = face();

    // A null pixmap means the skin lacks the normal image; its path is the failure message.
    const QPixmap normal = skinImage(f.normal);
    QVERIFY2(!normal.isNull(), qPrintable(f.normal));
    // A button's empty selected-hover image is its selected one.
    QStringList others{f.hover};
    if (!dropDown)
        others << f.selected << (f.selectedHover.isEmpty() ? f.selected : f.selectedHover);
    for (const QString &path : qAsConst(others)) {
        const QPixmap pm = skinImage(path);
        QVERIFY2(!pm.isNull(), qPrintable(QStringLiteral("%1 (beside %2)").arg(path, f.normal)));
        // Sizes must match exactly: the button is fixed to its normal image's size, so a state
        // image of another size would be drawn scaled.
        QVERIFY2(pm.size() == normal.size(), qPrintable(path));
    }
}

VX_TEST_MAIN(TestButtonFaces, testmain::widgets())
#include "tst_buttonfaces.moc"
