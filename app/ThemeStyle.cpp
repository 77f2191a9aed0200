#include "ThemeStyle.h"

#include "records/DeviceData.h"
#include "FocusMark.h"
#include "HoverRepaint.h"
#include "records/ProductStrings.h"
#include "UiGlobals.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QTextCodec>
#include <QWidget>

QList<QStringList> g_ThemeTable = {
    {QStringLiteral("0"), QStringLiteral("Default"), QStringLiteral("默认皮肤"),
     QStringLiteral(":/Theme/") + QStringLiteral("Default/ThumbPic")},
    {QStringLiteral("1"), QStringLiteral("VN"), QStringLiteral("Varnel风格"),
     QStringLiteral(":/Theme/") + QStringLiteral("Default/ThumbPic")},
};

int g_ThemeId = 0;

QString scaleStyleSheetPixels(const QString &sheet, double factor)
{
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?(?=px)"));
    QString text = sheet;
    int pos = 0;
    while (pos < text.size() - 1) {
        const QRegularExpressionMatch m = number.match(text, pos);
        if (!m.hasMatch())
            break;
        const double value = m.captured(0).toDouble();
        // qRound64 rounds halves away from zero for the positive values here.
        const QString scaled = QString::number(qRound64(value * factor));
        text.replace(m.capturedStart(0), m.capturedLength(0), scaled);
        pos = m.capturedStart(0) + scaled.size() + 1;
    }
    return text;
}

// A widget lays out its text before it is first polished, in the
// application font; the sheet's font comes with the polish. With the
// application font made the sheet's default font, that first layout is the
// final one: one font engine instead of two, and no widget's font changes
// when it is polished.
//
// Before the first widget exists the application font is not made yet, and
// the probe would have it made from the platform's default font, which some
// platforms (offscreen) take from the font configuration: its whole load, on
// the GUI thread, for a family the sheet replaces. So the probe starts from a
// font that names no family, and the platform's default is asked for only
// when the sheet names none.
namespace {

// The font the installed sheet gives a plain widget.
QFont polishedPlainFont()
{
    QWidget probe;
    probe.ensurePolished();
    return probe.font();
}

} // namespace

void adoptSheetFont()
{
    if (QApplication::allWidgets().isEmpty()) {
        QApplication::setFont(QFont(QString()));
        const QFont font = polishedPlainFont();
        if (!font.family().isEmpty()) {
            QApplication::setFont(font);
            return;
        }
        QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    }
    QApplication::setFont(polishedPlainFont());
}

void setThemeStyle(const int &themeId)
{
    QString folder;
    for (const QStringList &entry : qAsConst(g_ThemeTable)) {
        if (entry.size() < 2)
            continue;
        bool ok = false;
        const int id = entry.at(0).toInt(&ok, 10);
        if (ok && id == themeId)
            folder = entry.at(1);
    }
    if (folder.isEmpty())
        return;

    QFile file(QStringLiteral(":/Theme/%1/MainStyle.qss").arg(folder));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        QString sheet = QString::fromLatin1(bytes);
        if (g_UiScale > 1.0f)
            sheet = scaleStyleSheetPixels(sheet, g_UiScale);
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
            app->setStyleSheet(sheet);
            adoptSheetFont();
        }
        file.close();
    }

    g_ThemeRoot = QStringLiteral(":/Theme/%1/").arg(folder);
    g_ThemePublic = g_ThemeRoot + QStringLiteral("Public/");
    g_ThemeOutput = g_ThemeRoot + QStringLiteral("Output/");
    g_ThemeInputMusic = g_ThemeRoot + QStringLiteral("InputMusic/");
    g_ThemeButton = g_ThemeRoot + QStringLiteral("Button/");
}

void initApplicationLook()
{
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    QCoreApplication::setOrganizationName(g_MakerName);
    QCoreApplication::setOrganizationDomain(g_MakerUrl);
    QCoreApplication::setApplicationName(g_ProductName);
    // The installed desktop entry (resources/linux), by which a Wayland
    // desktop finds the window's name and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.zq.vornexa"));
    setThemeStyle(g_ThemeId);
    // The skins show the buttons' focus ring for keyboard focus only.
    trackKeyboardFocus();
    // ...and their hover look only under the pointer.
    trackHoverRepaint();
}
