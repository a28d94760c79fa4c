/*
 * Packs bit fields into bytes. Bits gather in m_current until m_used reaches eight, then the byte
 * moves to m_bytes; signed fields, padding and bytes() all go through that path.
 */
#include "bitwriter.h"

#include <stdexcept>

void BitWriter::writeUnsigned(uint32_t value, int bits)
{
    if (bits < 0 || bits > 32)
        throw std::invalid_argument("bit field width out of range");
    // The width test comes first because shifting a 32-bit value by 32 is undefined.
    if (bits < 32 && (value >> bits) != 0)
        throw std::invalid_argument("value does not fit its bit field");
    for (int i = bits - 1; i >= 0; --i) {
        m_current = uint8_t((m_current << 1) | ((value >> i) & 1u));
        if (++m_used == 8) {
            m_bytes.append(char(m_current));
            m_current = 0;
            m_used = 0;
        }
    }
}

void BitWriter::writeSigned(int32_t value, int bits)
{
    if (bits < 32 && signedBits(value) > bits)
        throw std::invalid_argument("value does not fit its signed bit field");
    // Keeps the low bits of the two's complement form: -3 in 4 bits becomes 1101.
    const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
    writeUnsigned(uint32_t(value) & mask, bits);
}

void BitWriter::align()
{
    if (m_used > 0)
        writeUnsigned(0, 8 - m_used);
}

// Pads the writer itself, so later writes start on a new byte after the existing ones.
QByteArray BitWriter::bytes()
{
    align();
    return m_bytes;
}

int BitWriter::unsignedBits(uint32_t value)
{
    int bits = 0;
    while (value) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

// Examples: 0 needs 1 bit, 5 and -8 need 4, and 8 needs 5.
int BitWriter::signedBits(int32_t value)
{
    // Bits of the magnitude (one's complement for negatives) plus the sign bit.
    const uint32_t magnitude = value < 0 ? uint32_t(~value) : uint32_t(value);
    return unsignedBits(magnitude) + 1;
}
