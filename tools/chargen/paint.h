// Fills and strokes for the generator's parts.
#pragma once

#include "pathbuilder.h"

#include <QColor>

namespace chargen {

agentchar::Paint solid(const QColor& c);
agentchar::Paint linear(double x1, double y1, double x2, double y2, const QColor& a, const QColor& b);
agentchar::Paint radial(double cx, double cy, double r, const QColor& inner, const QColor& outer,
                        double fx, double fy);
agentchar::Paint radial(double cx, double cy, double r, const QColor& inner, const QColor& outer);

// A filled shape, optionally outlined.
agentchar::Shape fill(const Ops& ops, const agentchar::Paint& paint, const QColor& outline = QColor(),
                      double width = 0);
agentchar::Shape fill(const Ops& ops, const QColor& c, const QColor& outline = QColor(), double width = 0);
// A stroked line with no fill.
agentchar::Shape line(const Ops& ops, const QColor& c, double width);

// A limb or stick: a thick line of colour c with an outline, as two strokes.
QList<agentchar::Shape> tube(const Ops& ops, const QColor& c, const QColor& outline, double width,
                             double outlineWidth = 1.6);

} // namespace chargen
