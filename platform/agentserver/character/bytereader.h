// Little-endian reads from one chunk of a file, every one checked against the chunk's end.
#pragma once

#include <QByteArray>
#include <QString>

namespace agentchar {

class ByteReader
{
public:
    // Reads bytes [begin, begin + size) of file; the range must lie inside it.
    ByteReader(const QByteArray& file, qint64 begin, qint64 size);

    quint8 u8();
    quint16 u16();
    quint32 u32();
    float f32(); // any bit pattern; callers check the range
    // A string of at most maxBytes bytes of UTF-8, stored as a u16 length and the bytes.
    QString string(int maxBytes, const char* what);

    qint64 remaining() const { return m_end - m_pos; }
    qint64 offset() const { return m_pos; } // in the file
    // Fails unless count items of at least itemBytes bytes each can still follow.
    void requireRoomFor(qint64 count, qint64 itemBytes, const char* what) const;
    void expectEnd(const char* what) const;

private:
    const char* take(qint64 n);

    const QByteArray& m_file;
    qint64 m_pos;
    qint64 m_end;
};

} // namespace agentchar
