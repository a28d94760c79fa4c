/*
 * Builds the small binary records that SWF tags are made of. Plain integers go out low byte first,
 * while rectangles, matrices and colour transforms are packed bit by bit. The packed records first
 * find the width their largest value needs, then write that width followed by the values, so a
 * reader can tell where each one ends.
 */
#include "swfrecords.h"

#include "bitwriter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace SwfRecords {

// Higher bits are dropped silently, so callers must keep the value within 16 bits.
void appendU16(QByteArray &out, uint32_t value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void appendU32(QByteArray &out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray tagHeader(uint16_t code, int length)
{
    if (length < 0)
        throw std::invalid_argument("negative tag length");
    QByteArray out;
    // Code and length share 16 bits, with 6 for the length. Code 9 with 3 bytes gives 9 * 64 + 3 =
    // 579. A length field of 63 marks the long form, so a real length of 63 needs that form too.
    if (length < 0x3F) {
        appendU16(out, uint32_t(code) << 6 | uint32_t(length));
    } else {
        appendU16(out, uint32_t(code) << 6 | 0x3Fu);
        appendU32(out, uint32_t(length));
    }
    return out;
}

QByteArray rect(const QRect &twips)
{
    // Adds the width to the left edge because QRect::right() is one less than that.
    const int values[4] = {twips.left(), twips.left() + twips.width(), twips.top(),
                           twips.top() + twips.height()};
    int bits = 2;
    for (int v : values)
        bits = std::max(bits, BitWriter::signedBits(v));
    // The width itself is stored in 5 bits, so 31 is the most it can say.
    if (bits > 31)
        throw std::invalid_argument("rectangle too large");
    BitWriter w;
    w.writeUnsigned(uint32_t(bits), 5);
    for (int v : values)
        w.writeSigned(v, bits);
    return w.bytes();
}

// 16.16 fixed point: 0.75 becomes 49152.
static int32_t fixed16(double v)
{
    return int32_t(std::lround(v * 65536.0));
}

QByteArray matrix(const QTransform &pixels)
{
    BitWriter w;
    // An omitted part means scale 1 or no rotation. A rotated transform has cosines here, so it
    // usually writes both parts.
    const bool hasScale = pixels.m11() != 1.0 || pixels.m22() != 1.0;
    const bool hasRotate = pixels.m12() != 0.0 || pixels.m21() != 0.0;
    w.writeUnsigned(hasScale, 1);
    if (hasScale) {
        const int32_t sx = fixed16(pixels.m11()), sy = fixed16(pixels.m22());
        const int bits = std::max({2, BitWriter::signedBits(sx), BitWriter::signedBits(sy)});
        w.writeUnsigned(uint32_t(bits), 5);
        w.writeSigned(sx, bits);
        w.writeSigned(sy, bits);
    }
    w.writeUnsigned(hasRotate, 1);
    if (hasRotate) {
        // RotateSkew0 multiplies y into x', RotateSkew1 multiplies x into y'.
        const int32_t r0 = fixed16(pixels.m21()), r1 = fixed16(pixels.m12());
        const int bits = std::max({2, BitWriter::signedBits(r0), BitWriter::signedBits(r1)});
        w.writeUnsigned(uint32_t(bits), 5);
        w.writeSigned(r0, bits);
        w.writeSigned(r1, bits);
    }
    // Twips are twentieths of a pixel: 4.5 pixels become 90.
    const int32_t tx = int32_t(std::lround(pixels.dx() * twipsPerPixel));
    const int32_t ty = int32_t(std::lround(pixels.dy() * twipsPerPixel));
    // The translation has no flag bit, so it is written even when it is zero.
    const int bits = std::max({2, BitWriter::signedBits(tx), BitWriter::signedBits(ty)});
    w.writeUnsigned(uint32_t(bits), 5);
    w.writeSigned(tx, bits);
    w.writeSigned(ty, bits);
    return w.bytes();
}

QByteArray alphaMultiply(double alpha)
{
    // 256 stands for 1.0, so 0.45 becomes 115.
    const int32_t a = int32_t(std::lround(std::clamp(alpha, 0.0, 1.0) * 256.0));
    const int bits = std::max(BitWriter::signedBits(256), BitWriter::signedBits(a));
    BitWriter w;
    w.writeUnsigned(0, 1);   // no add terms
    w.writeUnsigned(1, 1);   // multiply terms
    w.writeUnsigned(uint32_t(bits), 4);
    // Red, green and blue keep their full value; only alpha is scaled.
    w.writeSigned(256, bits);
    w.writeSigned(256, bits);
    w.writeSigned(256, bits);
    w.writeSigned(a, bits);
    return w.bytes();
}

QByteArray rgb(const QColor &c)
{
    QByteArray out;
    out.append(char(c.red()));
    out.append(char(c.green()));
    out.append(char(c.blue()));
    return out;
}

QByteArray rgba(const QColor &c)
{
    QByteArray out = rgb(c);
    out.append(char(c.alpha()));
    return out;
}

} // namespace SwfRecords
