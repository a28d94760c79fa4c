/*
 * Builds little-endian data in memory, with the wider writes made of narrower ones.
 */
#include "bytewriter.h"

#include <cstring>

namespace agentchar {

void ByteWriter::u8(quint8 v)
{
    m_data.append(char(v));
}

void ByteWriter::u16(quint16 v)
{
    // Low byte first: 0x1234 is stored as 34 12.
    u8(quint8(v));
    u8(quint8(v >> 8));
}

void ByteWriter::u32(quint32 v)
{
    u16(quint16(v));
    u16(quint16(v >> 16));
}

void ByteWriter::f32(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, sizeof bits);
    u32(bits);
}

void ByteWriter::string(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    u16(quint16(utf8.size()));
    m_data.append(utf8);
}

void ByteWriter::bytes(const QByteArray& data)
{
    m_data.append(data);
}

void ByteWriter::patchU32(qsizetype at, quint32 v)
{
    // Overwrites four bytes already written, for values known only later; the size stays the same.
    for (int i = 0; i < 4; ++i)
        m_data[at + i] = char(quint8(v >> (8 * i)));
}

} // namespace agentchar
