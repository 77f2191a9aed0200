// Images that only the skin's style sheet uses (MainStyle.qss names them):
// Public/ for the shell and the dialogs, Upgrade/ for the firmware windows.
// Push-button faces are drawn once and used as nine-slice border images, so
// one set fits every button size; dialog backgrounds are drawn at the size
// of their dialog.

#include "Families.h"

#include <QPainterPath>

namespace {

// Every call in this file keeps the default 3 px corner radius.
QImage face(int w, int h, State s, qreal radius = 3)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, w, h), s, radius);
    return img;
}

// The pressed look: the body darker and sunken, the blue rim kept.
QImage pressedFace(int w, int h)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    // The half-pixel inset puts the 1 px rim on whole pixels; the gradient runs from dark at the
    // top to lighter at the bottom, which makes the body look sunken.
    const QRectF body(0.5, 0.5, w - 1, h - 1);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0.0, QColor("#1c252d"));
    g.setColorAt(1.0, QColor("#2c3a45"));
    p.setBrush(g);
    p.setPen(QPen(pal::accent, 1.0));
    p.drawRoundedRect(body, 3, 3);
    return img;
}

// A face in the accent colour for the default button of a dialog.
QImage accentFace(int w, int h, bool hover)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    // Hover lightens the accent tint by 15 percent, then adds a translucent white rim on the same
    // rounded outline.
    drawTintedFace(p, QRectF(0, 0, w, h), State::Sel, hover ? pal::accent.lighter(115) : pal::accent, 3);
    if (hover) {
        p.setPen(QPen(QColor(255, 255, 255, 150), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    }
    return img;
}

QImage closeGlyph(int w, int h, bool hover, qreal inset)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#d83a3a"));
        p.drawRoundedRect(QRectF(0, 0, w, h), 3, 3);
    }
    // The cross box is square and centred, with inset as half its side: 16 x 16 with inset 4 spans
    // 4 to 12 on both axes; 32 x 24 with inset 5 spans x 11 to 21 and y 7 to 17.
    const qreal cx = w / 2.0, cy = h / 2.0;
    drawCross(p, QRectF(cx - inset, cy - inset, 2 * inset, 2 * inset),
              hover ? pal::white : pal::text, 1.5);
    return img;
}

QImage minimiseGlyph(bool hover)
{
    QImage img = canvas(32, 24);
    ImagePainter p(&img);
    if (hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#3a4b58"));
        p.drawRoundedRect(QRectF(0, 0, 32, 24), 3, 3);
    }
    p.setPen(QPen(hover ? pal::white : pal::text, 1.5));
    // The dash runs x 11 to 21, the same 10 px as the caption close cross drawn at 32 x 24 with
    // inset 5, so the two caption glyphs line up.
    p.drawLine(QPointF(11, 12.5), QPointF(21, 12.5));
    return img;
}

QImage stepGlyph(bool plus, State s)
{
    QImage img = canvas(15, 15);
    ImagePainter p(&img);
    // A pressed button is drawn as a Normal face, then covered by a dark sunken body with an
    // accent rim; the glyph is in text colour only in Normal and white in Focus and pressed.
    drawFace(p, QRectF(0, 0, 15, 15), s == State::Sel ? State::Normal : s, 3);
    if (s == State::Sel) {     // pressed: sunken
        p.setPen(QPen(pal::accent, 1.0));
        p.setBrush(QColor("#1c252d"));
        p.drawRoundedRect(QRectF(0.5, 0.5, 14, 14), 3, 3);
    }
    p.setPen(QPen(s == State::Normal ? pal::text : pal::white, 1.6));
    // The minus bar spans x 4 to 11 at y 7.5, the middle of the 15 px face; plus adds the matching
    // vertical bar.
    p.drawLine(QPointF(4, 7.5), QPointF(11, 7.5));
    if (plus)
        p.drawLine(QPointF(7.5, 4), QPointF(7.5, 11));
    return img;
}

QImage switchFace(bool on, bool hover)
{
    QImage img = canvas(55, 25);
    ImagePainter p(&img);
    // The 9 px radius is half the 18 px track height, so the ends are fully round, and the track's
    // centre line (3.5 + 9 = 12.5) is the knob's centre y.
    const QRectF track(1.5, 3.5, 52, 18);
    p.setPen(QPen(hover ? pal::accent : pal::border, 1.0));
    p.setBrush(on ? pal::green.darker(170) : QColor("#161d24"));
    p.drawRoundedRect(track, 9, 9);
    // The label sits on the side away from the knob: ON in x 6 to 32 with the knob at x 44, OFF in
    // x 24 to 50 with the knob at x 11.
    drawText(p, on ? QRectF(6, 3, 26, 19) : QRectF(24, 3, 26, 19), on ? "ON" : "OFF", 9,
             on ? pal::white : pal::dim, Qt::AlignCenter, true);
    QLinearGradient g(0, 4, 0, 21);
    g.setColorAt(0.0, QColor("#e4eaf0"));
    g.setColorAt(1.0, QColor("#8a98a5"));
    p.setBrush(g);
    p.setPen(QPen(QColor("#1a2127"), 1.0));
    p.drawEllipse(QPointF(on ? 44 : 11, 12.5), 7.5, 7.5);
    return img;
}

QImage browseGlyph(bool hover)
{
    QImage img = canvas(29, 24);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, 29, 24), hover ? State::Focus : State::Normal, 3);
    // A folder.
    QPainterPath folder;
    // The outline goes from a tab on the top left (7 to 12, then down to y 10 at x 14) to a 15 x 8
    // body from x 7 to 22 and y 10 to 18.
    folder.moveTo(7, 8);
    folder.lineTo(12, 8);
    folder.lineTo(14, 10);
    folder.lineTo(22, 10);
    folder.lineTo(22, 18);
    folder.lineTo(7, 18);
    folder.closeSubpath();
    p.setPen(QPen(hover ? pal::white : pal::text, 1.2));
    p.setBrush(hover ? QColor(53, 153, 255, 120) : QColor(205, 214, 225, 50));
    p.drawPath(folder);
    return img;
}

QImage dialogBackground(int w, int h, bool rounded)
{
    // Rounded backgrounds start transparent, so the pixels outside the 8 px corners stay
    // see-through; square ones start filled with the window colour, and a radius of 0 makes
    // addRoundedRect a plain rectangle.
    QImage img = canvas(w, h, rounded ? QColor(Qt::transparent) : pal::window);
    ImagePainter p(&img);
    const qreal radius = rounded ? 8 : 0;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), radius, radius);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0.0, QColor("#26323c"));
    g.setColorAt(1.0, QColor("#1c232a"));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(shape);
    // Title band of 25 pixels, the drag band of every dialog.
    p.save();
    // The clip keeps the band from painting over the transparent corners of a rounded background;
    // restore removes it before the outline is stroked, so the border is drawn in full.
    p.setClipPath(shape);
    QLinearGradient band(0, 0, 0, 25);
    band.setColorAt(0.0, QColor("#19212a"));
    band.setColorAt(1.0, QColor("#131920"));
    p.fillRect(QRectF(0, 0, w, 25), band);
    QLinearGradient line(0, 0, w, 0);
    line.setColorAt(0.0, QColor(53, 153, 255, 40));
    // The blue line along y 24 is faint at both ends (alpha 40) and strongest at the centre (alpha
    // 190).
    line.setColorAt(0.5, QColor(53, 153, 255, 190));
    line.setColorAt(1.0, QColor(53, 153, 255, 40));
    p.fillRect(QRectF(0, 24, w, 1), line);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::border, 1.0));
    p.drawPath(shape);
    return img;
}

QImage barImage(bool chunk)
{
    QImage img = canvas(299, 20);
    ImagePainter p(&img);
    if (chunk) {
        QLinearGradient g(0, 0, 299, 0);
        g.setColorAt(0.0, pal::accent);
        g.setColorAt(1.0, pal::green);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        // The chunk is inset 1 px with a 4 px radius, one less than the trough's 5 px, so it fits
        // inside the trough's rounded ends; the faint white line at y 2.5 is its top highlight.
        p.drawRoundedRect(QRectF(1, 1, 297, 18), 4, 4);
        p.setPen(QPen(QColor(255, 255, 255, 70), 1.0));
        p.drawLine(QPointF(5, 2.5), QPointF(294, 2.5));
    } else {
        p.setBrush(QColor("#10161b"));
        p.setPen(QPen(pal::border, 1.0));
        p.drawRoundedRect(QRectF(0.5, 0.5, 298, 19), 5, 5);
    }
    return img;
}

} // namespace

void drawStyleImages(ImageSet& set)
{
    // Push-button faces (nine-slice, 4 pixel corners).
    set.add(dflt("Public/PushBtn_Normal"), face(80, 24, State::Normal));
    set.add(dflt("Public/PushBtn_Focus"), face(80, 24, State::Focus));
    // Press uses the sunken face and Checked uses the Sel face, so pressed and checked buttons
    // look different.
    set.add(dflt("Public/PushBtn_Press"), pressedFace(80, 24));
    set.add(dflt("Public/PushBtn_Checked"), face(80, 24, State::Sel));
    set.add(dflt("Public/PushBtn_Disabled"), face(80, 24, State::Disabled));
    set.add(dflt("Public/PushBtn_Accent_Normal"), accentFace(80, 24, false));
    set.add(dflt("Public/PushBtn_Accent_Focus"), accentFace(80, 24, true));

    // The 16 x 16 close glyph is for dialogs; the 32 x 24 pair and the minimise glyph are the main
    // window's caption buttons.
    set.add(dflt("Public/Close_Normal"), closeGlyph(16, 16, false, 4));
    set.add(dflt("Public/Close_Focus"), closeGlyph(16, 16, true, 4));
    set.add(dflt("Public/WinMin_Normal"), minimiseGlyph(false));
    set.add(dflt("Public/WinMin_Focus"), minimiseGlyph(true));
    set.add(dflt("Public/WinClose_Normal"), closeGlyph(32, 24, false, 5));
    set.add(dflt("Public/WinClose_Focus"), closeGlyph(32, 24, true, 5));

    set.add(dflt("Public/Plus_Normal"), stepGlyph(true, State::Normal));
    set.add(dflt("Public/Plus_Focus"), stepGlyph(true, State::Focus));
    set.add(dflt("Public/Plus_Press"), stepGlyph(true, State::Sel));
    set.add(dflt("Public/Minus_Normal"), stepGlyph(false, State::Normal));
    set.add(dflt("Public/Minus_Focus"), stepGlyph(false, State::Focus));
    set.add(dflt("Public/Minus_Press"), stepGlyph(false, State::Sel));

    set.add(dflt("Public/Switch_Off"), switchFace(false, false));
    set.add(dflt("Public/Switch_Off_Focus"), switchFace(false, true));
    set.add(dflt("Public/Switch_On"), switchFace(true, false));
    set.add(dflt("Public/Switch_On_Focus"), switchFace(true, true));

    // Dialog backgrounds at their dialogs' sizes.
    struct Bg { const char* name; int w, h; };
    // These are drawn at a fixed size, not as nine-slice images, so each size must equal its
    // dialog's size.
    const Bg backgrounds[] = {
        {"Public/MsgBox_BG", 340, 200},     {"Public/About_BG", 340, 220},
        {"Public/DefSource_BG", 348, 190},  {"Public/LinkDir_BG", 363, 215},
        {"Public/Password_BG", 318, 180},   {"Public/PresetDlg_BG", 388, 204},
        {"Public/SaveDlg_BG", 348, 180},    {"Public/Advanced_BG", 270, 210},
        {"Public/Mixer_BG", 844, 479},      {"Public/GainDlg_BG", 958, 566},
        {"Upgrade/Upgrade_BG", 348, 204},
    };
    // All of these are square and filled opaque with the window colour.
    for (const Bg& bg : backgrounds)
        set.add(dflt(bg.name), dialogBackground(bg.w, bg.h, false));
    // The progress window is translucent: rounded corners.
    set.add(dflt("Upgrade/UpgradeProcess_BG"), dialogBackground(340, 200, true));

    set.add(dflt("Upgrade/Browse_Normal"), browseGlyph(false));
    set.add(dflt("Upgrade/Browse_Focus"), browseGlyph(true));
    set.add(dflt("Upgrade/Bar_Back"), barImage(false));
    set.add(dflt("Upgrade/Bar_Chunk"), barImage(true));
}
