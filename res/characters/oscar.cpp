// Oscar: a cheerful round green owl with big round glasses, fluffy ear tufts and a red bow tie.
// He flies when he moves, and flaps his wings when he is happy. Frame 144 x 144, feet on y = 140.
#include "characters.h"

#include "animationlibrary.h"
#include "motion.h"
#include "paint.h"
#include "rig.h"

namespace characters {

using namespace chargen;
using agentchar::MouthShape;

namespace {

// Draws an owl as named vector parts, hangs them on a tree of bones and pairs the result with a
// list of timed poses. oscar() fills one Rig with shapes, bones and draw order, then sets up a
// Style, takes the standard animations built from it, replaces five of them and hands everything
// to buildCharacter. The strings link the steps: a part name in addDrawOrder must match one in
// addParts, and a bone name there or in a pose must match one in addBones. Coordinates are frame
// units with y growing downwards and x = 72 as the line of symmetry.
const QColor kFeather(0x62d39c), kFeatherShade(0x2f9e6e), kFeatherLine(0x1d6a48);
const QColor kWing(0x3fae7c), kWingShade(0x23845a);
const QColor kFace(0xd7f7e5), kBelly(0xfff4d6), kBellyMark(0xe2c68c);
const QColor kBeak(0xffa62b), kBeakLine(0xc46a0c), kInside(0x7a2a26), kTongue(0xf47c8a);
const QColor kRim(0x5b3a1e), kPupil(0x2b2118);
const QColor kBow(0xe53950), kBowLine(0x8f1c2c);

// Stores each drawing under a name, at rest and in frame coordinates, the same ones addBones uses
// for the joints. All variants of the eyes and beak are stored here; addDrawOrder decides which of
// them shows.
void addParts(Rig& rig)
{
    // Orange feet with three toes each.
    QList<agentchar::Shape> footL;
    for (double x : {57.5, 62.0, 66.5})
        footL << fill(ellipse(x, 137, 2.7, 3.6), kBeak, kBeakLine, 1.1);
    rig.part("footL", footL);
    QList<agentchar::Shape> footR;
    for (double x : {77.5, 82.0, 86.5})
        footR << fill(ellipse(x, 137, 2.7, 3.6), kBeak, kBeakLine, 1.1);
    rig.part("footR", footR);

    // The round body with a cream, feathered belly.
    QList<agentchar::Shape> body;
    body << fill(path("M 72 58 C 98 58 108 84 108 106 C 108 128 94 139 72 139 C 50 139 36 128 36 106 C 36 84 46 58 72 58 Z"),
                 radial(64, 92, 52, kFeather, kFeatherShade), kFeatherLine, 1.8);
    body << fill(ellipse(72, 114, 22.5, 21.5), kBelly);
    // Each row gives its y and the x of its marks, shifted by 5 against the row above. For y = 104
    // and x = 62 the path is M 59 104 Q 62 107 65 104, a small curve sagging below the row; %2 is
    // used twice to keep both ends level.
    for (const auto& [y, xs] : QList<QPair<double, QList<double>>>{
             {104, {62, 72, 82}}, {112, {57, 67, 77, 87}}, {120, {62, 72, 82}}, {127.5, {67, 77}}})
        for (double x : xs)
            body << line(path(QStringLiteral("M %1 %2 Q %3 %4 %5 %2").arg(x - 3).arg(y).arg(x).arg(y + 3).arg(x + 3)),
                         kBellyMark, 1.3);
    rig.part("body", body);

    // A red bow tie with white dots.
    rig.part("bowtie", {
        fill(path("M 72 93 L 61 86.5 Q 58.5 93 61 99.5 Z"), kBow, kBowLine, 1.3),
        fill(path("M 72 93 L 83 86.5 Q 85.5 93 83 99.5 Z"), kBow, kBowLine, 1.3),
        fill(circle(72, 93, 3.2), kBow.darker(110), kBowLine, 1.2),
        fill(circle(64, 91, 1), QColor(Qt::white)), fill(circle(63.5, 96, 1), QColor(Qt::white)),
        fill(circle(80, 91, 1), QColor(Qt::white)), fill(circle(80.5, 96, 1), QColor(Qt::white)),
    });

    // Wings with feather tips.
    const Ops wingL = path("M 47 82 C 37 88 31 102 33 120 Q 35.5 125 38.5 120 Q 41 126 44 120 Q 47 124 49.5 118 "
                           "C 51 104 51 92 47 82 Z");
    const Ops wingLinesL = path("M 41 100 Q 40 108 40 116 M 46 98 Q 45.5 106 45 114");
    rig.part("wingL", {fill(wingL, linear(36, 84, 50, 124, kWing, kWingShade), kFeatherLine, 1.6),
                       line(wingLinesL, kFeatherLine, 1)});
    // mirrored() flips only the path, x to 144 - x, so the gradient's ends are mirrored by hand:
    // 36 becomes 108 and 50 becomes 94. A change to the left gradient has to be repeated here.
    rig.part("wingR", {fill(mirrored(wingL, 72), linear(108, 84, 94, 124, kWing, kWingShade), kFeatherLine, 1.6),
                       line(mirrored(wingLinesL, 72), kFeatherLine, 1)});

    // Ear tufts, behind the head.
    const Ops tuftL = path("M 45 46 Q 37 32 40 19 Q 46 25 50 27 Q 53 31 59 36 Z");
    rig.part("tufts", {fill(tuftL, linear(40, 20, 56, 44, kFeather, kFeatherShade), kFeatherLine, 1.6),
                       fill(mirrored(tuftL, 72), linear(104, 20, 88, 44, kFeather, kFeatherShade), kFeatherLine, 1.6)});

    // The big round head with its pale face.
    rig.part("head", {
        fill(path("M 72 30 C 96 30 106 44 106 62 C 106 80 92 90 72 90 C 52 90 38 80 38 62 C 38 44 48 30 72 30 Z"),
             radial(66, 50, 48, kFeather.lighter(106), kFeatherShade), kFeatherLine, 1.8),
        fill(circle(58, 60.5, 15.5), kFace),
        fill(circle(86, 60.5, 15.5), kFace),
        fill(ellipse(47, 75, 4.5, 2.8), QColor(255, 120, 140, 80)),
        fill(ellipse(97, 75, 4.5, 2.8), QColor(255, 120, 140, 80)),
    });

    // Eyes behind the glasses.
    rig.part("eyeWhites", {fill(circle(58, 60.5, 10.5), QColor(Qt::white)), fill(circle(86, 60.5, 10.5), QColor(Qt::white))});
    rig.part("pupils", {fill(circle(59, 61.5, 5.8), kPupil), fill(circle(85, 61.5, 5.8), kPupil),
                        fill(circle(61, 59.2, 2.1), QColor(Qt::white)), fill(circle(87, 59.2, 2.1), QColor(Qt::white)),
                        fill(circle(57, 64, 0.9), QColor(255, 255, 255, 200)),
                        fill(circle(83, 64, 0.9), QColor(255, 255, 255, 200))});
    rig.part("eyeWhitesWide", {fill(circle(58, 60.5, 11.3), QColor(Qt::white)), fill(circle(86, 60.5, 11.3), QColor(Qt::white))});
    rig.part("pupilsWide", {fill(circle(58, 60.5, 3.6), kPupil), fill(circle(86, 60.5, 3.6), kPupil),
                            fill(circle(59.2, 59.3, 1.2), QColor(Qt::white)), fill(circle(87.2, 59.3, 1.2), QColor(Qt::white))});
    rig.part("eyesClosed", {line(path("M 51.5 61 Q 58 66 64.5 61"), kPupil, 2.2),
                            line(path("M 79.5 61 Q 86 66 92.5 61"), kPupil, 2.2)});
    rig.part("eyesHappy", {line(path("M 51.5 63 Q 58 54 64.5 63"), kPupil, 2.4),
                           line(path("M 79.5 63 Q 86 54 92.5 63"), kPupil, 2.4)});

    // The glasses: round rims, a bridge and a glint on each lens.
    rig.part("glasses", {
        fill(circle(58, 60.5, 12.5), QColor(200, 230, 255, 40), kRim, 3),
        fill(circle(86, 60.5, 12.5), QColor(200, 230, 255, 40), kRim, 3),
        line(path("M 70.3 58.5 Q 72 55.5 73.7 58.5"), kRim, 2.6),
        line(path("M 45.6 58 L 39.5 55.5 M 98.4 58 L 104.5 55.5"), kRim, 2.2),
        line(path("M 50.5 55 Q 52.5 51.5 56.5 50.5"), QColor(255, 255, 255, 200), 1.8),
        line(path("M 78.5 55 Q 80.5 51.5 84.5 50.5"), QColor(255, 255, 255, 200), 1.8),
    });
    rig.part("brows", {fill(path("M 47 45.5 Q 55 39 66 43.5 Q 56 43 47 45.5 Z"), kFeatherLine, kFeatherLine, 1),
                       fill(path("M 97 45.5 Q 89 39 78 43.5 Q 88 43 97 45.5 Z"), kFeatherLine, kFeatherLine, 1)});

    // The beak is the mouth: closed, or opening wider, or round.
    const agentchar::Shape beakClosed =
        fill(path("M 66.5 71 Q 72 68.5 77.5 71 Q 76 78.5 72 83 Q 68 78.5 66.5 71 Z"),
             linear(0, 69, 0, 83, kBeak.lighter(115), kBeak), kBeakLine, 1.3);
    // tipY is the y of the point of the beak; the root at y = 70.5 stays put, so only the lower
    // end moves between mouth shapes. With tipY = 77.5 the side control points lie at 74.
    auto upperBeak = [](double tipY) {
        return fill(path(QStringLiteral("M 66.5 70.5 Q 72 68 77.5 70.5 Q 76 %1 72 %2 Q 68 %1 66.5 70.5 Z")
                             .arg(tipY - 3.5).arg(tipY)),
                    linear(0, 69, 0, tipY, kBeak.lighter(115), kBeak), kBeakLine, 1.3);
    };
    // top is the y of both corners and depth the distance down to the control point, of which a
    // quadratic curve covers half: lowerBeak(79.5, 4.5) has its lowest point at 81.75.
    auto lowerBeak = [](double top, double depth) {
        return fill(path(QStringLiteral("M 68 %1 Q 72 %2 76 %1 Q 72 %3 68 %1 Z").arg(top).arg(top + depth).arg(top + 1.5)),
                    kBeak, kBeakLine, 1.2);
    };
    rig.part("beakClosed", {beakClosed});
    // From small to medium to wide, the gap between the upper tip and the lower corners grows from
    // 2 (77.5 to 79.5) to 5 and then 8.5, and the dark inside grows with it.
    rig.part("beakSmall", {fill(ellipse(72, 78, 3.6, 2.8), kInside), upperBeak(77.5), lowerBeak(79.5, 4.5)});
    rig.part("beakMedium", {fill(ellipse(72, 79.5, 4.4, 4), kInside), fill(ellipse(72, 81.6, 2.6, 1.3), kTongue),
                            upperBeak(77), lowerBeak(82, 5)});
    rig.part("beakWide", {fill(ellipse(72, 81, 5.2, 5.4), kInside), fill(ellipse(72, 84, 3.2, 1.6), kTongue),
                          upperBeak(76.5), lowerBeak(85, 5)});
    rig.part("beakRound", {fill(circle(72, 80, 3.8), kInside), upperBeak(76.5), lowerBeak(83, 4.5)});
    rig.part("beakGrin", {fill(path("M 65.5 73 Q 72 76 78.5 73 Q 77.5 86 72 86 Q 66.5 86 65.5 73 Z"), kInside),
                          fill(ellipse(72, 83.6, 3.6, 1.8), kTongue), upperBeak(76), lowerBeak(85.5, 4)});

    // A blue book, and its turning page.
    rig.part("book", {
        fill(path("M 53 101 Q 62.5 97 72 101 Q 81.5 97 91 101 L 91 123 Q 81.5 119 72 123 Q 62.5 119 53 123 Z"),
             QColor(0x3f6fd8), QColor(0x1c3a86), 1.6),
        fill(path("M 55 100 Q 63.5 97 72 100.5 L 72 120.5 Q 63.5 117.5 55 120 Z"), QColor(0xfffaf0), QColor(0xb0a080), 0.8),
        fill(path("M 89 100 Q 80.5 97 72 100.5 L 72 120.5 Q 80.5 117.5 89 120 Z"), QColor(0xfffaf0), QColor(0xb0a080), 0.8),
        line(path("M 58 105 L 69 105 M 58 109 L 69 109 M 58 113 L 66 113"), QColor(0x9a9ab8), 1),
        line(path("M 75 105 L 86 105 M 75 109 L 86 109 M 75 113 L 83 113"), QColor(0x9a9ab8), 1),
    });
    rig.part("page", {fill(path("M 72 100.5 Q 80.5 97 88 99.5 L 88 119.5 Q 80.5 117.5 72 120.5 Z"), QColor(0xfff4dc),
                           QColor(0xb0a080), 0.8)});
}

// Each bone names its parent, which is added before it, and a joint in frame coordinates. The legs
// hang from the root and not from the body, so the body can lean or stretch while the feet stay
// put. The wings hang on armL and armR, the names the poses use.
void addBones(Rig& rig)
{
    rig.bone("root", QString(), QPointF(72, 140));
    rig.bone("legL", "root", QPointF(62, 136));
    rig.bone("legR", "root", QPointF(82, 136));
    rig.bone("body", "root", QPointF(72, 130));
    rig.bone("armL", "body", QPointF(46, 84));
    rig.bone("armR", "body", QPointF(98, 84));
    rig.bone("head", "body", QPointF(72, 88));
    rig.bone("tufts", "head", QPointF(72, 40));
    rig.bone("eyes", "head", QPointF(72, 60.5));
    rig.bone("pupils", "eyes", QPointF(72, 60.5));
    rig.bone("brows", "head", QPointF(72, 44));
    rig.bone("book", "body", QPointF(72, 111));
    rig.bone("page", "book", QPointF(72, 111));
    rig.hiddenAtRest("book");
    rig.hiddenAtRest("page");
}

// Parts are listed from back to front, so moving a line changes what covers what: the tufts go
// before the head that hides their base, and the book and page come last to lie over the wings.
// The third argument ties a part to one value of a switch.
void addDrawOrder(Rig& rig)
{
    rig.draw("footL", "legL");
    rig.draw("footR", "legR");
    rig.draw("body", "body");
    rig.draw("bowtie", "body");
    rig.draw("wingL", "armL");
    rig.draw("wingR", "armR");
    rig.draw("tufts", "tufts");
    rig.draw("head", "head");
    rig.draw("eyeWhites", "eyes", "eyes=open");
    rig.draw("pupils", "pupils", "eyes=open");
    rig.draw("eyeWhitesWide", "eyes", "eyes=wide");
    rig.draw("pupilsWide", "pupils", "eyes=wide");
    rig.draw("eyesClosed", "head", "eyes=closed");
    rig.draw("eyesHappy", "head", "eyes=happy");
    rig.draw("glasses", "head");
    rig.draw("brows", "brows");
    // With mouth=slot the beak comes from the MouthShape table below; the four other values show a
    // fixed beak instead. beakClosed, beakRound and beakWide serve both ways, beakGrin only as a
    // fixed beak, beakSmall and beakMedium only through the table.
    rig.drawMouthSlot("head", "mouth=slot");
    rig.draw("beakClosed", "head", "mouth=frown");
    rig.draw("beakGrin", "head", "mouth=grin");
    rig.draw("beakRound", "head", "mouth=o");
    rig.draw("beakWide", "head", "mouth=open");
    rig.draw("book", "book");
    rig.draw("page", "page");
    rig.defaultSwitch("eyes", "open");
    rig.defaultSwitch("mouth", "slot");

    rig.mouth(MouthShape::Closed, "beakClosed");
    rig.mouth(MouthShape::OpenSmall, "beakSmall");
    rig.mouth(MouthShape::OpenMedium, "beakMedium");
    rig.mouth(MouthShape::OpenWide, "beakWide");
    rig.mouth(MouthShape::Round, "beakRound");
}

} // namespace

agentchar::CharacterData oscar(int frameMs)
{
    // The frame transform moves (72, 141) to the origin, scales and moves back, so that point
    // stays fixed: the foot line at 140 lands on 140.06, while the tuft tips at 19 come down to
    // 26.32.
    Rig rig(QSize(144, 144));
    // A little smaller than drawn, so that his tufts have room when he jumps.
    rig.setFrameTransform(QTransform::fromTranslate(72, 141).scale(0.94, 0.94).translate(-72, -141));
    addParts(rig);
    addBones(rig);
    addDrawOrder(rig);
    addSparkles(rig, QColor(0xf1fff6), QColor(0x4fc3f7));

    Style style;
    style.armUp = 140;
    style.armSide = 86;
    style.armHold = -30;
    style.hop = 6;
    style.lookX = 2.6;
    style.lookY = 2.2;
    style.headShift = 2;
    style.hasLegs = true;
    style.sparkCentre = QPointF(72, 84);
    style.sparkRadius = 54;
    // Expects a pose whose head and arms are already set, since it reads the head's turn and adds
    // to the arms. The tufts are a child of the head, so the -0.5 leaves them half its turn: 10
    // for the head gives 5 in the frame.
    style.extras = [](Pose& p, const QString& name, double t, double duration) {
        // The tufts lag behind the head; they stand up and the feathers puff when he is surprised.
        p["tufts"].rot = -0.5 * p["head"].rot;
        if (name == "Surprised") {
            // Full at 0.1 s, held at 0.7 from 0.4 to 1.2 s and back to 0 at 1.45 s. At the peak
            // the tufts rise by 3 and stretch by 12 %, and the body is 5 % wider.
            const double puff = keys(t, {{0, 0}, {0.1, 1}, {0.4, 0.7}, {1.2, 0.7}, {1.45, 0}});
            p["tufts"].ty = -3 * puff;
            p["tufts"].sy = 1 + 0.12 * puff;
            p["body"].sx = 1 + 0.05 * puff;
        }
        // Happy wings flutter.
        if (name.startsWith("Congratulate")) {
            // A swing of 10 either way, five times a second. The ramps fade it in from 0.2 to 0.4
            // s and out before the end, for a 3 s animation from 2.5 to 2.8 s, so the wings don't
            // jerk. They get opposite signs because they mirror each other.
            const double flutter = 10 * std::sin(2 * kPi * t / 0.2) * ramp(t, 0.2, 0.4) *
                                   (1 - ramp(t, duration - 0.5, duration - 0.2));
            p["armL"].rot += flutter;
            p["armR"].rot -= flutter;
        }
    };

    // style has to be complete here, extras included, because the recipes are made from it.
    QList<AnimationRecipe> list = standardAnimations(style);

    // He flies when he moves: wings beating, rising and settling once a second.
    for (const auto& [name, dx, dy] : QList<std::tuple<QString, double, double>>{
             {"MoveLeft", -1, 0}, {"MoveRight", 1, 0}, {"MoveUp", 0, -1}, {"MoveDown", 0, 1}}) {
        // Plain copies, because a lambda in C++17 cannot capture structured bindings.
        const double x = dx, y = dy;
        // lift is 0 at both ends of the second and scales every movement below, so the pose at t =
        // 1 equals the one at t = 0 and the flight repeats without a jump.
        replaceAnimation(list, {name, 1.0, true, [style, x, y](double t) {
            Pose p;
            const double beat = std::sin(2 * kPi * t / 0.5);
            const double lift = 0.5 - 0.5 * std::cos(2 * kPi * t / 1.0);
            // At t = 0.5 beat is 0 and lift is 1, so the wings are at 55; at t = 0.625 beat is 1
            // and lift about 0.85, which gives about 77.
            setArm(p, "armL", lift * (55 + 35 * beat));
            setArm(p, "armR", lift * (55 + 35 * beat));
            p["root"].ty = -9 * lift - 1.5 * beat * lift;
            p["root"].rot = 6 * x * lift;
            p["legL"].ty = p["legR"].ty = -2 * lift;
            look(p, style, x * lift, y * lift);
            // Set after look(), so these head offsets stand whatever look() does to the head. At
            // full lift the head leads by 1.2 sideways, or by 1 up or down.
            p["head"].tx = x * style.headShift * 0.6 * lift;
            p["head"].ty = y * lift;
            return p;
        }});
    }

    // An idle of his own: a curious owl head tilt, one way and the other, and a soft hoot.
    replaceAnimation(list, {"Idle1_4", 2.2, false, [](double t) {
        Pose p;
        // The tilt holds at -14, then at 12, and is back at 0 by 2.1 s, before the 2.2 s end. The
        // hoot between 1.3 and 1.7 s falls inside the second hold, and the blink at 1.0 s into the
        // swing between the two.
        p["head"].rot = keys(t, {{0, 0}, {0.35, -14}, {0.85, -14}, {1.25, 12}, {1.75, 12}, {2.1, 0}});
        p["brows"].ty = -1.5 * bump(t, 0.2, 1.9);
        if (t > 1.3 && t < 1.7)
            p.set("mouth", "o");
        blink(p, t, 1.0);
        return p;
    }});

    return buildCharacter(rig, "Oscar",
                          "Oscar the owl: a cheerful round green owl with big round glasses, fluffy ear tufts and a "
                          "red bow tie. He flies when he moves.",
                          list, style, frameMs);
}

} // namespace characters
