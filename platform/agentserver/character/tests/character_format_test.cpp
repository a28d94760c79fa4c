// The character file reader: a good file loads and draws; every kind of broken file fails with
// its own error and never crashes.
#include "character/bytewriter.h"
#include "character/character.h"
#include "character/characterformat.h"
#include "character/characterwriter.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

using namespace agentchar;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Fills v from the front and leaves the rest as PathOp sets it. The list must not be longer than
// v.
PathOp op(PathOpKind kind, std::initializer_list<float> values)
{
    PathOp o;
    o.kind = kind;
    int i = 0;
    for (float v : values)
        o.v[i++] = v;
    return o;
}

Shape disc(float cx, float cy, float r, quint32 argb)
{
    Shape s;
    s.fill.kind = PaintKind::Solid;
    s.fill.argb = argb;
    s.ops = {op(PathOpKind::Ellipse, {cx, cy, r, r})};
    return s;
}

// 1, 0, 0, 1 is the identity matrix, so by default the part is drawn where its own coordinates put
// it.
Placement at(quint16 part, float dx = 0, float dy = 0, float opacity = 1)
{
    return Placement{part, 1, 0, 0, 1, dx, dy, opacity};
}

// A small character: a face with a gradient, a closed and an open mouth, two animations.
CharacterData sample()
{
    CharacterData d;
    d.name = QStringLiteral("Pip");
    d.description = QStringLiteral("A round test face.\nSecond line.");
    // Width and height differ, so that a mix-up of the two shows in the size checks.
    d.width = 48;
    d.height = 40;

    Shape face = disc(24, 20, 14, 0xffffcc00);
    face.fill.kind = PaintKind::Radial;
    // Centre (20, 16), radius 16 and the focal point on the centre;
    // CurvesStaySmoothAtEveryPixelRatio repeats these numbers by hand and must change with them.
    face.fill.geometry = {20, 16, 16, 20, 16};
    face.fill.stops = {{0, 0xffffee88}, {1, 0xffdd8800}};
    face.stroked = true;
    face.strokeArgb = 0xff664400;
    face.strokeWidth = 1.5f;
    Shape smile;
    smile.stroked = true;
    smile.strokeArgb = 0xff000000;
    smile.strokeWidth = 1.2f;
    smile.ops = {op(PathOpKind::MoveTo, {18, 24}), op(PathOpKind::QuadTo, {24, 29, 30, 24})};
    Shape open = disc(24, 26, 4, 0xff880000);
    Shape triangle;
    triangle.fill.kind = PaintKind::Linear;
    triangle.fill.geometry = {0, 0, 10, 10};
    triangle.fill.stops = {{0, 0xff0000ff}, {0.5f, 0xff00ff00}, {1, 0xffff0000}};
    triangle.ops = {op(PathOpKind::MoveTo, {2, 2}), op(PathOpKind::LineTo, {10, 2}),
                    op(PathOpKind::CubicTo, {10, 6, 8, 10, 2, 10}), op(PathOpKind::Close, {})};
    // The order gives the part numbers used below and by the broken files: face 0, smile 1, open
    // mouth 2, hat 3. Four parts also make 4 the first number that leads nowhere.
    d.parts = {{"face", {face}}, {"smile", {smile}}, {"open", {open}}, {"hat", {triangle}}};
    d.hasMouthTable = true;
    // Closed is the smile and OpenWide the open mouth; the three -1 shapes have no part, which
    // lets a test watch the fallback to the closed mouth.
    d.mouthParts = {1, -1, -1, 2, -1};

    AnimationData wave{"Wave", false, "Rest", {}};
    // Frames last 40, 50 and 60 ms, 150 in all, and each moves the face and the mouth one pixel
    // further right while the hat stays.
    for (int i = 0; i < 3; ++i)
        wave.frames.append({quint16(40 + i * 10), {at(0, float(i)), at(format::kMouthSlot, float(i)), at(3)}});
    // Has no hat, so that only the face and the mouth need to be redrawn by hand in the curve
    // test.
    AnimationData rest{"Rest", true, {}, {{66, {at(0), at(format::kMouthSlot)}}}};
    // Both parts share the opacity 0.5, which the group fading test relies on; the open mouth is
    // lifted by 6 to lie at (24, 20). The second frame has no placements, which is valid.
    AnimationData fade{"Fade", false, {}, {{50, {at(0, 0, 0, 0.5f), at(2, 0, -6, 0.5f)}}, {50, {}}}};
    d.animations = {wave, rest, fade};
    // A file must list all the states. Idling gets two animations, one of them spelled in lower
    // case, as names are matched without regard to case.
    for (int s = 0; s < kStateCount; ++s)
        d.states.append({State(s), s == int(State::Idling) ? QStringList{"Rest", "wave"} : QStringList{"Wave"}});
    return d;
}

struct Loaded {
    std::shared_ptr<const Character> character;
    LoadError error;
};

Loaded load(const QByteArray& bytes)
{
    Loaded l;
    l.character = loadCharacterFromBytes(bytes, &l.error);
    return l;
}

// Numbers are stored lowest byte first. Going through quint8 matters because char may be signed:
// 0xff would otherwise widen to 0xffffffff and spoil the upper bytes.
quint32 readU32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

// Overwrites four bytes in place, lowest first, so the length of the file and the offsets after it
// stay as they were.
void patchU32(QByteArray& b, int at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(quint8(v >> (8 * i)));
}

// Where a chunk's data starts, from the chunk table.
int chunkOffset(const QByteArray& file, quint32 tag)
{
    // The chunk count lies at 16: 8 bytes of magic, 4 of version and 4 of file size come before
    // it.
    const quint32 count = readU32(file, 16);
    for (quint32 i = 0; i < count; ++i) {
        // An entry is tag, offset and size, 4 bytes each, so the offset lies 4 bytes into it.
        const int entry = format::kHeaderSize + int(i) * format::kChunkEntrySize;
        if (readU32(file, entry) == tag)
            return int(readU32(file, entry + 4));
    }
    return -1;
}

int alpha(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

TEST(CharacterFormat, GoodFileLoadsWithEverythingInIt)
{
    const Loaded l = load(CharacterWriter::encode(sample()));
    ASSERT_TRUE(l.character) << l.error.message.toStdString();
    EXPECT_TRUE(l.error.ok());
    const Character& c = *l.character;
    EXPECT_EQ(c.name(), "Pip");
    EXPECT_EQ(c.description(), "A round test face.\nSecond line.");
    EXPECT_EQ(c.frameSize(), QSize(48, 40));
    EXPECT_EQ(c.animationNames(), QStringList({"Wave", "Rest", "Fade"}));
    EXPECT_TRUE(c.hasAnimation("wAVE"));
    EXPECT_FALSE(c.hasAnimation("Jump"));

    const AnimationInfo* wave = c.animation("wave");
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->name, "Wave");
    EXPECT_FALSE(wave->loops);
    EXPECT_EQ(wave->returnAnimation, "Rest");
    ASSERT_EQ(wave->frames.size(), 3);
    EXPECT_EQ(wave->frames[2].durationMs, 60);
    EXPECT_TRUE(wave->frames[0].hasMouth);
    EXPECT_EQ(wave->totalDurationMs(), 150);
    EXPECT_TRUE(c.animation("Rest")->loops);
    // hasMouth tells of frames that use the mouth slot; this one places the open mouth by its part
    // number, which does not count.
    EXPECT_FALSE(c.animation("Fade")->frames[0].hasMouth);

    EXPECT_EQ(c.stateAnimation(State::Showing), "Wave");
    EXPECT_EQ(c.stateAnimations(State::Idling), QStringList({"Rest", "wave"}));
    EXPECT_TRUE(c.hasMouth());
}

TEST(CharacterFormat, FramesDrawOnTransparentGroundAndMouthFollowsTheSpeaker)
{
    const auto c = load(CharacterWriter::encode(sample())).character;
    ASSERT_TRUE(c);
    const QImage closed = c->renderFrame("Wave", 0);
    ASSERT_FALSE(closed.isNull());
    EXPECT_EQ(closed.size(), QSize(48, 40));
    EXPECT_EQ(closed.format(), QImage::Format_ARGB32_Premultiplied);
    // 8 pixels above the centre of a face of radius 14, so fully covered; the next two points lie
    // outside the parts.
    EXPECT_EQ(alpha(closed, 24, 12), 255);
    EXPECT_EQ(alpha(closed, 47, 39), 0);
    EXPECT_EQ(alpha(closed, 40, 5), 0);
    EXPECT_EQ(alpha(closed, 5, 5), 255); // the linear-gradient triangle

    // OpenWide has a part; Round has none and falls back to the closed mouth.
    const QImage wide = c->renderFrame("Wave", 0, MouthShape::OpenWide);
    EXPECT_NE(wide, closed);
    // One pixel below the centre of the open mouth, whose radius is 4: the colour is its own 0x88,
    // not the face's.
    EXPECT_EQ(qRed(wide.pixel(24, 27)), 0x88);
    EXPECT_EQ(c->renderFrame("Wave", 0, MouthShape::Round), closed);

    const QImage sharp = c->renderFrame("Wave", 0, MouthShape::Closed, 2.0);
    // Twice 48 x 40: the ratio enlarges the bitmap and is also noted in the image, so a painter
    // still takes it as 48 x 40.
    EXPECT_EQ(sharp.size(), QSize(96, 80));
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);

    // Requests that cannot be met give a null image and no crash: an unknown name, a frame outside
    // 0 to 2, and a pixel ratio that is 0 or not a number.
    EXPECT_TRUE(c->renderFrame("Jump", 0).isNull());
    EXPECT_TRUE(c->renderFrame("Wave", 3).isNull());
    EXPECT_TRUE(c->renderFrame("Wave", -1).isNull());
    EXPECT_TRUE(c->renderFrame("Wave", 0, MouthShape::Closed, 0).isNull());
    EXPECT_TRUE(c->renderFrame("Wave", 0, MouthShape::Closed, std::nan("")).isNull());

    // An empty frame is all transparent.
    const QImage empty = c->renderFrame("Fade", 1);
    // A null image has no pixels, so without this check the loops would pass without looking at
    // one.
    ASSERT_FALSE(empty.isNull());
    for (int y = 0; y < empty.height(); ++y)
        for (int x = 0; x < empty.width(); ++x)
            ASSERT_EQ(alpha(empty, x, y), 0);
}

// Parts are drawn from straight segments prepared when the character loads; at every pixel ratio
// they must follow the curves as closely as Qt drawing the curves itself does.
TEST(CharacterFormat, CurvesStaySmoothAtEveryPixelRatio)
{
    const auto c = load(CharacterWriter::encode(sample())).character;
    ASSERT_TRUE(c);
    // Coming back to 1.0 at the end checks that drawing at the larger ratios leaves nothing behind
    // that harms a later frame.
    for (const qreal ratio : {1.0, 2.0, 4.0, 1.0}) {
        QImage expected(QSize(48, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        QPainter p(&expected);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        QPainterPath face;
        face.addEllipse(QPointF(24, 20), 14, 14);
        QRadialGradient shade(QPointF(20, 16), 16, QPointF(20, 16));
        shade.setStops({{0, QColor(0xffffee88)}, {1, QColor(0xffdd8800)}});
        p.fillPath(face, shade);
        p.strokePath(face, QPen(QColor(0xff664400), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath smile(QPointF(18, 24));
        smile.quadTo(24, 29, 30, 24);
        p.strokePath(smile, QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.end();

        const QImage drawn = c->renderFrame("Rest", 0, MouthShape::Closed, ratio);
        ASSERT_EQ(drawn.size(), expected.size());
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
                // The largest difference in one channel of one pixel counts, not an average, which
                // would hide a kink in a few edge pixels.
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                  std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        // 32 of 255, about an eighth, leaves room for edge pixels that are smoothed a little
        // differently.
        EXPECT_LE(worst, 32) << "at pixel ratio " << ratio;
    }
}

TEST(CharacterFormat, PartsFadingTogetherFadeAsOneGroup)
{
    const auto c = load(CharacterWriter::encode(sample())).character;
    ASSERT_TRUE(c);
    const QImage fade = c->renderFrame("Fade", 0);
    // Where the two half-transparent parts overlap, the result is half transparent, not 3/4.
    EXPECT_NEAR(alpha(fade, 24, 20), 128, 2);
    // 6 above the centre of the lifted mouth, whose radius is 4, so the face stands alone here and
    // must come out equally faded.
    EXPECT_NEAR(alpha(fade, 24, 14), 128, 2);
}

TEST(CharacterFormat, NewerMinorVersionAndUnknownChunksLoad)
{
    QList<Chunk> chunks = CharacterWriter::chunks(sample());
    // Put second, so that the table entries and data of the chunks after it move back: the reader
    // has to go by tag, not by position.
    chunks.insert(1, Chunk{format::tag("XTRA"), QByteArray("for a later reader")});
    const Loaded l = load(CharacterWriter::assemble(chunks, format::kVersionMajor, format::kVersionMinor + 3));
    EXPECT_TRUE(l.character) << l.error.message.toStdString();
}

TEST(CharacterFormat, TruncatedAtEverySixteenthFails)
{
    const QByteArray good = CharacterWriter::encode(sample());
    for (int k = 0; k < 16; ++k) {
        // The header still announces the full size, so a cut file is Truncated. With k = 0 nothing
        // is left, not even the magic, and that is BadMagic.
        const QByteArray cut = good.left(good.size() * k / 16);
        const Loaded l = load(cut);
        EXPECT_FALSE(l.character) << "cut at " << k << "/16";
        EXPECT_EQ(l.error.code, k == 0 ? LoadErrorCode::BadMagic : LoadErrorCode::Truncated)
            << k << "/16: " << loadErrorCodeName(l.error.code).toStdString();
        EXPECT_FALSE(l.error.message.isEmpty());
    }
}

// make runs when its turn comes, so each case starts from fresh data and cannot spoil the next.
struct BrokenFile {
    const char* what;
    std::function<QByteArray()> make;
    LoadErrorCode expected;
};

// For faults in the content: the change comes before encoding, so the table's sizes and offsets
// fit the changed data and the reader gets as far as the fault.
QByteArray encodeWith(const std::function<void(CharacterData&)>& change)
{
    CharacterData d = sample();
    change(d);
    return CharacterWriter::encode(d);
}

// For faults in the bytes: the change comes after encoding, and the header and table are not
// brought up to date, so an added byte no longer fits the stored file size.
QByteArray patched(const std::function<void(QByteArray&)>& change)
{
    QByteArray b = CharacterWriter::encode(sample());
    change(b);
    return b;
}

// For faults in the set of chunks: assemble() runs after the change and makes a matching table, so
// a chunk can be missing, doubled or too long in a file whose sizes add up.
QByteArray withChunks(const std::function<void(QList<Chunk>&)>& change)
{
    QList<Chunk> chunks = CharacterWriter::chunks(sample());
    change(chunks);
    return CharacterWriter::assemble(chunks, format::kVersionMajor, format::kVersionMinor);
}

// Has exactly ops operations, the MoveTo included, hence the loop from 1. The coordinates stay
// within 39 and 6, so the count is the one thing that can break a limit.
Shape longShape(int ops)
{
    Shape s = disc(10, 10, 5, 0xff000000);
    s.ops.clear();
    s.ops.append(op(PathOpKind::MoveTo, {0, 0}));
    for (int i = 1; i < ops; ++i)
        s.ops.append(op(PathOpKind::LineTo, {float(i % 40), float(i % 7)}));
    return s;
}

const QList<BrokenFile>& brokenFiles()
{
    using C = LoadErrorCode;
    // A case aims at one rule; since the reader stops at the first fault, a second one met earlier
    // would change the reported code. Many limits are passed by just one, as with 257 animations,
    // 513 frames or 129 placements. The list is built once, at the first call.
    static const QList<BrokenFile> cases{
        // Not a character file at all, or not this version of one.
        {"wrong magic", [] { return patched([](QByteArray& b) { b[1] = 'X'; }); }, C::BadMagic},
        {"a PNG file", [] { return QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16); }, C::BadMagic},
        {"major version 2", [] { return CharacterWriter::assemble(CharacterWriter::chunks(sample()), 2, 0); },
         C::UnsupportedVersion},
        {"major version 0", [] { return CharacterWriter::assemble(CharacterWriter::chunks(sample()), 0, 9); },
         C::UnsupportedVersion},
        // Header and chunk table.
        {"file shorter than it says", [] { return patched([](QByteArray& b) { patchU32(b, 12, b.size() + 1); }); },
         C::Truncated},
        {"a byte after the end", [] { return patched([](QByteArray& b) { b.append('\0'); }); }, C::TrailingData},
        {"17 chunks", [] { return patched([](QByteArray& b) { patchU32(b, 16, 17); }); }, C::LimitExceeded},
        {"no chunks", [] { return patched([](QByteArray& b) { patchU32(b, 16, 0); }); }, C::LimitExceeded},
        {"chunk beyond the file",
         [] { return patched([](QByteArray& b) { patchU32(b, format::kHeaderSize + 4, 0xfffffff0u); }); },
         C::BadChunkTable},
        {"chunk inside the table", [] { return patched([](QByteArray& b) { patchU32(b, format::kHeaderSize + 4, 4); }); },
         C::BadChunkTable},
        {"overlapping chunks",
         [] {
             return patched([](QByteArray& b) {
                 const int second = format::kHeaderSize + format::kChunkEntrySize;
                 // One byte earlier, the second chunk begins on the last byte of the first. It
                 // still lies inside the file, so the overlap is what must be noticed.
                 patchU32(b, second + 4, readU32(b, second + 4) - 1);
             });
         },
         C::BadChunkTable},
        {"chunk listed twice", [] { return withChunks([](QList<Chunk>& c) { c.append(c[0]); }); }, C::BadChunkTable},
        {"no state table", [] { return withChunks([](QList<Chunk>& c) { c.removeLast(); }); }, C::MissingChunk},
        {"no part library", [] { return withChunks([](QList<Chunk>& c) { c.removeAt(1); }); }, C::MissingChunk},
        {"bytes after a chunk's data",
         [] { return withChunks([](QList<Chunk>& c) { c[0].data.append("zz"); }); }, C::TrailingData},
        // Counts and lengths above the limits.
        {"257 animations",
         [] {
             return encodeWith([](CharacterData& d) {
                 // The sample has three, so A3 to A256 are added; the names differ, or
                 // DuplicateName could come first.
                 while (d.animations.size() < 257)
                     d.animations.append({QStringLiteral("A%1").arg(d.animations.size()), false, {}, {{50, {}}}});
             });
         },
         C::LimitExceeded},
        {"513 frames",
         [] { return encodeWith([](CharacterData& d) { d.animations[1].frames.resize(513, d.animations[1].frames[0]); }); },
         C::LimitExceeded},
        {"129 placements",
         [] { return encodeWith([](CharacterData& d) { d.animations[1].frames[0].placements.resize(129, at(0)); }); },
         C::LimitExceeded},
        {"part count 65535",
         [] { return patched([](QByteArray& b) { const int p = chunkOffset(b, format::kTagParts); b[p] = b[p + 1] = char(0xff); }); },
         C::LimitExceeded},
        {"part count larger than the data",
         [] { return patched([](QByteArray& b) { const int p = chunkOffset(b, format::kTagParts); b[p] = char(0xf4); b[p + 1] = 1; }); },
         C::Truncated},
        {"65-byte name", [] { return encodeWith([](CharacterData& d) { d.name = QString(65, 'n'); }); }, C::LimitExceeded},
        {"1025 operations in a shape",
         [] { return encodeWith([](CharacterData& d) { d.parts[3].shapes = {longShape(1025)}; }); }, C::LimitExceeded},
        {"65 shapes in a part",
         [] { return encodeWith([](CharacterData& d) { d.parts[0].shapes.resize(65, d.parts[0].shapes[0]); }); },
         C::LimitExceeded},
        {"more operations in all than allowed",
         [] {
             return encodeWith([](CharacterData& d) {
                 // 65 x 1024 = 66,560 operations. A single shape may have 1024, so the shapes pass
                 // one by one and the sum is refused.
                 for (int i = 0; i < 65; ++i)
                     d.parts.append({QStringLiteral("long%1").arg(i), {longShape(1024)}});
             });
         },
         C::LimitExceeded},
        {"a frame that draws too much",
         [] {
             return encodeWith([](CharacterData& d) {
                 d.parts[3].shapes = {longShape(1024)};
                 // Two placements are there already, so 18 hats are added: 18 x 1024 = 18,432
                 // operations, with far fewer than the 128 placements allowed.
                 d.animations[1].frames[0].placements.resize(20, at(3));
             });
         },
         C::LimitExceeded},
        {"a frame that outlines too much",
         [] {
             return encodeWith([](CharacterData& d) {
                 // Two outlined copies make 800 stroked operations. As plain fills these would
                 // pass: FileAtTheLimitsDraws fills 3 x 1024 in one frame.
                 Shape outlined = longShape(400);
                 outlined.stroked = true;
                 outlined.strokeWidth = 1;
                 d.parts[3].shapes = {outlined};
                 d.animations[1].frames[0].placements.append({at(3), at(3)});
             });
         },
         C::LimitExceeded},
        {"9 gradient stops",
         [] { return encodeWith([](CharacterData& d) { d.parts[0].shapes[0].fill.stops.resize(9, {1, 0}); }); },
         C::LimitExceeded},
        {"frame 8 pixels wide", [] { return encodeWith([](CharacterData& d) { d.width = 8; }); }, C::BadNumber},
        {"frame of 0 ms", [] { return encodeWith([](CharacterData& d) { d.animations[0].frames[0].durationMs = 0; }); },
         C::BadNumber},
        // References that lead nowhere.
        {"placement of part 4 of 4",
         [] { return encodeWith([](CharacterData& d) { d.animations[0].frames[1].placements[0].part = 4; }); },
         C::DanglingReference},
        {"state naming a missing animation",
         [] { return encodeWith([](CharacterData& d) { d.states[int(State::Hiding)].animations = {"Vanish"}; }); },
         C::DanglingReference},
        {"return to a missing animation",
         [] { return encodeWith([](CharacterData& d) { d.animations[0].returnAnimation = "Home"; }); },
         C::DanglingReference},
        {"mouth table naming part 9", [] { return encodeWith([](CharacterData& d) { d.mouthParts[4] = 9; }); },
         C::DanglingReference},
        {"mouth table without a closed mouth", [] { return encodeWith([](CharacterData& d) { d.mouthParts[0] = -1; }); },
         C::DanglingReference},
        {"mouth slot without a mouth table", [] { return encodeWith([](CharacterData& d) { d.hasMouthTable = false; }); },
         C::DanglingReference},
        {"a state left out", [] { return encodeWith([](CharacterData& d) { d.states.removeLast(); }); }, C::BadValue},
        {"a state twice",
         [] { return encodeWith([](CharacterData& d) { d.states[1].state = State::Showing; }); }, C::BadValue},
        // Numbers.
        {"NaN in a placement", [] { return encodeWith([](CharacterData& d) { d.animations[0].frames[2].placements[1].m11 = kNaN; }); },
         C::BadNumber},
        {"infinite path coordinate",
         [] { return encodeWith([](CharacterData& d) { d.parts[1].shapes[0].ops[1].v[3] = kInf; }); }, C::BadNumber},
        {"minus infinite opacity",
         [] { return encodeWith([](CharacterData& d) { d.animations[2].frames[0].placements[0].opacity = -kInf; }); },
         C::BadNumber},
        {"NaN gradient stop", [] { return encodeWith([](CharacterData& d) { d.parts[0].shapes[0].fill.stops[1].position = kNaN; }); },
         C::BadNumber},
        {"NaN stroke width", [] { return encodeWith([](CharacterData& d) { d.parts[0].shapes[0].strokeWidth = kNaN; }); },
         C::BadNumber},
        {"opacity 1.5", [] { return encodeWith([](CharacterData& d) { d.animations[2].frames[0].placements[0].opacity = 1.5f; }); },
         C::BadNumber},
        {"coordinate 600", [] { return encodeWith([](CharacterData& d) { d.parts[2].shapes[0].ops[0].v[0] = 600; }); },
         C::BadNumber},
        {"scale 5", [] { return encodeWith([](CharacterData& d) { d.animations[1].frames[0].placements[0].m22 = 5; }); },
         C::BadNumber},
        {"ellipse of radius 0", [] { return encodeWith([](CharacterData& d) { d.parts[2].shapes[0].ops[0].v[2] = 0; }); },
         C::BadNumber},
        // Unknown kinds and broken order.
        {"unknown path operation",
         [] { return encodeWith([](CharacterData& d) { d.parts[1].shapes[0].ops[1].kind = PathOpKind(9); }); }, C::BadValue},
        {"unknown paint", [] { return encodeWith([](CharacterData& d) { d.parts[2].shapes[0].fill.kind = PaintKind(7); }); },
         C::BadValue},
        {"line without a start",
         [] { return encodeWith([](CharacterData& d) { d.parts[1].shapes[0].ops.removeFirst(); }); }, C::BadValue},
        {"gradient stops out of order",
         [] { return encodeWith([](CharacterData& d) { d.parts[3].shapes[0].fill.stops[1].position = 0.9f; d.parts[3].shapes[0].fill.stops[2].position = 0.2f; }); },
         C::BadValue},
        {"animation with no frames", [] { return encodeWith([](CharacterData& d) { d.animations[1].frames.clear(); }); },
         C::BadValue},
        // Names.
        {"two animations differing only in case",
         [] { return encodeWith([](CharacterData& d) { d.animations[2].name = "REST"; }); }, C::DuplicateName},
        {"two parts of one id", [] { return encodeWith([](CharacterData& d) { d.parts[2].id = "Face"; }); }, C::DuplicateName},
        {"animation name with a space",
         [] { return encodeWith([](CharacterData& d) { d.animations[2].name = "Fade Out"; }); }, C::BadString},
        {"empty part id", [] { return encodeWith([](CharacterData& d) { d.parts[2].id.clear(); }); }, C::BadString},
        {"invalid UTF-8 in the description",
         [] {
             return withChunks([](QList<Chunk>& c) {
                 // Written by hand, in the field order of infoChunk(), as a QString turned into
                 // UTF-8 would not give these bytes.
                 ByteWriter w;
                 w.string("Pip");
                 w.u16(3);
                 // 0xc3 opens a two-byte character and needs a byte from 0x80 to 0xbf next; 0x28
                 // is a plain bracket. The 3 before it is the length in bytes.
                 w.bytes(QByteArray("a\xc3\x28", 3));
                 w.u16(48);
                 w.u16(40);
                 c[0].data = w.data();
             });
         },
         C::BadString},
        {"control character in the name", [] { return encodeWith([](CharacterData& d) { d.name = "P\x07p"; }); },
         C::BadString},
    };
    return cases;
}

TEST(CharacterFormat, EveryKindOfBrokenFileFailsWithItsError)
{
    for (const BrokenFile& c : brokenFiles()) {
        SCOPED_TRACE(c.what);
        const Loaded l = load(c.make());
        EXPECT_FALSE(l.character);
        EXPECT_EQ(l.error.code, c.expected) << "got " << loadErrorCodeName(l.error.code).toStdString() << ": "
                                            << l.error.message.toStdString();
        EXPECT_FALSE(l.error.message.isEmpty());
    }
}

TEST(CharacterFormat, RandomDamageNeverCrashes)
{
    const QByteArray good = CharacterWriter::encode(sample());
    // The fixed seed makes the rounds the same each time, so a failing round can be repeated.
    std::mt19937 random(20240601);
    int failures = 0;
    for (int round = 0; round < 4000; ++round) {
        QByteArray b = good;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits; ++e) {
            // b must not be empty, or the remainder divides by zero; the check after the edits
            // sees to that.
            const int pos = int(random() % b.size());
            // Two edits keep the length, by a new byte or one flipped bit; two change it, by
            // removing up to 8 bytes or inserting one, which shifts what follows.
            switch (random() % 4) {
            case 0: b[pos] = char(random()); break;
            case 1: b[pos] = char(b[pos] ^ (1 << (random() % 8))); break;
            case 2: b.remove(pos, 1 + int(random() % 8)); break;
            default: b.insert(pos, char(random())); break;
            }
            if (b.isEmpty())
                b = good;
        }
        const Loaded l = load(b);
        if (!l.character) {
            ++failures;
            ASSERT_FALSE(l.error.message.isEmpty());
            ASSERT_NE(l.error.code, LoadErrorCode::None);
        } else {
            // Damage that still loads, such as a changed colour, has to draw too; the open mouth
            // brings in the mouth table.
            for (const QString& name : l.character->animationNames())
                l.character->renderFrame(name, 0, MouthShape::OpenWide);
        }
    }
    EXPECT_GT(failures, 3000); // the reader notices nearly all damage
}

// A file at every limit at once still loads and draws: the largest frame, coordinates, scales,
// offsets and outlines, and the busiest frame allowed, at the largest pixel ratio.
TEST(CharacterFormat, FileAtTheLimitsDraws)
{
    CharacterData d = sample();
    d.width = d.height = format::kMaxFrameSide;
    const float far = format::kMaxCoordinate;
    auto wild = [far](int ops, bool stroked) {
        Shape s = longShape(ops);
        // Starts at 1 to keep the MoveTo, without which the shape would be refused. The curves
        // then jump between opposite limits.
        for (int i = 1; i < s.ops.size(); ++i)
            s.ops[i] = op(PathOpKind::CubicTo, {i % 2 ? far : -far, i % 3 ? -far : far, far, -far, -far, i % 5 ? far : -far});
        s.stroked = stroked;
        s.strokeWidth = format::kMaxStrokeWidth;
        s.strokeArgb = 0x80ff0000;
        s.fill.kind = PaintKind::Radial;
        // The focal point is about 2.8 x far from the centre, outside the circle of radius 2 x
        // far: an odd gradient that the reader accepts.
        s.fill.geometry = {far, -far, 2 * far, -far, far};
        s.fill.stops = {{0, 0xffffffff}, {0, 0x00000000}, {1, 0xff00ff00}};
        return s;
    };
    // Half of the outline budget, as the frame below draws this part twice.
    d.parts.append({"outlined", {wild(format::kMaxStrokedOpsDrawnPerFrame / 2, true)}});
    d.parts.append({"filled", {wild(1024, false)}});
    const quint16 outlined = quint16(d.parts.size() - 2), filled = quint16(d.parts.size() - 1);
    const float m = format::kMaxLinear, t = format::kMaxTranslation;
    FrameData busy{10, {}};
    // Two outlined copies use up the outline budget, and three filled ones add 3072 operations.
    // The opacity rises from 0 to 0.8 in steps of 0.2, as the list grows by one each time.
    for (quint16 part : {outlined, outlined, filled, filled, filled})
        busy.placements.append(Placement{part, -m, m, -m, m, t, -t, busy.placements.size() * 0.2f});
    // The cheap part 2 brings the frame up to the placement limit without going over the drawing
    // budget.
    while (busy.placements.size() < format::kMaxPlacementsPerFrame)
        busy.placements.append(Placement{2, 0, 0, 0, 0, 0, 0, 1}); // degenerate: draws nothing
    d.animations.append({"Busy", false, {}, {busy}});
    const Loaded l = load(CharacterWriter::encode(d));
    ASSERT_TRUE(l.character) << l.error.message.toStdString();
    const QImage image = l.character->renderFrame("Busy", 0, MouthShape::OpenWide, 4.0);
    EXPECT_EQ(image.size(), QSize(2048, 2048));
}

TEST(CharacterFormat, LoadingFromFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    LoadError err;

    EXPECT_FALSE(loadCharacter(dir.filePath("Nobody.acs"), &err));
    EXPECT_EQ(err.code, LoadErrorCode::FileNotFound);
    EXPECT_TRUE(err.message.contains("Nobody.acs"));

    // A directory exists but cannot be read as a file, which is a different error from a missing
    // one.
    EXPECT_FALSE(loadCharacter(dir.path(), &err));
    EXPECT_EQ(err.code, LoadErrorCode::ReadFailed);

    QFile good(dir.filePath("Pip.acs"));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(CharacterWriter::encode(sample()));
    good.close();
    const auto pip = loadCharacter(good.fileName(), &err);
    ASSERT_TRUE(pip) << err.message.toStdString();
    EXPECT_EQ(pip->name(), "Pip");
    // err still held the failure of the call before; a successful load must clear it.
    EXPECT_TRUE(err.ok());

    QFile big(dir.filePath("Big.acs"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(CharacterWriter::encode(sample()));
    // The start is a good character, so only the size, one byte over the limit, can be the reason.
    ASSERT_TRUE(big.resize(format::kMaxFileSize + 1));
    big.close();
    EXPECT_FALSE(loadCharacter(big.fileName(), &err));
    EXPECT_EQ(err.code, LoadErrorCode::FileTooLarge);

    // The bytes also lack the magic, so FileTooLarge shows that the size is checked first.
    EXPECT_FALSE(loadCharacterFromBytes(QByteArray(format::kMaxFileSize + 1, 'x'), &err));
    EXPECT_EQ(err.code, LoadErrorCode::FileTooLarge);

    EXPECT_FALSE(loadCharacterFromBytes(QByteArray("garbage"))); // no error wanted: still no crash
}

} // namespace
