// Public/: the window's maximise button and the input-source combo face.

#include "Families.h"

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

void drawPublicImages(ImageSet& set)
{
    set.add(dflt("Public/Main_max_Normal"), maxButton(false, false));
    set.add(dflt("Public/Main_max_Focus"), maxButton(false, true));
    set.add(dflt("Public/Main_max_Sel_Normal"), maxButton(true, false));
    set.add(dflt("Public/Main_max_Sel_Focus"), maxButton(true, true));

    set.add(dflt("Public/InputSource_Normal"), comboFace(76, 22, State::Normal));
    set.add(dflt("Public/InputSource_Focus"), comboFace(76, 22, State::Focus));
}
