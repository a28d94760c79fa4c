/*
 * Gives the states and mouth shapes fixed English names, spelled exactly like their enumerators.
 * Both functions are plain lookups with no shared state.
 */
#include "characterstate.h"

namespace agentchar {

QString stateName(State state)
{
    // There is no default label, so a compiler can warn when a new state has no name here.
    switch (state) {
    case State::Showing: return QStringLiteral("Showing");
    case State::Hiding: return QStringLiteral("Hiding");
    case State::Speaking: return QStringLiteral("Speaking");
    case State::MovingLeft: return QStringLiteral("MovingLeft");
    case State::MovingRight: return QStringLiteral("MovingRight");
    case State::MovingUp: return QStringLiteral("MovingUp");
    case State::MovingDown: return QStringLiteral("MovingDown");
    case State::GesturingLeft: return QStringLiteral("GesturingLeft");
    case State::GesturingRight: return QStringLiteral("GesturingRight");
    case State::GesturingUp: return QStringLiteral("GesturingUp");
    case State::GesturingDown: return QStringLiteral("GesturingDown");
    case State::Idling: return QStringLiteral("Idling");
    }
    // Reached by a number outside the enum, such as State(12) cast from a byte: the name is then a
    // null string.
    return QString();
}

QString mouthShapeName(MouthShape shape)
{
    switch (shape) {
    case MouthShape::Closed: return QStringLiteral("Closed");
    case MouthShape::OpenSmall: return QStringLiteral("OpenSmall");
    case MouthShape::OpenMedium: return QStringLiteral("OpenMedium");
    case MouthShape::OpenWide: return QStringLiteral("OpenWide");
    case MouthShape::Round: return QStringLiteral("Round");
    }
    return QString();
}

} // namespace agentchar
