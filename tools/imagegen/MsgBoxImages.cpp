// MsgBox/: the 64 x 64 icons of the message box kinds.

#include "Families.h"

#include <QPainterPath>
#include <QRadialGradient>

// The gradient's centre at (26, 22) lies up and left of the disc's centre (32, 32), so the disc
// looks lit from the top left. Arc angles are in sixteenths of a degree, counted anticlockwise
// from three o'clock, so the 40 to 140 degree highlight runs across the top.
static void disc(QPainter& p, const QColor& c)
{
    QRadialGradient g(QPointF(26, 22), 40);
    g.setColorAt(0.0, c.lighter(135));
    g.setColorAt(1.0, c.darker(150));
    p.setBrush(g);
    p.setPen(QPen(c.darker(200), 1.5));
    p.drawEllipse(QPointF(32, 32), 27, 27);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(9, 9, 46, 46), 40 * 16, 100 * 16);
}

// A triangle with its apex at (32, 6) and its base from x 4 to 60 on y 56; the dark bar and dot
// form the exclamation mark inside it.
static QImage warning()
{
    QImage img = canvas(64, 64);
    ImagePainter p(&img);
    QPainterPath tri;
    tri.moveTo(32, 6);
    tri.lineTo(60, 56);
    tri.lineTo(4, 56);
    tri.closeSubpath();
    QLinearGradient g(0, 6, 0, 56);
    g.setColorAt(0.0, pal::amber.lighter(125));
    g.setColorAt(1.0, pal::amber.darker(135));
    p.setBrush(g);
    p.setPen(QPen(pal::amber.darker(190), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#1e252d"));
    p.drawRoundedRect(QRectF(29, 21, 6, 21), 3, 3);
    p.drawEllipse(QPointF(32, 48.5), 3.5, 3.5);
    return img;
}

// The white dot above the white bar forms an "i" on the accent disc.
static QImage info()
{
    QImage img = canvas(64, 64);
    ImagePainter p(&img);
    disc(p, pal::accent);
    p.setPen(Qt::NoPen);
    p.setBrush(pal::white);
    p.drawEllipse(QPointF(32, 19), 4, 4);
    p.drawRoundedRect(QRectF(28.5, 27, 7, 22), 2, 2);
    return img;
}

// The cross fills a 20 x 20 square centred on the disc at (32, 32).
static QImage error()
{
    QImage img = canvas(64, 64);
    ImagePainter p(&img);
    disc(p, QColor("#d83a3a"));
    drawCross(p, QRectF(22, 22, 20, 20), pal::white, 6);
    return img;
}

// A chip with an upward arrow, and a badge: a tick or a cross.
static void chip(QPainter& p)
{
    // Four pins on each side, at 17, 25, 33 and 41, run from the image's edge to the chip body,
    // which spans 12 to 46.
    p.setPen(QPen(pal::border.lighter(130), 2.0));
    for (int i = 0; i < 4; ++i) {
        const qreal v = 17 + i * 8;
        p.drawLine(QPointF(v, 6), QPointF(v, 12));
        p.drawLine(QPointF(v, 46), QPointF(v, 52));
        p.drawLine(QPointF(6, v), QPointF(12, v));
        p.drawLine(QPointF(46, v), QPointF(52, v));
    }
    QLinearGradient g(0, 12, 0, 46);
    g.setColorAt(0.0, QColor("#3d505e"));
    g.setColorAt(1.0, QColor("#22303a"));
    p.setBrush(g);
    p.setPen(QPen(pal::border.lighter(130), 1.5));
    p.drawRoundedRect(QRectF(12, 12, 34, 34), 4, 4);
    // An upward arrow with its tip at (29, 17), its head 20 wide at y 28 and its shaft from x 25
    // to 33 down to y 40, centred on the chip's middle x 29.
    QPainterPath arrow;
    arrow.moveTo(29, 17);
    arrow.lineTo(39, 28);
    arrow.lineTo(33, 28);
    arrow.lineTo(33, 40);
    arrow.lineTo(25, 40);
    arrow.lineTo(25, 28);
    arrow.lineTo(19, 28);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(pal::accent);
    p.drawPath(arrow);
}

// The badge, of radius 13 at (48, 48), overlaps the chip's lower right corner; its dark rim keeps
// it apart from the chip.
static QImage upgrade(bool ok)
{
    QImage img = canvas(64, 64);
    ImagePainter p(&img);
    chip(p);
    const QColor c = ok ? pal::green.darker(115) : QColor("#d83a3a");
    p.setBrush(c);
    p.setPen(QPen(QColor("#1e252d"), 2.0));
    p.drawEllipse(QPointF(48, 48), 13, 13);
    if (ok) {
        QPainterPath tick;
        // The tick runs down from (41.5, 48.5) to (46.5, 53.5), then up to (55, 43).
        tick.moveTo(41.5, 48.5);
        tick.lineTo(46.5, 53.5);
        tick.lineTo(55, 43);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(pal::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        // A 10 x 10 cross centred on the badge at (48, 48).
        drawCross(p, QRectF(43, 43, 10, 10), pal::white, 3.2);
    }
    return img;
}

static QImage usbClosed()
{
    QImage img = canvas(64, 64);
    ImagePainter p(&img);
    // A USB plug, pointing up, with a red bar across it.
    p.setPen(QPen(pal::border.lighter(150), 1.5));
    p.setBrush(QColor("#9aa8b6"));
    // The plug's metal head with two holes sits above the body, which spans 24 to 48, and a cable
    // runs down from y 48 to 58.
    p.drawRect(QRectF(22, 8, 20, 16));
    p.setBrush(QColor("#1e252d"));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(26, 12, 4, 4));
    p.drawRect(QRectF(34, 12, 4, 4));
    QLinearGradient g(0, 24, 0, 50);
    g.setColorAt(0.0, QColor("#3d505e"));
    g.setColorAt(1.0, QColor("#22303a"));
    p.setBrush(g);
    p.setPen(QPen(pal::border.lighter(130), 1.5));
    p.drawRoundedRect(QRectF(17, 24, 30, 24), 3, 3);
    p.setPen(QPen(pal::border.lighter(130), 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 48), QPointF(32, 58));
    // The USB trident on the body.
    p.setPen(QPen(pal::text, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32, 28), QPointF(32, 44));
    p.drawLine(QPointF(32, 39), QPointF(26, 35));
    p.drawLine(QPointF(32, 41), QPointF(38, 36));
    // The red bar crosses from the lower left corner to the upper right corner, over the whole
    // plug.
    p.setPen(QPen(QColor("#e03a3a"), 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 55), QPointF(55, 9));
    return img;
}

// Adds the six icons under Theme/Default/MsgBox/; each name may be added only once, or the set
// reports it drawn twice.
void drawMsgBoxImages(ImageSet& set)
{
    set.add(dflt("MsgBox/Warn_ico"), warning());
    set.add(dflt("MsgBox/Info_ico"), info());
    set.add(dflt("MsgBox/Error_ico"), error());
    set.add(dflt("MsgBox/Upgrade_fail"), upgrade(false));
    set.add(dflt("MsgBox/Upgrade_success"), upgrade(true));
    set.add(dflt("MsgBox/CloseUSB"), usbClosed());
}
