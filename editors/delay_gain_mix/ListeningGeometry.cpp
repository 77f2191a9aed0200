// The listening position's geometry: point to delays and back.
#include "ListeningGeometry.h"

#include "records/DeviceData.h"

#include <algorithm>
#include <cmath>

namespace ListeningGeometry {

namespace {
// Both widths count the edge pixels at each end. The corners used below lie at X2 + 1 and Y2 + 1,
// so two opposite corners are exactly kW and kH apart.
constexpr int kW = kX2 - kX1 + 1;           // 78
constexpr int kH = kY2 - kY1 + 1;           // 90
constexpr double kPixelsPerSampleX = 12.0 / 17.0;
constexpr double kPixelsPerSampleY = 25.0 / 41.0;

// The box diagonal maps to the largest delay.
double delayScale()
{
    // Worked out once, on the first call. A listener on a corner is one diagonal, sqrt(78*78 +
    // 90*90), from the opposite corner, so that corner's delay comes out as exactly kDelayMax.
    static const double scale = kDelayMax / std::sqrt(double(kW * kW + kH * kH));
    return scale;
}

int truncated(double v) { return int(v); }
int half(int p, int q) { return (p + q) / 2; }
} // namespace

QPoint clampPoint(QPoint p)
{
    return QPoint(std::clamp(p.x(), kX1, kX2 + 1), std::clamp(p.y(), kY1, kY2 + 1));
}

Delays delaysFromPoint(QPoint p)
{
    const QPoint corner[4] = {{kX1, kY1}, {kX2 + 1, kY1}, {kX1, kY2 + 1}, {kX2 + 1, kY2 + 1}};
    float d[4];
    float farthest = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const double dx = p.x() - corner[k].x();
        const double dy = p.y() - corner[k].y();
        d[k] = float(std::sqrt(dx * dx + dy * dy));
        farthest = std::max(farthest, d[k]);
    }
    Delays out;
    for (int k = 0; k < 4; ++k) {
        // The farthest corner's output gets 0, and the nearer a corner, the larger its delay. For
        // example, a point on the top-left corner gives output 1 the whole diagonal, scaled to
        // kDelayMax.
        const double delay = std::max(double(farthest) - double(d[k]), 0.0) * delayScale();
        // The cast drops the fraction. The clamp keeps float rounding of d[k] from going past the
        // range.
        out[k] = std::clamp(truncated(delay), 0, kDelayMax);
    }
    return out;
}

QPoint pointFromDelays(const Delays &dl)
{
    const double kx = kPixelsPerSampleX;
    const double ky = kPixelsPerSampleY;
    // Each delay is turned back into pixels from its own corner, giving one estimate per axis. For
    // example, dl[0] = 0 gives a = 89 + 78 = 167, which is X2 + 1, the edge farthest from the
    // top-left corner.
    const int a = truncated(kX1 + (kW - kx * dl[0]));
    const int b = truncated(kX2 - (kW - kx * dl[3]));
    const int c = truncated(kX2 - (kW - kx * dl[1]));
    const int e = truncated(kX1 + (kW - kx * dl[2]));
    const int f = truncated(kY1 + (kH - ky * dl[0]));
    const int g = truncated(kY2 - (kH - ky * dl[3]));
    const int h = truncated(kY1 + (kH - ky * dl[1]));
    const int i = truncated(kY2 - (kH - ky * dl[2]));
    // The four x and four y estimates are averaged in pairs with integer halving. The result is
    // then held inside the box.
    return clampPoint(QPoint(half(half(a, b), half(c, e)), half(half(f, g), half(h, i))));
}

} // namespace ListeningGeometry
