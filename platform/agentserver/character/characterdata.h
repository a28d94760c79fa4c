// The contents of a character file as plain values: what the parser produces after its checks,
// and what the writer stores (the writer stores whatever it is given, so tests can build bad files).
#pragma once

#include "characterstate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace agentchar {

enum class PathOpKind : quint8 {
    MoveTo = 0,  // x y
    LineTo = 1,  // x y
    QuadTo = 2,  // cx cy x y
    CubicTo = 3, // c1x c1y c2x c2y x y
    Close = 4,   //
    Ellipse = 5, // cx cy rx ry, a closed subpath of its own
};

// How many numbers follow an operation in the file; -1 for an unknown kind.
constexpr int pathOpValueCount(quint8 kind)
{
    switch (kind) {
    case 0: case 1: return 2;
    case 2: return 4;
    case 3: return 6;
    case 4: return 0;
    case 5: return 4;
    default: return -1;
    }
}

struct PathOp {
    PathOpKind kind = PathOpKind::MoveTo;
    std::array<float, 6> v{};
};

enum class PaintKind : quint8 {
    None = 0,
    Solid = 1,
    Linear = 2, // x1 y1 x2 y2
    Radial = 3, // cx cy radius fx fy
};

struct GradientStop {
    float position = 0;
    quint32 argb = 0; // not premultiplied
};

struct Paint {
    PaintKind kind = PaintKind::None;
    quint32 argb = 0;               // Solid
    std::array<float, 5> geometry{}; // Linear and Radial
    QList<GradientStop> stops;       // Linear and Radial
};

struct Shape {
    Paint fill;
    bool stroked = false;
    quint32 strokeArgb = 0;
    float strokeWidth = 0;
    QList<PathOp> ops;
};

struct Part {
    QString id;
    QList<Shape> shapes;
};

// Where a part is drawn in a frame: the affine map from part to frame coordinates
// (x' = m11*x + m21*y + dx, y' = m12*x + m22*y + dy, as QTransform) and an opacity.
struct Placement {
    quint16 part = 0; // index into the part library, or format::kMouthSlot
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    float opacity = 1;
};

struct FrameData {
    quint16 durationMs = 50;
    QList<Placement> placements; // back to front
};

struct AnimationData {
    QString name;
    bool loops = false;
    QString returnAnimation; // empty for none
    QList<FrameData> frames;
};

struct StateEntry {
    State state = State::Idling;
    QStringList animations;
};

struct CharacterData {
    QString name;
    QString description;
    quint16 width = 0;
    quint16 height = 0;
    QList<Part> parts;
    QList<AnimationData> animations;
    QList<StateEntry> states;
    // The part drawn in a mouth slot for each shape, or -1. Stored only when hasMouthTable.
    bool hasMouthTable = false;
    std::array<int, kMouthShapeCount> mouthParts{-1, -1, -1, -1, -1};
};

} // namespace agentchar
