// One moment of a character: how each bone is turned, moved, scaled and faded, and which
// variant of each switchable feature (eyes, mouth) shows. Bones not named stay at rest.
#pragma once

#include <QHash>
#include <QString>

namespace chargen {

struct BonePose {
    double rot = 0;          // degrees, clockwise on screen, about the bone's pivot
    double tx = 0, ty = 0;   // pixels
    double sx = 1, sy = 1;   // about the pivot
    double alpha = 1;
};

struct Pose {
    QHash<QString, BonePose> bones;
    QHash<QString, QString> switches;

    BonePose& operator[](const QString& bone) { return bones[bone]; }
    void set(const QString& name, const QString& value) { switches[name] = value; }
    QString get(const QString& name) const { return switches.value(name); }
};

} // namespace chargen
