// Merlin: a friendly old wizard in a starry blue robe and a pointed hat, with a fluffy white
// beard and a little wand with a star on its tip. The main character, who asks the questions.
// Frame 160 x 160, feet on y = 156.
#include "characters.h"

#include "animationlibrary.h"
#include "motion.h"
#include "paint.h"
#include "rig.h"

namespace characters {

using namespace chargen;
using agentchar::MouthShape;

namespace {

const QColor kRobeLight(0x5b86ff), kRobeDark(0x2b3ea6), kRobeLine(0x1b2463);
const QColor kHatLight(0x4a6cf0), kHatDark(0x24318f);
const QColor kGold(0xffcf3a), kGoldDark(0xc98a12);
const QColor kSkin(0xffdcc0), kSkinShade(0xf5b996), kSkinLine(0xb9765a);
const QColor kBeard(0xffffff), kBeardShade(0xe3e9f4), kBeardLine(0x9aa6bf);
const QColor kEyeDark(0x2a2746), kMouth(0x8a2b3a), kMouthLine(0x5a1a24), kTongue(0xf07a8a);
const QColor kShoe(0x7b4fc9), kShoeLine(0x3f2475);
const QColor kWand(0x8b5a2b), kWandLine(0x4a2c10);

const QPointF kShoulderL(65, 84), kShoulderR(95, 84);
// Centre of the wand's star in the rest pose. addParts draws the star here and wandTip turns the
// same point, so the sparkles stay with the star when it is moved.
const QPointF kWandTip(124, 100);
// Centre of the right hand and pivot of the wand bone. addParts draws the hand with the literal
// numbers (105, 121), which must stay equal to this point, or the wand turns about a spot beside
// the hand.
const QPointF kHandR(105, 121);

void addParts(Rig& rig)
{
    // Shoes with curled tips peeking out under the robe.
    const Ops shoeL = path("M 76 149 Q 64 146 57 150 Q 51 151 52 147 Q 49 152 54 155.5 L 76 155.5 Q 79 152 76 149 Z");
    rig.part("shoeL", {fill(shoeL, linear(0, 146, 0, 156, kShoe.lighter(125), kShoe), kShoeLine, 1.5)});
    rig.part("shoeR", {fill(mirrored(shoeL, 80), linear(0, 146, 0, 156, kShoe.lighter(125), kShoe), kShoeLine, 1.5)});

    // The robe: a bell of starry blue with a golden hem.
    QList<agentchar::Shape> robe;
    robe << fill(path("M 64 78 Q 80 73 96 78 C 104 100 112 126 119 145 Q 80 159 41 145 C 48 126 56 100 64 78 Z"),
                 linear(52, 80, 110, 150, kRobeLight, kRobeDark), kRobeLine, 2);
    robe << fill(path("M 41.5 143.5 Q 80 157 118.5 143.5 L 119.5 146.5 Q 80 160 40.5 146.5 Z"), kGold, kGoldDark, 1);
    // Position, outer radius and turn of each star on the robe; the inner radius is 0.45 of the
    // outer, so 5 gives 2.25.
    for (const auto& [x, y, r, a] : QList<std::tuple<double, double, double, double>>{
             {70, 126, 5, 10}, {93, 138, 4.5, -12}, {60, 140, 3.2, 20}, {88, 118, 3.5, 0}, {101, 128, 2.8, 15},
             {78, 145, 2.6, 0}, {55, 124, 2.4, 30}})
        robe << fill(star(x, y, r, r * 0.45, 5, a), kGold, kGoldDark, 0.6);
    robe << fill(path("M 104 110 Q 92 118 104 127 Q 97 118 104 110 Z"), kGold, kGoldDark, 0.8);
    rig.part("robe", robe);

    // Sleeves with golden cuffs; hands under the cuffs.
    const Ops sleeveL = path("M 67 80 C 59 88 52 102 47 117 Q 56 124 65 117 C 67 106 71 96 74 87 Z");
    const Ops cuffL = path("M 47 117 Q 56 124 65 117 L 64.5 113.5 Q 56 120 48.3 113.5 Z");
    // The hands are parts apart from the sleeves, because addDrawOrder puts them either under the
    // cuffs or in front of the book.
    rig.part("handL", {fill(circle(55, 121, 5.6), radial(53, 119, 7, kSkin, kSkinShade), kSkinLine, 1.2)});
    rig.part("sleeveL", {fill(sleeveL, linear(50, 84, 72, 118, kRobeLight, kRobeDark), kRobeLine, 2),
                         fill(cuffL, kGold, kGoldDark, 1)});
    // The second shape has a fully transparent fill, so just its outline shows, as a crease on the
    // hand.
    rig.part("handR", {fill(circle(105, 121, 5.6), radial(103, 119, 7, kSkin, kSkinShade), kSkinLine, 1.2),
                       fill(path("M 101 118 Q 104 115 108 117"), QColor(0, 0, 0, 0), kSkinLine, 1)});
    // Outlines are reflected about x = 80, so the cuff's edge at 47 lands at 113. The gradient is
    // given in its own coordinates and has to be adjusted separately.
    rig.part("sleeveR", {fill(mirrored(sleeveL, 80), linear(108, 84, 88, 118, kRobeLight, kRobeDark), kRobeLine, 2),
                         fill(mirrored(cuffL, 80), kGold, kGoldDark, 1)});

    // The wand, held in the right hand, with a star on its tip.
    QList<agentchar::Shape> wand = tube(path("M 103 125 L 121 103"), kWand, kWandLine, 3.2, 1.2);
    // The stick ends at (121, 103), about 4 px from the star's centre, so the star laid over it
    // hides the end.
    wand << fill(star(kWandTip.x(), kWandTip.y(), 7.5, 3.4, 5, 15), radial(123, 99, 8, QColor(0xfff6b0), kGold),
                 kGoldDark, 1.1);
    rig.part("wand", wand);

    // The beard, fluffy all round, under the face.
    const QList<QPointF> beard{{61, 54}, {59, 66}, {60, 78}, {64, 89}, {70, 99}, {80, 110},
                               {90, 99}, {96, 89}, {100, 78}, {101, 66}, {99, 54}, {80, 62}};
    // Twelve points go with twelve values, so adding a point means adding a value. The two small
    // ones at the end fall on the stretch from (99, 54) through (80, 62) back to the start, which
    // the face drawn later covers.
    rig.part("beard", {fill(cloud(beard, {0.22, 0.22, 0.22, 0.22, 0.2, 0.2, 0.22, 0.22, 0.22, 0.22, 0.05, 0.05}),
                            radial(80, 74, 40, kBeard, kBeardShade), kBeardLine, 1.4),
                       fill(path("M 72 88 Q 75 94 74 99"), QColor(0, 0, 0, 0), kBeardLine, 0.9),
                       fill(path("M 88 88 Q 85 94 86 99"), QColor(0, 0, 0, 0), kBeardLine, 0.9)});

    // The head: ears, face, cheeks and nose. Eyes, brows and mouth are parts of their own.
    rig.part("head", {
        fill(ellipse(62, 59, 3.6, 5.2), kSkin, kSkinLine, 1.2),
        fill(ellipse(98, 59, 3.6, 5.2), kSkin, kSkinLine, 1.2),
        fill(circle(80, 58, 18.5), radial(76, 52, 24, kSkin, kSkinShade), kSkinLine, 1.5),
        fill(ellipse(69, 63.5, 4.2, 2.8), QColor(255, 120, 130, 90)),
        fill(ellipse(91, 63.5, 4.2, 2.8), QColor(255, 120, 130, 90)),
    });
    rig.part("nose", {fill(ellipse(80, 62.5, 4.6, 4), radial(79, 61, 5, QColor(0xffc2a6), QColor(0xef9a7e)), kSkinLine, 1.1),
                      fill(circle(78.6, 61.2, 1.2), QColor(255, 255, 255, 170))});
    rig.part("mustache", {fill(path("M 80 65 Q 74 63 70 65.8 Q 66.5 68.5 68 70.8 Q 70.5 68.6 74 69.4 Q 78 69.6 80 67.2 "
                                    "Q 82 69.6 86 69.4 Q 89.5 68.6 92 70.8 Q 93.5 68.5 90 65.8 Q 86 63 80 65 Z"),
                               kBeard, kBeardLine, 1.2)});

    // Eyes: open (whites that blink, pupils that look), wide, closed and happy.
    rig.part("eyeWhites", {fill(ellipse(73, 55.5, 4.9, 5.9), QColor(Qt::white), kSkinLine, 1),
                           fill(ellipse(87, 55.5, 4.9, 5.9), QColor(Qt::white), kSkinLine, 1)});
    // The pupils are apart from the whites, so that they can shift on their own bone while the
    // whites stay in place.
    rig.part("pupils", {fill(circle(73.4, 56.2, 3.2), kEyeDark), fill(circle(86.6, 56.2, 3.2), kEyeDark),
                        fill(circle(74.6, 54.8, 1.25), QColor(Qt::white)), fill(circle(87.8, 54.8, 1.25), QColor(Qt::white)),
                        fill(circle(72.4, 57.6, 0.6), QColor(255, 255, 255, 200)),
                        fill(circle(85.6, 57.6, 0.6), QColor(255, 255, 255, 200))});
    // The startled look comes from larger whites, 6.4 instead of 5.9 in vertical radius, around
    // smaller pupils, 2.1 instead of 3.2.
    rig.part("eyeWhitesWide", {fill(ellipse(73, 55, 5.4, 6.4), QColor(Qt::white), kSkinLine, 1),
                               fill(ellipse(87, 55, 5.4, 6.4), QColor(Qt::white), kSkinLine, 1)});
    rig.part("pupilsWide", {fill(circle(73, 55.4, 2.1), kEyeDark), fill(circle(87, 55.4, 2.1), kEyeDark),
                            fill(circle(73.8, 54.5, 0.8), QColor(Qt::white)), fill(circle(87.8, 54.5, 0.8), QColor(Qt::white))});
    rig.part("eyesClosed", {line(path("M 68.8 56 Q 73 59.5 77.2 56"), kEyeDark, 1.7),
                            line(path("M 82.8 56 Q 87 59.5 91.2 56"), kEyeDark, 1.7)});
    rig.part("eyesHappy", {line(path("M 68.8 57.5 Q 73 51.5 77.2 57.5"), kEyeDark, 1.9),
                           line(path("M 82.8 57.5 Q 87 51.5 91.2 57.5"), kEyeDark, 1.9)});
    rig.part("brows", {fill(path("M 66 50 Q 70.5 44.5 78.5 47.5 Q 72 47.5 66 50 Z"), kBeard, kBeardLine, 1),
                       fill(path("M 94 50 Q 89.5 44.5 81.5 47.5 Q 88 47.5 94 50 Z"), kBeard, kBeardLine, 1)});

    // Mouths: the speaking shapes, and the fixed ones of the expressions.
    rig.part("mouthClosed", {line(path("M 75 72.2 Q 80 76 85 72.2"), kMouthLine, 1.6)});
    rig.part("mouthSmall", {fill(ellipse(80, 73, 3.4, 2.4), kMouth, kMouthLine, 1.1)});
    rig.part("mouthMedium", {fill(ellipse(80, 73.6, 4.4, 3.6), kMouth, kMouthLine, 1.1),
                             fill(ellipse(80, 75.6, 2.8, 1.4), kTongue)});
    rig.part("mouthWide", {fill(ellipse(80, 74.4, 5.4, 5), kMouth, kMouthLine, 1.2),
                           fill(ellipse(80, 77.2, 3.6, 1.9), kTongue)});
    rig.part("mouthRound", {fill(ellipse(80, 73.8, 3.2, 3.6), kMouth, kMouthLine, 1.2)});
    rig.part("mouthGrin", {fill(path("M 72.5 71 Q 80 72.5 87.5 71 Q 86.5 80 80 80 Q 73.5 80 72.5 71 Z"), kMouth, kMouthLine, 1.2),
                           fill(path("M 74.5 76.8 Q 80 74.5 85.5 76.8 Q 83.5 79.6 80 79.6 Q 76.5 79.6 74.5 76.8 Z"), kTongue)});
    rig.part("mouthFrown", {line(path("M 76 74.5 Q 80 72 84 74.5"), kMouthLine, 1.6)});

    // The hat: brim, cone with a bent tip, golden band, stars and a moon.
    QList<agentchar::Shape> hat;
    // The brim spans y = 34 to 47 and the face starts at 39.5, so the hat, drawn after the head,
    // covers the forehead.
    hat << fill(ellipse(80, 40.5, 31, 6.5), linear(0, 34, 0, 47, kHatLight, kHatDark), kRobeLine, 1.8);
    hat << fill(path("M 58 40 C 64 30 70 18 76 10 Q 84 2 96 3 Q 99 3.5 98 6 Q 88 6 85 14 C 88 22 96 32 102 40 "
                     "Q 80 46 58 40 Z"),
                linear(60, 10, 100, 42, kHatLight, kHatDark), kRobeLine, 1.8);
    hat << fill(path("M 59.5 37.5 Q 80 43.5 100.5 37.5 L 102 40.5 Q 80 46.5 58 40.5 Z"), kGold, kGoldDark, 1);
    hat << fill(star(74, 28, 4.6, 2.1, 5, 8), kGold, kGoldDark, 0.7);
    hat << fill(star(87, 20, 3.2, 1.4, 5, -10), kGold, kGoldDark, 0.6);
    hat << fill(star(92, 33, 2.6, 1.2, 5, 0), kGold, kGoldDark, 0.6);
    hat << fill(path("M 82 28 Q 78 33 83 38 Q 80 33 82 28 Z"), kGold, kGoldDark, 0.6);
    hat << fill(circle(97.5, 4.8, 2.4), kGold, kGoldDark, 0.7);
    rig.part("hat", hat);

    // The open book of "Read", and the page that turns.
    rig.part("book", {
        fill(path("M 61 101 Q 70.5 97 80 101 Q 89.5 97 99 101 L 99 122 Q 89.5 118 80 122 Q 70.5 118 61 122 Z"),
             QColor(0xb23a48), QColor(0x6e1a26), 1.6),
        fill(path("M 63 100 Q 71.5 97 80 100.5 L 80 119.5 Q 71.5 116.5 63 119 Z"), QColor(0xfffaf0), QColor(0xb0a080), 0.8),
        fill(path("M 97 100 Q 88.5 97 80 100.5 L 80 119.5 Q 88.5 116.5 97 119 Z"), QColor(0xfffaf0), QColor(0xb0a080), 0.8),
        line(path("M 65.5 104 Q 71.5 102.5 77.5 104 M 65.5 108 Q 71.5 106.5 77.5 108 M 65.5 112 Q 70.5 110.5 75.5 112"),
             QColor(0x9a9ab8), 1),
        line(path("M 82.5 104 Q 88.5 102.5 94.5 104 M 82.5 108 Q 88.5 106.5 94.5 108 M 82.5 112 Q 86.5 110.5 92.5 112"),
             QColor(0x9a9ab8), 1),
    });
    rig.part("page", {fill(path("M 80 100.5 Q 88.5 97 96 99.5 L 96 118.5 Q 88.5 116.5 80 119.5 Z"), QColor(0xfff4dc),
                           QColor(0xb0a080), 0.8)});
}

// The body carries the head, arms and book, and the head carries the hat and eyes, so moving one
// bone takes its children along. The shoes hang from root through the leg bones and can step
// without moving the robe.
void addBones(Rig& rig)
{
    rig.bone("root", QString(), QPointF(80, 156));
    rig.bone("legL", "root", QPointF(66, 153));
    rig.bone("legR", "root", QPointF(94, 153));
    rig.bone("body", "root", QPointF(80, 135));
    rig.bone("head", "body", QPointF(80, 77));
    rig.bone("hat", "head", QPointF(80, 41));
    rig.bone("eyes", "head", QPointF(80, 55.5));
    rig.bone("pupils", "eyes", QPointF(80, 55.5));
    rig.bone("brows", "head", QPointF(80, 48));
    rig.bone("book", "body", QPointF(80, 110));
    rig.bone("page", "book", QPointF(80, 110));
    rig.bone("armL", "body", kShoulderL);
    rig.bone("armR", "body", kShoulderR);
    // A child of the right arm: swinging the arm carries the wand along, and the wand's own
    // rotation then turns it within the hand. wandTip repeats this chain, so a change of parent or
    // pivot has to be made there too.
    rig.bone("wand", "armR", kHandR);
    rig.hiddenAtRest("book");
    rig.hiddenAtRest("page");
}

// Parts are listed from back to front with their bones. The beard comes before the head so that
// the face lies on it, and the hat follows the face so that its brim overlaps it.
void addDrawOrder(Rig& rig)
{
    rig.draw("shoeL", "legL");
    rig.draw("shoeR", "legR");
    rig.draw("robe", "body");
    // Both hands are listed twice, under opposite values of the "hands" switch, so one copy shows
    // at a time: here beneath the sleeve, or after the book and page so that the fingers lie over
    // them.
    rig.draw("handL", "armL", "hands=back");
    rig.draw("sleeveL", "armL");
    // The wand comes before the right hand, which therefore closes over the stick.
    rig.draw("wand", "wand");
    rig.draw("handR", "armR", "hands=back");
    rig.draw("sleeveR", "armR");
    rig.draw("beard", "head");
    rig.draw("head", "head");
    rig.draw("eyeWhites", "eyes", "eyes=open");
    rig.draw("pupils", "pupils", "eyes=open");
    rig.draw("eyeWhitesWide", "eyes", "eyes=wide");
    rig.draw("pupilsWide", "pupils", "eyes=wide");
    rig.draw("eyesClosed", "head", "eyes=closed");
    rig.draw("eyesHappy", "head", "eyes=happy");
    rig.draw("brows", "brows");
    // The speaking shapes registered below appear here while the switch is "slot", its default;
    // the entries after it are fixed expressions.
    rig.drawMouthSlot("head", "mouth=slot");
    rig.draw("mouthGrin", "head", "mouth=grin");
    rig.draw("mouthRound", "head", "mouth=o");
    rig.draw("mouthWide", "head", "mouth=open");
    rig.draw("mouthFrown", "head", "mouth=frown");
    rig.draw("mustache", "head");
    rig.draw("nose", "head");
    rig.draw("hat", "hat");
    rig.draw("book", "book");
    rig.draw("page", "page");
    rig.draw("handL", "armL", "hands=front");
    rig.draw("handR", "armR", "hands=front");
    rig.defaultSwitch("hands", "back");
    rig.defaultSwitch("eyes", "open");
    rig.defaultSwitch("mouth", "slot");

    rig.mouth(MouthShape::Closed, "mouthClosed");
    rig.mouth(MouthShape::OpenSmall, "mouthSmall");
    rig.mouth(MouthShape::OpenMedium, "mouthMedium");
    rig.mouth(MouthShape::OpenWide, "mouthWide");
    rig.mouth(MouthShape::Round, "mouthRound");
}

// Where the wand's star is when the right arm is turned outward by `outward` degrees.
QPointF wandTip(double outward)
{
    // The wand turns back by 0.8 of the arm's turn about the hand (see extras below).
    return rotateAbout(rotateAbout(kWandTip, kHandR, 0.8 * outward), kShoulderR, -outward);
}

// The twinkle of sparkles that follow the wand tip.
void wandSparkles(Pose& p, double t, double start, double end, double outward, int first, int count)
{
    // Progress through the sparkling, from 0 at start to 1 at end. Outside that span, and exactly
    // at its ends, no sparkle is added to the pose.
    const double u = (t - start) / (end - start);
    if (u <= 0 || u >= 1)
        return;
    const QPointF tip = wandTip(outward);
    for (int k = 0; k < count; ++k) {
        // Each sparkle runs through three rounds in the span, offset by its share of a round so
        // that they do not pulse together. With count 5, sparkle 1 halfway through has 1.5 + 0.2 =
        // 1.7, so its phase is 0.7.
        const double phase = std::fmod(u * 3 + k / double(count), 1.0);
        // Spaces the sparkles evenly round the tip and turns the ring by 4 radians over the whole
        // span.
        const double angle = 2 * kPi * (k / double(count)) + u * 4;
        // In one round a sparkle drifts from 4 to 18 px away from the tip while sinking by 10 px.
        const QPointF at = tip + QPointF(std::cos(angle), std::sin(angle)) * (4 + 14 * phase) + QPointF(0, 10 * phase);
        // The size shrinks from 0.85 to 0.35 during a round. The bump is 0 at both ends of the
        // phase, which hides the jump back to the tip when a new round starts.
        sparkle(p, first + k, at, 0.35 + 0.5 * (1 - phase), bump(phase, 0, 1) * fadeInOut(u), angle * 40);
    }
}

} // namespace

// Assembles the rig, takes the standard animations for his style, then swaps some of them for his
// own by name. The new recipes for Greet and Congratulate_2 wrap the standard pose, so they fetch
// it from the list before replacing it.
agentchar::CharacterData merlin(int frameMs)
{
    // The transform set below scales about (80, 158), which stays put. The feet at y = 156 land at
    // 156.3, and the ball on the hat, whose top is at 2.4, lands at 27.3, so about 27 px stay free
    // above him.
    Rig rig(QSize(160, 160));
    // Drawn 155 px tall; shown a little smaller, with room above the hat for jumps.
    rig.setFrameTransform(QTransform::fromTranslate(80, 158).scale(0.84, 0.84).translate(-80, -158));
    addParts(rig);
    addBones(rig);
    addDrawOrder(rig);
    addSparkles(rig, QColor(0xfffbe0), kGold);

    Style style;
    style.armUp = 124;
    style.armSide = 92;
    style.armHold = -20;
    style.hop = 9;
    style.lookX = 1.3;
    style.lookY = 1.3;
    style.headShift = 2.5;
    style.sparkCentre = QPointF(80, 92);
    style.sparkRadius = 56;
    // Runs on a finished pose, since it reads the turn of the arm and head. An arm turned by 100
    // degrees turns the wand back by 80, which leaves it 20 degrees from its rest direction. The
    // += keeps a turn that the animation itself gave the wand. The factor 0.8 also stands in
    // wandTip, and the two must agree or the sparkles leave the star.
    style.extras = [](Pose& p, const QString& name, double t, double duration) {
        // The wand turns back against its arm, so that it points where he points.
        p["wand"].rot += -0.8 * p["armR"].rot;
        // The hat sways a little behind the head.
        const int k = qMax(1, int(std::lround(duration / 1.2)));
        // k is a whole number of sways, so the hat ends where it began: 2.2 / 1.2 = 1.83 gives 2.
        // The second term turns the hat back by 0.4 of the head's turn, so it lags behind.
        p["hat"].rot = 1.5 * std::sin(2 * kPi * k * t / duration) - 0.4 * p["head"].rot;
        if (name == "Surprised")
            p["hat"].ty = -6 * keys(t, {{0, 0}, {0.1, 1}, {0.3, 0.4}, {1.2, 0.4}, {1.45, 0}});
        if (name.startsWith("Move") && name != "MoveUp" && name != "MoveDown") {
            // One pair of steps takes half a second. The max drops the negative half of the wave,
            // so the shoes take turns: at 0.125 s the left is 2.5 px up and the right is down, at
            // 0.375 s the other way round.
            const double step = std::sin(2 * kPi * t / 0.5);
            p["legL"].ty = -2.5 * std::max(0.0, step);
            p["legR"].ty = -2.5 * std::max(0.0, -step);
        }
    };

    QList<AnimationRecipe> list = standardAnimations(style);

    // He floats when he moves up or down, on a cushion of sparkles.
    for (const auto& [name, dir] : QList<QPair<QString, double>>{{"MoveUp", -1}, {"MoveDown", 1}}) {
        // Copied because a structured binding cannot be captured by a lambda before C++20.
        const double d = dir;
        replaceAnimation(list, {name, 1.0, true, [style, d](double t) {
            Pose p;
            const double rise = bump(t, 0, 1.0); // up and back once a loop, so a loop starts at rest
            // He rises by up to 6 px in both directions; what tells them apart is the arms, spread
            // wider going up, and the look, which follows d.
            p["root"].ty = -6 * rise;
            setArm(p, "armL", (d < 0 ? 55 : 35) * rise);
            setArm(p, "armR", (d < 0 ? 55 : 35) * rise);
            look(p, style, 0, d * rise);
            p["head"].ty = d * rise;
            for (int i = 0; i < 5; ++i) {
                // The sparkles are a fifth of a round apart, and one round lasts exactly the 1.0 s
                // of the loop, so the phases at the end match those at the start.
                const double ph = std::fmod(t / 1.0 + i / 5.0, 1.0);
                // Five places from x = 58 to 102, centred on 80, each sparkle climbing 8 px from y
                // = 150. Multiplying by rise makes them vanish at the ends of the loop, when he is
                // at rest.
                sparkle(p, i, QPointF(58 + i * 11, 150 - 8 * ph), 0.3 + 0.4 * bump(ph, 0, 1), bump(ph, 0, 1) * rise,
                        ph * 180);
            }
            return p;
        }});
    }

    // Greeting: he waves with his free hand while the wand sparkles.
    AnimationRecipe greet;
    // The recipe is copied out, so its pose function stays usable after the entry in the list is
    // replaced.
    for (const AnimationRecipe& a : list)
        if (a.name == "Greet")
            greet = a;
    replaceAnimation(list, {"Greet", greet.seconds, false, [greet](double t) {
        Pose p = greet.pose(t);
        // The wand arm turns outward by at most 25 degrees, and the same angle goes to
        // wandSparkles, so that the sparkles follow the moving tip.
        const double lift = keys(t, {{0, 0}, {0.4, 1}, {1.7, 1}, {2.1, 0}}) * 25;
        setArm(p, "armR", lift);
        wandSparkles(p, t, 0.4, 1.9, lift, 0, 5);
        return p;
    }});

    // Announcing: the wand goes up and its star flashes.
    replaceAnimation(list, {"Announce", 2.0, false, [style](double t) {
        Pose p;
        const double up = keys(t, {{0, 0}, {0.35, 1}, {1.5, 1}, {1.9, 0}});
        // The arm reaches 140 degrees at 0.35 s; the bump then adds up to 6 degrees and is gone by
        // 0.6 s, a small flick at the top.
        const double angle = up * 140 + 6 * bump(t, 0.35, 0.6);
        setArm(p, "armR", angle);
        p["body"].sy = 1 + 0.03 * up;
        p["root"].ty = -2 * up;
        p["brows"].ty = -2.5 * up;
        look(p, style, 0.8 * up, -0.8 * up);
        // The open span lies inside the grin's, so it has to be tested first. The mouth goes from
        // grin at 0.2 s to open at 0.35 s, and back to grin from 1.35 s to 1.7 s.
        if (t > 0.35 && t < 1.35)
            p.set("mouth", "open");
        else if (t > 0.2 && t < 1.7)
            p.set("mouth", "grin");
        // The burst starts as the arm arrives and is centred on the tip at the held 140 degrees,
        // not at the current angle, so it stays in place when the flick moves the wand.
        sparkleBurst(p, wandTip(140), 26, t, 0.35, 1.2, 0, 8);
        blink(p, t, 1.55);
        return p;
    }});

    // The second congratulation: a little firework from the wand.
    AnimationRecipe dance;
    for (const AnimationRecipe& a : list)
        if (a.name == "Congratulate_2")
            dance = a;
    replaceAnimation(list, {"Congratulate_2", 2.4, false, [dance](double t) {
        Pose p = dance.pose(t);
        // Takes out sparkles 0 to 7 that the standard pose may have placed, so that they do not
        // mix with the two bursts below, which use the same numbers.
        for (int i = 0; i < 8; ++i)
            p.bones.remove(QStringLiteral("spark%1").arg(i));
        const double up = keys(t, {{0, 0}, {0.3, 1}, {2.0, 1}, {2.35, 0}});
        // The arm swings 10 degrees either way about 135, once in 0.8 s. Multiplying the swing by
        // up lets it grow and die away with the lift, so the arm starts and ends at rest.
        const double angle = up * 135 + 10 * std::sin(2 * kPi * t / 0.8) * up;
        setArm(p, "armR", angle);
        sparkleBurst(p, wandTip(135), 34, t, 0.35, 1.25, 0, 4);
        // The bursts overlap from 1.0 to 1.25 s, so this one takes sparkles 4 to 7 while the first
        // keeps 0 to 3. It sits 8 px to the left and 4 px lower, so that the two do not coincide.
        sparkleBurst(p, wandTip(135) + QPointF(-8, 4), 30, t, 1.0, 1.95, 4, 4);
        return p;
    }});

    // An idle of his own: he twirls the wand.
    replaceAnimation(list, {"Idle1_4", 2.2, false, [style](double t) {
        Pose p;
        const double out = keys(t, {{0, 0}, {0.4, 1}, {1.7, 1}, {2.1, 0}});
        setArm(p, "armR", out * 45);
        // One full turn between 0.45 and 1.6 s, while the arm is held out. It can stay at -360
        // afterwards, because that looks the same as 0. The extras add the turn against the arm on
        // top of this value.
        p["wand"].rot = -360 * ramp(t, 0.45, 1.6);
        look(p, style, 1, -0.5 * out);
        p["head"].rot = 3 * out;
        wandSparkles(p, t, 0.5, 1.8, out * 45, 0, 6);
        // He grins for just as long as the sparkles last.
        if (t > 0.5 && t < 1.8)
            p.set("mouth", "grin");
        return p;
    }});

    return buildCharacter(rig, "Merlin",
                          "Merlin the wizard: a kind old wizard in a starry blue robe and a pointed hat, with a "
                          "fluffy white beard and a little star wand. He asks the questions.",
                          list, style, frameMs);
}

} // namespace characters
