/*
 * Turns one Layer into the body of an SWF DefineShape3 record. The Qt path is first split into
 * closed contours in twips, with each cubic curve replaced by quadratic ones, since SWF shapes
 * know only straight and quadratic edges. defineShape3() then writes the bounds, at most one fill
 * and one line style, and the contours as bit-packed edges relative to the pen position.
 */
#include "shapeencoder.h"

#include "bitwriter.h"
#include "swfrecords.h"

#include <QPoint>
#include <QRect>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Largest accepted distance between a cubic curve and its replacement; with 20 twips to the pixel
// this is 7 twips. A smaller value gives smoother curves but more edges.
constexpr double tolerancePixels = 0.35;

struct Edge {
    bool curved;
    // Left at (0, 0) and not read for straight edges.
    QPoint control;   // twips, absolute
    QPoint anchor;    // twips, absolute
};

struct Contour {
    QPoint start;
    std::vector<Edge> edges;
};

// Absolute positions are rounded, and differences are taken only afterwards, so rounding errors do
// not add up along a contour.
QPoint toTwips(QPointF p)
{
    return {int(std::lround(p.x() * SwfRecords::twipsPerPixel)),
            int(std::lround(p.y() * SwfRecords::twipsPerPixel))};
}

QPointF cubicAt(QPointF p0, QPointF c1, QPointF c2, QPointF p3, double t)
{
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

// Replaces a cubic curve by one quadratic if that is close enough, otherwise halves it and tries
// again. Both curves share their end points, so only three inner values of t are compared.
void addCubic(Contour &c, QPointF p0, QPointF c1, QPointF c2, QPointF p3, int depth)
{
    const QPointF q = ShapeEncoder::quadraticControl(p0, c1, c2, p3);
    double worst = 0;
    for (double t : {0.25, 0.5, 0.75}) {
        const double u = 1 - t;
        const QPointF diff = u * u * p0 + 2 * u * t * q + t * t * p3 - cubicAt(p0, c1, c2, p3, t);
        worst = std::max(worst, std::hypot(diff.x(), diff.y()));
    }
    // The depth limit ends the recursion even if the tolerance is not met, so one cubic gives at
    // most 2^5 = 32 edges.
    if (depth >= 5 || worst <= tolerancePixels) {
        c.edges.push_back({true, toTwips(q), toTwips(p3)});
        return;
    }
    // Split at t = 0.5 (de Casteljau) and approximate each half.
    const QPointF a = (p0 + c1) / 2, b = (c1 + c2) / 2, d = (c2 + p3) / 2;
    const QPointF ab = (a + b) / 2, bd = (b + d) / 2, m = (ab + bd) / 2;
    // The first half must be added before the second, as edges are stored in drawing order; m is
    // the end of one and the start of the other, so no gap opens.
    addCubic(c, p0, a, ab, m, depth + 1);
    addCubic(c, m, bd, d, p3, depth + 1);
}

// Qt stores a path as a flat list of elements, which is regrouped here into one contour per move.
// Curves go through addCubic(); the closing edge and the removal of degenerate contours follow at
// the end.
std::vector<Contour> contoursOf(const QPainterPath &path)
{
    std::vector<Contour> out;
    QPointF current, start;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            start = current = QPointF(e.x, e.y);
            out.push_back({toTwips(start), {}});
            break;
        case QPainterPath::LineToElement:
            if (out.empty())
                out.push_back({toTwips(current), {}});
            current = QPointF(e.x, e.y);
            out.back().edges.push_back({false, {}, toTwips(current)});
            break;
        case QPainterPath::CurveToElement: {
            // A curve takes up three elements, the first control point and two data elements, so
            // both must exist before they are read.
            if (out.empty() || i + 2 >= path.elementCount())
                throw std::runtime_error("malformed curve in path");
            const QPointF c1(e.x, e.y);
            const QPointF c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF p3(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            addCubic(out.back(), current, c1, c2, p3, 0);
            current = p3;
            // Skips the two data elements just used; the loop's own increment then moves to the
            // next command.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    // Fills must be closed; close each contour back to its start.
    for (Contour &c : out) {
        // Compared in twips, so a path that returns to its start within rounding gets no extra
        // edge.
        const QPoint last = c.edges.empty() ? c.start : c.edges.back().anchor;
        if (last != c.start)
            c.edges.push_back({false, {}, c.start});
    }
    // Fewer than two edges cannot enclose an area, for instance a lone move at the end of a path.
    out.erase(std::remove_if(out.begin(), out.end(), [](const Contour &c) { return c.edges.size() < 2; }),
              out.end());
    return out;
}

void writeStraight(BitWriter &w, QPoint d)
{
    // The width is stored as bits - 2 in a 4-bit field, so it ranges from 2 to 17 and a step can
    // span at most 65535 twips either way.
    const int bits = std::max({2, BitWriter::signedBits(d.x()), BitWriter::signedBits(d.y())});
    if (bits > 17)
        throw std::runtime_error("edge too long for a shape record");
    w.writeUnsigned(1, 1);   // edge record
    w.writeUnsigned(1, 1);   // straight
    w.writeUnsigned(uint32_t(bits - 2), 4);
    // Horizontal and vertical lines store one coordinate only. For d = (0, 40) the width is 7, the
    // field holds 5, the flags say vertical, and 40 follows in 7 bits.
    if (d.x() != 0 && d.y() != 0) {
        w.writeUnsigned(1, 1);   // general line
        w.writeSigned(d.x(), bits);
        w.writeSigned(d.y(), bits);
    } else {
        w.writeUnsigned(0, 1);
        w.writeUnsigned(d.x() == 0 ? 1 : 0, 1);   // vertical
        w.writeSigned(d.x() == 0 ? d.y() : d.x(), bits);
    }
}

// c is relative to the pen and a is relative to the control point, not to the pen. One width
// serves all four numbers, so the largest decides it.
void writeCurved(BitWriter &w, QPoint c, QPoint a)
{
    const int bits = std::max({2, BitWriter::signedBits(c.x()), BitWriter::signedBits(c.y()),
                               BitWriter::signedBits(a.x()), BitWriter::signedBits(a.y())});
    if (bits > 17)
        throw std::runtime_error("curve too long for a shape record");
    w.writeUnsigned(1, 1);
    w.writeUnsigned(0, 1);
    w.writeUnsigned(uint32_t(bits - 2), 4);
    w.writeSigned(c.x(), bits);
    w.writeSigned(c.y(), bits);
    w.writeSigned(a.x(), bits);
    w.writeSigned(a.y(), bits);
}

} // namespace

// The mean of the two estimates (3 * c1 - p0) / 2 and (3 * c2 - p3) / 2. If the cubic is really a
// raised quadratic, both agree and the result is exact; evenly spaced values 0, 2, 4, 6 give 12 /
// 4 = 3, the middle.
QPointF ShapeEncoder::quadraticControl(QPointF p0, QPointF c1, QPointF c2, QPointF p3)
{
    return (3 * (c1 + c2) - p0 - p3) / 4;
}

// The order of the fields is fixed by the format: id, bounds, fill styles, line styles, then the
// edge records. A layer without a fill or line gets a style count of 0, and its index width below
// becomes 0 to match.
QByteArray ShapeEncoder::defineShape3(uint16_t id, const Layer &layer)
{
    const bool hasFill = layer.fill.isValid();
    const bool hasLine = layer.line.isValid() && layer.lineWidth > 0;
    const std::vector<Contour> contours = contoursOf(layer.path);

    // Bounds include half the line width.
    QRectF bounds = layer.path.boundingRect();
    if (hasLine)
        bounds.adjust(-layer.lineWidth / 2, -layer.lineWidth / 2, layer.lineWidth / 2, layer.lineWidth / 2);
    const QPoint tl = toTwips(bounds.topLeft()), br = toTwips(bounds.bottomRight());

    QByteArray out;
    SwfRecords::appendU16(out, id);
    out += SwfRecords::rect(QRect(tl, QSize(br.x() - tl.x(), br.y() - tl.y())));
    out.append(char(hasFill ? 1 : 0));
    if (hasFill) {
        out.append(char(0x00));   // solid fill
        out += SwfRecords::rgba(layer.fill);
    }
    out.append(char(hasLine ? 1 : 0));
    if (hasLine) {
        SwfRecords::appendU16(out, uint32_t(std::lround(layer.lineWidth * SwfRecords::twipsPerPixel)));
        out += SwfRecords::rgba(layer.line);
    }

    BitWriter w;
    // With at most one style in each list, one bit is enough for the index: 0 means none and 1 the
    // first style.
    const int fillBits = hasFill ? 1 : 0, lineBits = hasLine ? 1 : 0;
    w.writeUnsigned(uint32_t(fillBits), 4);
    w.writeUnsigned(uint32_t(lineBits), 4);
    bool first = true;
    for (const Contour &c : contours) {
        // Style change: move to the contour's start; select the styles once.
        const int moveBits = std::max({2, BitWriter::signedBits(c.start.x()), BitWriter::signedBits(c.start.y())});
        w.writeUnsigned(0, 1);   // non-edge record
        w.writeUnsigned(0, 1);   // new styles
        // The flags run line, fill 1, fill 0, but the values after the move come in the opposite
        // order, fill before line. Later contours leave the flags clear and keep the styles
        // already selected.
        w.writeUnsigned(first && hasLine, 1);
        w.writeUnsigned(0, 1);   // fill style 1
        w.writeUnsigned(first && hasFill, 1);
        w.writeUnsigned(1, 1);   // move to
        w.writeUnsigned(uint32_t(moveBits), 5);
        w.writeSigned(c.start.x(), moveBits);
        w.writeSigned(c.start.y(), moveBits);
        if (first && hasFill)
            w.writeUnsigned(1, fillBits);
        if (first && hasLine)
            w.writeUnsigned(1, lineBits);
        first = false;

        // Follows the pen as the player will see it; each edge is written as the difference from
        // here.
        QPoint pos = c.start;
        for (const Edge &e : c.edges) {
            if (e.curved) {
                const QPoint cd = e.control - pos, ad = e.anchor - e.control;
                // Rounding to twips can shrink a tiny edge to nothing; it is dropped, and pos
                // stays right because the anchor equals it.
                if (cd.isNull() && ad.isNull())
                    continue;
                // With the control point on one of the ends the curve is a straight line, so the
                // shorter record is used.
                if (cd.isNull() || ad.isNull())
                    writeStraight(w, e.anchor - pos);
                else
                    writeCurved(w, cd, ad);
            } else {
                if (e.anchor == pos)
                    continue;
                writeStraight(w, e.anchor - pos);
            }
            pos = e.anchor;
        }
    }
    // Six zero bits are a non-edge record with no flags set. The records above always set the move
    // flag, so they cannot be mistaken for the end.
    w.writeUnsigned(0, 6);   // end of shape
    out += w.bytes();
    return out;
}
