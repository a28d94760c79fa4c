// Draws the parts of a character: the paths and brushes are built once when it loads, for one
// device pixel ratio.
#pragma once

#include "characterdata.h"

#include <QBrush>
#include <QList>
#include <QPainterPath>
#include <QPen>

class QPainter;

namespace agentchar {

class PartPainter
{
public:
    // deviceScale: device pixels per frame pixel the parts will be drawn at (the device pixel
    // ratio); their curves are flattened for it.
    PartPainter(const QList<Part>& parts, qreal deviceScale);

    int partCount() const { return int(m_parts.size()); }
    qreal deviceScale() const { return m_deviceScale; }
    // Draws part index with the painter's current transform and opacity.
    void draw(QPainter& painter, int index) const;

private:
    struct PreparedShape {
        QPainterPath path;
        bool filled = false;
        QBrush brush;
        bool stroked = false;
        QPen pen;
        // The stroke's outline in part coordinates, filled instead of stroking every frame.
        QPainterPath outline;
        QBrush outlineBrush;
    };
    using PreparedPart = QList<PreparedShape>;

    static QPainterPath buildPath(const QList<PathOp>& ops);
    static QBrush buildBrush(const Paint& paint);
    QPainterPath flattened(const QPainterPath& path) const;

    qreal m_deviceScale;
    QList<PreparedPart> m_parts;
};

} // namespace agentchar
