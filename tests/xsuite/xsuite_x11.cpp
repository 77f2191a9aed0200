/*
 * Drives X input and captures through xdotool and xwd as child processes, each bounded by a time
 * limit. runTool starts a tool, waits, kills it if it hangs, and reports success only for a normal
 * exit with code 0. The pointer helpers put a mousemove in front of the action unless the pointer
 * is already at the target, so one xdotool call moves and acts. visibleWindows lists a process's
 * windows with their geometry, and screenshot parses an XWD image enough to count distinct colours
 * in a sample.
 */
#include "xsuite_x11.h"

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

#include <cstring>

namespace xsuite {

namespace {

// The 20-second limit applies separately to starting, finishing and waiting after a kill.
constexpr int kToolLimitMs = 20000;

// Runs a tool; its standard output, and ok false when it failed or hung.
QByteArray runTool(const QString &tool, const QStringList &args, bool *ok,
                   bool quietFailure = false)
{
    QProcess p;
    p.start(tool, args);
    bool done = p.waitForStarted(kToolLimitMs) && p.waitForFinished(kToolLimitMs);
    if (!done) {
        // A hung tool is killed and then waited for, so it has ended before the QProcess is
        // destroyed.
        p.kill();
        p.waitForFinished(kToolLimitMs);
    }
    done = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    // quietFailure only silences the warning; ok is still set to false.
    if (!done && !quietFailure)
        qWarning("%s %s failed: %s", qPrintable(tool), qPrintable(args.join(QLatin1Char(' '))),
                 p.readAllStandardError().constData());
    if (ok)
        *ok = done;
    // Whatever standard output the tool produced is returned, even on failure.
    return p.readAllStandardOutput();
}

bool xdotool(const QStringList &args)
{
    bool ok = false;
    runTool(QStringLiteral("xdotool"), args, &ok);
    return ok;
}

// xdotool's arguments that bring the pointer to p. "mousemove --sync" waits
// until the pointer has moved, and so for ever when it is there already: a
// pointer at p is left where it is.
QStringList pointerTo(QPoint p)
{
    bool ok = false;
    const QByteArray at =
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, &ok);
    QPoint now(-1, -1);
    for (const QByteArray &line : at.split('\n')) {
        if (line.startsWith("X="))
            now.setX(line.mid(2).toInt());
        else if (line.startsWith("Y="))
            now.setY(line.mid(2).toInt());
    }
    // The position must have been read successfully to skip the move; when it is skipped, the
    // caller's arguments start directly with the action.
    if (ok && now == p)
        return {};
    return {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
            QString::number(p.y())};
}

} // namespace

QList<XWindow> visibleWindows(qint64 pid)
{
    bool ok = false;
    // No window is not a failure: search then exits with 1.
    const QByteArray ids = runTool(QStringLiteral("xdotool"),
                                   {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                    QStringLiteral("--pid"), QString::number(pid)},
                                   &ok, true);
    QList<XWindow> windows;
    for (const QByteArray &id : ids.split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        // A window that went away meanwhile is left out.
        const QByteArray out =
            runTool(QStringLiteral("xdotool"),
                    {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"),
                     QString::fromLatin1(id.trimmed())},
                    &ok, true);
        if (!ok)
            continue;
        XWindow w{QString::fromLatin1(id.trimmed()), QRect()};
        for (const QByteArray &line : out.split('\n')) {
            const int eq = line.indexOf('=');
            const QByteArray key = line.left(eq);
            const int v = line.mid(eq + 1).toInt();
            // moveLeft and moveTop keep the size and setWidth and setHeight keep the corner, so
            // the keys give the same rectangle in any order.
            if (key == "X")
                w.rect.moveLeft(v);
            else if (key == "Y")
                w.rect.moveTop(v);
            else if (key == "WIDTH")
                w.rect.setWidth(v);
            else if (key == "HEIGHT")
                w.rect.setHeight(v);
        }
        windows << w;
    }
    return windows;
}

bool click(QPoint p)
{
    return xdotool(pointerTo(p) << QStringLiteral("click") << QStringLiteral("1"));
}

bool wheelNotch(QPoint p, bool up, bool clickFirst)
{
    QStringList args = pointerTo(p);
    if (clickFirst)
        args << QStringLiteral("click") << QStringLiteral("1");
    // Buttons 4 and 5: one notch up, one notch down.
    return xdotool(args << QStringLiteral("click")
                        << (up ? QStringLiteral("4") : QStringLiteral("5")));
}

bool pressKeys(const QStringList &keys)
{
    return xdotool(QStringList{QStringLiteral("key")} + keys);
}

bool typeText(const QString &text)
{
    // "--" ends xdotool's options, so text that starts with '-' is typed rather than parsed.
    return xdotool({QStringLiteral("type"), QStringLiteral("--"), text});
}

Shot screenshot(const QString &windowId)
{
    bool ok = false;
    const QByteArray xwd = runTool(
        QStringLiteral("xwd"), {QStringLiteral("-silent"), QStringLiteral("-id"), windowId}, &ok);
    Shot shot;
    // The XWD header: 25 big-endian 32-bit fields, the window name, the
    // colour map (12 bytes an entry), then the pixels.
    if (!ok || xwd.size() < 100)
        return shot;
    const auto field = [&xwd](int i) {
        return qFromBigEndian<quint32>(reinterpret_cast<const uchar *>(xwd.constData()) + 4 * i);
    };
    const quint32 headerSize = field(0), width = field(4), height = field(5);
    const quint32 bitsPerPixel = field(11), bytesPerLine = field(12), colourMapEntries = field(19);
    // The size is set even when the pixel checks below fail; colours then stays 0.
    shot.size = QSize(int(width), int(height));
    // Pixels start after the header, which includes the window name, and 12 bytes per colour-map
    // entry: a header of 108 with 2 entries gives 132.
    const qint64 pixels = qint64(headerSize) + qint64(colourMapEntries) * 12;
    // Only 32-bit pixels are counted, and the whole pixel area must lie within the data read.
    if (bitsPerPixel != 32 || pixels + qint64(bytesPerLine) * height > xwd.size())
        return shot;
    QSet<quint32> seen;
    // Samples every 7th row and every 5th column, stopping at 64 distinct values. A 100 x 70
    // window gives 10 rows x 20 columns = 200 samples.
    for (quint32 y = 0; y < height && seen.size() < 64; y += 7) {
        const char *row = xwd.constData() + pixels + qint64(bytesPerLine) * y;
        for (quint32 x = 0; x < width && seen.size() < 64; x += 5) {
            quint32 pixel = 0;
            // memcpy avoids an unaligned read. The bytes are not reordered, which does not affect
            // counting distinct values.
            std::memcpy(&pixel, row + 4 * x, 4);
            seen.insert(pixel);
        }
    }
    shot.colours = seen.size();
    return shot;
}

bool toolsPresent(QString *missing)
{
    // Stops at the first tool not found on PATH. `missing` must be non-null, because it is written
    // without a check.
    for (const char *tool : {"xdotool", "xwd"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            *missing = QString::fromLatin1(tool);
            return false;
        }
    }
    return true;
}

} // namespace xsuite
