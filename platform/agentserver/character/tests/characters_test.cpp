// The program's three characters, as the build makes them: every animation the program and the
// server play is there, plays smoothly, stays inside the frame, and the three look different.
#include "character/character.h"
#include "character/characterformat.h"
#include "character/characterparser.h"

#include <QFile>
#include <QHash>
#include <QRectF>
#include <QTransform>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace agentchar;

// These names are checked for presence alone, so an animation that the program or the server
// starts to play has to be added here by hand to be covered.
const QStringList kProgramAnimations{"Greet",  "Read",     "Congratulate", "Congratulate_2", "Decline",
                                     "GetAttentionContinued", "Announce", "Pleased", "Acknowledge", "Surprised"};

// Each state is paired with the one animation that stateAnimation() must return for it. Idling has
// several animations, and Idle1_1 is the one it must give.
const QList<QPair<State, QString>> kStateAnimations{
    {State::Showing, "Show"},           {State::Hiding, "Hide"},           {State::Speaking, "Speak"},
    {State::MovingLeft, "MoveLeft"},    {State::MovingRight, "MoveRight"}, {State::MovingUp, "MoveUp"},
    {State::MovingDown, "MoveDown"},    {State::GesturingLeft, "GestureLeft"},
    {State::GesturingRight, "GestureRight"}, {State::GesturingUp, "GestureUp"},
    {State::GesturingDown, "GestureDown"}, {State::Idling, "Idle1_1"},
};

// Returns an empty array when the file cannot be opened, so two unreadable files compare equal. A
// caller that compares contents has to check for emptiness as well.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Loaded once per test program: each character is drawn many times below.
std::shared_ptr<const Character> builtIn(const QString& name)
{
    // A failed load is cached too, as a null pointer: the failure is reported on the first
    // request, and later requests for that name return null silently. Callers therefore check the
    // pointer before using it.
    static QHash<QString, std::shared_ptr<const Character>> cache;
    if (!cache.contains(name)) {
        LoadError err;
        cache[name] = loadCharacter(":/characters/" + name + ".acs", &err);
        if (!cache[name])
            ADD_FAILURE() << name.toStdString() << ": " << err.message.toStdString();
    }
    return cache[name];
}

// The frames are ARGB32 premultiplied; these read their pixels directly.
const QRgb* row(const QImage& image, int y)
{
    // The cast holds only for 32-bit formats, and the pointer is valid only while the image lives
    // and is not changed.
    return reinterpret_cast<const QRgb*>(image.constScanLine(y));
}

// Any alpha above zero on the outermost rows and columns counts as touching, even the faint edge
// of an antialiased shape.
bool transparentBorder(const QImage& image)
{
    const int w = image.width(), h = image.height();
    for (int x = 0; x < w; ++x)
        if (qAlpha(row(image, 0)[x]) || qAlpha(row(image, h - 1)[x]))
            return false;
    for (int y = 0; y < h; ++y)
        if (qAlpha(row(image, y)[0]) || qAlpha(row(image, y)[w - 1]))
            return false;
    return true;
}

// A pixel counts once its alpha is above 128, so soft edges fainter than that are ignored. In a
// 128 by 128 image, 4096 such pixels give 0.25. The image must have at least one pixel.
double coverage(const QImage& image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(row(image, y)[x]) > 128;
    return double(opaque) / (image.width() * image.height());
}

// The share of the figure's pixels that look different in b than in a.
double changed(const QImage& a, const QImage& b)
{
    // The figure is every pixel that is more than half opaque in either image, so a part that
    // moves counts both where it was and where it now is. The loops take their size from a, so b
    // must be at least as large.
    int differ = 0, figure = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* pa = row(a, y);
        const QRgb* pb = row(b, y);
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = pa[x], q = pb[x];
            if (p == q) {
                figure += qAlpha(p) > 128;
                continue;
            }
            if (qAlpha(p) > 128 || qAlpha(q) > 128)
                ++figure;
            // The largest difference in a single channel decides: red 200 against 130 differs by
            // 70 and counts, 200 against 150 does not. This keeps small shifts in antialiasing or
            // shading out of the result.
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            differ += d > 64;
        }
    }
    // With no figure in either image the result is 0, which also avoids dividing by zero.
    return figure ? double(differ) / figure : 0;
}

// The parameter is a character's name. A fatal failure in SetUp() keeps the test body from
// running, which is why the tests use character without checking it.
class CharacterTest : public ::testing::TestWithParam<QString>
{
protected:
    void SetUp() override
    {
        character = builtIn(GetParam());
        ASSERT_TRUE(character);
    }
    std::shared_ptr<const Character> character;
};

TEST_P(CharacterTest, BuiltInCopyIsTheBuiltFile)
{
    EXPECT_EQ(character->name(), GetParam());
    EXPECT_FALSE(character->description().isEmpty());
    const QSize size = character->frameSize();
    EXPECT_TRUE(size.width() >= 128 && size.width() <= 160 && size.height() >= 128 && size.height() <= 160)
        << size.width() << "x" << size.height();
    // The comparison needs the build directory. Without the variable the test is skipped here,
    // after the name, description and size have already been checked.
    const QByteArray binaryDir = qgetenv("KORVELLO_BINARY_DIR");
    if (binaryDir.isEmpty())
        GTEST_SKIP() << "KORVELLO_BINARY_DIR not set";
    const QByteArray built = readAll(QString::fromLocal8Bit(binaryDir) + "/characters/" + GetParam() + ".acs");
    // Without this check, a missing built file and a missing resource would both read as empty and
    // pass as equal.
    EXPECT_FALSE(built.isEmpty());
    EXPECT_EQ(built, readAll(":/characters/" + GetParam() + ".acs"));
}

TEST_P(CharacterTest, HasEveryAnimationTheProgramAndTheServerPlay)
{
    QStringList wanted = kProgramAnimations;
    for (const auto& [state, name] : kStateAnimations)
        wanted << name;
    // The other spellings of names already in the list require the lookup to ignore case. The two
    // further idles are named here because the state table holds only Idle1_1.
    wanted << "pleased" << "surprised" << "greet" << "GREET" << "Idle1_2" << "Idle1_3";
    for (const QString& name : wanted)
        EXPECT_TRUE(character->hasAnimation(name)) << name.toStdString();
}

TEST_P(CharacterTest, StateTableNamesTheStateAnimations)
{
    for (const auto& [state, name] : kStateAnimations)
        EXPECT_EQ(character->stateAnimation(state), name) << stateName(state).toStdString();
    const QStringList idles = character->stateAnimations(State::Idling);
    EXPECT_GE(idles.size(), 3);
    for (const QString& idle : idles)
        EXPECT_TRUE(character->hasAnimation(idle));
}

TEST_P(CharacterTest, EveryAnimationPlaysAtFifteenFramesASecondOrMoreForHalfToTwoAndAHalfSeconds)
{
    for (const QString& name : character->animationNames()) {
        const AnimationInfo* a = character->animation(name);
        // At fifteen frames a second a frame may last 1000 / 15 = 66.7 ms, so 66 is the longest
        // whole number of milliseconds allowed.
        for (const AnimationFrame& f : a->frames)
            ASSERT_LE(f.durationMs, 66) << name.toStdString();
        EXPECT_GE(a->totalDurationMs(), 500) << name.toStdString();
        EXPECT_LE(a->totalDurationMs(), 2500) << name.toStdString();
    }
}

TEST_P(CharacterTest, EveryFrameStaysInsideItsFrame)
{
    for (const QString& name : character->animationNames()) {
        const int frames = int(character->animation(name)->frames.size());
        // The mouth is drawn wide open so that it is held to the border rule along with the rest
        // of the figure. The assertion ends the test at the first frame that touches the edge.
        for (int i = 0; i < frames; ++i)
            ASSERT_TRUE(transparentBorder(character->renderFrame(name, i, MouthShape::OpenWide)))
                << name.toStdString() << " frame " << i << " touches the edge";
    }
}

TEST_P(CharacterTest, FigureStandsOnTransparentGroundAndShowHideStartAndEndInvisible)
{
    // The first idle frame stands for the resting figure. It must fill between 20 and 70 percent
    // of the frame, which catches both a nearly empty picture and a filled background.
    const QImage rest = character->renderFrame(character->stateAnimation(State::Idling), 0);
    EXPECT_GT(coverage(rest), 0.2);
    EXPECT_LT(coverage(rest), 0.7);
    EXPECT_EQ(coverage(character->renderFrame("Show", 0)), 0);
    const int hideFrames = int(character->animation("Hide")->frames.size());
    EXPECT_EQ(coverage(character->renderFrame("Hide", hideFrames - 1)), 0);
    EXPECT_LT(changed(character->renderFrame("Show", int(character->animation("Show")->frames.size()) - 1), rest), 0.02);
}

// Every animation but Show starts from the rest pose and every one that does not loop, but Hide,
// ends on it, so that the server can play them one after another without a jump.
TEST_P(CharacterTest, AnimationsStartAndEndAtRest)
{
    const QImage rest = character->renderFrame("RestPose", 0);
    for (const QString& name : character->animationNames()) {
        const AnimationInfo* a = character->animation(name);
        if (name != "Show") {
            EXPECT_LT(changed(rest, character->renderFrame(name, 0)), 0.01) << name.toStdString() << " starts away from rest";
        }
        // A looping animation is excused because its last frame leads back to its own first, a
        // step that NoPartJumpsBetweenFrames measures. Hide is excused because it ends with the
        // figure gone.
        if (name != "Hide" && !a->loops) {
            EXPECT_LT(changed(rest, character->renderFrame(name, int(a->frames.size()) - 1)), 0.01)
                << name.toStdString() << " ends away from rest";
        }
    }
}

// How far a part placed once in both frames moves from one to the other: the largest move of a
// corner of its bounding box. Parts placed several times (sparkles) and mouths are left out.
double largestMove(const CharacterData& d, const QList<QRectF>& boxes, const FrameData& from, const FrameData& to)
{
    // Gives the part's placement, or null when the frame holds it not at all or more than once,
    // since it would then be unclear which copies belong together. The cast gives both returns the
    // same type, which the lambda's deduced return type requires.
    auto once = [](const FrameData& f, quint16 part) {
        const Placement* found = nullptr;
        for (const Placement& p : f.placements)
            if (p.part == part) {
                if (found)
                    return static_cast<const Placement*>(nullptr);
                found = &p;
            }
        return found;
    };
    double largest = 0;
    for (const Placement& p : from.placements) {
        // Skipping indexes beyond the part list also keeps boxes[p.part] in range, as boxes has
        // one entry per part.
        if (p.part == format::kMouthSlot || p.part >= d.parts.size())
            continue;
        const Placement* a = once(from, p.part);
        const Placement* b = once(to, p.part);
        if (!a || !b)
            continue;
        // Corners are compared rather than dx and dy because a part can turn or scale in place.
        // With an unchanged offset, a quarter turn takes the corner (40, 0) to (0, 40), a move of
        // about 56.6 px.
        const QTransform ta(a->m11, a->m12, a->m21, a->m22, a->dx, a->dy);
        const QTransform tb(b->m11, b->m12, b->m21, b->m22, b->dx, b->dy);
        const QRectF box = boxes[p.part];
        for (const QPointF& corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            const QPointF move = ta.map(corner) - tb.map(corner);
            largest = std::max(largest, std::hypot(move.x(), move.y()));
        }
    }
    return largest;
}

// No part moves more than a quarter of the frame between two frames, nor from the last frame of
// a loop back to its first: a larger step shows as a jump.
TEST_P(CharacterTest, NoPartJumpsBetweenFrames)
{
    // The file is parsed again here because the test needs the raw parts and placements, not
    // rendered frames.
    const CharacterData d = CharacterParser(readAll(":/characters/" + GetParam() + ".acs")).parse();
    QList<QRectF> boxes;
    for (const Part& part : d.parts) {
        QRectF box;
        for (const Shape& shape : part.shapes)
            for (const PathOp& op : shape.ops) {
                // An ellipse holds its centre and then its two radii: 50, 40, 10, 5 gives a box
                // from (40, 35), 20 wide and 10 high.
                if (op.kind == PathOpKind::Ellipse)
                    box |= QRectF(op.v[0] - op.v[2], op.v[1] - op.v[3], 2 * op.v[2], 2 * op.v[3]);
                else
                    for (int i = 0; i + 1 < pathOpValueCount(quint8(op.kind)); i += 2)
                        box |= QRectF(op.v[i], op.v[i + 1], 0.01, 0.01);
            }
        // Added even when the part has no shapes, so that a box keeps the same index as its part.
        boxes << box;
    }
    const double limit = std::min(d.width, d.height) / 4.0;
    for (const AnimationData& a : d.animations) {
        const int n = int(a.frames.size());
        // With 10 frames, i runs from 0 to 8, or to 9 for a loop, where the remainder pairs frame
        // 9 with frame 0. With no frames the body never runs, so there is no remainder by zero.
        for (int i = 0; i + 1 < n + (a.loops ? 1 : 0); ++i) {
            const double move = largestMove(d, boxes, a.frames[i], a.frames[(i + 1) % n]);
            EXPECT_LE(move, limit) << a.name.toStdString() << ": a part moves " << move << " px after frame " << i;
        }
    }
}

TEST_P(CharacterTest, SpeakingAnimatesTheMouth)
{
    const QString speak = character->stateAnimation(State::Speaking);
    const AnimationInfo* a = character->animation(speak);
    ASSERT_TRUE(character->hasMouth());
    for (const AnimationFrame& f : a->frames)
        EXPECT_TRUE(f.hasMouth);
    QList<QImage> mouths;
    // The frame stays the same and only the mouth shape changes, so any difference between these
    // images comes from the mouth. The cast relies on the shapes being numbered from 0 without
    // gaps.
    for (int m = 0; m < kMouthShapeCount; ++m)
        mouths << character->renderFrame(speak, 0, MouthShape(m));
    for (int i = 0; i < mouths.size(); ++i)
        for (int j = i + 1; j < mouths.size(); ++j)
            EXPECT_NE(mouths[i], mouths[j]) << mouthShapeName(MouthShape(i)).toStdString() << " looks like "
                                            << mouthShapeName(MouthShape(j)).toStdString();
}

// Each name serves as the resource's file name, as the expected name() and as the suffix of the
// test's name, where googletest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Characters, CharacterTest, ::testing::Values("Merlin", "Leo", "Oscar"),
                         [](const auto& info) { return info.param.toStdString(); });

// Scales to exactly 128 by 128, whatever the frame's proportions, so that changed() can compare
// two characters pixel by pixel. The conversion restores the format row() reads. The character
// must have loaded, as the pointer is not checked here.
QImage silhouetteAndColour(const QString& name)
{
    const auto c = builtIn(name);
    return c->renderFrame("Idle1_1", 0)
        .scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(Characters, TheThreeLookClearlyDifferent)
{
    const QStringList names{"Merlin", "Leo", "Oscar"};
    QList<QImage> images;
    QList<QColor> average;
    for (const QString& n : names) {
        ASSERT_TRUE(builtIn(n));
        images << silhouetteAndColour(n);
        double r = 0, g = 0, b = 0, count = 0;
        // Premultiplied colours get darker as alpha falls, which would distort the average, so
        // straight colours are used and only nearly opaque pixels are counted.
        const QImage straight = images.last().convertToFormat(QImage::Format_ARGB32);
        // straight is not premultiplied: its pixels are read with pixel(), not row()
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const QRgb p = straight.pixel(x, y);
                if (qAlpha(p) > 200) {
                    r += qRed(p), g += qGreen(p), b += qBlue(p), ++count;
                }
            }
        average << QColor(int(r / count), int(g / count), int(b / count));
    }
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j) {
            SCOPED_TRACE((names[i] + " and " + names[j]).toStdString());
            EXPECT_GT(changed(images[i], images[j]), 0.5);
            // Hue is an angle, so the shorter way round is taken: 350 and 10 differ by 340 one way
            // and 20 the other, and 20 is what counts.
            const int hues = std::abs(average[i].hsvHue() - average[j].hsvHue());
            EXPECT_GT(std::min(hues, 360 - hues), 45) << "their colours are too close";
        }
}

} // namespace
