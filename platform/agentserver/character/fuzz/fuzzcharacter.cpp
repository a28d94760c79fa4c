/*
 * Turns one fuzzing input into a load and some drawing, by one of two routes. An input starting
 * with 'D' supplies the random choices for a character meant to keep the format's rules, which is
 * encoded, loaded and drawn; other input goes to the loader as it is. Broken expectations end in
 * __builtin_trap(), which the fuzzer reports as a crash. Choices depend on the input bytes alone,
 * so an input can be replayed.
 */
#include "fuzzcharacter.h"

#include "character/character.h"
#include "character/characterformat.h"
#include "character/characterwriter.h"

namespace agentchar {

namespace {

// Bytes of the input read as dice; 0 once they run out.
class Dice
{
public:
    // Keeps the pointer without copying, so the bytes must outlive the dice.
    Dice(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // Takes one byte, so the result is at most 255; with one side or fewer it takes none and gives
    // 0.
    int roll(int sides) { return sides <= 1 ? 0 : (m_pos < m_size ? m_data[m_pos++] : 0) % sides; }
    int between(int lo, int hi) { return lo + roll(hi - lo + 1); }
    float number(float limit)
    {
        // Two bytes span the range evenly: 0 gives -limit and 65535 gives +limit. Spent dice
        // therefore give -limit, not 0.
        const int raw = roll(256) << 8 | roll(256);
        return limit * (float(raw) / 32767.5f - 1.0f);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

Paint rollPaint(Dice& d)
{
    Paint p;
    p.kind = PaintKind(d.roll(4));
    p.argb = quint32(d.roll(256)) << 24 | quint32(d.roll(256)) << 8;
    const float c = format::kMaxCoordinate;
    p.geometry = {d.number(c), d.number(c), d.number(c), d.number(c), d.number(c)};
    // The radius must be above 0, whatever sign was rolled.
    if (p.kind == PaintKind::Radial)
        p.geometry[2] = 0.001f + std::abs(d.number(c));
    float position = 0;
    for (int i = d.between(format::kMinGradientStops, format::kMaxGradientStops); i > 0; --i) {
        // Steps are 0 to 127/256 and the sum stops at 1, so positions never fall, which the reader
        // would refuse.
        position = std::min(1.0f, position + float(d.roll(128)) / 256.0f);
        p.stops.append({position, quint32(d.roll(256)) << 24 | quint32(d.roll(256))});
    }
    return p;
}

Shape rollShape(Dice& d)
{
    Shape s;
    s.fill = rollPaint(d);
    s.stroked = d.roll(2);
    s.strokeArgb = 0xff000000u | quint32(d.roll(256));
    s.strokeWidth = 0.01f + 0.99f * std::abs(d.number(format::kMaxStrokeWidth));
    bool open = false;
    for (int i = d.between(1, 64); i > 0; --i) {
        PathOp op;
        const int kind = d.roll(6);
        // Lines, curves and Close need an open subpath; without one, a roll other than 5 becomes a
        // MoveTo.
        op.kind = !open && kind != 5 ? PathOpKind::MoveTo : PathOpKind(kind);
        for (float& v : op.v)
            v = d.number(format::kMaxCoordinate);
        if (op.kind == PathOpKind::Ellipse) {
            // Keeps the radii above 0, which the reader demands, and within the coordinate limit.
            op.v[2] = 0.01f + 0.99f * std::abs(op.v[2]);
            op.v[3] = 0.01f + 0.99f * std::abs(op.v[3]);
        }
        open = op.kind != PathOpKind::Close && op.kind != PathOpKind::Ellipse;
        s.ops.append(op);
    }
    return s;
}

// A character that keeps every rule but is otherwise random, with numbers up to the limits.
CharacterData rollCharacter(Dice& d)
{
    CharacterData c;
    c.name = QStringLiteral("Dice");
    c.width = quint16(d.between(format::kMinFrameSide, format::kMaxFrameSide));
    c.height = quint16(d.between(format::kMinFrameSide, format::kMaxFrameSide));
    for (int p = d.between(1, 4); p > 0; --p) {
        Part part{QStringLiteral("p%1").arg(c.parts.size()), {}};
        for (int s = d.between(1, 3); s > 0; --s)
            part.shapes.append(rollShape(d));
        c.parts.append(part);
    }
    c.hasMouthTable = true;
    // With 3 parts the rolls 0 to 3 become -1 to 2, where -1 means no part.
    for (int& m : c.mouthParts)
        m = d.roll(int(c.parts.size()) + 1) - 1;
    // The closed mouth must have a part, as shapes without one fall back to it.
    c.mouthParts[0] = 0;
    for (int a = d.between(1, 3); a > 0; --a) {
        AnimationData anim{QStringLiteral("a%1").arg(c.animations.size()), bool(d.roll(2)), {}, {}};
        for (int f = d.between(1, 3); f > 0; --f) {
            FrameData frame{quint16(d.between(format::kMinFrameDurationMs, 200)), {}};
            for (int n = d.roll(5); n > 0; --n) { // at most 4 x 192 operations: within the budgets
                const float m = format::kMaxLinear, t = format::kMaxTranslation;
                // One side more than there are parts: the extra one stands for the mouth slot.
                const int part = d.roll(int(c.parts.size()) + 1);
                frame.placements.append(Placement{part == int(c.parts.size()) ? format::kMouthSlot : quint16(part),
                                                  d.number(m), d.number(m), d.number(m), d.number(m), d.number(t),
                                                  d.number(t), float(d.roll(5)) / 4});
            }
            anim.frames.append(frame);
        }
        c.animations.append(anim);
    }
    for (int s = 0; s < kStateCount; ++s)
        c.states.append({State(s), {c.animations[d.roll(int(c.animations.size()))].name}});
    return c;
}

int drawAll(const Character& character, Dice& dice, int animationLimit)
{
    const QStringList names = character.animationNames();
    for (qsizetype i = 0; i < names.size() && i < animationLimit; ++i) {
        // The name comes from the character's own list, so the lookup is expected to succeed.
        const AnimationInfo* a = character.animation(names[i]);
        for (int f = 0; f < a->frames.size() && f < 4; ++f)
            character.renderFrame(names[i], f, MouthShape(dice.roll(kMouthShapeCount)), 1.0 + dice.roll(3) * 0.5);
    }
    for (int s = 0; s < kStateCount; ++s)
        if (!character.hasAnimation(character.stateAnimation(State(s))))
            __builtin_trap(); // every state leads to an animation that exists
    return 1;
}

} // namespace

int fuzzCharacterInput(const std::uint8_t* data, std::size_t size)
{
    // "D": the rest of the input builds a valid character, which must load and draw.
    if (size > 0 && data[0] == 'D') {
        Dice dice(data + 1, size - 1);
        LoadError err;
        const auto character = loadCharacterFromBytes(CharacterWriter::encode(rollCharacter(dice)), &err);
        if (!character)
            __builtin_trap(); // the writer and the reader disagree about a valid file
        return drawAll(*character, dice, 3);
    }

    // Anything else is a character file, most often a broken one.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    LoadError err;
    const std::shared_ptr<const Character> character = loadCharacterFromBytes(bytes, &err);
    if (!character) {
        if (err.ok() || err.message.isEmpty())
            __builtin_trap(); // a refusal must always say why
        return 0;
    }
    // The file's own bytes pick the mouth shapes and pixel ratios.
    Dice dice(data, size);
    return drawAll(*character, dice, 8);
}

} // namespace agentchar
