#pragma once
// A cardinal spline through a list of points, as the EQ graph draws its
// curves: each span between two points is sampled segments + 1 times with
// Hermite weights and tangents tension x (next - previous).

#include <QPainterPath>
#include <QPointF>
#include <QVector>

QPainterPath smoothCurvePath(const QVector<QPointF> &points, bool closed, double tension,
                             int segments);
