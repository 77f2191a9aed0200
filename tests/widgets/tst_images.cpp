// The embedded skin: every image the widgets load exists under the path they
// use (base name without extension, as the image reader finds it), has the
// size its widget needs, and the images of one state set look different from
// each other; the captions drawn into the backgrounds are legible on their
// panels; the style sheets are plain ASCII and name only existing files.

#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

#include "tst_main.h"

namespace {

// One row of imageSizes: a path that must load, with a width and height that are compared only
// when they are nonzero.
struct ImageSpec {
    QString path;   // resource path as the widgets write it
    int w, h;       // exact size; w or h 0 = any
};

// A named group that statesDiffer compares pair by pair; the name becomes the data row tag.
struct StateSet {
    QString name;
    QStringList paths;
};

// Built once in the constructor. images feeds imageSizes and sets feeds statesDiffer, so a path in
// a set gets a size check only if something also adds it to images.
class SkinTable
{
public:
    SkinTable() { build(); }
    QVector<ImageSpec> images;
    QVector<StateSet> sets;

private:
    // Adds only a size row; callers that push a set by hand also call add for each of its paths so
    // those get size checks too.
    void add(const QString& path, int w, int h) { images.push_back({path, w, h}); }

    // One state set: base + each suffix, all of one size.
    void states(const QString& base, const QStringList& suffixes, int w, int h)
    {
        // The set is named after the base, so the row tag is the bare base path, such as
        // ":/Theme/Default/Button/Btn".
        StateSet set{base, {}};
        for (const QString& s : suffixes) {
            add(base + s, w, h);
            set.paths << base + s;
        }
        sets.push_back(set);
    }

    void build()
    {
        const QString d = QStringLiteral(":/Theme/Default/");
        // The common three-state suffix list, appended directly to each base, giving names such as
        // Btn_Normal, Btn_Focus and Btn_Sel.
        const QStringList three = {"_Normal", "_Focus", "_Sel"};

        // Public/
        states(d + "Public/Main_max", {"_Normal", "_Focus", "_Sel_Normal", "_Sel_Focus"}, 20, 20);
        states(d + "Public/InputSource", {"_Normal", "_Focus"}, 76, 22);

        // Button/
        // Wider than its 32 pixel form slot so that its texts fit.
        states(d + "Button/LinkUSB", {"_Normal", "_Focus", "_Sel", "_SelFocus"}, 76, 23);
        states(d + "Button/Btn", three, 61, 23);
        // The EQ page buttons: normal, hover, selected.
        sets.push_back({"EQ page face", {d + "Button/GEQ_Normal", d + "Button/PEQ_Focus",
                                         d + "Button/PEQ_Normal"}});
        // The EQ page set is pushed by hand because its paths share no base, so these three adds
        // give them their 75 x 26 size rows.
        add(d + "Button/GEQ_Normal", 75, 26);
        add(d + "Button/PEQ_Focus", 75, 26);
        add(d + "Button/PEQ_Normal", 75, 26);
        states(d + "Button/PG_BG", three, 113, 29);
        // Suffixes "0" to "4" give LinkBtn_0 through LinkBtn_4: five 44 x 23 images in one set.
        states(d + "Button/LinkBtn_", {"0", "1", "2", "3", "4"}, 44, 23);
        // Each letter is its own set, so A_Normal is compared with A_Focus and A_Sel but not with
        // B_Normal.
        for (const char* g : {"A", "B", "C", "D"})
            states(d + "Button/" + g, three, 21, 23);
        for (const char* g : {"GainA", "GainB"})
            states(d + "Button/" + g, three, 21, 23);

        // Output/
        add(d + "Output/LOGO", 0, 0);
        add(d + "Output/EQ2", 21, 101);
        add(d + "Output/EQ", 21, 101);
        add(d + "Output/Out_Gain_Thumb", 16, 25);
        states(d + "Output/EQByPass", {"_Normal", "_Sel"}, 16, 16);
        // These suffixes have no leading underscore, so the paths are MUTENormal, MUTEFocus,
        // MUTESel and MUTESelFocus.
        states(d + "Output/MUTE", {"Normal", "Focus", "Sel", "SelFocus"}, 41, 21);
        add(d + "Output/SLGAINBack2", 21, 81);
        add(d + "Output/SLGAINBack", 21, 81);
        sets.push_back({"CH polarity", {d + "Output/CH_Pol_Normal", d + "Output/CH_Pol_Focus",
                                        d + "Output/Sel_CH_Pol_Normal"}});
        sets.push_back({"EN polarity", {d + "Output/EN_Pol_Normal", d + "Output/EN_Pol_Focus",
                                        d + "Output/EN_Sel_Pol_Normal"}});
        // Checks that the two languages' normal polarity faces differ, separately from the state
        // sets above.
        sets.push_back({"polarity languages", {d + "Output/CH_Pol_Normal", d + "Output/EN_Pol_Normal"}});
        // Size rows for the six polarity images, since the three hand-made sets above add none.
        for (const char* n : {"CH_Pol_Normal", "CH_Pol_Focus", "Sel_CH_Pol_Normal",
                                 "EN_Pol_Normal", "EN_Pol_Focus", "EN_Sel_Pol_Normal"})
            add(d + "Output/" + n, 21, 23);
        add(d + "Output/MainVol_Back2", 28, 90);
        add(d + "Output/MainVol_Back", 28, 90);
        states(d + "Output/CH_Map", {"_Normal", "_Focus"}, 78, 18);
        add(d + "Output/DrapPoint", 22, 22);

        // ChannelLine/ and CH_TypeName/ (the number after the state there).
        for (int n = 1; n <= 6; ++n) {
            // Ch1 to Ch6 each form their own three-image set.
            states(d + QStringLiteral("ChannelLine/Ch%1").arg(n), three, 40, 36);
            // The state comes before the number here, so states() cannot be used. arg(s) fills %1
            // and arg(n) fills %2, so s "_Focus" and n 3 give "CHTypeName_Focus_3".
            StateSet set{QStringLiteral("CHTypeName %1").arg(n), {}};
            for (const QString& s : three) {
                const QString p = d + QStringLiteral("CH_TypeName/CHTypeName%1_%2").arg(s).arg(n);
                add(p, 71, 21);
                set.paths << p;
            }
            sets.push_back(set);
        }

        // HLP/
        states(d + "HLP/CH_Map", {"_Normal", "_Focus"}, 74, 20);
        add(d + "HLP/HLP_Slider_Normal", 101, 21);
        add(d + "HLP/HLP_Slider_Active", 101, 21);

        // MixInput/
        add(d + "MixInput/Mixer_SL_Normal", 54, 18);
        // These sizes are also the groove, filled and handle images that sliderTravel reads for
        // the mixer cell. No state set holds them, so nothing compares them.
        add(d + "MixInput/Mixer_SL_Sel", 54, 18);
        add(d + "MixInput/Mixer_thumb", 10, 18);
        add(d + "MixInput/Mix_SL_Disable_Normal", 54, 18);
        add(d + "MixInput/Mix_SL_Disable_Focus", 54, 18);
        add(d + "MixInput/Mix_thumb_Disable", 10, 18);

        // MOV72TRS/
        states(d + "MOV72TRS/Btn", three, 75, 23);
        // The five marker images must all look different from each other. Their sizes come from
        // the loop just below.
        sets.push_back({"markers", {d + "MOV72TRS/Tran", d + "MOV72TRS/Front_Left",
                                    d + "MOV72TRS/Front_Right", d + "MOV72TRS/Rear_Left",
                                    d + "MOV72TRS/Rear_Right"}});
        for (const char* n : {"Tran", "Front_Left", "Front_Right", "Rear_Left", "Rear_Right"})
            add(d + "MOV72TRS/" + n, 31, 23);
        for (const char* n : {"FrontLeft_spk", "FrontRight_spk", "RearLeft_spk", "RearRight_spk"})
            add(d + "MOV72TRS/" + n, 20, 20);

        // Delay_Uint/
        add(d + "Delay_Uint/Delay_SL_Normal", 121, 16);
        add(d + "Delay_Uint/Delay_Thumb", 10, 14);
        // With a base ending in "/" and full names as suffixes, the two language backgrounds form
        // one set. Their 880 * 448 = 394240 pixels give 7884 by the 2 % rule, which is capped at
        // 400 differing pixels.
        states(d + "Delay_Uint/", {"CH_DelayBG", "EN_DelayBG"}, 880, 448);
        add(d + "Delay_Uint/Gain_SL_Focus", 16, 51);
        add(d + "Delay_Uint/Gain_SL_Normal", 16, 51);
        // Gives CM_Unit_Normal, MS_Unit_Focus and so on, one set per unit.
        for (const char* u : {"CM", "MS", "Inch"})
            states(d + "Delay_Uint/" + u + "_Unit", three, 31, 23);

        // Sound/
        add(d + "Sound/DelayAllUint", 80, 86);
        // Each entry carries its subfolder, so paths look like Sound/Left/L_Hight_Sel.
        for (const char* b : {"Left/L_Hight", "Left/L_Gen", "Right/R_Hight", "Right/R_Gen",
                              "Center/C_Gen", "Pass/L_Pass", "Pass/R_Pass", "Pass/Pass"})
            states(d + "Sound/" + b, three, 31, 23);

        // The about box's logo.
        add(d + "Public/About_Logo", 48, 48);

        // Face/, MsgBox/, Processbar/
        states(d + "Face/", {"CH_Main", "EN_Main"}, 1280, 730);
        // Six message box icons, all exactly 64 x 64, with no set among them.
        for (const char* n : {"Warn_ico", "Info_ico", "Error_ico", "Upgrade_fail",
                              "Upgrade_success", "CloseUSB"})
            add(d + "MsgBox/" + n, 64, 64);
        // These two are addressed with their extension.
        add(d + "Processbar/progress_back.png", 260, 260);
        // Loaded with the extension given; the rows above rely on the reader finding the file
        // without one.
        add(d + "Processbar/progress_front.png", 260, 260);
        // A size of 0 x 0 means only that the image exists and loads.
        add(d + "Processbar/radius_back", 0, 0);
        add(d + "Processbar/radius_front", 0, 0);

        // The second skin's three button faces.
        states(QStringLiteral(":/Theme/VN/Button/Btn"), three, 61, 23);
    }
};

// Pixels whose colour (premultiplied, any channel) differs by more than 40.
int differingPixels(const QImage& a, const QImage& b)
{
    // Different sizes count every pixel of a as differing. Any pair of states with different sizes
    // therefore passes statesDiffer once a has at least 12 pixels.
    if (a.size() != b.size())
        return a.width() * a.height();
    // Putting both images in one premultiplied format lets each scan line be read as QRgb values.
    // Fully transparent pixels also compare equal whatever colour they were stored with.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int n = 0;
    for (int r = 0; r < x.height(); ++r) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c) {
            // The largest single channel difference decides. For example, (100, 0, 0, 255) against
            // (150, 0, 0, 255) gives 50, which counts; exactly 40 does not.
            const int d = qMax(qMax(qAbs(qRed(p[c]) - qRed(q[c])), qAbs(qGreen(p[c]) - qGreen(q[c]))),
                               qMax(qAbs(qBlue(p[c]) - qBlue(q[c])), qAbs(qAlpha(p[c]) - qAlpha(q[c]))));
            if (d > 40)
                ++n;
        }
    }
    return n;
}

// Relative luminance and contrast ratio as the usual legibility rules define
// them (sRGB).
double luminance(QRgb c)
{
    // sRGB linearisation: 128 gives s of about 0.502, then ((0.502 + 0.055) / 1.055)^2.4, which is
    // about 0.216.
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // Alpha is ignored. The weights sum to 1, so white gives 1.0 and black gives 0.0.
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    // The result does not depend on argument order. It runs from 1 for equal colours to 21 for
    // black on white, which is 1.05 / 0.05.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

class TestImages : public QObject
{
    Q_OBJECT

private slots:
    void imageSizes_data();
    void imageSizes();
    void statesDiffer_data();
    void statesDiffer();
    void captionContrast_data();
    void captionContrast();
    void sliderTravel_data();
    void sliderTravel();
    void styleSheets_data();
    void styleSheets();

private:
    // Built when the test object is constructed, before any data function reads it.
    SkinTable m_table;
};

void TestImages::imageSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    // The path is the row tag, so each image fails or passes as its own row.
    for (const ImageSpec& s : m_table.images)
        QTest::newRow(qPrintable(s.path)) << s.path << s.w << s.h;
}

void TestImages::imageSizes()
{
    QFETCH(QString, path);
    QFETCH(int, w);
    QFETCH(int, h);
    // Loaded as the widgets load it: the reader finds the file by its suffix.
    const QImage img(path);
    // A missing image fails here, before any size comparison.
    QVERIFY2(!img.isNull(), qPrintable(path + " is missing"));
    // A zero in the table skips that dimension.
    if (w > 0)
        QCOMPARE(img.width(), w);
    if (h > 0)
        QCOMPARE(img.height(), h);
    // LOGO has 0 x 0 in the table, so this bound is its only size check: at most 701 x 191.
    if (path.endsWith("Output/LOGO")) {
        // The graph (951 x 241) draws its watermark at (250, 50).
        QVERIFY(img.width() <= 951 - 250);
        QVERIFY(img.height() <= 241 - 50);
    }
}

void TestImages::statesDiffer_data()
{
    QTest::addColumn<QStringList>("paths");
    // Each state set becomes one data row.
    for (const StateSet& s : m_table.sets)
        QTest::newRow(qPrintable(s.name)) << s.paths;
}

void TestImages::statesDiffer()
{
    QFETCH(QStringList, paths);
    // Each unordered pair is compared once; a four-state set gives six comparisons.
    for (int i = 0; i < paths.size(); ++i) {
        const QImage a(paths.at(i));
        QVERIFY2(!a.isNull(), qPrintable(paths.at(i)));
        for (int j = i + 1; j < paths.size(); ++j) {
            const QImage b(paths.at(j));
            QVERIFY2(!b.isNull(), qPrintable(paths.at(j)));
            // Visibly different: 2 % of the pixels, at least 12; the language
            // variants of the backgrounds differ in their captions only.
            const int need = qBound(12, a.width() * a.height() / 50, 400);
            // A 61 x 23 button has 1403 pixels, and 1403 / 50 = 28 pixels are needed. A 20 x 20
            // image gives 8, which the lower bound raises to 12.
            const int got = differingPixels(a, b);
            QVERIFY2(got >= need, qPrintable(QStringLiteral("%1 and %2 differ in %3 pixels only")
                                                 .arg(paths.at(i), paths.at(j)).arg(got)));
        }
    }
}

void TestImages::captionContrast_data()
{
    // Boxes around the dim captions of the backgrounds, each holding one
    // caption on its panel and nothing else.
    QTest::addColumn<QString>("image");
    QTest::addColumn<QList<QRect>>("boxes");
    const QString d = QStringLiteral(":/Theme/Default/");
    // Left edges of the six channel strips on the main face. The gain caption box starts 13 pixels
    // in and the phase box 61 pixels in, both at y 571.
    const int stripX[6] = {215, 396, 578, 760, 942, 1124};
    QList<QRect> gain, phase, polarity, link;
    for (int i = 0; i < 6; ++i) {
        gain << QRect(stripX[i] + 13, 571, 52, 14);
        phase << QRect(stripX[i] + 61, 571, 48, 14);
        // The delay panels form two columns at x 20 and 568 and three rows 146 apart. For example,
        // i = 3 gives x 568 and y 182.
        const int x = i % 2 == 0 ? 20 : 568, y = 36 + 146 * (i / 2);
        polarity << QRect(x + 75, y + 12, 82, 24);
        link << QRect(x + 19, y + 70, 63, 24);
    }
    const QList<QRect> eqRows = {QRect(280, 345, 27, 17), QRect(280, 363, 27, 17),
                                 QRect(280, 382, 27, 17)};
    // Five rows per language, tagged such as "EN strip gain". The EQ boxes are the same for both
    // languages.
    for (const char *lang : {"EN", "CH"}) {
        const QString main = d + "Face/" + lang + "_Main";
        const QString delay = d + "Delay_Uint/" + lang + "_DelayBG";
        QTest::addRow("%s dB/Q/Hz", lang) << main << eqRows;
        QTest::addRow("%s strip gain", lang) << main << gain;
        QTest::addRow("%s strip phase", lang) << main << phase;
        QTest::addRow("%s delay polarity", lang) << delay << polarity;
        QTest::addRow("%s delay link", lang) << delay << link;
    }
}

void TestImages::captionContrast()
{
    QFETCH(QString, image);
    QFETCH(QList<QRect>, boxes);
    // Converting to RGB32 drops alpha, so pixel() keys compare by colour alone. A null image stays
    // null, which the next check catches.
    const QImage img = QImage(image).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!img.isNull(), qPrintable(image));
    for (const QRect &box : boxes) {
        // The whole box must lie inside the image, or pixel() below would read outside it.
        QVERIFY(img.rect().contains(box));
        // The panel is the most frequent colour of the box, the caption's
        // colour the pixel that stands out most from it.
        QHash<QRgb, int> counts;
        // QRect's bottom() and right() are inclusive, hence the <= bounds.
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ++counts[img.pixel(x, y)];
        QRgb panel = 0;
        int most = 0;
        // Only a strictly larger count replaces the panel colour, so on a tie the colour met first
        // in the hash's order wins.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                panel = it.key();
            }
        }
        // Starting at 1, the panel's contrast with itself, means a box of a single colour ends at
        // exactly 1.
        double best = 1.0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = qMax(best, contrast(it.key(), panel));
        const QString where = QStringLiteral("caption at %1,%2: contrast %3:1 on %4")
                                  .arg(box.x()).arg(box.y()).arg(best, 0, 'f', 2)
                                  .arg(QColor(panel).name());
        // A best contrast of 1.5 or less is reported as a box with no caption in it. Anything else
        // must reach 4.5:1.
        QVERIFY2(best > 1.5, qPrintable(where + " (no caption)"));
        QVERIFY2(best >= 4.5, qPrintable(where));
    }
}

void TestImages::sliderTravel_data()
{
    // Groove, handle, margins (left, top, right, bottom) as the owners set them.
    QTest::addColumn<QString>("groove");
    QTest::addColumn<QString>("filled");
    QTest::addColumn<QString>("handle");
    // Margins are listed in the order left, top, right, bottom, and the indices below rely on it.
    QTest::addColumn<QList<int>>("margins");
    const QString d = QStringLiteral(":/Theme/Default/");
    QTest::newRow("EQ band") << d + "Output/EQ2" << d + "Output/EQ" << d + "Output/Out_Gain_Thumb"
                             << QList<int>{5, 2, 0, 3};
    QTest::newRow("strip gain") << d + "Output/SLGAINBack2" << d + "Output/SLGAINBack"
                                << d + "Output/Out_Gain_Thumb" << QList<int>{6, 2, 0, 2};
    QTest::newRow("master volume") << d + "Output/MainVol_Back2" << d + "Output/MainVol_Back"
                                   << d + "Output/Out_Gain_Thumb" << QList<int>{11, 0, 0, 0};
    QTest::newRow("mixer cell") << d + "MixInput/Mixer_SL_Normal" << d + "MixInput/Mixer_SL_Sel"
                                << d + "MixInput/Mixer_thumb" << QList<int>{2, 0, 2, 0};
    // The delay row uses one image for both the groove and the filled part, so the size comparison
    // trivially holds.
    QTest::newRow("delay row") << d + "Delay_Uint/Delay_SL_Normal" << d + "Delay_Uint/Delay_SL_Normal"
                               << d + "Delay_Uint/Delay_Thumb" << QList<int>{2, 2, 2, 0};
    QTest::newRow("gain row") << d + "Delay_Uint/Gain_SL_Focus" << d + "Delay_Uint/Gain_SL_Normal"
                              << d + "Output/Out_Gain_Thumb" << QList<int>{5, 1, 0, 4};
    QTest::newRow("delay panel") << d + "HLP/HLP_Slider_Normal" << d + "HLP/HLP_Slider_Active"
                                 << d + "Output/Out_Gain_Thumb" << QList<int>{1, 3, 5, 0};
}

void TestImages::sliderTravel()
{
    QFETCH(QString, groove);
    QFETCH(QString, filled);
    QFETCH(QString, handle);
    QFETCH(QList<int>, margins);
    const QImage g(groove), f(filled), h(handle);
    QVERIFY(!g.isNull() && !f.isNull() && !h.isNull());
    // The filled part is drawn unscaled over the groove: same size.
    QCOMPARE(f.size(), g.size());
    // Orientation comes from the groove's shape, and a square counts as vertical. EQ2 at 21 x 101
    // is vertical; Delay_SL_Normal at 121 x 16 is horizontal.
    const bool vertical = g.height() >= g.width();
    // Travel is the span left for the handle along the long axis. EQ band: 101 - 2 - 3 - 25 = 71.
    // Mixer cell: 54 - 2 - 2 - 10 = 40. Delay panel: 101 - 1 - 5 - 16 = 79.
    const int travel = vertical ? g.height() - margins[1] - margins[3] - h.height()
                                : g.width() - margins[0] - margins[2] - h.width();
    QVERIFY2(travel > 0, qPrintable(QStringLiteral("travel %1").arg(travel)));
    // The handle's other edge starts at the margin inside the groove.
    if (vertical)
        QVERIFY(margins[0] < g.width());
    else
        QVERIFY(margins[1] < g.height());
}

void TestImages::styleSheets_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Default") << QStringLiteral(":/Theme/Default/MainStyle.qss");
    QTest::newRow("VN") << QStringLiteral(":/Theme/VN/MainStyle.qss");
}

void TestImages::styleSheets()
{
    QFETCH(QString, path);
    QFile f(path);
    // Opening fails when the sheet is not embedded under this path.
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray bytes = f.readAll();
    // Rules out an empty or near-empty sheet.
    QVERIFY(bytes.size() > 100);
    for (int i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes.at(i));
        // No NUL bytes and nothing at 0x80 or above, so the fromLatin1 decoding below reads the
        // sheet exactly as ASCII.
        QVERIFY2(c != 0 && c < 0x80, qPrintable(QStringLiteral("byte %1 at offset %2").arg(c).arg(i)));
    }
    const QString text = QString::fromLatin1(bytes);
    // Only the counts of opening and closing braces are compared, not their nesting or order.
    QCOMPARE(text.count('{'), text.count('}'));
    // Every picture the sheet names is embedded and loads.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    // captured(1) is everything up to the first ')'. A quoted target would keep its quotes and
    // fail the prefix check.
    auto it = url.globalMatch(text);
    int urls = 0;
    while (it.hasNext()) {
        const QString target = it.next().captured(1).trimmed();
        QVERIFY2(target.startsWith(":/Theme/"), qPrintable(target));
        QVERIFY2(!QImage(target).isNull(), qPrintable(target + " does not load"));
        ++urls;
    }
    // A sheet that names no picture at all fails here.
    QVERIFY(urls > 0);
}

VX_TEST_MAIN(TestImages, testmain::widgets())
#include "tst_images.moc"
