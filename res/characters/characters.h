// The program's three characters, written as generator sources: each builds its rig (parts in
// the rest pose, bones, draw order) and its animations.
#pragma once

#include "character/characterdata.h"

#include <QStringList>

namespace characters {

QStringList names(); // "Merlin", "Leo", "Oscar"
agentchar::CharacterData build(const QString& name, int frameMs);

agentchar::CharacterData merlin(int frameMs);
agentchar::CharacterData leo(int frameMs);
agentchar::CharacterData oscar(int frameMs);

} // namespace characters
