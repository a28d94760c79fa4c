/*
 * Maps a character's name to the function that builds it; the match is exact, so "merlin" or an
 * unknown name throws.
 */
#include "characters.h"

#include <stdexcept>

namespace characters {

QStringList names()
{
    return {"Merlin", "Leo", "Oscar"};
}

agentchar::CharacterData build(const QString& name, int frameMs)
{
    if (name == "Merlin")
        return merlin(frameMs);
    if (name == "Leo")
        return leo(frameMs);
    if (name == "Oscar")
        return oscar(frameMs);
    throw std::runtime_error("no character named " + name.toStdString());
}

} // namespace characters
