// Processbar/: the loading ring (the filled image is used as a texture for
// the sector done, so both rings share one geometry) and the bar pair.

#include "Families.h"

#include <QConicalGradient>
#include <QPainterPath>

#include <cmath>

// The ring is 16 pixels thick. Its centre is in the middle of a 260-pixel canvas, which leaves a
// 6-pixel margin outside the outer edge for the rim line drawn half a pixel beyond it.
static const QPointF kCentre(130, 130);
static const qreal kOuter = 124;
static const qreal kInner = 108;

static QPainterPath ring()
{
    QPainterPath path;
    path.addEllipse(kCentre, kOuter, kOuter);
    path.addEllipse(kCentre, kInner, kInner);
    // With the odd-even rule the inner circle becomes a hole, so filling the path paints only the
    // band between the two radii.
    path.setFillRule(Qt::OddEvenFill);
    return path;
}

static QImage ringBack()
{
    QImage img = canvas(260, 260);
    ImagePainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 22, 27, 220));
    p.drawPath(ring());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::border, 1.0));
    p.drawEllipse(kCentre, kOuter + 0.5, kOuter + 0.5);
    p.drawEllipse(kCentre, kInner - 0.5, kInner - 0.5);
    // Sixty ticks inside the ring.
    p.setPen(QPen(QColor("#34444f"), 1.5));
    for (int i = 0; i < 60; ++i) {
        // The ticks are 6 degrees apart. x uses sin and y uses -cos, so tick 0 points straight up
        // and the angle grows clockwise on the screen. Each tick runs from radius 112 to 120, 4
        // pixels in from each edge.
        const qreal a = i * 6.0 * M_PI / 180.0;
        const qreal r1 = kInner + 4, r2 = kOuter - 4;
        p.drawLine(QPointF(kCentre.x() + r1 * std::sin(a), kCentre.y() - r1 * std::cos(a)),
                   QPointF(kCentre.x() + r2 * std::sin(a), kCentre.y() - r2 * std::cos(a)));
    }
    return img;
}

static QImage ringFront()
{
    QImage img = canvas(260, 260);
    ImagePainter p(&img);
    // Clockwise from 12 o'clock: blue into green.
    QConicalGradient g(kCentre, 90);
    g.setColorAt(0.0, pal::green);
    g.setColorAt(0.5, QColor("#2fb6b0"));
    g.setColorAt(1.0, pal::accent);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(ring());
    // These white ticks repeat the back image's loop exactly, so they sit over the back ticks
    // wherever the front shows.
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    for (int i = 0; i < 60; ++i) {
        const qreal a = i * 6.0 * M_PI / 180.0;
        const qreal r1 = kInner + 4, r2 = kOuter - 4;
        p.drawLine(QPointF(kCentre.x() + r1 * std::sin(a), kCentre.y() - r1 * std::cos(a)),
                   QPointF(kCentre.x() + r2 * std::sin(a), kCentre.y() - r2 * std::cos(a)));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1.0));
    p.drawEllipse(kCentre, kOuter - 1, kOuter - 1);
    return img;
}

static QImage bar(bool front)
{
    QImage img = canvas(300, 20);
    ImagePainter p(&img);
    // A tick count of 0 draws no ticks. The front slot is 1 pixel shorter at each end and 2 pixels
    // thinner than the back, so it sits inside the back groove.
    if (front)
        drawTrackH(p, 10, 1, 299, 12, true, pal::accent, 0);
    else
        drawTrackH(p, 10, 0, 300, 14, false, pal::accent, 0);
    return img;
}

void drawProcessbarImages(ImageSet& set)
{
    set.add(dflt("Processbar/progress_back"), ringBack());
    set.add(dflt("Processbar/progress_front"), ringFront());
    set.add(dflt("Processbar/radius_back"), bar(false));
    set.add(dflt("Processbar/radius_front"), bar(true));
}
