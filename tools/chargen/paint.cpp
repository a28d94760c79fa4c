/*
 * Turns colours, gradients and path operations into the Paint and Shape values that parts are made
 * of. The paint makers feed fill(), while line() makes bare strokes and tube() stacks two of them.
 * Colours are stored through rgba(), so their alpha is kept.
 */
#include "paint.h"

namespace chargen {

using namespace agentchar;

Paint solid(const QColor& c)
{
    Paint p;
    p.kind = PaintKind::Solid;
    p.argb = c.rgba();
    return p;
}

Paint linear(double x1, double y1, double x2, double y2, const QColor& a, const QColor& b)
{
    Paint p;
    p.kind = PaintKind::Linear;
    // Both gradients share the five geometry slots; a linear one needs four and leaves the last at
    // 0.
    p.geometry = {float(x1), float(y1), float(x2), float(y2), 0};
    p.stops = {{0, a.rgba()}, {1, b.rgba()}};
    return p;
}

Paint radial(double cx, double cy, double r, const QColor& inner, const QColor& outer, double fx, double fy)
{
    Paint p;
    p.kind = PaintKind::Radial;
    p.geometry = {float(cx), float(cy), float(r), float(fx), float(fy)};
    p.stops = {{0, inner.rgba()}, {1, outer.rgba()}};
    return p;
}

Paint radial(double cx, double cy, double r, const QColor& inner, const QColor& outer)
{
    return radial(cx, cy, r, inner, outer, cx, cy);
}

Shape fill(const Ops& ops, const Paint& paint, const QColor& outline, double width)
{
    Shape s;
    s.fill = paint;
    s.ops = ops;
    // The default outline is an invalid QColor, so callers who pass none get no stroke.
    if (outline.isValid() && width > 0) {
        s.stroked = true;
        s.strokeArgb = outline.rgba();
        s.strokeWidth = float(width);
    }
    return s;
}

Shape fill(const Ops& ops, const QColor& c, const QColor& outline, double width)
{
    return fill(ops, solid(c), outline, width);
}

Shape line(const Ops& ops, const QColor& c, double width)
{
    Shape s;
    s.ops = ops;
    s.stroked = true;
    s.strokeArgb = c.rgba();
    s.strokeWidth = float(width);
    return s;
}

QList<Shape> tube(const Ops& ops, const QColor& c, const QColor& outline, double width, double outlineWidth)
{
    // The wider stroke comes first, to lie beneath. A width of 6 with an outline of 1.6 gives 9.2
    // under 6, leaving 1.6 showing on each side.
    return {line(ops, outline, width + 2 * outlineWidth), line(ops, c, width)};
}

} // namespace chargen
