// Output/: the graph's watermark, the EQ, strip and master sliders, the band
// bypass lamp, mute and polarity toggles, the channel-type face and the
// listener point of the listening-position editor.

#include "Families.h"

#include <QPainterPath>

#include <cmath>
#include <QRadialGradient>

// Vertical groove of width w and height h. The handle (16 pixels wide) is
// drawn from x = marginLeft, so the slot is centred under it.
static QImage grooveV(int w, int h, int marginLeft, int top, int bottom, bool filled,
                      const QColor& lit, int ticks)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawTrackV(p, marginLeft + 8, top, h - bottom, 5, filled, lit, ticks);
    return img;
}

static QImage logo()
{
    // A faint emblem under the graph's grid: a response curve and the name.
    QImage img = canvas(451, 141);
    ImagePainter p(&img);
    QPainterPath wave;
    for (int x = 0; x <= 451; ++x) {
        const double t = x / 451.0;
        const double y = 70 - 26 * std::sin(t * 6.2832 * 1.5) * std::exp(-1.6 * t) - 6 * std::sin(t * 40);
        if (x == 0) wave.moveTo(x, y); else wave.lineTo(x, y);
    }
    p.setPen(QPen(QColor(53, 153, 255, 30), 3.0));
    p.drawPath(wave);
    QFont f = uiFont("VORNEXA", 64, true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    p.setFont(f);
    p.setPen(QColor(205, 214, 225, 18));
    p.drawText(QRectF(0, 0, 451, 141), Qt::AlignCenter, QStringLiteral("VORNEXA"));
    return img;
}

static QImage bypassLamp(bool active)
{
    QImage img = canvas(16, 16);
    ImagePainter p(&img);
    const QPointF c(8, 8);
    if (active) {
        QRadialGradient g(c, 7.5);
        g.setColorAt(0.0, QColor("#c8ffc8"));
        g.setColorAt(0.45, pal::green);
        g.setColorAt(1.0, pal::green.darker(220));
        p.setBrush(g);
        p.setPen(QPen(QColor("#17501a"), 1.0));
    } else {
        p.setBrush(QColor("#161d24"));
        p.setPen(QPen(pal::dim, 1.2));
    }
    p.drawEllipse(c, 6.5, 6.5);
    if (!active) {
        p.setPen(QPen(pal::dim, 1.2));
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
    }
    return img;
}

static QImage mute(bool muted, bool hover)
{
    QImage img = canvas(41, 21);
    ImagePainter p(&img);
    const State s = muted ? (hover ? State::SelFocus : State::Sel)
                          : (hover ? State::Focus : State::Normal);
    drawTintedFace(p, QRectF(0, 0, 41, 21), s, pal::red, 3);
    const QColor c = muted ? pal::white : (hover ? pal::white : pal::text);
    drawSpeaker(p, QRectF(12, 4, 18, 13), c, muted, pal::white);
    return img;
}

// Polarity toggle, 21 x 23 as in the strips: the word for normal or
// inverted polarity; the selected (inverted) state is the green face.
static QImage polarity(bool chinese, State s)
{
    QImage img = canvas(21, 23);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, 21, 23), s, 3);
    const bool inverted = (s == State::Sel || s == State::SelFocus);
    const QString word = chinese ? (inverted ? QStringLiteral("反相") : QStringLiteral("正相"))
                                 : (inverted ? QStringLiteral("INV") : QStringLiteral("NOR"));
    // A small phase mark over the word.
    const QColor c = faceTextColour(s);
    p.setPen(QPen(c, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(10.5, 6.5), 3.0, 3.0);
    p.drawLine(QPointF(13.5, 2.5), QPointF(7.5, 10.5));
    drawText(p, QRectF(0, 11, 21, 11), word, chinese ? 9 : 8, c, Qt::AlignCenter, !chinese);
    return img;
}

static QImage typeFace(State s)
{
    QImage img = canvas(78, 18);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, 78, 18), s, 3);
    drawArrowDown(p, QPointF(71, 9.5), 2.5, s == State::Focus ? pal::accent : pal::dim.lighter(140));
    return img;
}

static QImage listenerPoint()
{
    QImage img = canvas(22, 22);
    ImagePainter p(&img);
    const QPointF c(11, 11);
    QRadialGradient glow(c, 11);
    glow.setColorAt(0.0, QColor(0, 208, 0, 120));
    glow.setColorAt(1.0, QColor(0, 208, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, 11, 11);
    p.setBrush(QColor("#142017"));
    p.setPen(QPen(QColor("#00d000"), 2.0));
    p.drawEllipse(c, 7, 7);
    // A head seen from above: a dot with a nose toward the front.
    p.setPen(Qt::NoPen);
    p.setBrush(pal::white);
    p.drawEllipse(c, 3, 3);
    QPainterPath nose;
    nose.moveTo(9, 8.6); nose.lineTo(11, 5.2); nose.lineTo(13, 8.6); nose.closeSubpath();
    p.drawPath(nose);
    return img;
}

void drawOutputImages(ImageSet& set)
{
    set.add(dflt("Output/LOGO"), logo());

    // EQ band columns: groove 21 x 101, margins 5, 2, 0, 3.
    set.add(dflt("Output/EQ2"), grooveV(21, 101, 5, 3, 3, false, pal::accent, 9));
    set.add(dflt("Output/EQ"), grooveV(21, 101, 5, 3, 3, true, pal::accent, 9));
    {
        QImage img = canvas(16, 25);
        ImagePainter p(&img);
        drawKnobV(p, QRectF(0, 0, 16, 25));
        p.end();
        set.add(dflt("Output/Out_Gain_Thumb"), img);
    }
    set.add(dflt("Output/EQByPass_Normal"), bypassLamp(false));
    set.add(dflt("Output/EQByPass_Sel"), bypassLamp(true));

    set.add(dflt("Output/MUTENormal"), mute(false, false));
    set.add(dflt("Output/MUTEFocus"), mute(false, true));
    set.add(dflt("Output/MUTESel"), mute(true, false));
    set.add(dflt("Output/MUTESelFocus"), mute(true, true));

    // Strip gain: groove 21 x 81, margins 6, 2, 0, 2.
    set.add(dflt("Output/SLGAINBack2"), grooveV(21, 81, 6, 2, 2, false, pal::accent, 7));
    set.add(dflt("Output/SLGAINBack"), grooveV(21, 81, 6, 2, 2, true, pal::accent, 7));

    set.add(dflt("Output/CH_Pol_Normal"), polarity(true, State::Normal));
    set.add(dflt("Output/CH_Pol_Focus"), polarity(true, State::Focus));
    set.add(dflt("Output/Sel_CH_Pol_Normal"), polarity(true, State::Sel));
    set.add(dflt("Output/EN_Pol_Normal"), polarity(false, State::Normal));
    set.add(dflt("Output/EN_Pol_Focus"), polarity(false, State::Focus));
    set.add(dflt("Output/EN_Sel_Pol_Normal"), polarity(false, State::Sel));

    // Master volume: groove 28 x 90, margins 11, 0, 0, 0.
    set.add(dflt("Output/MainVol_Back2"), grooveV(28, 90, 11, 1, 1, false, pal::green, 12));
    set.add(dflt("Output/MainVol_Back"), grooveV(28, 90, 11, 1, 1, true, pal::green, 12));

    set.add(dflt("Output/CH_Map_Normal"), typeFace(State::Normal));
    set.add(dflt("Output/CH_Map_Focus"), typeFace(State::Focus));
    set.add(dflt("Output/DrapPoint"), listenerPoint());
}
