#pragma once
// The listening position's geometry: the box whose corners stand for outputs
// 1 to 4 (top-left, top-right, bottom-left, bottom-right), the delays a
// listener at a point of it gives, and the point that a set of delays gives.
// The point is the top-left corner of the 22-pixel listener button, in the
// editor's coordinates. Placing a point from the delays is an estimate: a
// point and the point placed from its delays need not be the same.

#include <QPoint>
#include <array>

namespace ListeningGeometry {

constexpr int kX1 = 89;     // the box; the point stays within X1..X2 + 1, Y1..Y2 + 1
constexpr int kY1 = 130;
constexpr int kX2 = 166;
constexpr int kY2 = 219;

using Delays = std::array<int, 4>;

// The point held inside the box.
QPoint clampPoint(QPoint p);
// Delays of outputs 1..4 in samples: the nearest corner's output is delayed
// most, the farthest one not at all.
Delays delaysFromPoint(QPoint p);
// The point placed from the delays of outputs 1..4, held inside the box.
QPoint pointFromDelays(const Delays &delays);
// The centre seat.
inline QPoint centrePoint() { return QPoint((kX1 + kX2) / 2, (kY1 + kY2) / 2); }

} // namespace ListeningGeometry
