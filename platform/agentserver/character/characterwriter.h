// Writes character files. It stores what it is given without judging it: the generator checks its
// output by loading it back, and the tests use the writer to build broken files on purpose.
#pragma once

#include "characterdata.h"

#include <QByteArray>
#include <QList>

namespace agentchar {

struct Chunk {
    quint32 tag = 0;
    QByteArray data;
};

class CharacterWriter
{
public:
    static QByteArray encode(const CharacterData& character);

    // The chunks encode() puts into a file, in file order.
    static QList<Chunk> chunks(const CharacterData& character);
    // A file of these chunks, with a header of the given version.
    static QByteArray assemble(const QList<Chunk>& chunks, quint16 major, quint16 minor);

    static QByteArray infoChunk(const CharacterData& character);
    static QByteArray partsChunk(const CharacterData& character);
    static QByteArray mouthsChunk(const CharacterData& character);
    static QByteArray animationsChunk(const CharacterData& character);
    static QByteArray statesChunk(const CharacterData& character);
};

} // namespace agentchar
