// The program's icon for the desktop's menus and docks: a dark panel in the
// skin's colours with the EQ graph's look, a grid, the current output's
// response filled in the graph's green and a second output's curve in its
// curve colour, and a band handle. Drawn as vectors for each size, so every
// size is sharp; the smallest ones leave out the grid and the handle, which
// would only blur there.
#include "AppIcon.h"

#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QtMath>

namespace {

// The graph's own colours (the current output's curve and its handles).
const QColor kGraphGreen(0x00, 0xd0, 0x00);
const QColor kHandle(0x61, 0x68, 0x6d);
const QColor kGridLine(0x57, 0x59, 0x5a);

constexpr qreal kUnits = 256.0;   // the drawing's own square
constexpr qreal kMargin = 16.0;
constexpr qreal kRadius = 44.0;

// A response over the plot: a boost in the bass, a cut in the upper mids.
qreal responseA(qreal t)
{
    return 0.34 * qExp(-qPow((t - 0.30) / 0.13, 2)) - 0.20 * qExp(-qPow((t - 0.72) / 0.10, 2));
}
// A second output's: a high-pass roll-off into a gentle treble lift.
qreal responseB(qreal t)
{
    return -0.30 * qExp(-qPow(t / 0.16, 2)) + 0.12 * qExp(-qPow((t - 0.86) / 0.16, 2));
}

QPainterPath curvePath(const QRectF &plot, qreal (*response)(qreal))
{
    QPainterPath path;
    const int steps = 96;
    const qreal mid = plot.center().y();
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const QPointF pt(plot.left() + t * plot.width(), mid - response(t) * plot.height());
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    return path;
}

// A pen width in the drawing's units that is at least minPixels wide on the
// image.
qreal penWidth(qreal units, qreal minPixels, qreal scale)
{
    return qMax(units, minPixels / scale);
}

} // namespace

QImage drawAppIcon(int size)
{
    QImage image = canvas(size, size);
    ImagePainter p(&image);
    const qreal scale = size / kUnits;
    p.scale(scale, scale);
    const bool small = size < 32;

    // The panel: the skin's window and panel colours, its rim and a soft
    // top highlight, as the buttons have.
    const QRectF body(kMargin, kMargin, kUnits - 2 * kMargin, kUnits - 2 * kMargin);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0.0, pal::panel2);
    fill.setColorAt(1.0, pal::window);
    p.setPen(QPen(pal::border, penWidth(4, 1, scale)));
    p.setBrush(fill);
    p.drawRoundedRect(body, kRadius, kRadius);
    if (!small) {
        p.setPen(QPen(QColor(255, 255, 255, 40), penWidth(3, 1, scale)));
        p.drawLine(QPointF(body.left() + kRadius, body.top() + 6),
                   QPointF(body.right() - kRadius, body.top() + 6));
    }

    const QRectF plot = body.adjusted(26, 34, -26, -34);
    p.save();
    p.setClipRect(body.adjusted(4, 4, -4, -4));
    if (!small) {
        p.setPen(QPen(kGridLine, penWidth(3, 1, scale)));
        for (int i = 1; i < 4; ++i) {
            const qreal y = plot.top() + plot.height() * i / 4;
            p.drawLine(QPointF(body.left() + 10, y), QPointF(body.right() - 10, y));
        }
        for (int i = 1; i < 4; ++i) {
            const qreal x = plot.left() + plot.width() * i / 4;
            p.drawLine(QPointF(x, plot.top() - 12), QPointF(x, plot.bottom() + 12));
        }
    }

    // The second output's curve behind the current one.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal::curve(0), penWidth(small ? 14 : 8, 1.2, scale), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(curvePath(plot, responseB));

    // The current output: the area to the 0 dB line, then its curve.
    const QPainterPath a = curvePath(plot, responseA);
    QPainterPath area = a;
    area.lineTo(plot.right(), plot.center().y());
    area.lineTo(plot.left(), plot.center().y());
    area.closeSubpath();
    QColor areaColour = kGraphGreen;
    areaColour.setAlphaF(0.45);
    p.setPen(Qt::NoPen);
    p.setBrush(areaColour);
    p.drawPath(area);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGraphGreen, penWidth(small ? 16 : 10, 1.5, scale), Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(a);

    // The boost's band handle, ringed in the accent as a selected point.
    if (!small) {
        const QPointF peak(plot.left() + 0.30 * plot.width(),
                           plot.center().y() - responseA(0.30) * plot.height());
        p.setPen(QPen(pal::accent, penWidth(7, 1, scale)));
        p.setBrush(kHandle);
        p.drawEllipse(peak, 21, 21);
        p.setPen(Qt::NoPen);
        p.setBrush(pal::white);
        p.drawEllipse(peak, 7, 7);
    }
    p.restore();
    p.end();
    return image;
}
