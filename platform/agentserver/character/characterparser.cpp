/*
 * Turns the bytes of a character file into a CharacterData, or throws ParseFailure at the first
 * broken rule. The header pass records where each chunk lies; the later steps then open a reader
 * on one chunk by its tag and read it front to back. Results gather in m_data, while part costs,
 * the animation name index and running totals stay on the parser so that later steps can check
 * against what earlier ones read. The order of the steps therefore matters, and references that
 * may point forward are checked last.
 */
#include "characterparser.h"

#include "bytereader.h"
#include "characterformat.h"
#include "parsefailure.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace agentchar {

namespace {

// Ends the parse by throwing, so code after a failed check is not reached and callers need no
// return. loadCharacterFromBytes catches the exception and copies its three fields into a
// LoadError.
[[noreturn]] void fail(LoadErrorCode code, const QString& message, qint64 offset)
{
    throw ParseFailure{code, message, offset};
}

// Spells a tag for an error message, lowest byte first, which undoes the packing in format::tag().
// Bytes outside printable ASCII become '?': 0x4F464E01 holds 01 4E 46 4F from the low end and
// gives "?NFO".
QString tagText(quint32 tag)
{
    QString s;
    for (int i = 0; i < 4; ++i) {
        const char c = char(tag >> (8 * i));
        s += (c >= 0x20 && c < 0x7f) ? QChar(c) : QChar('?');
    }
    return s;
}

// Reads a number and checks that it is finite and within [lo, hi].
float number(ByteReader& r, float lo, float hi, const char* what)
{
    const qint64 at = r.offset();
    const float v = r.f32();
    // Must come before the range test: a NaN compares false with both bounds and would pass it.
    if (!std::isfinite(v))
        fail(LoadErrorCode::BadNumber, QStringLiteral("%1 is not a finite number").arg(QLatin1String(what)), at);
    if (v < lo || v > hi)
        fail(LoadErrorCode::BadNumber,
             QStringLiteral("%1 %2 lies outside [%3, %4]").arg(QLatin1String(what)).arg(v).arg(lo).arg(hi), at);
    return v;
}

float coordinate(ByteReader& r, const char* what)
{
    return number(r, -format::kMaxCoordinate, format::kMaxCoordinate, what);
}

// Reads a count from one byte, or from two when wide, and returns it only if it lies in [lo, hi].
// Too many is LimitExceeded and too few is BadValue, both reported at the count itself. A caller
// that needs an exact count passes the same number as lo and hi, as readStates does.
int count(ByteReader& r, bool wide, int lo, int hi, const char* what)
{
    const qint64 at = r.offset();
    const int n = wide ? r.u16() : r.u8();
    if (n > hi)
        fail(LoadErrorCode::LimitExceeded, QStringLiteral("%1 %2, at most %3 allowed").arg(n).arg(QLatin1String(what)).arg(hi), at);
    if (n < lo)
        fail(LoadErrorCode::BadValue, QStringLiteral("%1 %2, at least %3 needed").arg(n).arg(QLatin1String(what)).arg(lo), at);
    return n;
}

bool isIdentifierChar(QChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
}

// Part ids and animation names: ASCII letters, digits, '_', '-', '.', so that looking them up
// without regard to case is unambiguous. An optional name may be empty.
QString identifier(ByteReader& r, const char* what, bool optional = false)
{
    const qint64 at = r.offset();
    const QString s = r.string(format::kMaxNameBytes, what);
    if (s.isEmpty() && !optional)
        fail(LoadErrorCode::BadString, QStringLiteral("%1 is empty").arg(QLatin1String(what)), at);
    // all_of holds for an empty string, so an empty optional name passes here and is returned as
    // it is.
    if (!std::all_of(s.begin(), s.end(), isIdentifierChar))
        fail(LoadErrorCode::BadString, QStringLiteral("%1 \"%2\" has a character outside A-Z a-z 0-9 _ - .")
                                           .arg(QLatin1String(what), s), at);
    return s;
}

// Finds characters of Unicode's control category, which takes in DEL and U+0080 to U+009F as well
// as those below the space. With allowLineBreaks only '\n' and '\t' are let through, so a '\r' in
// a description still fails.
bool hasControlCharacter(const QString& s, bool allowLineBreaks)
{
    return std::any_of(s.begin(), s.end(), [&](QChar c) {
        if (allowLineBreaks && (c == '\n' || c == '\t'))
            return false;
        return c.category() == QChar::Other_Control;
    });
}

} // namespace

CharacterParser::CharacterParser(const QByteArray& file) : m_file(file) {}

// Each step relies on the ones before it. Every reader needs the chunk table, mouths refer to
// parts by index, frames are costed from both parts and mouths, and states look up animations by
// name. Moving readMouths after readAnimations would let mouth slots count as free.
CharacterData CharacterParser::parse()
{
    readHeader();
    readInfo();
    readParts();
    readMouths();
    readAnimations();
    readStates();
    checkReferences();
    // Hands over the contents without copying them, which makes a parser good for one run. A
    // second parse() would also find its tags already in m_chunks and report them as duplicates.
    return std::move(m_data);
}

void CharacterParser::readHeader()
{
    const qint64 size = m_file.size();
    // Compares no more bytes than there are, so a file cut off after, say, 5 correct bytes is
    // reported as truncated and not as a foreign file. An empty file would match over zero bytes,
    // hence the separate size test.
    const qint64 magicLength = qMin<qint64>(size, sizeof format::kMagic);
    if (std::memcmp(m_file.constData(), format::kMagic, size_t(magicLength)) != 0 || size == 0)
        fail(LoadErrorCode::BadMagic, QStringLiteral("not a character file"), 0);
    if (size < format::kHeaderSize)
        fail(LoadErrorCode::Truncated, QStringLiteral("the file ends inside its header"), size);

    // Covers the 12 bytes after the magic: two version numbers of 2 bytes, then the file size and
    // the chunk count of 4 each.
    ByteReader r(m_file, sizeof format::kMagic, format::kHeaderSize - qint64(sizeof format::kMagic));
    const quint16 major = r.u16();
    const quint16 minor = r.u16();
    // Only the major number decides. A file marked 1.7 is read like one marked 1.0, so a change
    // that this reader cannot cope with needs a new major number.
    if (major != format::kVersionMajor)
        fail(LoadErrorCode::UnsupportedVersion,
             QStringLiteral("format version %1.%2, this reader knows %3.x").arg(major).arg(minor).arg(format::kVersionMajor),
             8);
    const quint32 declaredSize = r.u32();
    // The declared size must equal the real one exactly. The two directions get different codes,
    // so a cut-off file can be told from one with something appended.
    if (declaredSize > size)
        fail(LoadErrorCode::Truncated,
             QStringLiteral("the file has %1 of its %2 bytes").arg(size).arg(declaredSize), size);
    if (declaredSize < size)
        fail(LoadErrorCode::TrailingData,
             QStringLiteral("%1 bytes follow the end of the file").arg(size - declaredSize), declaredSize);
    const qint64 countAt = r.offset();
    const quint32 chunkCount = r.u32();
    if (chunkCount == 0 || chunkCount > quint32(format::kMaxChunks))
        fail(LoadErrorCode::LimitExceeded,
             QStringLiteral("%1 chunks, 1 to %2 allowed").arg(chunkCount).arg(format::kMaxChunks), countAt);

    // With 5 chunks the table ends at 20 + 5 * 12 = 80, the lowest offset a chunk may have. The
    // count is already limited to 16, so the sum stays small.
    const qint64 tableEnd = format::kHeaderSize + qint64(chunkCount) * format::kChunkEntrySize;
    if (tableEnd > size)
        fail(LoadErrorCode::Truncated, QStringLiteral("the file ends inside its chunk table"), size);

    ByteReader table(m_file, format::kHeaderSize, tableEnd - format::kHeaderSize);
    QList<ChunkRange> ranges;
    for (quint32 i = 0; i < chunkCount; ++i) {
        const qint64 entryAt = table.offset();
        const quint32 tag = table.u32();
        const ChunkRange range{table.u32(), table.u32()};
        if (range.offset < tableEnd || range.offset + range.size > size)
            fail(LoadErrorCode::BadChunkTable,
                 QStringLiteral("chunk %1 lies outside the file's data").arg(tagText(tag)), entryAt);
        // Tags are checked for duplicates but not against the known ones. A chunk with an
        // unfamiliar tag is recorded, must fit the layout like the others, and is then left
        // unread.
        if (m_chunks.contains(tag))
            fail(LoadErrorCode::BadChunkTable, QStringLiteral("chunk %1 appears twice").arg(tagText(tag)), entryAt);
        m_chunks.insert(tag, range);
        ranges.append(range);
    }

    // The chunks must cover the rest of the file exactly: no overlap, no unaccounted bytes.
    std::sort(ranges.begin(), ranges.end(), [](const ChunkRange& a, const ChunkRange& b) {
        return a.offset < b.offset;
    });
    // Walks the sorted chunks and keeps the offset where the next must begin. With two chunks the
    // table ends at 44; if the first has 100 bytes, the second must start at 144, so 140 is an
    // overlap and 150 leaves a gap.
    qint64 expected = tableEnd;
    for (const ChunkRange& range : ranges) {
        if (range.offset != expected)
            fail(LoadErrorCode::BadChunkTable,
                 range.offset < expected ? QStringLiteral("chunks overlap") : QStringLiteral("bytes between chunks"),
                 range.offset);
        expected = range.offset + range.size;
    }
    if (expected != size)
        fail(LoadErrorCode::BadChunkTable, QStringLiteral("bytes after the last chunk"), expected);
}

// Opens a reader on one chunk's range. A missing chunk fails here, with offset -1 because there is
// no place in the file to point at. This is what makes a chunk required; readMouths tests for its
// tag first because the mouth table is optional.
ByteReader CharacterParser::chunkReader(quint32 tag, const char* what) const
{
    const auto it = m_chunks.constFind(tag);
    if (it == m_chunks.constEnd())
        fail(LoadErrorCode::MissingChunk, QStringLiteral("the %1 chunk (%2) is missing").arg(tagText(tag), QLatin1String(what)), -1);
    return ByteReader(m_file, it->offset, it->size);
}

void CharacterParser::readInfo()
{
    ByteReader r = chunkReader(format::kTagInfo, "character information");
    qint64 at = r.offset();
    m_data.name = r.string(format::kMaxNameBytes, "the character name");
    // Trimming serves the test only: a name of nothing but spaces is refused, while spaces around
    // a real name are kept in m_data.
    if (m_data.name.trimmed().isEmpty() || hasControlCharacter(m_data.name, false))
        fail(LoadErrorCode::BadString, QStringLiteral("the character name is empty or has control characters"), at);
    at = r.offset();
    m_data.description = r.string(format::kMaxDescriptionBytes, "the description");
    if (hasControlCharacter(m_data.description, true))
        fail(LoadErrorCode::BadString, QStringLiteral("the description has control characters"), at);
    at = r.offset();
    m_data.width = r.u16();
    m_data.height = r.u16();
    for (int side : {m_data.width, m_data.height})
        if (side < format::kMinFrameSide || side > format::kMaxFrameSide)
            fail(LoadErrorCode::BadNumber,
                 QStringLiteral("frame size %1x%2, each side %3 to %4 pixels")
                     .arg(m_data.width).arg(m_data.height).arg(format::kMinFrameSide).arg(format::kMaxFrameSide),
                 at);
    r.expectEnd("the INFO chunk");
}

// Reads the kind and then what that kind carries. None and Solid return early; Linear and Radial
// go on to the list of stops that both share.
void CharacterParser::readPaint(ByteReader& r, Paint& paint)
{
    const qint64 at = r.offset();
    const quint8 kind = r.u8();
    // Checked before the cast, so the switch below sees only the four kinds it handles. A new
    // PaintKind has to move this bound too.
    if (kind > quint8(PaintKind::Radial))
        fail(LoadErrorCode::BadValue, QStringLiteral("unknown paint kind %1").arg(kind), at);
    paint.kind = PaintKind(kind);
    switch (paint.kind) {
    case PaintKind::None:
        return;
    case PaintKind::Solid:
        paint.argb = r.u32();
        return;
    case PaintKind::Linear:
        for (int i = 0; i < 4; ++i)
            paint.geometry[i] = coordinate(r, "a gradient point");
        break;
    case PaintKind::Radial:
        paint.geometry[0] = coordinate(r, "a gradient centre");
        paint.geometry[1] = coordinate(r, "a gradient centre");
        // The lower bound keeps the radius above zero; the upper one is 1024, twice the largest
        // coordinate.
        paint.geometry[2] = number(r, 1e-3f, format::kMaxCoordinate * 2, "a gradient radius");
        paint.geometry[3] = coordinate(r, "a gradient focal point");
        paint.geometry[4] = coordinate(r, "a gradient focal point");
        break;
    }
    const int stops = count(r, false, format::kMinGradientStops, format::kMaxGradientStops, "gradient stops");
    float previous = 0;
    for (int i = 0; i < stops; ++i) {
        const qint64 stopAt = r.offset();
        const float position = number(r, 0, 1, "a gradient stop position");
        // Equal positions are allowed and make a hard colour edge: 0, 0.5, 0.5, 1 passes, while 0,
        // 0.6, 0.5 fails at the third stop. The first stop is compared with 0, which its range
        // already guarantees.
        if (position < previous)
            fail(LoadErrorCode::BadValue, QStringLiteral("gradient stops out of order"), stopAt);
        previous = position;
        paint.stops.append({position, r.u32()});
    }
}

void CharacterParser::readShape(ByteReader& r, Shape& shape)
{
    readPaint(r, shape.fill);
    qint64 at = r.offset();
    const quint8 stroke = r.u8();
    if (stroke > 1)
        fail(LoadErrorCode::BadValue, QStringLiteral("unknown stroke kind %1").arg(stroke), at);
    shape.stroked = stroke == 1;
    if (shape.stroked) {
        shape.strokeArgb = r.u32();
        shape.strokeWidth = number(r, 0, format::kMaxStrokeWidth, "a stroke width");
        // number() accepts its bounds, so a width of exactly 0 gets this far and has to be refused
        // here. The offset steps back over the 4-byte float just read.
        if (shape.strokeWidth <= 0)
            fail(LoadErrorCode::BadNumber, QStringLiteral("a stroke width must be above 0"), r.offset() - 4);
    }

    const int ops = count(r, true, 1, format::kMaxOpsPerShape, "path operations in a shape");
    // Counts over the whole part library, not just this shape, and is tested before space is
    // reserved. Parts that each keep within their own limits can still exceed it together.
    m_totalOps += ops;
    if (m_totalOps > format::kMaxTotalOps)
        fail(LoadErrorCode::LimitExceeded,
             QStringLiteral("more than %1 path operations in the part library").arg(format::kMaxTotalOps), r.offset());
    // One byte is the least an operation takes: a Close is its kind alone. A large count in a
    // short chunk thus fails before the reserve below.
    r.requireRoomFor(ops, 1, "path operations");
    shape.ops.reserve(ops);
    bool subpathOpen = false; // lines and curves need a current point that a MoveTo set
    for (int i = 0; i < ops; ++i) {
        at = r.offset();
        const quint8 kind = r.u8();
        const int values = pathOpValueCount(kind);
        // The kind must be known before its numbers are read, since it decides how many follow. An
        // unknown one cannot be skipped because its length is unknown.
        if (values < 0)
            fail(LoadErrorCode::BadValue, QStringLiteral("unknown path operation %1").arg(kind), at);
        PathOp op;
        op.kind = PathOpKind(kind);
        for (int v = 0; v < values; ++v)
            op.v[v] = coordinate(r, "a path coordinate");
        switch (op.kind) {
        case PathOpKind::MoveTo:
            subpathOpen = true;
            break;
        case PathOpKind::LineTo:
        case PathOpKind::QuadTo:
        case PathOpKind::CubicTo:
            if (!subpathOpen)
                fail(LoadErrorCode::BadValue, QStringLiteral("a path segment without a starting point"), at);
            break;
        case PathOpKind::Close:
            if (!subpathOpen)
                fail(LoadErrorCode::BadValue, QStringLiteral("a path closes with no open subpath"), at);
            // A closed subpath needs a new MoveTo before more lines or curves, so MoveTo, LineTo,
            // Close, LineTo fails at the last operation.
            subpathOpen = false;
            break;
        case PathOpKind::Ellipse:
            // The radii were read as coordinates, which may be zero or negative, so their sign is
            // checked here.
            if (op.v[2] <= 0 || op.v[3] <= 0)
                fail(LoadErrorCode::BadNumber, QStringLiteral("an ellipse radius must be above 0"), at);
            // The ellipse is a subpath of its own and ends the one before it; a line after it
            // needs a MoveTo first.
            subpathOpen = false;
            break;
        }
        shape.ops.append(op);
    }
}

// Reads the part library and works out what drawing each part costs. m_partCost gets one entry per
// part, in the same order as m_data.parts, so one index serves both; keep the two appends
// together.
void CharacterParser::readParts()
{
    ByteReader r = chunkReader(format::kTagParts, "part library");
    const int parts = count(r, true, 1, format::kMaxParts, "parts");
    r.requireRoomFor(parts, 4, "parts");
    m_data.parts.reserve(parts);
    m_partCost.reserve(parts);
    QSet<QString> ids;
    for (int i = 0; i < parts; ++i) {
        Part part;
        const qint64 at = r.offset();
        part.id = identifier(r, "a part id");
        // Ids are compared in lower case, so "Eye" and "eye" clash, while the stored id keeps its
        // spelling.
        if (ids.contains(part.id.toLower()))
            fail(LoadErrorCode::DuplicateName, QStringLiteral("part \"%1\" appears twice").arg(part.id), at);
        ids.insert(part.id.toLower());
        const int shapes = count(r, true, 1, format::kMaxShapesPerPart, "shapes in a part");
        // A shape has at least a paint kind, a stroke byte and a two-byte operation count, 4
        // bytes, so this bounds the resize below by the data present.
        r.requireRoomFor(shapes, 4, "shapes");
        part.shapes.resize(shapes);
        DrawCost cost;
        for (Shape& shape : part.shapes) {
            readShape(r, shape);
            // An outlined shape counts in both sums. A part with 10 filled operations and 6
            // outlined ones costs 16 ops and 6 strokedOps.
            cost.ops += int(shape.ops.size());
            cost.strokedOps += shape.stroked ? int(shape.ops.size()) : 0;
        }
        m_partCost.append(cost);
        m_data.parts.append(std::move(part));
    }
    r.expectEnd("the PART chunk");
}

// Reads which part each mouth shape draws. Without the chunk hasMouthTable stays false and the
// entries stay -1, which is valid as long as no frame has a mouth slot; checkReferences sees to
// that.
void CharacterParser::readMouths()
{
    if (!m_chunks.contains(format::kTagMouths))
        return;
    ByteReader r = chunkReader(format::kTagMouths, "mouth table");
    m_data.hasMouthTable = true;
    const int entries = count(r, false, 1, kMouthShapeCount, "mouth table entries");
    QSet<int> seen;
    for (int i = 0; i < entries; ++i) {
        const qint64 at = r.offset();
        const quint8 shape = r.u8();
        const quint16 part = r.u16();
        if (shape >= kMouthShapeCount)
            fail(LoadErrorCode::BadValue, QStringLiteral("unknown mouth shape %1").arg(shape), at);
        if (seen.contains(shape))
            fail(LoadErrorCode::BadValue, QStringLiteral("mouth shape %1 appears twice").arg(shape), at);
        seen.insert(shape);
        // A part index must exist unless it is the no-part marker. The offset at + 1 skips the
        // shape byte and points at the index itself.
        if (part != format::kNoPart && part >= m_data.parts.size())
            fail(LoadErrorCode::DanglingReference,
                 QStringLiteral("mouth shape %1 names part %2 of %3").arg(shape).arg(part).arg(m_data.parts.size()), at + 1);
        m_data.mouthParts[shape] = part == format::kNoPart ? -1 : int(part);
    }
    // Catches both a closed mouth that was not listed and one listed without a part, as either
    // leaves -1. Drawing falls back to the closed mouth for shapes that have no part, so this one
    // must exist.
    if (m_data.mouthParts[int(MouthShape::Closed)] < 0)
        fail(LoadErrorCode::DanglingReference, QStringLiteral("the mouth table has no closed mouth"), r.offset());
    r.expectEnd("the MOUT chunk");
}

// Reads one placement and adds its drawing cost to the frame's running sum. The part index is
// checked before it is used to look up m_partCost.
void CharacterParser::readPlacement(ByteReader& r, Placement& p, DrawCost& cost)
{
    const qint64 at = r.offset();
    p.part = r.u16();
    if (p.part == format::kMouthSlot) {
        // Keeps the position of the first mouth slot only, for the message in checkReferences.
        if (!m_usesMouthSlot)
            m_firstMouthSlotAt = at;
        m_usesMouthSlot = true;
        // The two maxima are taken separately and may come from different mouths: costs of 30 ops
        // with 0 stroked and 10 with 10 stroked give 30 and 10. The frame then stays within its
        // limits whichever mouth is shown.
        DrawCost dearest; // a mouth slot costs what its dearest mouth costs
        for (int part : m_data.mouthParts)
            if (part >= 0) {
                dearest.ops = qMax(dearest.ops, m_partCost[part].ops);
                dearest.strokedOps = qMax(dearest.strokedOps, m_partCost[part].strokedOps);
            }
        cost.ops += dearest.ops;
        cost.strokedOps += dearest.strokedOps;
    } else if (p.part >= m_data.parts.size()) {
        fail(LoadErrorCode::DanglingReference,
             QStringLiteral("a placement names part %1 of %2").arg(p.part).arg(m_data.parts.size()), at);
    } else {
        cost.ops += m_partCost[p.part].ops;
        cost.strokedOps += m_partCost[p.part].strokedOps;
    }
    const float linear = format::kMaxLinear;
    p.m11 = number(r, -linear, linear, "a placement matrix entry");
    p.m12 = number(r, -linear, linear, "a placement matrix entry");
    p.m21 = number(r, -linear, linear, "a placement matrix entry");
    p.m22 = number(r, -linear, linear, "a placement matrix entry");
    p.dx = number(r, -format::kMaxTranslation, format::kMaxTranslation, "a placement offset");
    p.dy = number(r, -format::kMaxTranslation, format::kMaxTranslation, "a placement offset");
    p.opacity = number(r, 0, 1, "a placement opacity");
}

// Reads the animations with their frames and placements, and fills m_animationIndex for the state
// table and the return names. Limits are checked at three levels: per list, over the whole file,
// and by what one frame draws.
void CharacterParser::readAnimations()
{
    ByteReader r = chunkReader(format::kTagAnimations, "animations");
    const int animations = count(r, true, 1, format::kMaxAnimations, "animations");
    r.requireRoomFor(animations, 7, "animations");
    m_data.animations.reserve(animations);
    for (int i = 0; i < animations; ++i) {
        AnimationData a;
        qint64 at = r.offset();
        a.name = identifier(r, "an animation name");
        if (m_animationIndex.contains(a.name.toLower()))
            fail(LoadErrorCode::DuplicateName, QStringLiteral("animation \"%1\" appears twice").arg(a.name), at);
        m_animationIndex.insert(a.name.toLower(), i);
        at = r.offset();
        const quint8 flags = r.u8();
        // Only bit 0 has a meaning; a file with another bit set is refused rather than read with
        // that bit ignored.
        if (flags > 1)
            fail(LoadErrorCode::BadValue, QStringLiteral("unknown animation flags 0x%1").arg(flags, 0, 16), at);
        a.loops = flags & 1;
        // The name may belong to an animation further on in the file, so whether it exists is left
        // to checkReferences.
        a.returnAnimation = identifier(r, "a return animation name", true);
        const int frames = count(r, true, 1, format::kMaxFramesPerAnimation, "frames in an animation");
        m_totalFrames += frames;
        if (m_totalFrames > format::kMaxTotalFrames)
            fail(LoadErrorCode::LimitExceeded,
                 QStringLiteral("more than %1 frames in all").arg(format::kMaxTotalFrames), r.offset());
        // A frame has at least its duration and its placement count, 2 bytes each.
        r.requireRoomFor(frames, 4, "frames");
        a.frames.resize(frames);
        for (FrameData& f : a.frames) {
            // Marks the start of the frame. The cost checks below report this position too, as the
            // excess belongs to the frame and not to one placement.
            at = r.offset();
            f.durationMs = r.u16();
            if (f.durationMs < format::kMinFrameDurationMs || f.durationMs > format::kMaxFrameDurationMs)
                fail(LoadErrorCode::BadNumber,
                     QStringLiteral("a frame lasts %1 ms, %2 to %3 allowed")
                         .arg(f.durationMs).arg(format::kMinFrameDurationMs).arg(format::kMaxFrameDurationMs),
                     at);
            const int placements = count(r, true, 0, format::kMaxPlacementsPerFrame, "placements in a frame");
            m_totalPlacements += placements;
            if (m_totalPlacements > format::kMaxTotalPlacements)
                fail(LoadErrorCode::LimitExceeded,
                     QStringLiteral("more than %1 placements in all").arg(format::kMaxTotalPlacements), r.offset());
            // A placement has a fixed size: 2 bytes for the part and 7 floats of 4 bytes, 30 in
            // all. Change this number along with readPlacement.
            r.requireRoomFor(placements, 30, "placements");
            f.placements.resize(placements);
            // Starts afresh for each frame. The sum fits an int with room to spare: 128 placements
            // of a part with 64 * 1024 operations make 8388608.
            DrawCost cost;
            for (Placement& p : f.placements)
                readPlacement(r, p, cost);
            if (cost.ops > format::kMaxOpsDrawnPerFrame)
                fail(LoadErrorCode::LimitExceeded,
                     QStringLiteral("a frame draws %1 path operations, at most %2 allowed")
                         .arg(cost.ops).arg(format::kMaxOpsDrawnPerFrame),
                     at);
            // Outlined operations have a much lower limit of their own, so a frame with 1000
            // operations passes if they are filled but fails if they are outlined.
            if (cost.strokedOps > format::kMaxStrokedOpsDrawnPerFrame)
                fail(LoadErrorCode::LimitExceeded,
                     QStringLiteral("a frame outlines %1 path operations, at most %2 allowed")
                         .arg(cost.strokedOps).arg(format::kMaxStrokedOpsDrawnPerFrame),
                     at);
        }
        m_data.animations.append(std::move(a));
    }
    r.expectEnd("the ANIM chunk");
}

void CharacterParser::readStates()
{
    ByteReader r = chunkReader(format::kTagStates, "state table");
    // The count must be exactly kStateCount. As unknown and repeated states are refused below,
    // each state ends up with one entry, though the entries keep the file's order and cannot be
    // indexed by state.
    const int entries = count(r, false, kStateCount, kStateCount, "state table entries");
    QSet<int> seen;
    for (int i = 0; i < entries; ++i) {
        qint64 at = r.offset();
        const quint8 state = r.u8();
        if (state >= kStateCount)
            fail(LoadErrorCode::BadValue, QStringLiteral("unknown state %1").arg(state), at);
        if (seen.contains(state))
            fail(LoadErrorCode::BadValue, QStringLiteral("state %1 appears twice").arg(stateName(State(state))), at);
        seen.insert(state);
        StateEntry entry;
        entry.state = State(state);
        const int names = count(r, false, 1, format::kMaxAnimationsPerState, "animations for a state");
        for (int n = 0; n < names; ++n) {
            at = r.offset();
            const QString name = identifier(r, "a state's animation name");
            if (!m_animationIndex.contains(name.toLower()))
                fail(LoadErrorCode::DanglingReference,
                     QStringLiteral("state %1 names animation \"%2\", which does not exist")
                         .arg(stateName(entry.state), name),
                     at);
            // Stores the name as the state table spells it, which may differ in case from the
            // animation's own name, so later lookups must ignore case as well.
            entry.animations.append(name);
        }
        m_data.states.append(std::move(entry));
    }
    r.expectEnd("the STAT chunk");
}

// Checks what could not be settled while reading. A return animation may come later in the file or
// be the animation itself; its position was not kept, so the message names the animation and the
// offset is -1.
void CharacterParser::checkReferences()
{
    for (const AnimationData& a : std::as_const(m_data.animations))
        if (!a.returnAnimation.isEmpty() && !m_animationIndex.contains(a.returnAnimation.toLower()))
            fail(LoadErrorCode::DanglingReference,
                 QStringLiteral("animation \"%1\" returns through \"%2\", which does not exist").arg(a.name, a.returnAnimation),
                 -1);
    // Without a table the slots were costed as nothing, so this check is also what keeps those
    // frame costs from being accepted.
    if (m_usesMouthSlot && !m_data.hasMouthTable)
        fail(LoadErrorCode::DanglingReference, QStringLiteral("a frame has a mouth slot but there is no mouth table"),
             m_firstMouthSlotAt);
}

} // namespace agentchar
