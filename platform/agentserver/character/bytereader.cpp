/*
 * Decodes the basic values of a character file from one byte range. The fixed-size reads and
 * strings go through take(), which checks the range and moves the position, so a read past the end
 * throws ParseFailure with the file offset. The reader keeps a reference to the file's bytes, so
 * these must outlive it.
 */
#include "bytereader.h"

#include "parsefailure.h"

#include <QStringDecoder>

#include <cstring>

namespace agentchar {

ByteReader::ByteReader(const QByteArray& file, qint64 begin, qint64 size)
    : m_file(file), m_pos(begin), m_end(begin + size)
{
    Q_ASSERT(begin >= 0 && size >= 0 && begin + size <= file.size());
}

const char* ByteReader::take(qint64 n)
{
    // Checked before the position moves, so a failed read reports where it began.
    if (n > remaining())
        throw ParseFailure{LoadErrorCode::Truncated, QStringLiteral("data ends early"), m_pos};
    const char* p = m_file.constData() + m_pos;
    m_pos += n;
    return p;
}

quint8 ByteReader::u8()
{
    return quint8(*take(1));
}

quint16 ByteReader::u16()
{
    const auto* p = reinterpret_cast<const quint8*>(take(2));
    return quint16(p[0] | p[1] << 8);
}

quint32 ByteReader::u32()
{
    const auto* p = reinterpret_cast<const quint8*>(take(4));
    // Widened before shifting: a top byte of 0x80 or more would not fit a signed int after the
    // shift by 24.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

float ByteReader::f32()
{
    const quint32 bits = u32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

QString ByteReader::string(int maxBytes, const char* what)
{
    // Kept so that failures point at the length field, not past it.
    const qint64 at = m_pos;
    const quint16 length = u16();
    if (length > maxBytes)
        throw ParseFailure{LoadErrorCode::LimitExceeded,
                           QStringLiteral("%1 is %2 bytes long, at most %3 allowed")
                               .arg(QLatin1String(what)).arg(length).arg(maxBytes),
                           at};
    const char* bytes = take(length);
    // Stateless makes a multi-byte sequence cut off at the end an error instead of input held for
    // a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(QByteArrayView(bytes, length));
    if (decoder.hasError() || text.contains(QChar(0)))
        throw ParseFailure{LoadErrorCode::BadString,
                           QStringLiteral("%1 is not valid UTF-8 text").arg(QLatin1String(what)), at};
    return text;
}

void ByteReader::requireRoomFor(qint64 count, qint64 itemBytes, const char* what) const
{
    // For counts read from the file, before anything is sized by them: 3 items of 4 bytes fail
    // when 10 bytes remain.
    if (count * itemBytes > remaining())
        throw ParseFailure{LoadErrorCode::Truncated,
                           QStringLiteral("%1 %2 do not fit in the remaining %3 bytes")
                               .arg(count).arg(QLatin1String(what)).arg(remaining()),
                           m_pos};
}

void ByteReader::expectEnd(const char* what) const
{
    if (m_pos != m_end)
        throw ParseFailure{LoadErrorCode::TrailingData,
                           QStringLiteral("%1 bytes follow the end of %2").arg(remaining()).arg(QLatin1String(what)),
                           m_pos};
}

} // namespace agentchar
