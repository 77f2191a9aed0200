#pragma once
// A cardinal spline through a list of points, as the EQ graph draws its
// curves: each span between two points is sampled segments + 1 times with
// Hermite weights and tangents tension x (next - previous).

#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QVector>

QPainterPath smoothCurvePath(const QVector<QPointF> &points, bool closed, double tension,
                             int segments);
// The samples of that path in order (the path moves to the first and draws
// a line to each following one), without a sample that repeats the one
// before it: a line of no length draws nothing.
QPolygonF smoothCurvePoints(const QVector<QPointF> &points, bool closed, double tension,
                            int segments);
