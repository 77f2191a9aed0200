/*
 * Holds the palette and the drawing pieces that the image families share: button faces, fields,
 * panels, text, glyphs, slider tracks and fader knobs. Most functions wrap their work in save()
 * and restore(), so the caller's pen, brush and font are unchanged afterwards. faceBody,
 * drawTrackSlot and knobBody are the exceptions, and they are only called from inside such
 * wrappers. Strokes one pixel wide are placed on half-pixel coordinates, either by shrinking a
 * rectangle by 0.5 on each side or by adding 0.5 to a rounded centre. This keeps each line on a
 * single pixel row instead of smearing it over two under antialiasing.
 */
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

namespace pal {
const QColor window(0x1e, 0x25, 0x2d);
const QColor panel(0x26, 0x33, 0x3b);
const QColor panel2(0x32, 0x41, 0x4c);
const QColor border(0x48, 0x5e, 0x6e);
const QColor text(0xcd, 0xd6, 0xe1);
const QColor white(0xff, 0xff, 0xff);
const QColor dim(0x5c, 0x6c, 0x7b);
const QColor caption(0xa0, 0xb0, 0xbf);
const QColor accent(0x35, 0x99, 0xff);
const QColor green(0x36, 0xd5, 0x36);
const QColor red(0xf1, 0x4b, 0x4b);
const QColor amber(0xf0, 0xa8, 0x30);

QColor curve(int output)
{
    // The index is clamped into 0..5 rather than checked, so out-of-range outputs reuse an end
    // colour: curve(9) gives output 5's colour, and curve(-1) gives output 0's.
    static const char* const colours[6] = {"#2597ee", "#f11313", "#9a0006",
                                           "#e66f1d", "#dab211", "#a09f0c"};
    return QColor(colours[qBound(0, output, 5)]);
}

QColor group(int group)
{
    // Clamped the same way into 0..4, so group(7) returns the colour of group 4.
    static const char* const colours[5] = {"#5c6c7b", "#ae00ff", "#d2d504",
                                           "#00d4d6", "#ff7a2e"};
    return QColor(colours[qBound(0, group, 4)]);
}
}

QImage canvas(int w, int h, const QColor& fill)
{
    // Premultiplied ARGB is the format QPainter draws into fastest. The fill is needed because a
    // new QImage's pixel memory is not initialised.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

ImagePainter::ImagePainter(QImage* image) : QPainter(image)
{
    setRenderHint(QPainter::Antialiasing, true);
    setRenderHint(QPainter::TextAntialiasing, true);
    setRenderHint(QPainter::SmoothPixmapTransform, true);
}

static QString g_cjkFamily;
static QString g_latinFamily;

// uiFont reads these two globals, so this has to run before any image is painted. If no Latin
// family is given, the CJK family is used for both.
void setFontFamilies(const QString& cjk, const QString& latin)
{
    g_cjkFamily = cjk;
    g_latinFamily = latin.isEmpty() ? cjk : latin;
}

QFont uiFont(const QString& text, int pixelSize, bool bold)
{
    bool cjk = false;
    // Any character above U+2000 switches the whole string to the CJK family. Plain Latin labels
    // such as "INV" stay in the Latin family, while a string mixing scripts is set entirely in the
    // CJK font.
    for (QChar c : text)
        if (c.unicode() > 0x2000) { cjk = true; break; }
    QFont f(cjk ? g_cjkFamily : g_latinFamily);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void drawText(QPainter& p, const QRectF& r, const QString& text, int pixelSize,
              const QColor& colour, int flags, bool bold)
{
    p.save();
    p.setFont(uiFont(text, pixelSize, bold));
    p.setPen(colour);
    p.drawText(r, flags, text);
    p.restore();
}

// The caller saves and restores around this, because it leaves its pen and brush on the painter.
// The top highlight is skipped when highlight is 0 or the body is 6 pixels tall or less. It is
// inset by radius at both ends so that it stays inside the rounded corners.
static void faceBody(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom,
                     const QColor& rim, qreal radius, int highlight)
{
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    p.setPen(QPen(rim, 1.0));
    p.setBrush(g);
    p.drawRoundedRect(body, radius, radius);
    if (highlight > 0 && body.height() > 6) {
        p.setPen(QPen(QColor(255, 255, 255, highlight), 1.0));
        p.drawLine(QPointF(body.left() + radius, body.top() + 1.0),
                   QPointF(body.right() - radius, body.top() + 1.0));
    }
}

void drawFace(QPainter& p, const QRectF& r, State s, qreal radius)
{
    drawTintedFace(p, r, s, pal::green, radius);
}

// The tint only colours the Sel and SelFocus bodies; Normal, Focus and Disabled look the same for
// every tint. The two focus states take the accent rim, and the highlight brightens from 30
// through 45 to 60 as the state grows more active.
void drawTintedFace(QPainter& p, const QRectF& r, State s, const QColor& tint, qreal radius)
{
    p.save();
    switch (s) {
    case State::Normal:
        faceBody(p, r, QColor("#3d505e"), QColor("#27343d"), QColor("#4f6778"), radius, 30);
        break;
    case State::Focus:
        faceBody(p, r, QColor("#4a6274"), QColor("#2e3e4a"), pal::accent, radius, 45);
        break;
    case State::Sel:
        faceBody(p, r, tint.darker(135), tint.darker(260), tint, radius, 45);
        break;
    case State::SelFocus:
        faceBody(p, r, tint.darker(115), tint.darker(210), pal::accent, radius, 60);
        break;
    case State::Disabled:
        faceBody(p, r, QColor("#29343c"), QColor("#222b32"), QColor("#36444f"), radius, 0);
        break;
    }
    p.restore();
}

void drawField(QPainter& p, const QRectF& r, State s, qreal radius)
{
    p.save();
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    // Only Focus differs here; Sel, SelFocus and Disabled are drawn exactly like Normal.
    g.setColorAt(0.0, s == State::Focus ? QColor("#1b2630") : QColor("#161d24"));
    g.setColorAt(1.0, s == State::Focus ? QColor("#233241") : QColor("#1f2830"));
    p.setBrush(g);
    p.setPen(QPen(s == State::Focus ? pal::accent : pal::border, 1.0));
    p.drawRoundedRect(body, radius, radius);
    p.restore();
}

void drawComboFace(QPainter& p, const QRectF& r, State s)
{
    drawField(p, r, s, 3);
    p.save();
    const qreal right = r.right() + 1;
    p.setPen(QPen(s == State::Focus ? pal::accent.darker(140) : QColor("#34444f"), 1.0));
    // The divider stands 16.5 pixels left of right and the arrow 8.5 pixels left of it, so the
    // arrow is centred in the drop-down strip to the right of the divider.
    p.drawLine(QPointF(right - 16.5, r.top() + 4), QPointF(right - 16.5, r.bottom() - 3));
    drawArrowDown(p, QPointF(right - 8.5, r.center().y() + 0.5), 3.5,
                  s == State::Focus ? pal::accent : pal::text);
    p.restore();
}

void drawPanel(QPainter& p, const QRectF& r, qreal radius, const QColor& fill, const QColor& rim)
{
    p.save();
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0.0, fill.lighter(108));
    g.setColorAt(1.0, fill);
    p.setBrush(g);
    p.setPen(QPen(rim, 1.0));
    p.drawRoundedRect(body, radius, radius);
    p.restore();
}

QColor faceTextColour(State s)
{
    switch (s) {
    case State::Normal: return pal::text;
    case State::Disabled: return pal::dim;
    default: return pal::white;
    }
}

void drawArrowDown(QPainter& p, const QPointF& c, qreal size, const QColor& colour)
{
    p.save();
    QPainterPath path;
    // The triangle is 2*size wide and size tall and is centred on c. With size 3.5 it spans 7
    // pixels across and 3.5 pixels down.
    path.moveTo(c.x() - size, c.y() - size / 2);
    path.lineTo(c.x() + size, c.y() - size / 2);
    path.lineTo(c.x(), c.y() + size / 2);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

void drawCross(QPainter& p, const QRectF& r, const QColor& c, qreal width)
{
    p.save();
    p.setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
    p.restore();
}

void drawSpeaker(QPainter& p, const QRectF& r, const QColor& c, bool muted,
                 const QColor& crossColour)
{
    // Speaker body on the left 55 %, waves or a cross on the right.
    p.save();
    const qreal h = r.height();
    // The body takes the left half of r. The cross or the waves go in a box that starts 12 % of
    // the width further right and covers the middle 56 % of the height.
    const qreal bw = r.width() * 0.5;
    const qreal cy = r.center().y();
    QPainterPath body;
    body.moveTo(r.left(), cy - h * 0.18);
    body.lineTo(r.left() + bw * 0.38, cy - h * 0.18);
    body.lineTo(r.left() + bw, r.top());
    body.lineTo(r.left() + bw, r.bottom());
    body.lineTo(r.left() + bw * 0.38, cy + h * 0.18);
    body.lineTo(r.left(), cy + h * 0.18);
    body.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(body);
    const QRectF right(r.left() + bw + r.width() * 0.12, r.top() + h * 0.22,
                       r.width() * 0.36, h * 0.56);
    if (muted) {
        // Line widths scale with the height but never fall below a minimum. For h = 13 the cross
        // is max(1.6, 13/7) ≈ 1.86 wide, and the waves below are max(1.3, 13/9) ≈ 1.44 wide.
        drawCross(p, right, crossColour, qMax<qreal>(1.6, h / 7));
    } else {
        p.setPen(QPen(c, qMax<qreal>(1.3, h / 9), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int i = 1; i <= 2; ++i) {
            const qreal rad = h * 0.22 * i;
            QRectF arc(r.left() + bw - rad + 1, cy - rad, 2 * rad, 2 * rad);
            // Qt measures arc angles in sixteenths of a degree. A start of -50° and a span of 100°
            // give an arc centred on the rightward direction; the two arcs have radii 0.22h and
            // 0.44h.
            p.drawArc(arc, -50 * 16, 100 * 16);
        }
    }
    p.restore();
}

void drawChainLink(QPainter& p, const QRectF& r, const QColor& c, bool broken)
{
    // Two rounded links overlapping in the middle; broken draws them apart
    // with two small sparks between them.
    p.save();
    const qreal h = r.height();
    // Each link is 58 % of the width when joined, so the two overlap by 16 %. When broken each is
    // 40 %, which leaves a gap of 20 % for the sparks; the sparks reach one pixel outside r at the
    // top and bottom.
    const qreal w = broken ? r.width() * 0.40 : r.width() * 0.58;
    p.setPen(QPen(c, qMax<qreal>(1.6, h / 5.5)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(r.left(), r.top(), w, h), h / 2, h / 2);
    p.drawRoundedRect(QRectF(r.right() - w, r.top(), w, h), h / 2, h / 2);
    if (broken) {
        p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap));
        const qreal cx = r.center().x();
        p.drawLine(QPointF(cx - 1.5, r.top() - 1), QPointF(cx - 0.5, r.top() + 2));
        p.drawLine(QPointF(cx + 1.5, r.bottom() + 1), QPointF(cx + 0.5, r.bottom() - 2));
    }
    p.restore();
}

// The rounded slot of a slider track: lit with a cross gradient when filled,
// a dark groove otherwise.
static void drawTrackSlot(QPainter& p, const QRectF& slot, Qt::Orientation along,
                          bool filled, const QColor& lit)
{
    if (filled) {
        // The gradient runs across the slot, left to right for a vertical slot, and is brightest
        // at the middle, so a filled slot looks rounded.
        QLinearGradient g(slot.topLeft(), along == Qt::Vertical ? slot.topRight() : slot.bottomLeft());
        g.setColorAt(0.0, lit.darker(130));
        g.setColorAt(0.5, lit.lighter(125));
        g.setColorAt(1.0, lit.darker(130));
        p.setBrush(g);
        p.setPen(QPen(lit.darker(180), 1.0));
    } else {
        p.setBrush(QColor("#10161b"));
        p.setPen(QPen(QColor("#3d4f5c"), 1.0));
    }
    // A radius of half the slot's cross size gives fully round ends.
    const qreal radius = (along == Qt::Vertical ? slot.width() : slot.height()) / 2;
    p.drawRoundedRect(slot.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

void drawTrackV(QPainter& p, qreal cx, qreal top, qreal bottom, qreal width,
                bool filled, const QColor& lit, int ticks)
{
    p.save();
    // Tick marks are drawn only when there are two or more; a count of 0 or 1 draws none and
    // avoids dividing by ticks - 1.
    if (ticks > 1) {
        p.setPen(QPen(filled ? lit.darker(170) : QColor("#3a4a56"), 1.0));
        for (int i = 0; i < ticks; ++i) {
            // The ticks are spread from 3 pixels below top to 3 pixels above bottom. With top 3,
            // bottom 98 and 9 ticks, tick 1 is at qRound(6 + 89*1/8) + 0.5 = 17.5.
            const qreal y = qRound(top + 3 + (bottom - top - 6) * i / (ticks - 1)) + 0.5;
            // The middle tick (index ticks/2, which is 4 of 9) is longer: 4 pixels against 2.5.
            // All ticks end one pixel left of the slot.
            const qreal len = (i == ticks / 2) ? 4.0 : 2.5;
            p.drawLine(QPointF(cx - width / 2 - 1 - len, y), QPointF(cx - width / 2 - 1, y));
        }
    }
    drawTrackSlot(p, QRectF(cx - width / 2, top, width, bottom - top), Qt::Vertical, filled, lit);
    p.restore();
}

void drawTrackH(QPainter& p, qreal cy, qreal left, qreal right, qreal height,
                bool filled, const QColor& lit, int ticks)
{
    p.save();
    if (ticks > 1) {
        p.setPen(QPen(filled ? lit.darker(170) : QColor("#3a4a56"), 1.0));
        for (int i = 0; i < ticks; ++i) {
            const qreal x = qRound(left + 3 + (right - left - 6) * i / (ticks - 1)) + 0.5;
            // Horizontal ticks hang below the slot, starting one pixel under it, and all of them
            // are 2 pixels long.
            p.drawLine(QPointF(x, cy + height / 2 + 1), QPointF(x, cy + height / 2 + 3));
        }
    }
    drawTrackSlot(p, QRectF(left, cy - height / 2, right - left, height), Qt::Horizontal, filled, lit);
    p.restore();
}

static void knobBody(QPainter& p, const QRectF& r, bool disabled)
{
    const QRectF body = r.adjusted(0.5, 0.5, -0.5, -0.5);
    // The gradient runs diagonally from light at the top left to dark at the bottom right, which
    // gives the cap a lit look.
    QLinearGradient g(body.topLeft(), body.bottomRight());
    g.setColorAt(0.0, disabled ? QColor("#4a5660") : QColor("#e4eaf0"));
    g.setColorAt(0.5, disabled ? QColor("#3a454e") : QColor("#aab7c3"));
    g.setColorAt(1.0, disabled ? QColor("#2c353c") : QColor("#6c7d8b"));
    p.setBrush(g);
    p.setPen(QPen(disabled ? QColor("#222a30") : QColor("#1a2127"), 1.0));
    p.drawRoundedRect(body, 2.5, 2.5);
}

void drawKnobV(QPainter& p, const QRectF& r, bool disabled)
{
    // Cap of a vertical fader: grip lines across, an accent line at the centre.
    p.save();
    knobBody(p, r, disabled);
    // Grip lines are placed at ±4 and ±8 from the centre line. Offset 0 is skipped because the
    // accent line goes there, and any line within 3 pixels of the top or bottom edge is also
    // skipped. In a 16 x 25 cap the centre is qRound(12.5) + 0.5 = 13.5, and all four lines (5.5,
    // 9.5, 17.5, 21.5) fit inside 3..22.
    const qreal cy = qRound(r.center().y()) + 0.5;
    p.setPen(QPen(QColor(20, 28, 34, disabled ? 90 : 150), 1.0));
    for (int d = -8; d <= 8; d += 4) {
        if (d == 0 || cy + d < r.top() + 3 || cy + d > r.bottom() - 3)
            continue;
        p.drawLine(QPointF(r.left() + 3, cy + d), QPointF(r.right() - 3, cy + d));
    }
    p.setPen(QPen(disabled ? pal::dim : pal::accent, 2.0));
    p.drawLine(QPointF(r.left() + 2, cy), QPointF(r.right() - 2, cy));
    p.restore();
}

void drawKnobH(QPainter& p, const QRectF& r, bool disabled)
{
    p.save();
    knobBody(p, r, disabled);
    const qreal cx = qRound(r.center().x()) + 0.5;
    p.setPen(QPen(disabled ? pal::dim : pal::accent, 2.0));
    p.drawLine(QPointF(cx, r.top() + 2), QPointF(cx, r.bottom() - 2));
    p.restore();
}
