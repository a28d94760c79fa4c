// Leo: a golden lion cub with a big round orange mane, a big smile and a tail that never
// keeps still. Frame 144 x 144, feet on y = 140.
#include "characters.h"

#include "animationlibrary.h"
#include "motion.h"
#include "paint.h"
#include "rig.h"

namespace characters {

using namespace chargen;
using agentchar::MouthShape;

namespace {

const QColor kFur(0xffcf4d), kFurShade(0xf0a526), kFurLine(0xa8610f);
const QColor kMane(0xf2892b), kManeDark(0xc9541a), kManeLine(0x8a3510);
const QColor kCream(0xfff3d6), kCreamLine(0xd9a35a);
const QColor kEye(0x3b2316), kNose(0x7a4330);
const QColor kMouth(0x8a2b2b), kMouthLine(0x5e1f14), kTongue(0xf47c8a);
const QColor kPink(0xffa0a8);

// Pivots of the arm bones, 1 px below the top of the arm tubes at y = 99, so an arm swings from
// its shoulder. Move them together with the arms.
const QPointF kShoulderL(55, 100), kShoulderR(89, 100);

// Registers the drawings by name, in frame coordinates of the rest pose with y growing downward.
// addDrawOrder refers to the same names, so a part renamed here must be renamed there.
void addParts(Rig& rig)
{
    // The tail, behind everything, with a tuft of mane colour.
    QList<agentchar::Shape> tail = tube(smoothLine({{86, 128}, {104, 130}, {110, 116}, {106, 101}}), kFur, kFurLine, 5.5);
    tail << fill(scallop(106, 96, 6.5, 7.5, 7, 0.28), radial(105, 94, 9, kMane, kManeDark), kManeLine, 1.2);
    rig.part("tail", tail);

    // Stubby legs with round paws.
    const Ops legL = roundedPolygon({{57, 116}, {69, 116}, {69.5, 136}, {56.5, 136}}, 5);
    const Ops pawL = ellipse(62.5, 136.5, 8.5, 4.8);
    const Ops toesL = path("M 59.5 134 L 59.5 138.5 M 65.5 134 L 65.5 138.5");
    rig.part("legL", {fill(legL, linear(0, 116, 0, 136, kFur, kFurShade), kFurLine, 1.5),
                      fill(pawL, kFur.lighter(106), kFurLine, 1.5), line(toesL, kFurLine, 1)});
    // The right leg is the left one reflected about x = 72: the paw centre at 62.5 becomes 2 * 72
    // - 62.5 = 81.5. Changing the left leg's outlines changes both.
    rig.part("legR", {fill(mirrored(legL, 72), linear(0, 116, 0, 136, kFur, kFurShade), kFurLine, 1.5),
                      fill(mirrored(pawL, 72), kFur.lighter(106), kFurLine, 1.5), line(mirrored(toesL, 72), kFurLine, 1)});

    // A round tummy.
    rig.part("body", {fill(ellipse(72, 112, 23, 22), radial(66, 104, 30, kFur, kFurShade), kFurLine, 1.8),
                      fill(ellipse(72, 117, 14, 13.5), kCream)});

    // The mane: a big round scalloped ring, darker inside.
    rig.part("mane", {
        fill(scallop(72, 63, 38, 36, 16, 0.13, 11), radial(72, 63, 42, kMane, kManeDark), kManeLine, 1.8),
        line(path("M 40 50 Q 44 47 47 50 M 36 66 Q 40 64 43 67 M 40 82 Q 44 80 47 83 "
                  "M 104 50 Q 100 47 97 50 M 108 66 Q 104 64 101 67 M 104 82 Q 100 80 97 83"),
             kManeLine, 1.2),
    });

    // Ears, the face, cheeks and muzzle.
    rig.part("head", {
        fill(circle(50, 42, 9), kFur, kFurLine, 1.6), fill(circle(50.5, 42.5, 4.8), kPink),
        fill(circle(94, 42, 9), kFur, kFurLine, 1.6), fill(circle(93.5, 42.5, 4.8), kPink),
        fill(circle(72, 66, 25), radial(66, 58, 32, kFur.lighter(104), kFurShade), kFurLine, 1.8),
        fill(ellipse(54.5, 75, 5, 3.2), QColor(255, 120, 120, 95)),
        fill(ellipse(89.5, 75, 5, 3.2), QColor(255, 120, 120, 95)),
        fill(path("M 58 77 C 58 69 66 69 72 72 C 78 69 86 69 86 77 C 86 85 78 87 72 85 C 66 87 58 85 58 77 Z"), kCream,
             kCreamLine, 1),
        fill(circle(63, 77, 0.9), kCreamLine), fill(circle(65.5, 80.5, 0.9), kCreamLine),
        fill(circle(61.5, 81, 0.9), kCreamLine), fill(circle(81, 77, 0.9), kCreamLine),
        fill(circle(78.5, 80.5, 0.9), kCreamLine), fill(circle(82.5, 81, 0.9), kCreamLine),
    });
    rig.part("nose", {fill(path("M 66.5 70 Q 72 67.5 77.5 70 Q 76 75.5 72 76.5 Q 68 75.5 66.5 70 Z"), kNose,
                           QColor(0x4a2418), 1),
                      fill(ellipse(70.2, 70.4, 1.6, 1), QColor(255, 255, 255, 170))});

    // Big shiny cub eyes that look about; wide, closed and happy ones.
    rig.part("eyes", {fill(ellipse(62, 58, 4.6, 5.8), kEye), fill(ellipse(82, 58, 4.6, 5.8), kEye),
                      fill(circle(63.6, 55.8, 1.8), QColor(Qt::white)), fill(circle(83.6, 55.8, 1.8), QColor(Qt::white)),
                      fill(circle(60.6, 60.4, 0.8), QColor(255, 255, 255, 210)),
                      fill(circle(80.6, 60.4, 0.8), QColor(255, 255, 255, 210))});
    // The eye sets share the centres x = 62 and x = 82, so switching from one to another does not
    // shift the face.
    rig.part("eyesWide", {fill(ellipse(62, 57.5, 6, 7), QColor(Qt::white), kFurLine, 1.2),
                          fill(ellipse(82, 57.5, 6, 7), QColor(Qt::white), kFurLine, 1.2),
                          fill(circle(62, 58, 3), kEye), fill(circle(82, 58, 3), kEye),
                          fill(circle(63, 57, 1), QColor(Qt::white)), fill(circle(83, 57, 1), QColor(Qt::white))});
    rig.part("eyesClosed", {line(path("M 57.5 58.5 Q 62 62 66.5 58.5"), kEye, 2),
                            line(path("M 77.5 58.5 Q 82 62 86.5 58.5"), kEye, 2)});
    // With y growing downward, the control point at 53.5 bends these arcs up, while the 62 of the
    // closed eyes bends those down.
    rig.part("eyesHappy", {line(path("M 57.5 60 Q 62 53.5 66.5 60"), kEye, 2.2),
                           line(path("M 77.5 60 Q 82 53.5 86.5 60"), kEye, 2.2)});
    rig.part("brows", {line(path("M 56.5 49.5 Q 61.5 46 66.5 49"), QColor(0xb05a16), 2.2),
                       line(path("M 77.5 49 Q 82.5 46 87.5 49.5"), QColor(0xb05a16), 2.2)});

    // Mouths under the nose: every one starts with the little line down from it.
    const agentchar::Shape drop = line(path("M 72 76 L 72 79.5"), kMouthLine, 1.6);
    rig.part("mouthClosed", {drop, line(path("M 62 78.5 Q 67 85 72 79.5 Q 77 85 82 78.5"), kMouthLine, 1.7)});
    rig.part("mouthSmall", {drop, fill(ellipse(72, 81.6, 3.8, 2.6), kMouth, kMouthLine, 1.1)});
    rig.part("mouthMedium", {drop, fill(ellipse(72, 82.2, 5, 3.8), kMouth, kMouthLine, 1.1),
                             fill(ellipse(72, 84.3, 3, 1.4), kTongue)});
    rig.part("mouthWide", {drop, fill(path("M 64.5 79.5 Q 72 81.5 79.5 79.5 Q 78.5 90 72 90 Q 65.5 90 64.5 79.5 Z"), kMouth,
                                      kMouthLine, 1.2),
                           fill(path("M 66.8 86.5 Q 72 83.5 77.2 86.5 Q 75 89.5 72 89.5 Q 69 89.5 66.8 86.5 Z"), kTongue)});
    rig.part("mouthRound", {drop, fill(ellipse(72, 82.6, 3.6, 4.2), kMouth, kMouthLine, 1.2)});
    rig.part("mouthGrin", {
        fill(path("M 60.5 78.5 Q 72 82 83.5 78.5 Q 81.5 91.5 72 91.5 Q 62.5 91.5 60.5 78.5 Z"), kMouth, kMouthLine, 1.3),
        fill(path("M 64.5 87 Q 72 83 79.5 87 Q 77 91 72 91 Q 67 91 64.5 87 Z"), kTongue),
        fill(path("M 63 79.6 L 66 79.9 L 64.6 82.6 Z"), QColor(Qt::white)),
        fill(path("M 81 79.6 L 78 79.9 L 79.4 82.6 Z"), QColor(Qt::white)),
        drop,
    });
    rig.part("mouthFrown", {drop, line(path("M 66 84 Q 72 79.5 78 84"), kMouthLine, 1.7)});

    // Arms, a little long for a cub so that they can wave above the mane.
    const QList<QPointF> armL{{55, 99}, {48, 111}, {45, 120}};
    QList<agentchar::Shape> left = tube(smoothLine(armL), kFur, kFurLine, 10.5, 1.6);
    left << fill(circle(45, 122, 6.2), kFur.lighter(106), kFurLine, 1.5)
         << line(path("M 42.5 125 L 43.5 127.5 M 46.5 126 L 47 128.2"), kFurLine, 1);
    rig.part("armL", left);
    // The right arm is written out as the mirror of the left: 144 - 48 = 96 and 144 - 45 = 99. A
    // change to armL has to be repeated here.
    QList<agentchar::Shape> right = tube(smoothLine({{89, 99}, {96, 111}, {99, 120}}), kFur, kFurLine, 10.5, 1.6);
    right << fill(circle(99, 122, 6.2), kFur.lighter(106), kFurLine, 1.5)
          << line(path("M 101.5 125 L 100.5 127.5 M 97.5 126 L 97 128.2"), kFurLine, 1);
    rig.part("armR", right);

    // A green picture book, and its turning page.
    rig.part("book", {
        fill(path("M 52 101 Q 62 97 72 101 Q 82 97 92 101 L 92 123 Q 82 119 72 123 Q 62 119 52 123 Z"),
             QColor(0x43a047), QColor(0x1b5e20), 1.6),
        fill(path("M 54 100 Q 63 97 72 100.5 L 72 120.5 Q 63 117.5 54 120 Z"), QColor(0xfffaf0), QColor(0xb0a080), 0.8),
        fill(path("M 90 100 Q 81 97 72 100.5 L 72 120.5 Q 81 117.5 90 120 Z"), QColor(0xfffaf0), QColor(0xb0a080), 0.8),
        fill(circle(62.5, 107, 3.6), QColor(0xff8a65)),
        line(path("M 57 114 L 68 114"), QColor(0x9a9ab8), 1),
        line(path("M 76 105 L 87 105 M 76 109 L 87 109 M 76 113 L 84 113"), QColor(0x9a9ab8), 1),
    });
    // The page has its straight edge on the spine, x = 72, where its bone pivots, so it turns
    // about the fold of the book.
    rig.part("page", {fill(path("M 72 100.5 Q 81 97 89 99.5 L 89 119.5 Q 81 117.5 72 120.5 Z"), QColor(0xfff4dc),
                           QColor(0xb0a080), 0.8)});
}

// Each bone after root names its parent, whose motion it shares, and the point it turns about. The
// legs hang from root rather than body, so leaning or stretching the body leaves the feet where
// they are.
void addBones(Rig& rig)
{
    rig.bone("root", QString(), QPointF(72, 140));
    rig.bone("legL", "root", QPointF(63, 119));
    rig.bone("legR", "root", QPointF(81, 119));
    rig.bone("body", "root", QPointF(72, 130));
    rig.bone("tail", "body", QPointF(86, 128));
    rig.bone("head", "body", QPointF(72, 92));
    // The pivot lies near the mane's centre, (72, 63), so scaling it in leo() puffs it out evenly
    // instead of pushing it to one side.
    rig.bone("mane", "head", QPointF(72, 64));
    rig.bone("eyes", "head", QPointF(72, 58));
    // There is no separate pupil part: the open eyes are drawn whole on this bone and shift with
    // it.
    rig.bone("pupils", "eyes", QPointF(72, 58));
    rig.bone("brows", "head", QPointF(72, 48));
    rig.bone("book", "body", QPointF(72, 111));
    rig.bone("page", "book", QPointF(72, 111));
    rig.bone("armL", "body", kShoulderL);
    rig.bone("armR", "body", kShoulderR);
    rig.hiddenAtRest("book");
    rig.hiddenAtRest("page");
}

// Lists the parts from back to front, with the bone that carries each. A third argument such as
// "eyes=wide" ties the part to that value of a switch, so one set of eyes and one mouth show at a
// time.
void addDrawOrder(Rig& rig)
{
    rig.draw("tail", "tail");
    rig.draw("legL", "legL");
    rig.draw("legR", "legR");
    rig.draw("body", "body");
    rig.draw("mane", "mane");
    rig.draw("head", "head");
    rig.draw("eyes", "pupils", "eyes=open");
    rig.draw("eyesWide", "eyes", "eyes=wide");
    // Closed and happy eyes ride on the head, so a shift of the pupils leaves these lines alone.
    rig.draw("eyesClosed", "head", "eyes=closed");
    rig.draw("eyesHappy", "head", "eyes=happy");
    rig.draw("brows", "brows");
    // With "slot" the mouth comes from the shapes given to rig.mouth below; the other values pin
    // one fixed mouth for an expression.
    rig.drawMouthSlot("head", "mouth=slot");
    rig.draw("mouthGrin", "head", "mouth=grin");
    rig.draw("mouthRound", "head", "mouth=o");
    rig.draw("mouthWide", "head", "mouth=open");
    rig.draw("mouthFrown", "head", "mouth=frown");
    // Drawn after the mouths: the nose reaches down to y = 76.5 and hides the start of the mouth
    // line at 76.
    rig.draw("nose", "head");
    rig.draw("book", "book");
    rig.draw("page", "page");
    // The arms come after the book, so that the paws lie over its cover.
    rig.draw("armL", "armL");
    rig.draw("armR", "armR");
    rig.defaultSwitch("eyes", "open");
    rig.defaultSwitch("mouth", "slot");

    rig.mouth(MouthShape::Closed, "mouthClosed");
    rig.mouth(MouthShape::OpenSmall, "mouthSmall");
    rig.mouth(MouthShape::OpenMedium, "mouthMedium");
    rig.mouth(MouthShape::OpenWide, "mouthWide");
    rig.mouth(MouthShape::Round, "mouthRound");
}

} // namespace

agentchar::CharacterData leo(int frameMs)
{
    Rig rig(QSize(144, 144));
    addParts(rig);
    addBones(rig);
    addDrawOrder(rig);
    addSparkles(rig, QColor(0xfffde7), QColor(0xffa726));

    Style style;
    // Arm angles are degrees turned outward from the rest pose; the negative hold angle brings the
    // paws inward.
    style.armUp = 125;
    style.armSide = 95;
    style.armHold = -24;
    style.hop = 8;
    style.lookX = 1.4;
    style.lookY = 1.2;
    style.headShift = 2.5;
    style.hasLegs = true;
    style.sparkCentre = QPointF(72, 84);
    style.sparkRadius = 52;
    // Adds his own motion to a pose of the named animation at t seconds. It reads the head's turn,
    // so that must be set already. The mane is a child of the head and turns back by 0.3 of it:
    // with the head at 10 degrees the mane ends at 7.
    style.extras = [](Pose& p, const QString& name, double t, double duration) {
        // The tail wags all the time, faster when he is happy.
        const bool happy = name.startsWith("Congratulate") || name == "Pleased" || name == "Greet";
        // A whole number of wags fits the animation, so the tail ends where it began and a loop
        // shows no jump. Over 2.2 s, 2.2 / 0.9 = 2.44 gives 2 calm wags and 2.2 / 0.45 = 4.89
        // gives 5 happy ones. qMax keeps one wag in very short animations.
        const int k = qMax(1, int(std::lround(duration / (happy ? 0.45 : 0.9))));
        p["tail"].rot = (happy ? 14 : 8) * std::sin(2 * kPi * k * t / duration);
        if (name == "Surprised") {
            // Full at 0.1 s, down to 0.6 and held until 1.2 s, then gone by 1.45 s. The mane grows
            // to 1.09 times its size and settles at 1.054.
            const double puff = keys(t, {{0, 0}, {0.1, 1}, {0.4, 0.6}, {1.2, 0.6}, {1.45, 0}});
            p["mane"].sx = p["mane"].sy = 1 + 0.09 * puff;
            // Replaces the wag set above, so the tail holds still at an angle while he is
            // startled.
            p["tail"].rot = -35 * puff;
        }
        // The mane bounces a little behind the head.
        p["mane"].rot = -0.3 * p["head"].rot;
    };

    QList<AnimationRecipe> list = standardAnimations(style);

    // An idle of his own: a big sleepy yawn and a stretch.
    replaceAnimation(list, {"Idle1_4", 2.2, false, [style](double t) {
        Pose p;
        // Half a second up, held until 1.5 s and down at 2.0 s, which leaves 0.2 s at rest before
        // the end.
        const double up = keys(t, {{0, 0}, {0.5, 1}, {1.5, 1}, {2.0, 0}});
        setArm(p, "armL", up * style.armUp * 0.8);
        setArm(p, "armR", up * style.armUp * 0.8);
        p["body"].sy = 1 + 0.04 * up;
        p["head"].rot = -4 * up;
        p["head"].ty = -1.5 * up;
        // Switches change at once rather than gradually, so the face waits until he is more than
        // halfway into the stretch. The mouth goes from open to round at 1.3 s, as the yawn ends.
        if (up > 0.5) {
            p.set("eyes", "closed");
            p.set("mouth", t < 1.3 ? "open" : "o");
        }
        // By 1.95 s the stretch is nearly over and the eyes are open again, so the blink can be
        // seen.
        blink(p, t, 1.95);
        return p;
    }});

    return buildCharacter(rig, "Leo",
                          "Leo the lion cub: a golden little lion with a big orange mane, a big smile and a "
                          "tail that never keeps still.",
                          list, style, frameMs);
}

} // namespace characters
