// ChannelLine/: the six curve toggles beside the EQ graph.
// CH_TypeName/: the output select buttons at the head of the strips.

#include "Families.h"

#include <QPainterPath>

#include <cmath>

static const QVector<NamedState> kThree = {{State::Normal, "_Normal"}, {State::Focus, "_Focus"},
                                           {State::Sel, "_Sel"}};

// 40 x 36: a small dark screen with a stroke of the output's curve colour
// over the output's name. Selected (curve shown): green face, stroke lit.
static QImage curveToggle(int output, State s)
{
    QImage img = canvas(40, 36);
    ImagePainter p(&img);
    drawFace(p, QRectF(1, 1, 38, 34), s, 4);
    const QRectF screen(6, 5, 28, 12);
    p.setPen(QPen(QColor("#10161b"), 1.0));
    p.setBrush(QColor("#141b21"));
    p.drawRoundedRect(screen.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    QColor c = pal::curve(output);
    const bool shown = (s == State::Sel || s == State::SelFocus);
    if (!shown)
        c.setAlpha(s == State::Focus ? 170 : 110);
    QPainterPath wave;
    for (int i = 0; i <= 24; ++i) {
        const qreal x = screen.left() + 2 + i;
        const qreal y = screen.center().y() + 3.2 * std::sin((i / 24.0) * 6.2832 + output);
        if (i == 0) wave.moveTo(x, y); else wave.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, shown ? 2.0 : 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wave);
    drawText(p, QRectF(0, 18, 40, 16), QStringLiteral("CH%1").arg(output + 1), 10,
             faceTextColour(s), Qt::AlignCenter, true);
    return img;
}

// 71 x 21: the output's name with a dot of its curve colour.
static QImage selectButton(int output, State s)
{
    QImage img = canvas(71, 21);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, 71, 21), s, 3);
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.setBrush(pal::curve(output));
    p.drawEllipse(QPointF(12, 10.5), 4, 4);
    drawText(p, QRectF(20, 0, 46, 21), QStringLiteral("CH%1").arg(output + 1), 12,
             faceTextColour(s), Qt::AlignCenter, true);
    return img;
}

void drawChannelImages(ImageSet& set)
{
    for (int o = 0; o < 6; ++o) {
        for (const NamedState& ns : kThree) {
            set.add(dflt(QStringLiteral("ChannelLine/Ch%1%2").arg(o + 1).arg(ns.suffix)),
                    curveToggle(o, ns.state));
            // The number comes after the state in these names.
            set.add(dflt(QStringLiteral("CH_TypeName/CHTypeName%1_%2").arg(ns.suffix).arg(o + 1)),
                    selectButton(o, ns.state));
        }
    }
}
