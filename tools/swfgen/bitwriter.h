#pragma once
#include <QByteArray>
#include <cstdint>

// Writes the bit fields of SWF structures: most significant bit first, padded to whole bytes.
class BitWriter {
public:
    void writeUnsigned(uint32_t value, int bits);
    void writeSigned(int32_t value, int bits);
    void align();
    QByteArray bytes();

    // Smallest field widths that hold the value (signed fields keep a sign bit).
    static int unsignedBits(uint32_t value);
    static int signedBits(int32_t value);

private:
    QByteArray m_bytes;
    uint8_t m_current = 0;
    int m_used = 0;
};
