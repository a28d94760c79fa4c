// The animations every character has, written once against the bones all three rigs share
// (root, body, head, armL, armR, eyes, pupils, brows, spark0..7, book, page) and tuned by each
// character's Style. A character may replace any of them with its own.
#pragma once

#include "pose.h"
#include "rig.h"

#include "character/characterdata.h"

#include <QPointF>

#include <functional>

namespace chargen {

struct Style {
    double armUp = 150;     // outward turn of an arm that raises it overhead
    double armSide = 95;    // outward turn that points it sideways
    double armHold = -30;   // inward turn that brings the hands before the chest
    double hop = 10;        // jump height in pixels
    double lookX = 2, lookY = 1.5;
    double headShift = 2.5; // how far the head slides when it turns
    bool hasLegs = false;
    QPointF sparkCentre;    // middle of the figure, for sparkles
    double sparkRadius = 50;
    // Added to every pose: the character's own secondary motion (tail, hat tip, wings).
    std::function<void(Pose&, const QString& animation, double t, double duration)> extras;
};

struct AnimationRecipe {
    QString name;
    double seconds = 1;
    bool loops = false;
    std::function<Pose(double t)> pose;
};

// Pose helpers the character sources use too.
void setArm(Pose& p, const QString& arm, double outward); // armL turns clockwise outward, armR the other way
void blink(Pose& p, double t, double at);
void look(Pose& p, const Style& s, double x, double y);
void sparkle(Pose& p, int index, QPointF at, double scale, double alpha, double spin);
void sparkleSwirl(Pose& p, const Style& s, double t, double start, double end, bool inward);
// Sparkles flying out from `from`, spread over the angles [fromAngle, toAngle] (degrees,
// clockwise from pointing right; -90 is straight up), starting `inner` of the way out.
void sparkleBurst(Pose& p, QPointF from, double radius, double t, double start, double end, int first = 0, int count = 8,
                  double fromAngle = -90, double toAngle = 270, double inner = 0);

// The sparkle part, the bones fx and spark0..7 (hidden at rest) and their place on top of all.
void addSparkles(Rig& rig, const QColor& inner, const QColor& outer);

QPointF rotateAbout(QPointF point, QPointF pivot, double degrees);

QList<AnimationRecipe> standardAnimations(const Style& style);
void replaceAnimation(QList<AnimationRecipe>& list, const AnimationRecipe& recipe);

// Samples every animation at frameMs and adds the state table.
agentchar::CharacterData buildCharacter(const Rig& rig, const QString& name, const QString& description,
                                        const QList<AnimationRecipe>& animations, const Style& style, int frameMs);

} // namespace chargen
