// A loaded character: its description, its animations and states, and the frames it draws.
// Immutable once loaded; shared between everyone who shows it, and frames may be drawn on any
// thread (one at a time: Qt's paths cache what they were drawn with).
#pragma once

#include "animationinfo.h"
#include "characterdata.h"
#include "characterstate.h"
#include "loaderror.h"
#include "partpainter.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace agentchar {

class Character;

// Loads a character file. On failure returns null and, when err is given, says why.
std::shared_ptr<const Character> loadCharacter(const QString& path, LoadError* err = nullptr);
std::shared_ptr<const Character> loadCharacterFromBytes(const QByteArray& bytes, LoadError* err = nullptr);

class Character
{
public:
    QString name() const { return m_data.name; }
    QString description() const { return m_data.description; }
    QSize frameSize() const { return QSize(m_data.width, m_data.height); }

    QStringList animationNames() const; // in file order
    bool hasAnimation(const QString& name) const; // without regard to case
    const AnimationInfo* animation(const QString& name) const; // null when unknown

    // The animations a state plays (at least one each); stateAnimation gives the first.
    QStringList stateAnimations(State state) const;
    QString stateAnimation(State state) const;

    bool hasMouth() const { return m_data.hasMouthTable; }

    // One frame, ARGB32 premultiplied on a transparent background, frameSize() times the device
    // pixel ratio (0.25 to 4). Mouth slots of the frame draw the given shape, or the closed mouth
    // when the character has no part for it. A null image for an unknown animation or frame.
    QImage renderFrame(const QString& animation, int frame, MouthShape mouth = MouthShape::Closed,
                       qreal devicePixelRatio = 1.0) const;

private:
    explicit Character(CharacterData data);
    int animationIndex(const QString& name) const;
    int mouthPart(MouthShape mouth) const;
    const PartPainter& painterFor(qreal devicePixelRatio) const; // with m_drawing held

    friend std::shared_ptr<const Character> loadCharacterFromBytes(const QByteArray&, LoadError*);

    CharacterData m_data;
    mutable QMutex m_drawing;
    // The parts prepared for each device pixel ratio drawn at; 1 from the start.
    mutable QList<std::shared_ptr<const PartPainter>> m_painters;
    QList<AnimationInfo> m_animations;
    QHash<QString, int> m_index; // lower-case name -> animation
};

} // namespace agentchar
