// Path operations for the generator: SVG-style path text (M L H V C S Q T Z, absolute and
// relative) and a few ready shapes. Throws std::runtime_error on a malformed path.
#pragma once

#include "character/characterdata.h"

#include <QList>
#include <QPointF>
#include <QString>

namespace chargen {

using Ops = QList<agentchar::PathOp>;

Ops path(const QString& d);
Ops ellipse(double cx, double cy, double rx, double ry);
Ops circle(double cx, double cy, double r);
// A star of `points` points between radii inner and outer, the first point at angle degrees
// (0 = straight up).
Ops star(double cx, double cy, double outer, double inner, int points, double angle = 0);
// A closed outline of `bumps` rounded bumps around an ellipse: clouds, beards, manes.
Ops scallop(double cx, double cy, double rx, double ry, int bumps, double depth, double startAngle = 0);
// A polygon through the points, with each corner rounded by quadratic curves.
Ops roundedPolygon(const QList<QPointF>& points, double radius);
// A closed outline through the points whose edges bulge outward by depth times their length
// (clockwise points bulge outward); a depth of 0 keeps an edge straight.
Ops cloud(const QList<QPointF>& points, const QList<double>& depths);
// An open polyline smoothed through the points (quadratic curves between their midpoints).
Ops smoothLine(const QList<QPointF>& points);
// The same path mirrored about the vertical line x = axis.
Ops mirrored(const Ops& ops, double axis);
Ops operator+(Ops a, const Ops& b);

} // namespace chargen
