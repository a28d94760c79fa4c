/*
 * Turns poses described as functions of time into the frames of a character. standardAnimations()
 * makes the recipes, with a Style supplying angles and distances, and replaceAnimation() lets a
 * character put in its own. buildCharacter() then samples each recipe at even steps, lets the
 * style adjust each pose, has the rig turn it into a frame, and ties animations to states. A
 * recipe starts from a fresh Pose each time, so a frame depends on its time alone. The sparkle
 * helpers move bones that addSparkles() must have put in the rig.
 */
#include "animationlibrary.h"

#include "motion.h"
#include "paint.h"

#include <QtMath>

#include <stdexcept>

namespace chargen {

using namespace agentchar;

// The arms mirror each other, so callers give one outward angle for either: 30 sets a rotation of
// 30 on armL and -30 on armR. The rotation is replaced, not added to, so a wave or a wiggle has to
// be part of the angle passed.
void setArm(Pose& p, const QString& arm, double outward)
{
    p[arm].rot = arm == QLatin1String("armL") ? outward : -outward;
}

// A blink lasts 0.2 s from `at` and follows half a sine: at its middle `closed` is 1 and the eyes
// are squeezed to 0.15 of their height. Outside that time the pose is left untouched, so several
// blinks can be applied to one pose.
void blink(Pose& p, double t, double at)
{
    const double u = (t - at) / 0.2;
    if (u <= 0 || u >= 1)
        return;
    const double closed = std::sin(kPi * u);
    p["eyes"].sy = 1 - 0.85 * closed;
    // The closed shape is used only around the middle, about 0.05 to 0.15 s into the blink, and
    // only if no other eye shape is set. Call blink() after choosing "happy" or "wide", or it
    // cannot see that choice.
    if (closed > 0.75 && p.get("eyes").isEmpty())
        p.set("eyes", "closed");
}

// x and y are shares of the style's full pupil travel, with negative values for left and up.
void look(Pose& p, const Style& s, double x, double y)
{
    p["pupils"].tx = x * s.lookX;
    p["pupils"].ty = y * s.lookY;
}

// Sets the whole state of one sparkle bone, including its alpha, without which it would stay
// hidden. The index must be 0 to 7, the bones addSparkles() creates.
void sparkle(Pose& p, int index, QPointF at, double scale, double alpha, double spin)
{
    BonePose& b = p[QStringLiteral("spark%1").arg(index)];
    b.tx = at.x();
    b.ty = at.y();
    b.sx = b.sy = scale;
    b.alpha = alpha;
    b.rot = spin;
}

void sparkleSwirl(Pose& p, const Style& s, double t, double start, double end, bool inward)
{
    const double u = (t - start) / (end - start);
    if (u <= 0 || u >= 1)
        return;
    for (int i = 0; i < 8; ++i) {
        // Inward, `along` runs from 0 to 1 and the radius shrinks to 15% of its full size; outward
        // plays the same path backwards.
        const double along = inward ? u : 1 - u;
        const double radius = s.sparkRadius * (1.0 - 0.85 * along);
        // The eight sparkles start an eighth of a turn apart and travel 0.6 of a turn together.
        const double angle = 2 * kPi * (i / 8.0 + along * 0.6);
        const QPointF at = s.sparkCentre + QPointF(radius * std::cos(angle), radius * 0.8 * std::sin(angle));
        // Swings between 0.5 and 1 three times during the swirl; the offset per index keeps the
        // sparkles from pulsing in step.
        const double twinkle = 0.75 + 0.25 * std::sin(2 * kPi * (u * 3 + i * 0.37));
        sparkle(p, i, at, (0.55 + 0.5 * twinkle) * (i % 2 ? 0.85 : 1.15), fadeInOut(u, 0.12, 0.7), u * 240 + i * 45);
    }
}

// Throws `count` sparkles outwards from a point, using the bones from `first` on, so first + count
// must not exceed 8. Angles are in degrees with y pointing down, which makes -90 straight up.
// `inner` is the share of the radius at which they start.
void sparkleBurst(Pose& p, QPointF from, double radius, double t, double start, double end, int first, int count,
                  double fromAngle, double toAngle, double inner)
{
    const double u = (t - start) / (end - start);
    if (u <= 0 || u >= 1)
        return;
    // With inner 0.35, half the time gives 0.35 + 0.65 * 0.75, about 0.84 of the radius.
    const double out = inner + (1 - inner) * (1 - (1 - u) * (1 - u)); // fast, then slowing
    const bool fullCircle = std::abs(toAngle - fromAngle) >= 359;
    for (int k = 0; k < count; ++k) {
        const int i = first + k;
        // On a full circle the share is divided by count, so the last sparkle does not land on the
        // first: eight of them stand 45 degrees apart, beginning at 11.25. On an arc both ends are
        // used, so eight from -165 to -15 are about 21 degrees apart. A single sparkle goes to the
        // middle, which also avoids dividing by zero.
        const double share = fullCircle ? (k + 0.25) / count : (count == 1 ? 0.5 : double(k) / (count - 1));
        const double angle = qDegreesToRadians(fromAngle + (toAngle - fromAngle) * share);
        const QPointF at = from + QPointF(radius * out * std::cos(angle), radius * out * std::sin(angle));
        // Appears over the first 15% of the time and fades out from 55% on.
        const double alpha = u < 0.15 ? u / 0.15 : 1 - ramp(u, 0.55, 1);
        sparkle(p, i, at, (k % 2 ? 0.7 : 1.0) * (0.6 + 0.5 * std::sin(kPi * u)), alpha, u * 180 + k * 30);
    }
}

// Defines one drawing and hangs it on eight bones, so each sparkle moves, scales and fades by
// itself. The bones are hidden at rest, so a pose that doesn't mention them shows no sparkles.
void addSparkles(Rig& rig, const QColor& inner, const QColor& outer)
{
    // Only the halo uses this translucent copy; the star itself is shaded with the colour as
    // given.
    QColor glow = outer;
    glow.setAlpha(70);
    rig.part("sparkle", {
        fill(circle(0, 0, 6), radial(0, 0, 6, glow, QColor(0, 0, 0, 0))),
        fill(path("M 0 -8 Q 1.2 -1.2 8 0 Q 1.2 1.2 0 8 Q -1.2 1.2 -8 0 Q -1.2 -1.2 0 -8 Z"),
             radial(0, 0, 8, inner, outer), outer.darker(130), 0.8),
        fill(circle(0, 0, 1.6), QColor(Qt::white)),
    });
    rig.bone("fx", QString(), QPointF(0, 0));
    for (int i = 0; i < 8; ++i) {
        const QString bone = QStringLiteral("spark%1").arg(i);
        rig.bone(bone, "fx", QPointF(0, 0));
        rig.hiddenAtRest(bone);
        rig.draw("sparkle", bone);
    }
}

// Positive degrees turn from the x axis towards the y axis: (10, 0) about (0, 0) by 90 gives (0,
// 10), which is clockwise on a screen whose y points down.
QPointF rotateAbout(QPointF point, QPointF pivot, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    const QPointF v = point - pivot;
    return pivot + QPointF(v.x() * std::cos(a) - v.y() * std::sin(a), v.x() * std::sin(a) + v.y() * std::cos(a));
}

namespace {

// 1 inside [a, b] with eased edges of `edge` seconds.
double envelope(double t, double a, double b, double edge = 0.2)
{
    // The edges lie inside the interval: from 0 to 0.6 with an edge of 0.2, the value is full only
    // between 0.2 and 0.4. If the interval is shorter than two edges, the ramps overlap and full
    // strength is not reached.
    return ramp(t, a, a + edge) * (1 - ramp(t, b - edge, b));
}

// Starts and ends each period at the rest size, so a loop whose length is a multiple of the period
// has no jump. It assigns the body's scale, so a recipe that sets body.sx or body.sy as well keeps
// only the later value.
void breathe(Pose& p, double t, double period)
{
    const double b = 0.5 - 0.5 * std::cos(2 * kPi * t / period);
    p["body"].sy = 1 + 0.015 * b;
    p["body"].sx = 1 - 0.006 * b;
}

AnimationRecipe recipe(const QString& name, double seconds, bool loops, std::function<Pose(double)> f)
{
    return AnimationRecipe{name, seconds, loops, std::move(f)};
}

} // namespace

// Times are in seconds and rotations in degrees. The lambdas copy the Style because they are
// called after this function has returned. One-shot recipes bring their movements back to rest
// shortly before the end, Hide excepted, while looping ones use periods that divide their length.
QList<AnimationRecipe> standardAnimations(const Style& s)
{
    QList<AnimationRecipe> list;

    list << recipe("RestPose", 0.48, false, [](double) { return Pose(); });

    list << recipe("Show", 1.4, false, [s](double t) {
        Pose p;
        // The figure has no size for the first 0.3 s, while the sparkles are already drawing in.
        const double grow = t < 0.3 ? 0 : easeOutBack((t - 0.3) / 0.65, 1.4);
        const double squash = bump(t, 0.75, 1.15);
        // Wider and flatter by the same share, which reads as a soft landing after the growth.
        p["root"].sx = grow * (1 + 0.05 * squash);
        p["root"].sy = grow * (1 - 0.05 * squash);
        p["root"].alpha = ramp(t, 0.3, 0.6);
        sparkleSwirl(p, s, t, 0.0, 1.05, true);
        if (t > 0.55 && t < 1.2)
            p.set("mouth", "grin");
        blink(p, t, 1.15);
        return p;
    });

    list << recipe("Hide", 1.2, false, [s](double t) {
        Pose p;
        const double wave = envelope(t, 0.0, 0.6, 0.2);
        // The envelope scales both the raised arm and its shaking, so the arm is down again at
        // 0.6, just as the shrinking starts.
        setArm(p, "armL", wave * (s.armUp * 0.75 + 15 * std::sin(2 * kPi * t / 0.3)));
        if (t > 0.1 && t < 0.6)
            p.set("mouth", "grin");
        const double shrink = 1 - ramp(t, 0.6, 1.05);
        const double lift = 1 + 0.06 * bump(t, 0.45, 0.75);
        p["root"].sx = shrink * lift;
        p["root"].sy = shrink * lift;
        p["root"].alpha = 1 - ramp(t, 0.7, 1.05);
        // Ends exactly with the animation: at 1.2 the burst sets nothing and the root has neither
        // size nor alpha, so the last frame is empty.
        sparkleBurst(p, s.sparkCentre, s.sparkRadius, t, 0.6, 1.2);
        return p;
    });

    // The periods 1.6 and 0.8 both fit the 1.6 s loop, so each movement is back at its start when
    // the loop comes round.
    list << recipe("Speak", 1.6, true, [](double t) {
        Pose p;
        const double slow = std::sin(2 * kPi * t / 1.6);
        const double fast = 0.5 - 0.5 * std::cos(2 * kPi * t / 0.8);
        p["head"].rot = 2.5 * slow;
        p["head"].ty = 0.8 * fast;
        p["brows"].ty = -1.2 * (0.5 - 0.5 * std::cos(2 * kPi * t / 0.8));
        setArm(p, "armL", 10 * (0.5 - 0.5 * std::cos(2 * kPi * t / 1.6)));
        setArm(p, "armR", 6 * (0.5 - 0.5 * std::cos(2 * kPi * t / 0.8)));
        breathe(p, t, 1.6);
        return p;
    });

    list << recipe("Idle1_1", 2.4, true, [](double t) {
        Pose p;
        breathe(p, t, 2.4);
        p["head"].rot = 1.5 * std::sin(2 * kPi * t / 2.4);
        p["head"].ty = 0.6 * (0.5 - 0.5 * std::cos(2 * kPi * t / 2.4));
        blink(p, t, 1.5);
        return p;
    });

    list << recipe("Idle1_2", 1.6, false, [](double t) {
        Pose p;
        // Each pair is a time and the value reached then: the head tilts to 5 degrees by 0.5,
        // holds until 1.1 and is straight again at 1.55.
        p["head"].rot = keys(t, {{0, 0}, {0.5, 5}, {1.1, 5}, {1.55, 0}});
        blink(p, t, 0.35);
        blink(p, t, 0.75);
        return p;
    });

    list << recipe("Idle1_3", 2.4, false, [s](double t) {
        Pose p;
        // Left first, then right. The pupils go the full way while the head follows by half its
        // shift, and the blink at 1.05 falls in the crossing from one side to the other.
        const double x = keys(t, {{0, 0}, {0.35, -1}, {0.95, -1}, {1.35, 1}, {1.95, 1}, {2.3, 0}});
        look(p, s, x, 0);
        p["head"].tx = x * s.headShift * 0.5;
        p["head"].rot = x * 2;
        blink(p, t, 1.05);
        breathe(p, t, 2.4);
        return p;
    });

    list << recipe("Idle1_4", 2.0, false, [s](double t) {
        Pose p; // a stretch; the characters give their own
        const double up = keys(t, {{0, 0}, {0.5, 1}, {1.3, 1}, {1.8, 0}});
        setArm(p, "armL", up * s.armUp * 0.6);
        setArm(p, "armR", up * s.armUp * 0.6);
        p["body"].sy = 1 + 0.04 * up;
        if (up > 0.6)
            p.set("eyes", "happy");
        return p;
    });

    list << recipe("Greet", 2.2, false, [s](double t) {
        Pose p;
        const double raise = keys(t, {{0, 0}, {0.35, 1}, {1.75, 1}, {2.15, 0}});
        const double waving = envelope(t, 0.35, 1.75, 0.15);
        // The wave's sine is counted from 0.35, when the arm is up, so it starts from zero without
        // a jerk.
        setArm(p, "armL", raise * s.armUp * 0.85 + waving * 18 * std::sin(2 * kPi * (t - 0.35) / 0.45));
        p["head"].rot = keys(t, {{0, 0}, {0.4, 6}, {1.8, 6}, {2.15, 0}});
        p["root"].ty = -s.hop * 0.5 * bump(t, 0.1, 0.45);
        p["root"].sy = 1 - 0.05 * bump(t, 0.0, 0.15) + 0.03 * bump(t, 0.15, 0.4);
        if (t > 0.25 && t < 1.95)
            p.set("mouth", "grin");
        if (t > 0.6 && t < 1.3)
            p.set("eyes", "happy");
        // Comes after the happy eyes have ended at 1.3, so the lids can take the closed shape.
        blink(p, t, 1.55);
        return p;
    });

    list << recipe("Read", 2.4, false, [s](double t) {
        Pose p;
        const double hold = keys(t, {{0, 0}, {0.3, 1}, {2.05, 1}, {2.35, 0}});
        setArm(p, "armL", hold * s.armHold);
        setArm(p, "armR", hold * s.armHold);
        if (hold > 0.5)
            p.set("hands", "front");
        p["book"].alpha = ramp(t, 0.05, 0.3) * (1 - ramp(t, 2.0, 2.3));
        p["book"].sx = p["book"].sy = 0.75 + 0.25 * ramp(t, 0.05, 0.35);
        p["head"].ty = 2 * hold;
        p["head"].rot = -3 * hold;
        // Two lines of reading: left to right until 1.0, a quick return by 1.15, then right again
        // until 1.8.
        const double scan = keys(t, {{0.35, -1}, {1.0, 1}, {1.15, -1}, {1.8, 1}, {2.1, 0}});
        // The scan's first key is -1, not 0; multiplying by `hold` keeps the pupils centred until
        // the book is up.
        look(p, s, scan * hold, 1 * hold);
        const double flip = (t - 1.0) / 0.35;
        if (flip > 0 && flip < 1) {
            p["page"].alpha = 1;
            // The width runs from 1 through 0 to -1, so the page narrows to an edge and opens
            // mirrored on the other side. It turns at 1.0, as the eyes start back for the second
            // line.
            p["page"].sx = 1 - 2 * ease(flip);
        } else {
            p["page"].alpha = 0;
        }
        blink(p, t, 1.55);
        return p;
    });

    list << recipe("Congratulate", 2.2, false, [s](double t) {
        Pose p;
        // A high hop that peaks at 0.62 and lands at 0.95, then a lower one that peaks at 1.4. Up
        // is negative y.
        p["root"].ty = keys(t, {{0, 0}, {0.3, 0}, {0.62, -s.hop * 2.2}, {0.95, 0}, {1.2, 0}, {1.4, -s.hop * 0.8}, {1.6, 0}});
        // Crouches before the first jump, stretches on the way up and squashes on landing.
        p["root"].sy = 1 - 0.1 * bump(t, 0.1, 0.4) + 0.06 * bump(t, 0.35, 0.7) - 0.08 * bump(t, 0.9, 1.2);
        p["root"].sx = 1 + 0.06 * bump(t, 0.1, 0.4) + 0.05 * bump(t, 0.9, 1.2);
        const double up = keys(t, {{0, 0}, {0.35, 1}, {1.75, 1}, {2.15, 0}});
        const double wiggle = envelope(t, 0.5, 1.75, 0.2) * 10 * std::sin(2 * kPi * t / 0.35);
        setArm(p, "armL", up * s.armUp + wiggle);
        // The wiggle has the opposite sign here because setArm() mirrors the right arm; both arms
        // then swing the same way instead of flapping.
        setArm(p, "armR", up * s.armUp - wiggle);
        if (t > 0.2 && t < 2.0)
            p.set("mouth", "grin");
        if (t > 0.3 && t < 1.85)
            p.set("eyes", "happy");
        // A fan of sparkles over the head.
        sparkleBurst(p, s.sparkCentre + QPointF(0, p["root"].ty - s.sparkRadius * 0.7), s.sparkRadius * 0.6, t, 0.5, 1.5,
                     0, 8, -165, -15, 0.35);
        return p;
    });

    list << recipe("Congratulate_2", 2.4, false, [s](double t) {
        Pose p;
        // Fades the whole dance in and out over 0.3 s at each end, so it begins and ends at rest
        // although the beat never pauses.
        const double env = envelope(t, 0, 2.4, 0.3);
        const double beat = std::sin(2 * kPi * t / 0.8);
        p["body"].rot = 7 * beat * env;
        p["head"].rot = -5 * beat * env;
        p["root"].tx = 3 * beat * env;
        // The absolute value gives a hop for each half of the beat, one to each side.
        p["root"].ty = -s.hop * 0.6 * std::abs(std::sin(2 * kPi * t / 0.8)) * env;
        // The arms take turns: when this one is at 0.9 of armUp, the other is at 0.1.
        setArm(p, "armL", env * (s.armUp * 0.5 + s.armUp * 0.4 * beat));
        setArm(p, "armR", env * (s.armUp * 0.5 - s.armUp * 0.4 * beat));
        if (env > 0.3) {
            p.set("mouth", "grin");
            p.set("eyes", "happy");
        }
        for (int i = 0; i < 6; ++i) {
            // Starts at -90 degrees, so the first of the six stands at the top of the ellipse.
            const double a = 2 * kPi * i / 6 - kPi / 2;
            const QPointF at = s.sparkCentre + QPointF(s.sparkRadius * 1.05 * std::cos(a), s.sparkRadius * 0.85 * std::sin(a));
            // Each sparkle repeats every 0.8 s and runs 0.27 s ahead of the one before it, so they
            // light up in turn.
            const double tw = bump(std::fmod(t + i * 0.27, 0.8), 0, 0.8);
            sparkle(p, i, at, 0.5 + 0.5 * tw, tw * env, t * 120 + i * 60);
        }
        return p;
    });

    list << recipe("Decline", 1.7, false, [s](double t) {
        Pose p;
        const double env = envelope(t, 0.1, 1.45, 0.25);
        // Counting from 0.1 starts the shake in the middle, and the envelope lets it die away
        // before the end.
        const double shake = std::sin(2 * kPi * (t - 0.1) / 0.45) * env;
        p["head"].tx = s.headShift * 1.3 * shake;
        p["head"].rot = 4 * shake;
        look(p, s, 0.7 * shake, 0);
        p["brows"].ty = -1.5 * envelope(t, 0.05, 1.6, 0.2);
        const double palms = keys(t, {{0, 0}, {0.35, 1}, {1.3, 1}, {1.65, 0}});
        setArm(p, "armL", palms * s.armSide * 0.35);
        setArm(p, "armR", palms * s.armSide * 0.35);
        p["body"].rot = 0;
        if (t > 0.1 && t < 1.5)
            p.set("mouth", "frown");
        blink(p, t, 1.45);
        return p;
    });

    list << recipe("GetAttentionContinued", 1.6, true, [s](double t) {
        Pose p;
        const double cycle = 0.5 - 0.5 * std::cos(2 * kPi * t / 0.8);
        // Scaled by `cycle`, so the fast flutter vanishes whenever the arms are down, as at the
        // start and end of the loop.
        const double flutter = 12 * std::sin(2 * kPi * t / 0.2) * cycle;
        setArm(p, "armL", cycle * s.armUp * 0.85 + flutter);
        setArm(p, "armR", cycle * s.armUp * 0.85 - flutter);
        p["root"].ty = -s.hop * 0.7 * cycle;
        p["root"].sy = 1 + 0.03 * cycle;
        const double phase = std::fmod(t, 0.8);
        // In each 0.8 s cycle the mouth is open from 0.2 to 0.6, around the top of the hop. The
        // grin fills the short stretches where `cycle` is above 0.3 outside that time, about 0.15
        // to 0.2 and 0.6 to 0.65; the rest is "slot".
        p.set("mouth", phase > 0.2 && phase < 0.6 ? "open" : (cycle > 0.3 ? "grin" : "slot"));
        p["brows"].ty = -2 * cycle;
        return p;
    });

    list << recipe("Announce", 2.0, false, [s](double t) {
        Pose p;
        const double up = keys(t, {{0, 0}, {0.35, 1}, {1.5, 1}, {1.9, 0}});
        const double emphasis = 8 * bump(t, 0.4, 0.65);
        setArm(p, "armR", up * s.armUp * 0.9 + emphasis);
        p["body"].sy = 1 + 0.03 * up;
        p["root"].ty = -2 * up;
        p["head"].rot = -3 * up;
        p["brows"].ty = -2.5 * up;
        look(p, s, 0.6 * up, -0.6 * up);
        // The open mouth is tested first, so the grin shows only from 0.2 to 0.35 and from 1.35 to
        // 1.7.
        if (t > 0.35 && t < 1.35)
            p.set("mouth", "open");
        else if (t > 0.2 && t < 1.7)
            p.set("mouth", "grin");
        blink(p, t, 1.55);
        return p;
    });

    list << recipe("Pleased", 1.8, false, [s](double t) {
        Pose p;
        const double env = envelope(t, 0.05, 1.75, 0.3);
        const double sway = std::sin(2 * kPi * (t - 0.05) / 0.85) * env;
        p["body"].rot = 5 * sway;
        p["head"].rot = 6 * sway;
        p["root"].ty = -1.5 * std::abs(std::sin(2 * kPi * (t - 0.05) / 0.85)) * env;
        const double hands = keys(t, {{0, 0}, {0.3, 1}, {1.45, 1}, {1.75, 0}});
        setArm(p, "armL", hands * s.armHold * 0.8);
        setArm(p, "armR", hands * s.armHold * 0.8);
        if (t > 0.1 && t < 1.7)
            p.set("mouth", "grin");
        if (t > 0.15 && t < 1.55)
            p.set("eyes", "happy");
        return p;
    });

    list << recipe("Acknowledge", 1.3, false, [s](double t) {
        Pose p;
        // Two nods, the second 0.7 as deep as the first.
        const double nod = bump(t, 0.1, 0.5) + 0.7 * bump(t, 0.5, 0.9);
        p["head"].ty = 3 * nod;
        p["head"].sy = 1 - 0.03 * nod;
        p["head"].rot = -1.5 * nod;
        p["body"].sy = 1 - 0.015 * nod;
        look(p, s, 0, 0.5 * nod);
        if (t > 0.1 && t < 1.0)
            p.set("mouth", "grin");
        blink(p, t, 1.0);
        return p;
    });

    list << recipe("Surprised", 1.5, false, [s](double t) {
        Pose p;
        // Leaps within 0.12 s, then stays a little above the ground until 1.2. The brows arrive at
        // 0.1 and the arms at 0.14, so the parts react almost together.
        p["root"].ty = keys(t, {{0, 0}, {0.12, -s.hop * 1.2}, {0.35, -1}, {1.2, -1}, {1.45, 0}});
        p["root"].sy = 1 + 0.08 * bump(t, 0.0, 0.25) - 0.04 * bump(t, 0.25, 0.45);
        const double arms = keys(t, {{0, 0}, {0.14, 1}, {1.1, 1}, {1.45, 0}});
        setArm(p, "armL", arms * s.armSide * 0.7);
        setArm(p, "armR", arms * s.armSide * 0.7);
        p["brows"].ty = -4 * keys(t, {{0, 0}, {0.1, 1}, {1.2, 1}, {1.45, 0}});
        p["head"].tx = -0.5 * s.headShift * arms;
        if (t > 0.06 && t < 1.25) {
            p.set("eyes", "wide");
            p.set("mouth", "o");
        }
        return p;
    });

    // Makes the pose function for one direction, with dx and dy as -1, 0 or 1. A step cycle takes
    // 0.5 s, so the 1 s loop holds two; the lean, the look and the head shift rise and fall once.
    auto move = [s](double dx, double dy) {
        return [s, dx, dy](double t) {
            Pose p;
            // Everything that is not a step comes and goes once a loop, so a loop starts at rest.
            const double step = std::sin(2 * kPi * t / 0.5);
            const double lean = bump(t, 0, 1.0);
            p["root"].ty = -s.hop * 0.3 * std::abs(step);
            p["root"].rot = 3 * dx * lean;
            if (s.hasLegs) {
                p["legL"].rot = 18 * step;
                p["legR"].rot = -18 * step;
            }
            if (dy == 0) {
                setArm(p, "armL", 14 * step);
                setArm(p, "armR", -14 * step);
            } else {
                // Upwards the arms spread twice as wide as downwards. Sideways, in the branch
                // above, they only swing.
                const double reach = (dy < 0 ? s.armSide * 0.8 : s.armSide * 0.4) * lean;
                setArm(p, "armL", reach + 14 * step);
                setArm(p, "armR", reach - 14 * step);
            }
            look(p, s, dx * lean, dy * lean);
            p["head"].tx = dx * s.headShift * 0.6 * lean;
            p["head"].ty = dy * 1.0 * lean;
            return p;
        };
    };
    list << recipe("MoveLeft", 1.0, true, move(-1, 0));
    list << recipe("MoveRight", 1.0, true, move(1, 0));
    list << recipe("MoveUp", 1.0, true, move(0, -1));
    list << recipe("MoveDown", 1.0, true, move(0, 1));

    // Makes the pose function for one pointing direction: the given arm goes out to `angle` while
    // the eyes, head and body turn by shares of lx and ly. The arm holds from 0.35 to 1.1 and is
    // back at 1.45.
    auto gesture = [s](const QString& arm, double angle, double lx, double ly) {
        return [s, arm, angle, lx, ly](double t) {
            Pose p;
            const double out = keys(t, {{0, 0}, {0.35, 1}, {1.1, 1}, {1.45, 0}});
            // A short extra push of up to 8 degrees once the arm is out, to stress the pointing.
            setArm(p, arm, out * angle + 8 * bump(t, 0.4, 0.7));
            look(p, s, lx * out, ly * out);
            p["head"].tx = lx * s.headShift * 0.7 * out;
            p["head"].ty = ly * 1.0 * out;
            p["head"].rot = 3 * lx * out - 2 * ly * out;
            p["body"].rot = 2 * lx * out;
            if (t > 0.3 && t < 1.2)
                p.set("mouth", "grin");
            return p;
        };
    };
    list << recipe("GestureLeft", 1.5, false, gesture("armL", s.armSide, -1, 0));
    list << recipe("GestureRight", 1.5, false, gesture("armR", s.armSide, 1, 0));
    list << recipe("GestureUp", 1.5, false, gesture("armR", s.armUp * 0.95, 0.4, -1));
    list << recipe("GestureDown", 1.5, false, gesture("armR", s.armSide * 0.45, 0.5, 1));

    return list;
}

// Replaces the first recipe of the same name where it stands, which keeps the order of the list,
// or appends the new one if the name is not there.
void replaceAnimation(QList<AnimationRecipe>& list, const AnimationRecipe& recipe)
{
    for (AnimationRecipe& a : list)
        if (a.name == recipe.name) {
            a = recipe;
            return;
        }
    list.append(recipe);
}

// Samples each recipe into frames and then links the states to the animations that exist. Throws
// std::runtime_error if a state in the table ends up with no animation. frameMs is a divisor and
// must be above 0.
CharacterData buildCharacter(const Rig& rig, const QString& name, const QString& description,
                             const QList<AnimationRecipe>& animations, const Style& style, int frameMs)
{
    CharacterData d = rig.data();
    d.name = name;
    d.description = description;
    for (const AnimationRecipe& a : animations) {
        AnimationData out;
        out.name = a.name;
        out.loops = a.loops;
        // Whole frames of frameMs; the poses are sampled so that the last one falls exactly on
        // the end (or, for a loop, one step before its start comes round again).
        const int steps = qMax(1, int(std::lround(a.seconds * 1000.0 / frameMs)));
        // At 100 ms a one-shot of 1.4 s has 14 steps and 15 frames, the last at 1.4. A loop of 1.6
        // s has 16 frames, the last at 1.5, because a frame at 1.6 would repeat the first.
        const int frames = steps + (a.loops ? 0 : 1);
        for (int i = 0; i < frames; ++i) {
            // Spaced by steps, not by frameMs: 0.48 s at 100 ms rounds to 5 steps, sampled 0.096 s
            // apart but shown for 100 ms each.
            const double t = a.seconds * i / steps;
            Pose p = a.pose(t);
            // Runs on the finished pose, so the style can add to or override what the recipe set.
            if (style.extras)
                style.extras(p, a.name, t, a.seconds);
            out.frames.append(rig.frame(p, frameMs));
        }
        d.animations.append(out);
    }

    auto has = [&](const QString& n) {
        for (const AnimationData& a : d.animations)
            if (a.name == n)
                return true;
        return false;
    };
    const QList<QPair<State, QStringList>> table{
        {State::Showing, {"Show"}},
        {State::Hiding, {"Hide"}},
        {State::Speaking, {"Speak"}},
        {State::MovingLeft, {"MoveLeft"}},
        {State::MovingRight, {"MoveRight"}},
        {State::MovingUp, {"MoveUp"}},
        {State::MovingDown, {"MoveDown"}},
        {State::GesturingLeft, {"GestureLeft"}},
        {State::GesturingRight, {"GestureRight"}},
        {State::GesturingUp, {"GestureUp"}},
        {State::GesturingDown, {"GestureDown"}},
        {State::Idling, {"Idle1_1", "Idle1_2", "Idle1_3", "Idle1_4"}},
    };
    // Names that were not built are left out, so a character may lack some of the idle animations
    // as long as one remains. Animations outside the table, such as Greet, are still in the data
    // but belong to no state.
    for (const auto& [state, names] : table) {
        StateEntry e{state, {}};
        for (const QString& n : names)
            if (has(n))
                e.animations.append(n);
        if (e.animations.isEmpty())
            throw std::runtime_error("no animation for state " + stateName(state).toStdString());
        d.states.append(e);
    }
    return d;
}

} // namespace chargen
