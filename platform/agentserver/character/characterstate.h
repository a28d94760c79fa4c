// The states a character server plays animations for, and the mouth shapes of speech.
#pragma once

#include <QString>

namespace agentchar {

// The numbers are stored in files; never renumber.
enum class State : quint8 {
    Showing = 0,
    Hiding = 1,
    Speaking = 2,
    MovingLeft = 3,
    MovingRight = 4,
    MovingUp = 5,
    MovingDown = 6,
    GesturingLeft = 7,
    GesturingRight = 8,
    GesturingUp = 9,
    GesturingDown = 10,
    Idling = 11,
};
inline constexpr int kStateCount = 12;

// The numbers are stored in files; never renumber.
enum class MouthShape : quint8 {
    Closed = 0,
    OpenSmall = 1,
    OpenMedium = 2,
    OpenWide = 3,
    Round = 4, // "o", "u"
};
inline constexpr int kMouthShapeCount = 5;

QString stateName(State state);
QString mouthShapeName(MouthShape shape);

} // namespace agentchar
