/*
 * Draws a smooth curve through given points as a cardinal spline. Each span between neighbouring
 * points is a cubic Hermite segment whose end tangents are tension times the difference of the
 * points on either side, so tension 0.5 gives a Catmull-Rom curve. smoothCurvePoints samples every
 * span at segments + 1 parameter values. smoothCurvePath joins those samples with straight lines
 * and closes the subpath for a closed curve.
 */
#include "SmoothPath.h"

#include <algorithm>

QPainterPath smoothCurvePath(const QVector<QPointF> &points, bool closed, double tension,
                             int segments)
{
    QPainterPath path;
    const QPolygonF samples = smoothCurvePoints(points, closed, tension, segments);
    if (samples.isEmpty())
        return path;
    path.moveTo(samples[0]);
    for (int i = 1; i < samples.size(); ++i)
        path.lineTo(samples[i]);
    if (closed)
        path.closeSubpath();
    return path;
}

QPolygonF smoothCurvePoints(const QVector<QPointF> &points, bool closed, double tension,
                            int segments)
{
    QPolygonF path;
    const int n = points.size();
    if (n == 0)
        return path;
    // A segments value below 1 counts as 1, which keeps the division by segments away from zero.
    segments = std::max(1, segments);
    path.reserve(n * segments + 1);

    // Padded points: an open curve repeats its end points, a closed one
    // wraps around and comes back to its first point.
    QVector<QPointF> p;
    p.reserve(n + 3);
    if (closed) {
        p.append(points[n - 1]);
        p += points;
        p.append(points[0]);
        p.append(points[std::min(1, n - 1)]);
    } else {
        p.append(points[0]);
        p += points;
        p.append(points[n - 1]);
    }
    // For example, three open points a, b, c pad to a, a, b, c, c and give two spans.
    const int spans = closed ? n : n - 1;

    path.append(points[0]);
    for (int j = 1; j <= spans; ++j) {
        const QPointF &p0 = p[j - 1];
        const QPointF &p1 = p[j];
        const QPointF &p2 = p[j + 1];
        const QPointF &p3 = p[j + 2];
        const QPointF t1 = tension * (p2 - p0);
        const QPointF t2 = tension * (p3 - p1);
        for (int k = 0; k <= segments; ++k) {
            const double t = double(k) / segments;
            const double t2s = t * t;
            const double t3 = t2s * t;
            const double h1 = 2 * t3 - 3 * t2s + 1;
            const double h2 = -2 * t3 + 3 * t2s;
            const double h3 = t3 - 2 * t2s + t;
            const double h4 = t3 - t2s;
            const QPointF s = h1 * p1 + h2 * p2 + h3 * t1 + h4 * t2;
            // Each span's first sample equals the previous span's last, so it is dropped; a single
            // point yields just that point.
            if (s != path.last())
                path.append(s);
        }
    }
    return path;
}
