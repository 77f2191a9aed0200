// MOV72TRS/: the listening-position editor's seat and mode buttons, the
// listening-area markers and the four corner speaker pictures.

#include "Families.h"

#include <QRadialGradient>

// Faces whose selected text is black: the selected face is a light green.
static QImage seatButton(State s)
{
    QImage img = canvas(75, 23);
    ImagePainter p(&img);
    if (s == State::Sel) {
        QLinearGradient g(0, 0, 0, 23);
        g.setColorAt(0.0, QColor("#8ff08f"));
        g.setColorAt(1.0, pal::green);
        p.setBrush(g);
        p.setPen(QPen(QColor("#1f7a1f"), 1.0));
        p.drawRoundedRect(QRectF(0.5, 0.5, 74, 22), 3, 3);
    } else {
        drawFace(p, QRectF(0, 0, 75, 23), s, 3);
    }
    return img;
}

// A marker, 31 x 23: the four seats of the car seen from above; the
// selected markers fill the seat of their position (0 front left, 1 front
// right, 2 rear left, 3 rear right; -1 none).
static QImage marker(int seat)
{
    QImage img = canvas(31, 23);
    ImagePainter p(&img);
    drawFace(p, QRectF(0, 0, 31, 23), seat < 0 ? State::Normal : State::Sel, 3);
    for (int i = 0; i < 4; ++i) {
        const QRectF r(8.5 + (i % 2) * 8, 4.5 + (i / 2) * 8, 6, 6);
        if (i == seat) {
            p.setBrush(pal::white);
            p.setPen(QPen(pal::white, 1.0));
        } else {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(seat < 0 ? pal::text : QColor(255, 255, 255, 150), 1.0));
        }
        p.drawRoundedRect(r, 1.5, 1.5);
    }
    return img;
}

// A speaker seen from the front, 20 x 20, rimmed in the colour of its output.
static QImage cornerSpeaker(int output)
{
    QImage img = canvas(20, 20);
    ImagePainter p(&img);
    const QPointF c(10, 10);
    p.setBrush(QColor("#161d24"));
    p.setPen(QPen(pal::curve(output), 1.6));
    p.drawEllipse(c, 8.8, 8.8);
    QRadialGradient g(QPointF(9, 9), 6);
    g.setColorAt(0.0, QColor("#8595a2"));
    g.setColorAt(1.0, QColor("#34434e"));
    p.setBrush(g);
    p.setPen(QPen(QColor("#10161b"), 1.0));
    p.drawEllipse(c, 5.8, 5.8);
    p.setBrush(QColor("#cdd6e1"));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 1.8, 1.8);
    return img;
}

void drawSeatImages(ImageSet& set)
{
    set.add(dflt("MOV72TRS/Btn_Normal"), seatButton(State::Normal));
    set.add(dflt("MOV72TRS/Btn_Focus"), seatButton(State::Focus));
    set.add(dflt("MOV72TRS/Btn_Sel"), seatButton(State::Sel));
    set.add(dflt("MOV72TRS/Tran"), marker(-1));
    set.add(dflt("MOV72TRS/Front_Left"), marker(0));
    set.add(dflt("MOV72TRS/Front_Right"), marker(1));
    set.add(dflt("MOV72TRS/Rear_Left"), marker(2));
    set.add(dflt("MOV72TRS/Rear_Right"), marker(3));
    set.add(dflt("MOV72TRS/FrontLeft_spk"), cornerSpeaker(0));
    set.add(dflt("MOV72TRS/FrontRight_spk"), cornerSpeaker(1));
    set.add(dflt("MOV72TRS/RearLeft_spk"), cornerSpeaker(2));
    set.add(dflt("MOV72TRS/RearRight_spk"), cornerSpeaker(3));
}
