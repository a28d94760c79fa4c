// A picture of a character's frames for people to look at: one row per animation.
#pragma once

#include "character/character.h"

#include <QImage>

namespace chargen {

QImage contactSheet(const agentchar::Character& character, const QStringList& animations, int columns, qreal scale);

} // namespace chargen
