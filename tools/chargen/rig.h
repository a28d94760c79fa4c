// A character as the generator builds it: a library of parts drawn in the rest pose, a tree of
// bones with pivots, and a back-to-front draw list that attaches parts to bones. A pose turns
// into one frame of placements.
#pragma once

#include "pose.h"

#include "character/characterdata.h"

#include <QPointF>
#include <QSet>
#include <QSize>
#include <QStringList>
#include <QTransform>

namespace chargen {

class Rig
{
public:
    explicit Rig(QSize frame) : m_frame(frame) {}

    QSize frameSize() const { return m_frame; }

    void part(const QString& id, const QList<agentchar::Shape>& shapes);
    // Parents come before their children; an empty parent makes a top bone.
    void bone(const QString& name, const QString& parent, QPointF pivot);
    QPointF pivot(const QString& bone) const;
    // `when` is empty (always drawn) or "switch=value" or "switch=value1|value2".
    void draw(const QString& part, const QString& bone, const QString& when = QString());
    void drawMouthSlot(const QString& bone, const QString& when = QString());
    void mouth(agentchar::MouthShape shape, const QString& part);
    void defaultSwitch(const QString& name, const QString& value);
    // Maps the design coordinates of every part and bone into the frame (for example to fit a
    // figure drawn large into its frame with room to jump).
    void setFrameTransform(const QTransform& t) { m_frameTransform = t; }
    // A bone whose parts show only in poses that name it (props, sparkles).
    void hiddenAtRest(const QString& bone);

    agentchar::FrameData frame(const Pose& pose, int durationMs) const;
    // The parts and the mouth table; animations and states are added by the caller.
    agentchar::CharacterData data() const;

private:
    struct Bone {
        QString name;
        int parent;
        QPointF pivot;
    };
    struct DrawEntry {
        int part; // -1 for the mouth slot
        int bone;
        QString switchName;
        QStringList values;
    };

    int boneIndex(const QString& name) const;
    int partIndex(const QString& id) const;

    QSize m_frame;
    QTransform m_frameTransform;
    QList<agentchar::Part> m_parts;
    QList<Bone> m_bones;
    QList<DrawEntry> m_draw;
    QHash<QString, QString> m_defaults;
    QSet<QString> m_hiddenAtRest;
    std::array<int, agentchar::kMouthShapeCount> m_mouth{-1, -1, -1, -1, -1};
};

} // namespace chargen
