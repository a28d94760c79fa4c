// The strict reader of character files: every count is limited, every number checked, every
// reference resolved. Throws ParseFailure at the first fault (the loader catches it).
#pragma once

#include "characterdata.h"

#include <QByteArray>
#include <QHash>

namespace agentchar {

class ByteReader;

class CharacterParser
{
public:
    explicit CharacterParser(const QByteArray& file);

    CharacterData parse();

private:
    struct ChunkRange {
        qint64 offset = -1;
        qint64 size = 0;
    };

    void readHeader();
    ByteReader chunkReader(quint32 tag, const char* what) const;
    void readInfo();
    void readParts();
    void readShape(ByteReader& r, Shape& shape);
    void readPaint(ByteReader& r, Paint& paint);
    void readMouths();
    void readAnimations();
    struct DrawCost {
        int ops = 0;
        int strokedOps = 0;
    };
    void readPlacement(ByteReader& r, Placement& p, DrawCost& cost);
    void readStates();
    void checkReferences();

    const QByteArray& m_file;
    QHash<quint32, ChunkRange> m_chunks;
    CharacterData m_data;
    QList<DrawCost> m_partCost;           // what drawing each part costs
    QHash<QString, int> m_animationIndex; // lower-case name -> index
    int m_totalOps = 0;
    int m_totalFrames = 0;
    int m_totalPlacements = 0;
    bool m_usesMouthSlot = false;
    qint64 m_firstMouthSlotAt = -1;
};

} // namespace agentchar
