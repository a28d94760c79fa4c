/*
 * Checks the bytes the generator writes, from single bit fields through records and tags to whole
 * files and shape outlines. BitReader reads fields back independently of BitWriter, so most record
 * tests compare decoded values and do not depend on the field width the encoder picked.
 * outlinePoints() builds on it to replay a shape's edges as absolute points in twips. The file
 * tests take the header apart by hand and unpack the body before comparing it.
 */
#include "bitwriter.h"
#include "shapeencoder.h"
#include "swfmovie.h"
#include "swfrecords.h"

#include <gtest/gtest.h>

#include <QRect>

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// Reads bit fields back MSB first, the way an SWF player does.
class BitReader {
public:
    // The offset is in bits, so a reader can start after byte-aligned fields that were walked by
    // hand.
    explicit BitReader(QByteArray b, int bitOffset = 0) : m_b(std::move(b)), m_bit(bitOffset) {}
    // A width of 0 returns 0 and consumes nothing; 32 is the widest field the result can hold.
    uint32_t u(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++m_bit)
            v = (v << 1) | ((uint8_t(m_b.at(m_bit / 8)) >> (7 - m_bit % 8)) & 1u);
        return v;
    }
    // Sign-extends by filling the bits above the field with ones. The four bits 1110 read as 14,
    // the top bit is set, and the result is -2. The width must be 1 to 31, or the shifts are
    // undefined.
    int32_t s(int n)
    {
        const uint32_t v = u(n);
        return (v & (1u << (n - 1))) ? int32_t(v | ~((1u << n) - 1)) : int32_t(v);
    }
    int bit() const { return m_bit; }

private:
    QByteArray m_b;
    int m_bit;
};

TEST(BitPacking, FieldsArePackedMostSignificantBitFirstAndPadded)
{
    BitWriter w;
    w.writeUnsigned(0b101, 3);
    w.writeSigned(-2, 4);   // 1110
    w.writeUnsigned(1, 1);
    w.writeUnsigned(0x3, 2);
    EXPECT_EQ(w.bytes(), hex("bdc0"));   // 1011 1101 | 11 000000
    // Three bits hold 0 to 7 unsigned and -4 to 3 signed, so 8, 4 and -5 each lie just one step
    // outside.
    BitWriter tooSmall;
    EXPECT_THROW(tooSmall.writeUnsigned(8, 3), std::invalid_argument);
    EXPECT_THROW(tooSmall.writeSigned(4, 3), std::invalid_argument);
    EXPECT_THROW(tooSmall.writeSigned(-5, 3), std::invalid_argument);
}

TEST(BitPacking, RectOfTheStage)
{
    // 480 x 396 pixels = 9600 x 7920 twips: 15 bits each (14 of magnitude and the sign).
    const QByteArray r = SwfRecords::rect(QRect(0, 0, 9600, 7920));
    BitReader br(r);
    // The width drives the reads below, so a wrong one stops the test here.
    ASSERT_EQ(br.u(5), 15u);
    EXPECT_EQ(br.s(15), 0);
    EXPECT_EQ(br.s(15), 9600);
    EXPECT_EQ(br.s(15), 0);
    EXPECT_EQ(br.s(15), 7920);
    EXPECT_EQ(r.size(), (5 + 4 * 15 + 7) / 8);
    // Negative corners keep their sign.
    BitReader neg(SwfRecords::rect(QRect(-20, -40, 60, 80)));
    // The far corner is origin plus size, -20 + 60 = 40 and -40 + 80 = 40. QRect's own right() and
    // bottom() would give 39.
    const int n = int(neg.u(5));
    EXPECT_EQ(neg.s(n), -20);
    EXPECT_EQ(neg.s(n), 40);
    EXPECT_EQ(neg.s(n), -40);
    EXPECT_EQ(neg.s(n), 40);
}

TEST(BitPacking, TagHeaderSwitchesToLongFormAt63Bytes)
{
    struct Case { uint16_t code; int length; const char *bytes; };
    // The first word is the code shifted left by 6 with the length in the low six bits,
    // little-endian: 9 * 64 + 3 = 0x0243, stored as 43 02. A length field of 63 announces a 32-bit
    // length after it, so 63 itself can't use the short form.
    const Case cases[] = {
        {1, 0, "4000"},                   // ShowFrame
        {9, 3, "4302"},                   // SetBackgroundColor
        {19, 62, "fe04"},                 // the longest short form
        {19, 63, "ff043f000000"},         // long form from 63 on
        {32, 70000, "3f0870110100"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SwfRecords::tagHeader(c.code, c.length).toHex(), QByteArray(c.bytes)) << c.length;
}

TEST(BitPacking, MatrixTranslateOnlyAndScaled)
{
    BitReader t(SwfRecords::matrix(QTransform::fromTranslate(12, -3)));
    EXPECT_EQ(t.u(1), 0u);   // no scale
    EXPECT_EQ(t.u(1), 0u);   // no rotation
    const int n = int(t.u(5));
    // Translations are in twips: 12 * 20 = 240 and -3 * 20 = -60.
    EXPECT_EQ(t.s(n), 240);
    EXPECT_EQ(t.s(n), -60);

    BitReader s(SwfRecords::matrix(QTransform().translate(1, 2).scale(0.5, 2)));
    ASSERT_EQ(s.u(1), 1u);
    const int sb = int(s.u(5));
    // Scales are 16.16 fixed point, so 0.5 is 0x8000 and 2 is 0x20000.
    EXPECT_EQ(s.s(sb), 0x8000);
    EXPECT_EQ(s.s(sb), 0x20000);
    EXPECT_EQ(s.u(1), 0u);
}

TEST(SwfFile, CompressedHeaderCountsTheUncompressedLength)
{
    SwfMovie movie(6, true, QSize(480, 396), 15);
    movie.addTag(SwfTag::SetBackgroundColor, hex("102030"));
    movie.showFrame();
    movie.showFrame();
    const QByteArray file = movie.toBytes();
    ASSERT_TRUE(file.startsWith("CWS"));
    EXPECT_EQ(file[3], 6);
    const uint32_t length = uint8_t(file[4]) | uint8_t(file[5]) << 8 | uint8_t(file[6]) << 16 | uint32_t(uint8_t(file[7])) << 24;
    // Decompress the zlib stream (qUncompress wants the length in front, big-endian).
    QByteArray withSize(4, '\0');
    // The length field counts the eight header bytes too, which stay outside the zlib stream.
    const uint32_t expected = length - 8;
    for (int i = 0; i < 4; ++i)
        withSize[i] = char(expected >> (8 * (3 - i)));
    const QByteArray body = qUncompress(withSize + file.mid(8));
    ASSERT_EQ(uint32_t(body.size()), expected);
    EXPECT_EQ(uint8_t(file[8]), 0x78);   // zlib header right after the eight-byte SWF header
    // Body: RECT (9 bytes), frame rate 15.0, two frames, background tag, two ShowFrames, End.
    EXPECT_EQ(body.mid(9, 4), hex("000f0200"));
    // The frame rate above is 8.8 fixed point with the fraction first, hence 00 0f for 15.0. The
    // body must end with the End tag, a zero code with zero length.
    EXPECT_EQ(body.mid(13), hex("4302102030") + hex("4000") + hex("4000") + hex("0000"));
    EXPECT_THROW(SwfMovie(5, true, QSize(1, 1), 12), std::invalid_argument);
}

TEST(SwfFile, UncompressedFileLengthIsTheFileSize)
{
    SwfMovie movie(5, false, QSize(480, 396), 15);
    movie.showFrame();
    const QByteArray file = movie.toBytes();
    ASSERT_TRUE(file.startsWith("FWS"));
    EXPECT_EQ(file[3], 5);
    // Two of the four length bytes are enough, as this file is far below 64 KB.
    EXPECT_EQ(uint8_t(file[4]) | uint8_t(file[5]) << 8, file.size());
}

// Walks the shape records of a DefineShape3 body and returns the outline's absolute points.
std::vector<QPoint> outlinePoints(const QByteArray &body, int *curves)
{
    // The bounds and style tables are skipped by size, so pos must land exactly on the byte where
    // the shape records begin.
    int pos = 2;                                  // shape id
    BitReader r(body, pos * 8);
    const int nb = int(r.u(5));
    pos += (5 + 4 * nb + 7) / 8;                  // bounds
    const int fills = uint8_t(body[pos++]);
    // A solid fill takes a type byte and four colour bytes; a line style takes two bytes of width
    // and four of colour.
    pos += fills * 5;                             // solid RGBA fills
    const int lines = uint8_t(body[pos++]);
    pos += lines * 6;
    BitReader s(body, pos * 8);
    const int fillBits = int(s.u(4)), lineBits = int(s.u(4));
    std::vector<QPoint> pts;
    QPoint at;
    *curves = 0;
    for (;;) {
        // A 0 bit opens a style change, and five zero flags after it end the shape.
        if (s.u(1) == 0) {
            const uint32_t flags = s.u(5);
            if (flags == 0)
                break;
            EXPECT_EQ(flags & 0x10, 0u) << "no new styles are written";
            if (flags & 1) {
                const int mb = int(s.u(5));
                // x is read in its own statement because the evaluation order of function
                // arguments is unspecified. A move is measured from the shape's origin, so it
                // replaces the current point.
                const int x = s.s(mb);
                at = QPoint(x, s.s(mb));
                pts.push_back(at);
            }
            // The style indices are not kept, but they must be read to reach the next record.
            if (flags & 2) s.u(fillBits);
            if (flags & 4) s.u(fillBits);
            if (flags & 8) s.u(lineBits);
        } else if (s.u(1) == 1) {
            // Edge widths are stored less 2, so a stored 5 means 7 bits.
            const int n = int(s.u(4)) + 2;
            if (s.u(1)) {
                at += QPoint(s.s(n), 0);
                at.setY(at.y() + s.s(n));
            } else if (s.u(1)) {
                at.setY(at.y() + s.s(n));
            } else {
                at.setX(at.x() + s.s(n));
            }
            pts.push_back(at);
        } else {
            const int n = int(s.u(4)) + 2;
            for (int k = 0; k < 2; ++k) {   // control, then anchor
                // The control point is relative to the current point and the anchor to the control
                // point. Only the anchor lies on the curve, so only it is recorded.
                const int dx = s.s(n);
                at += QPoint(dx, s.s(n));
            }
            pts.push_back(at);
            ++*curves;
        }
    }
    return pts;
}

TEST(ShapeRecords, SquareOutlineReturnsToItsStartInTwips)
{
    QPainterPath p;
    p.addRect(QRectF(10, 20, 30, 5));   // vertical and horizontal edges
    p.moveTo(0, 0);
    p.lineTo(3, 4);                      // a general line, closed back automatically
    p.lineTo(0, 4);
    int curves = 0;
    const std::vector<QPoint> pts = outlinePoints(ShapeEncoder::defineShape3(7, Layer::filled(p, Qt::red)), &curves);
    // Pixels times 20. The rectangle's start shows up once more at its end, not twice, and the
    // triangle gains the closing edge its path lacks.
    const std::vector<QPoint> expected{{200, 400}, {800, 400}, {800, 500}, {200, 500}, {200, 400},
                                       {0, 0}, {60, 80}, {0, 80}, {0, 0}};
    EXPECT_EQ(pts, expected);
    EXPECT_EQ(curves, 0);
}

TEST(ShapeRecords, CirclesBecomeQuadraticCurvesThatCloseExactly)
{
    QPainterPath p;
    p.addEllipse(QPointF(100, 100), 80, 80);
    int curves = 0;
    const std::vector<QPoint> pts = outlinePoints(ShapeEncoder::defineShape3(1, Layer::filled(p, Qt::blue)), &curves);
    ASSERT_GE(pts.size(), 5u);
    EXPECT_EQ(pts.front(), pts.back());
    EXPECT_GE(curves, 8);   // a quarter circle needs more than one quadratic at this size
    for (const QPoint &q : pts) {
        // The points are turned back into pixels; a tolerance of 0.2 leaves room for rounding to
        // twips of 0.05.
        const double r = std::hypot(q.x() / 20.0 - 100, q.y() / 20.0 - 100);
        EXPECT_NEAR(r, 80, 0.2);
    }
}

TEST(ShapeRecords, RaisedQuadraticGivesItsControlPointBack)
{
    const QPointF p0(0, 0), q(10, 20), p3(30, 0);
    // Raises the quadratic to a cubic: both control points lie two thirds of the way from their
    // end point to q, here about (6.67, 13.33) and (16.67, 13.33).
    const QPointF c1 = p0 + 2.0 / 3.0 * (q - p0), c2 = p3 + 2.0 / 3.0 * (q - p3);
    const QPointF back = ShapeEncoder::quadraticControl(p0, c1, c2, p3);
    EXPECT_NEAR(back.x(), 10, 1e-9);
    EXPECT_NEAR(back.y(), 20, 1e-9);
}

} // namespace
