// Public/: the window's maximise button, the input-source combo face and the
// program's logo that the about box shows beside its name.

#include "Families.h"

#include <QPainterPath>

static void drawMaxGlyph(QPainter& p, bool restore, const QColor& c)
{
    p.save();
    p.setPen(QPen(c, 1.0));
    p.setBrush(Qt::NoBrush);
    if (!restore) {
        p.drawRect(QRectF(5.5, 5.5, 9, 9));
        p.drawLine(QPointF(5.5, 6.5), QPointF(14.5, 6.5));
    } else {
        // Two windows: the front one whole, of the back one what shows.
        p.drawRect(QRectF(4.5, 8.5, 8, 7));
        p.drawLine(QPointF(4.5, 9.5), QPointF(12.5, 9.5));
        p.drawLine(QPointF(7.5, 8.5), QPointF(7.5, 4.5));
        p.drawLine(QPointF(7.5, 4.5), QPointF(15.5, 4.5));
        p.drawLine(QPointF(15.5, 4.5), QPointF(15.5, 11.5));
        p.drawLine(QPointF(15.5, 11.5), QPointF(12.5, 11.5));
    }
    p.restore();
}

static QImage maxButton(bool maximised, bool hover)
{
    QImage img = canvas(20, 20);
    ImagePainter p(&img);
    if (hover)
        drawFace(p, QRectF(0, 0, 20, 20), State::Focus, 3);
    drawMaxGlyph(p, maximised, hover ? pal::white : pal::text);
    return img;
}

static QImage comboFace(int w, int h, State s)
{
    QImage img = canvas(w, h);
    ImagePainter p(&img);
    drawComboFace(p, QRectF(0, 0, w, h), s);
    return img;
}

// The logo: a dark badge holding an EQ response, a bell in the accent colour
// running into the selection green, over a faint grid, with its peak marked.
static QImage logo()
{
    const int size = 48;
    QImage img = canvas(size, size);
    ImagePainter p(&img);
    const QRectF badge(0.5, 0.5, size - 1, size - 1);
    QLinearGradient body(0, 0, 0, size);
    body.setColorAt(0.0, pal::panel2);
    body.setColorAt(1.0, pal::window);
    p.setPen(QPen(pal::border, 1.0));
    p.setBrush(body);
    p.drawRoundedRect(badge, 10, 10);

    p.setPen(QPen(QColor(205, 214, 225, 40), 1.0));
    for (qreal y : {15.5, 24.5, 33.5})
        p.drawLine(QPointF(8, y), QPointF(size - 8, y));

    QPainterPath curve;
    curve.moveTo(7, 33);
    curve.cubicTo(15, 33, 17, 11, 24, 11);
    curve.cubicTo(31, 11, 33, 28, 41, 28);
    QLinearGradient stroke(7, 0, 41, 0);
    stroke.setColorAt(0.0, pal::accent);
    stroke.setColorAt(1.0, pal::green);
    p.setPen(QPen(QBrush(stroke), 3.0, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);

    p.setPen(QPen(pal::window, 1.5));
    p.setBrush(pal::white);
    p.drawEllipse(QPointF(24, 11), 3.2, 3.2);
    return img;
}

void drawPublicImages(ImageSet& set)
{
    set.add(dflt("Public/About_Logo"), logo());

    set.add(dflt("Public/Main_max_Normal"), maxButton(false, false));
    set.add(dflt("Public/Main_max_Focus"), maxButton(false, true));
    set.add(dflt("Public/Main_max_Sel_Normal"), maxButton(true, false));
    set.add(dflt("Public/Main_max_Sel_Focus"), maxButton(true, true));

    set.add(dflt("Public/InputSource_Normal"), comboFace(76, 22, State::Normal));
    set.add(dflt("Public/InputSource_Focus"), comboFace(76, 22, State::Focus));
}
