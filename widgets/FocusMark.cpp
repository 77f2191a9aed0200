#include "FocusMark.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRectF>

namespace {
constexpr qreal kInset = 3.5;      // centre of the ring's pixel line, 3 px inside
constexpr qreal kRadius = 2.0;
}

void drawFocusMark(QPainter &painter, const QRect &face)
{
    if (face.width() <= 2 * kInset + 2 || face.height() <= 2 * kInset + 2)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0xff, 0xff, 0xff), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(face).adjusted(kInset, kInset, -kInset, -kInset), kRadius,
                            kRadius);
    painter.restore();
}
