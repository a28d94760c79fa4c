/*
 * Turns a CharacterData into the bytes of a character file. Each chunk is built in a buffer of its
 * own, knowing nothing of its place in the file; assemble() then lays a header and a chunk table
 * before them and works out the offsets. encode() joins these two steps, and callers may change
 * the chunk list in between. Counts are written ahead of the items they count, cast to the width
 * of their field, and optional data follows a flag or kind that announces it.
 */
#include "characterwriter.h"

#include "bytewriter.h"
#include "characterformat.h"

namespace agentchar {

namespace {

void writePaint(ByteWriter& w, const Paint& paint)
{
    // The kind goes first because it decides what follows; a kind outside the enum is stored as
    // its byte alone.
    w.u8(quint8(paint.kind));
    switch (paint.kind) {
    case PaintKind::None:
        return;
    case PaintKind::Solid:
        w.u32(paint.argb);
        return;
    case PaintKind::Linear:
    case PaintKind::Radial:
        // A linear gradient needs two points (4 numbers), a radial one a centre, a radius and a
        // focal point (5).
        for (int i = 0; i < (paint.kind == PaintKind::Linear ? 4 : 5); ++i)
            w.f32(paint.geometry[i]);
        w.u8(quint8(paint.stops.size()));
        for (const GradientStop& stop : paint.stops) {
            w.f32(stop.position);
            w.u32(stop.argb);
        }
        return;
    }
}

void writeShape(ByteWriter& w, const Shape& shape)
{
    writePaint(w, shape.fill);
    w.u8(shape.stroked ? 1 : 0);
    if (shape.stroked) {
        w.u32(shape.strokeArgb);
        w.f32(shape.strokeWidth);
    }
    w.u16(quint16(shape.ops.size()));
    for (const PathOp& op : shape.ops) {
        w.u8(quint8(op.kind));
        for (int i = 0; i < pathOpValueCount(quint8(op.kind)); ++i)
            w.f32(op.v[i]);
    }
}

} // namespace

QByteArray CharacterWriter::infoChunk(const CharacterData& c)
{
    ByteWriter w;
    w.string(c.name);
    w.string(c.description);
    w.u16(c.width);
    w.u16(c.height);
    return w.data();
}

QByteArray CharacterWriter::partsChunk(const CharacterData& c)
{
    ByteWriter w;
    w.u16(quint16(c.parts.size()));
    for (const Part& part : c.parts) {
        w.string(part.id);
        w.u16(quint16(part.shapes.size()));
        for (const Shape& shape : part.shapes)
            writeShape(w, shape);
    }
    return w.data();
}

QByteArray CharacterWriter::mouthsChunk(const CharacterData& c)
{
    ByteWriter w;
    w.u8(quint8(kMouthShapeCount));
    for (int shape = 0; shape < kMouthShapeCount; ++shape) {
        w.u8(quint8(shape));
        // A negative index means that the shape has no part of its own; the unsigned field stores
        // kNoPart for it.
        w.u16(c.mouthParts[shape] < 0 ? format::kNoPart : quint16(c.mouthParts[shape]));
    }
    return w.data();
}

QByteArray CharacterWriter::animationsChunk(const CharacterData& c)
{
    ByteWriter w;
    w.u16(quint16(c.animations.size()));
    for (const AnimationData& a : c.animations) {
        w.string(a.name);
        w.u8(a.loops ? 1 : 0);
        w.string(a.returnAnimation);
        w.u16(quint16(a.frames.size()));
        for (const FrameData& f : a.frames) {
            w.u16(f.durationMs);
            w.u16(quint16(f.placements.size()));
            for (const Placement& p : f.placements) {
                w.u16(p.part);
                for (float v : {p.m11, p.m12, p.m21, p.m22, p.dx, p.dy, p.opacity})
                    w.f32(v);
            }
        }
    }
    return w.data();
}

QByteArray CharacterWriter::statesChunk(const CharacterData& c)
{
    ByteWriter w;
    w.u8(quint8(c.states.size()));
    for (const StateEntry& e : c.states) {
        w.u8(quint8(e.state));
        w.u8(quint8(e.animations.size()));
        for (const QString& name : e.animations)
            w.string(name);
    }
    return w.data();
}

QList<Chunk> CharacterWriter::chunks(const CharacterData& c)
{
    QList<Chunk> list{{format::kTagInfo, infoChunk(c)}, {format::kTagParts, partsChunk(c)}};
    // Without the table mouthParts is ignored and the chunk is left out, not written empty.
    if (c.hasMouthTable)
        list.append({format::kTagMouths, mouthsChunk(c)});
    list.append({format::kTagAnimations, animationsChunk(c)});
    list.append({format::kTagStates, statesChunk(c)});
    return list;
}

QByteArray CharacterWriter::assemble(const QList<Chunk>& chunks, quint16 major, quint16 minor)
{
    ByteWriter w;
    w.bytes(QByteArray(format::kMagic, sizeof format::kMagic));
    w.u16(major);
    w.u16(minor);
    const qsizetype fileSizeAt = w.size();
    // The full size is not known yet; this 0 holds its place until patchU32() below.
    w.u32(0);
    w.u32(quint32(chunks.size()));
    // Data starts right after the table: with a 20-byte header and 12-byte entries, five chunks
    // put the first data at 80. The data must be written in table order, as the offsets add up
    // that way.
    quint32 offset = quint32(format::kHeaderSize + format::kChunkEntrySize * chunks.size());
    for (const Chunk& chunk : chunks) {
        w.u32(chunk.tag);
        w.u32(offset);
        w.u32(quint32(chunk.data.size()));
        offset += quint32(chunk.data.size());
    }
    for (const Chunk& chunk : chunks)
        w.bytes(chunk.data);
    w.patchU32(fileSizeAt, quint32(w.size()));
    return w.data();
}

QByteArray CharacterWriter::encode(const CharacterData& c)
{
    return assemble(chunks(c), format::kVersionMajor, format::kVersionMinor);
}

} // namespace agentchar
