// Little-endian writes into a growing buffer; the counterpart of ByteReader.
#pragma once

#include <QByteArray>
#include <QString>

namespace agentchar {

class ByteWriter
{
public:
    void u8(quint8 v);
    void u16(quint16 v);
    void u32(quint32 v);
    void f32(float v);
    void string(const QString& text); // u16 length, then the UTF-8 bytes
    void bytes(const QByteArray& data);
    void patchU32(qsizetype at, quint32 v);

    qsizetype size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

} // namespace agentchar
