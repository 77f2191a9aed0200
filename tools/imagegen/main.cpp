// Draws the skin images and writes them with a .qrc listing them.
// Usage: vx_imagegen <output folder> <skin source folder>
//        vx_imagegen --app-icon <output folder> <icon name> <size>...
// Every file found under the skin source folder (the style sheets) is listed
// in the .qrc as well, under "Theme/<path inside the folder>".
//
// To add an image: draw it in the family file of its folder (or a new
// family declared in Families.h and called below) with
// set.add(dflt("Folder/Name"), image); it is embedded as
// ":/Theme/Default/Folder/Name.png" on the next build. Add its path and size
// to the table of tests/widgets/tst_images.cpp.
//
// The second form draws the program's desktop icon (AppIcon.h) at each size
// into the folder as hicolor/<size>x<size>/apps/<icon name>.png, the layout
// of the icon theme it is installed into.

#include "AppIcon.h"
#include "Families.h"
#include "PngWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextStream>

static QString loadFamily(const QString& file)
{
    const int id = QFontDatabase::addApplicationFont(file);
    if (id < 0)
        return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

static int writeAppIcons(const QStringList& args, QTextStream& err)
{
    if (args.size() < 5) {
        err << "usage: vx_imagegen --app-icon <output folder> <icon name> <size>...\n";
        return 2;
    }
    for (int i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args.at(i).toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            err << "vx_imagegen: bad icon size " << args.at(i) << '\n';
            return 2;
        }
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(args.at(2)).arg(size);
        const QString file = dir + QLatin1Char('/') + args.at(3) + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !writePng(drawAppIcon(size), file)) {
            err << "vx_imagegen: cannot write the icon in " << dir << '\n';
            return 1;
        }
    }
    return 0;
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = app.arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--app-icon"))
        return writeAppIcons(args, err);
    if (args.size() < 3) {
        err << "usage: vx_imagegen <output folder> <skin source folder>\n";
        return 2;
    }

    const QString cjk = loadFamily(QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"));
    if (cjk.isEmpty()) {
        err << "vx_imagegen: the CJK font wqy-microhei.ttc is missing (fonts-wqy-microhei)\n";
        return 1;
    }
    QString latin = loadFamily(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    loadFamily(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    setFontFamilies(cjk, latin);

    ImageSet set(args.at(1));
    drawPublicImages(set);
    drawButtonImages(set);
    drawOutputImages(set);
    drawProcessbarImages(set);
    drawChannelImages(set);
    drawSliderImages(set);
    drawMsgBoxImages(set);
    drawSoundImages(set);
    drawSeatImages(set);
    drawBackgroundImages(set);
    drawStyleImages(set);
    drawVnImages(set);

    const QString themeSource = QFileInfo(args.at(2)).absoluteFilePath();
    QDirIterator it(themeSource, QDir::Files, QDirIterator::Subdirectories);
    QStringList statics;
    while (it.hasNext())
        statics << it.next();
    statics.sort();
    for (const QString& file : statics)
        set.addStatic(QStringLiteral("Theme/") + QDir(themeSource).relativeFilePath(file), file);

    if (!set.ok()) {
        for (const QString& e : set.errors())
            err << "vx_imagegen: " << e << '\n';
        return 1;
    }
    if (!set.writeQrc(QStringLiteral("images.qrc"))) {
        err << "vx_imagegen: cannot write images.qrc\n";
        return 1;
    }
    return 0;
}
