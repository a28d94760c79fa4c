#pragma once
#include "picture.h"

#include <QByteArray>
#include <cstdint>

// Encodes one layer as the body of a DefineShape3 tag: one solid fill (and one line style), the
// outline as straight and quadratic edges in twips. Cubic curves are split into quadratics.
class ShapeEncoder {
public:
    static QByteArray defineShape3(uint16_t id, const Layer &layer);

    // Quadratic control point for the cubic p0 c1 c2 p3 (exact for cubics raised from quadratics).
    static QPointF quadraticControl(QPointF p0, QPointF c1, QPointF c2, QPointF p3);
};
