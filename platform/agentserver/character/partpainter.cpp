/*
 * Turns the shapes of a character's parts into Qt paths, brushes and pens once, in the
 * constructor, and then draws them many times. Curves become line segments fine enough for one
 * device scale, and strokes of a width above 0 become outlines that are filled like other areas.
 * draw() changes nothing in the object, so the prepared parts serve frame after frame; another
 * device scale needs another PartPainter.
 */
#include "partpainter.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>

namespace agentchar {

PartPainter::PartPainter(const QList<Part>& parts, qreal deviceScale) : m_deviceScale(deviceScale)
{
    m_parts.reserve(parts.size());
    for (const Part& part : parts) {
        PreparedPart prepared;
        prepared.reserve(part.shapes.size());
        for (const Shape& shape : part.shapes) {
            PreparedShape s;
            const QPainterPath curved = buildPath(shape.ops);
            s.path = flattened(curved);
            s.filled = shape.fill.kind != PaintKind::None;
            if (s.filled)
                s.brush = buildBrush(shape.fill);
            s.stroked = shape.stroked;
            if (s.stroked)
                s.pen = QPen(QColor::fromRgba(shape.strokeArgb), shape.strokeWidth, Qt::SolidLine, Qt::RoundCap,
                             Qt::RoundJoin);
            // A pen of width 0 is cosmetic (one device pixel whatever the transform): it stays a stroke.
            if (s.stroked && shape.strokeWidth > 0) {
                // The outline is made from the curves and flattened after, so the error of
                // flattening enters once and not twice.
                QPainterPathStroker stroker(s.pen);
                s.outline = flattened(stroker.createStroke(curved));
                s.outlineBrush = s.pen.brush();
            }
            prepared.append(std::move(s));
        }
        m_parts.append(std::move(prepared));
    }
}

QPainterPath PartPainter::buildPath(const QList<PathOp>& ops)
{
    QPainterPath path;
    // Subpaths running the same way join where they overlap; Qt's default odd-even rule would cut
    // holes there.
    path.setFillRule(Qt::WindingFill);
    for (const PathOp& op : ops) {
        const auto& v = op.v;
        switch (op.kind) {
        case PathOpKind::MoveTo: path.moveTo(v[0], v[1]); break;
        case PathOpKind::LineTo: path.lineTo(v[0], v[1]); break;
        case PathOpKind::QuadTo: path.quadTo(v[0], v[1], v[2], v[3]); break;
        case PathOpKind::CubicTo: path.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case PathOpKind::Close: path.closeSubpath(); break;
        case PathOpKind::Ellipse: path.addEllipse(QPointF(v[0], v[1]), v[2], v[3]); break;
        }
    }
    return path;
}

// The raster engine turns every curve into straight segments again for each fill, to within a
// quarter of a device pixel; doing it here once, to the same tolerance, leaves it only lines.
QPainterPath PartPainter::flattened(const QPainterPath& path) const
{
    if (path.isEmpty())
        return path;
    // toSubpathPolygons flattens to within half a unit of the coordinates it maps to.
    const QTransform halfPixels = QTransform::fromScale(2 * m_deviceScale, 2 * m_deviceScale);
    // At scale 2 the factor is 4: half a unit there is 1/8 of a frame pixel, a quarter of a device
    // pixel. A scale of 0 would have no inverse.
    const QTransform back = halfPixels.inverted();
    QPainterPath lines;
    // A new path starts with the odd-even rule, which would cut holes where a stroke's outline
    // crosses itself.
    lines.setFillRule(path.fillRule());
    for (const QPolygonF& polygon : path.toSubpathPolygons(halfPixels))
        lines.addPolygon(back.map(polygon));
    return lines;
}

QBrush PartPainter::buildBrush(const Paint& paint)
{
    QGradientStops stops;
    for (const GradientStop& stop : paint.stops)
        stops.append({stop.position, QColor::fromRgba(stop.argb)});
    const auto& g = paint.geometry;
    switch (paint.kind) {
    case PaintKind::None:
        return QBrush();
    case PaintKind::Solid:
        return QBrush(QColor::fromRgba(paint.argb));
    case PaintKind::Linear: {
        QLinearGradient gradient(g[0], g[1], g[2], g[3]);
        gradient.setStops(stops);
        return QBrush(gradient);
    }
    case PaintKind::Radial: {
        // The file's order is centre, radius, focal point.
        QRadialGradient gradient(QPointF(g[0], g[1]), g[2], QPointF(g[3], g[4]));
        gradient.setStops(stops);
        return QBrush(gradient);
    }
    }
    return QBrush();
}

void PartPainter::draw(QPainter& painter, int index) const
{
    // The index must lie in 0 to partCount() - 1. Within a shape the stroke is painted over the
    // fill, and later shapes over earlier ones.
    for (const PreparedShape& s : m_parts[index]) {
        if (s.filled)
            painter.fillPath(s.path, s.brush);
        // A pen of width 0 has no outline here and goes on to strokePath().
        if (!s.outline.isEmpty())
            painter.fillPath(s.outline, s.outlineBrush);
        else if (s.stroked)
            painter.strokePath(s.path, s.pen);
    }
}

} // namespace agentchar
