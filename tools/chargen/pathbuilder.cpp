/*
 * Produces lists of path operations, either by parsing path text or by computing the corners and
 * curves of ready shapes. Every operation made here goes through op(), which narrows the values to
 * float, and all coordinates come out absolute, so results can be joined with + or mirrored
 * afterwards. Angles start straight up and turn clockwise, as y grows downward.
 */
#include "pathbuilder.h"

#include <QtMath>

#include <stdexcept>

namespace chargen {

using agentchar::PathOp;
using agentchar::PathOpKind;

namespace {

// Values go in the order given, as x, y pairs except for an ellipse's radii; mirrored() relies on
// that. There is no bounds check, so the caller must not pass more values than o.v holds.
PathOp op(PathOpKind kind, std::initializer_list<double> values)
{
    PathOp o;
    o.kind = kind;
    int i = 0;
    for (double v : values)
        o.v[i++] = float(v);
    return o;
}

// A cursor over path text. command() reads without checking or skipping, so call it only after
// atCommand() has returned true; number() skips separators itself.
class PathText
{
public:
    explicit PathText(const QString& d) : m_d(d) {}

    void skipSeparators()
    {
        while (m_pos < m_d.size() && (m_d[m_pos].isSpace() || m_d[m_pos] == ','))
            ++m_pos;
    }
    bool atEnd()
    {
        skipSeparators();
        return m_pos >= m_d.size();
    }
    bool atCommand()
    {
        skipSeparators();
        return m_pos < m_d.size() && m_d[m_pos].isLetter();
    }
    QChar command() { return m_d[m_pos++]; }
    // A sign is accepted only at the start, so "10-5" reads as 10 and then -5. Exponents aren't
    // supported, and "1.5.5" is taken whole and throws, as does a missing number.
    double number()
    {
        skipSeparators();
        const qsizetype start = m_pos;
        if (m_pos < m_d.size() && (m_d[m_pos] == '-' || m_d[m_pos] == '+'))
            ++m_pos;
        while (m_pos < m_d.size() && (m_d[m_pos].isDigit() || m_d[m_pos] == '.'))
            ++m_pos;
        bool ok = false;
        const double v = m_d.mid(start, m_pos - start).toDouble(&ok);
        if (!ok)
            throw std::runtime_error("bad number in path: " + m_d.toStdString());
        return v;
    }

private:
    QString m_d;
    qsizetype m_pos = 0;
};

} // namespace

Ops path(const QString& d)
{
    Ops ops;
    PathText t(d);
    QPointF cur, start, lastCtrl;
    QChar prev;
    while (!t.atEnd()) {
        // Also reached when a number follows Z, which takes none.
        if (!t.atCommand())
            throw std::runtime_error("path does not start with a command: " + d.toStdString());
        const QChar c = t.command();
        const bool rel = c.isLower();
        const QChar C = c.toUpper();
        auto pt = [&]() {
            // Two separate statements, because C++ leaves the evaluation order of constructor
            // arguments open and x must be read first. Relative points count from cur, which stays
            // put until the whole segment is read.
            const double x = t.number();
            const double y = t.number();
            return rel ? cur + QPointF(x, y) : QPointF(x, y);
        };
        bool first = true;
        // One letter may serve several sets of numbers: "L 0 0 10 0" gives two lines.
        do {
            if (C == 'Z') {
                ops.append(op(PathOpKind::Close, {}));
                // A relative command after Z counts from the start of the closed subpath.
                cur = start;
                break;
            }
            if (C == 'M') {
                cur = pt();
                if (first) {
                    start = cur;
                    ops.append(op(PathOpKind::MoveTo, {cur.x(), cur.y()}));
                } else {
                    // Further pairs after M are lines, and start stays at the first pair.
                    ops.append(op(PathOpKind::LineTo, {cur.x(), cur.y()}));
                }
            } else if (C == 'L') {
                cur = pt();
                ops.append(op(PathOpKind::LineTo, {cur.x(), cur.y()}));
            } else if (C == 'H') {
                const double x = t.number();
                cur.setX(rel ? cur.x() + x : x);
                ops.append(op(PathOpKind::LineTo, {cur.x(), cur.y()}));
            } else if (C == 'V') {
                const double y = t.number();
                cur.setY(rel ? cur.y() + y : y);
                ops.append(op(PathOpKind::LineTo, {cur.x(), cur.y()}));
            } else if (C == 'C' || C == 'S') {
                QPointF c1;
                if (C == 'C') {
                    c1 = pt();
                } else {
                    const QChar p = prev.toUpper();
                    // Mirrors the last control point about cur to keep the join smooth: cur (10,
                    // 0) and lastCtrl (8, 5) give (12, -5). After any other command lastCtrl is
                    // stale, so cur is used.
                    c1 = (p == 'C' || p == 'S') ? 2 * cur - lastCtrl : cur;
                }
                const QPointF c2 = pt();
                const QPointF end = pt();
                ops.append(op(PathOpKind::CubicTo, {c1.x(), c1.y(), c2.x(), c2.y(), end.x(), end.y()}));
                lastCtrl = c2;
                cur = end;
            } else if (C == 'Q' || C == 'T') {
                QPointF c1;
                if (C == 'Q') {
                    c1 = pt();
                } else {
                    const QChar p = prev.toUpper();
                    c1 = (p == 'Q' || p == 'T') ? 2 * cur - lastCtrl : cur;
                }
                const QPointF end = pt();
                ops.append(op(PathOpKind::QuadTo, {c1.x(), c1.y(), end.x(), end.y()}));
                // For T this is the derived point, so a chain of T keeps reflecting.
                lastCtrl = c1;
                cur = end;
            } else {
                throw std::runtime_error("unsupported path command in: " + d.toStdString());
            }
            prev = C;
            first = false;
        } while (!t.atEnd() && !t.atCommand());
        // Needed for Z, whose break skips the assignment inside the loop.
        prev = C;
    }
    return ops;
}

Ops ellipse(double cx, double cy, double rx, double ry)
{
    return {op(PathOpKind::Ellipse, {cx, cy, rx, ry})};
}

Ops circle(double cx, double cy, double r)
{
    return ellipse(cx, cy, r, r);
}

Ops star(double cx, double cy, double outer, double inner, int points, double angle)
{
    Ops ops;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        // Corners alternate between the outer and inner radius; 5 points give 10 corners, 36
        // degrees apart.
        const double a = qDegreesToRadians(angle + 180.0 * i / points);
        const double x = cx + r * std::sin(a);
        const double y = cy - r * std::cos(a);
        ops.append(op(i == 0 ? PathOpKind::MoveTo : PathOpKind::LineTo, {x, y}));
    }
    ops.append(op(PathOpKind::Close, {}));
    return ops;
}

Ops scallop(double cx, double cy, double rx, double ry, int bumps, double depth, double startAngle)
{
    Ops ops;
    auto at = [&](double a, double scale) {
        const double r = qDegreesToRadians(startAngle + a);
        return QPointF(cx + rx * scale * std::sin(r), cy - ry * scale * std::cos(r));
    };
    const double step = 360.0 / bumps;
    const QPointF first = at(0, 1);
    ops.append(op(PathOpKind::MoveTo, {first.x(), first.y()}));
    for (int i = 0; i < bumps; ++i) {
        // A quadratic curve goes only halfway from its chord to the control point. On a unit
        // circle with 4 bumps and depth 0.5, the chord's middle is at 0.71 and the control at 1.5,
        // so the bump peaks near 1.1.
        const QPointF ctrl = at(step * (i + 0.5), 1 + depth);
        const QPointF end = at(step * (i + 1), 1);
        ops.append(op(PathOpKind::QuadTo, {ctrl.x(), ctrl.y(), end.x(), end.y()}));
    }
    ops.append(op(PathOpKind::Close, {}));
    return ops;
}

Ops roundedPolygon(const QList<QPointF>& pts, double radius)
{
    Ops ops;
    const int n = int(pts.size());
    auto toward = [](QPointF from, QPointF to, double d) {
        const QPointF v = to - from;
        const double len = std::hypot(v.x(), v.y());
        // Cuts at most half an edge, so the roundings at its two ends can meet but not cross: an
        // edge of 10 with radius 8 is cut at 5. This also keeps a zero-length edge from dividing
        // by zero.
        return len <= 2 * d ? from + v / 2 : from + v * (d / len);
    };
    for (int i = 0; i < n; ++i) {
        const QPointF p = pts[i], prev = pts[(i + n - 1) % n], next = pts[(i + 1) % n];
        const QPointF a = toward(p, prev, radius), b = toward(p, next, radius);
        ops.append(op(i == 0 ? PathOpKind::MoveTo : PathOpKind::LineTo, {a.x(), a.y()}));
        ops.append(op(PathOpKind::QuadTo, {p.x(), p.y(), b.x(), b.y()}));
    }
    ops.append(op(PathOpKind::Close, {}));
    return ops;
}

// Needs at least one point and one depth; a shorter depth list is reused in turn.
Ops cloud(const QList<QPointF>& pts, const QList<double>& depths)
{
    Ops ops;
    const int n = int(pts.size());
    ops.append(op(PathOpKind::MoveTo, {pts[0].x(), pts[0].y()}));
    for (int i = 0; i < n; ++i) {
        const QPointF a = pts[i], b = pts[(i + 1) % n];
        const QPointF mid = (a + b) / 2;
        const QPointF along = b - a;
        const QPointF normal(-along.y(), along.x()); // outward for clockwise points on screen
        // For a top edge running right, along (10, 0) gives normal (0, 10), which points down, so
        // subtracting it lifts the control point. Depth 0.3 puts that 3 above the edge, and the
        // curve itself rises 1.5.
        const QPointF ctrl = mid - normal * depths[i % depths.size()];
        ops.append(op(PathOpKind::QuadTo, {ctrl.x(), ctrl.y(), b.x(), b.y()}));
    }
    ops.append(op(PathOpKind::Close, {}));
    return ops;
}

// The curve touches the first and last points but only bends toward those between, which serve as
// control points. Four points A, B, C, D give a curve by B to the middle of BC, then one by C to
// D. Needs at least one point.
Ops smoothLine(const QList<QPointF>& pts)
{
    Ops ops;
    ops.append(op(PathOpKind::MoveTo, {pts[0].x(), pts[0].y()}));
    if (pts.size() == 2) {
        ops.append(op(PathOpKind::LineTo, {pts[1].x(), pts[1].y()}));
        return ops;
    }
    for (int i = 1; i + 1 < pts.size(); ++i) {
        const QPointF end = i + 2 == pts.size() ? pts[i + 1] : (pts[i] + pts[i + 1]) / 2;
        ops.append(op(PathOpKind::QuadTo, {pts[i].x(), pts[i].y(), end.x(), end.y()}));
    }
    return ops;
}

Ops mirrored(const Ops& ops, double axis)
{
    Ops out = ops;
    for (PathOp& o : out) {
        const int values = agentchar::pathOpValueCount(quint8(o.kind));
        const int points = o.kind == PathOpKind::Ellipse ? 1 : values / 2; // an ellipse: centre, then radii
        // With the axis at 50, x = 30 becomes 70. Only x values change, and an ellipse's radii
        // must stay as they are.
        for (int i = 0; i < points; ++i)
            o.v[2 * i] = float(2 * axis - o.v[2 * i]);
    }
    return out;
}

// a is taken by value, so appending leaves the caller's list unchanged.
Ops operator+(Ops a, const Ops& b)
{
    a.append(b);
    return a;
}

} // namespace chargen
