/*
 * Builds complete SWF movies in memory. makeSwf works out the stage and the square in twips,
 * collects the stage rectangle, frame rate, frame count and tags in a body, and puts the header in
 * front last, because the header holds the total length. Records packed in bits are made with a
 * BitWriter, which pads them to whole bytes; other numbers go through u16 and u32, lowest byte
 * first. Each tag's content is finished before tag() writes it, since its length comes first.
 */
#include "testswf.h"

#include <QtEndian>

namespace flashtest {
namespace {

// Writes the bit fields of SWF records, most significant bit first.
class BitWriter
{
public:
    // Each bit is shifted in from the right, and a full byte is stored at once: bits(5, 3) writes
    // 1, 0, 1.
    void bits(quint32 value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            m_byte = quint8((m_byte << 1) | ((value >> i) & 1));
            if (++m_used == 8)
                flush();
        }
    }
    // Keeps the low count bits of the two's complement, so -1 in 3 bits is 111. A count of 32 is
    // handled apart because shifting a 32-bit value by 32 is undefined.
    void sbits(qint32 value, int count) { bits(quint32(value) & ((count == 32) ? 0xFFFFFFFFu : ((1u << count) - 1)), count); }
    void align()
    {
        if (m_used) {
            // Moves the bits to the top of the byte and fills the rest with zeros: 3 used bits
            // shift left by 5.
            m_byte = quint8(m_byte << (8 - m_used));
            flush();
        }
    }
    QByteArray take() { align(); return std::move(m_data); }

private:
    void flush() { m_data.append(char(m_byte)); m_byte = 0; m_used = 0; }
    QByteArray m_data;
    quint8 m_byte = 0;
    int m_used = 0;
};

// The smallest width that holds v with its sign: 0 needs 1 bit, 1 needs 2 and 1600 needs 12, as it
// lies between 1024 and 2048.
int signedBits(qint32 v)
{
    int n = 1;
    while (v < -(1 << (n - 1)) || v >= (1 << (n - 1)))
        ++n;
    return n;
}

QByteArray rect(qint32 xmin, qint32 xmax, qint32 ymin, qint32 ymax)
{
    // All four values share one width, so the largest decides: 6400 needs 14 bits, which makes 5 +
    // 4 * 14 = 61 bits, padded to 8 bytes.
    const int n = std::max({signedBits(xmin), signedBits(xmax), signedBits(ymin), signedBits(ymax)});
    BitWriter w;
    w.bits(quint32(n), 5);
    w.sbits(xmin, n); w.sbits(xmax, n); w.sbits(ymin, n); w.sbits(ymax, n);
    return w.take();
}

void u16(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
void u32(QByteArray& out, quint32 v) { u16(out, quint16(v & 0xFFFF)); u16(out, quint16(v >> 16)); }
void rgb(QByteArray& out, const QColor& c) { out.append(char(c.red())).append(char(c.green())).append(char(c.blue())); }

void tag(QByteArray& out, int code, const QByteArray& body)
{
    // A short length sits in the low 6 bits beside the code, so an empty ShowFrame is 0x0040. The
    // value 0x3F announces a 32-bit length instead, so a body of exactly 63 bytes needs the long
    // form.
    if (body.size() < 0x3F) {
        u16(out, quint16((code << 6) | body.size()));
    } else {
        u16(out, quint16((code << 6) | 0x3F));
        u32(out, quint32(body.size()));
    }
    out.append(body);
}

// A filled square of side `side` twips with its top-left corner at the origin.
QByteArray defineSquare(quint16 id, qint32 side, const QColor& colour)
{
    QByteArray body;
    u16(body, id);
    body.append(rect(0, side, 0, side));
    body.append(char(1));    // one fill style
    body.append(char(0x00)); // solid
    rgb(body, colour);
    body.append(char(0));    // no line styles
    BitWriter w;
    w.bits(1, 4);            // fill style index bits
    w.bits(0, 4);            // line style index bits
    // Style change: move to (0,0), fill style 1.
    w.bits(0, 1); w.bits(0, 1); w.bits(0, 1); w.bits(1, 1); w.bits(0, 1); w.bits(1, 1);
    // The move takes 1 bit per coordinate, both 0. The bit after it is the fill style index, in
    // the 1-bit width declared above.
    w.bits(1, 5); w.sbits(0, 1); w.sbits(0, 1);
    w.bits(1, 1);
    // At least 2, so the n - 2 stored with each edge is never negative. For a side of 1600 it is
    // 13, stored as 11.
    const int n = signedBits(side) + 1;
    auto edge = [&](bool vertical, qint32 delta) {
        w.bits(1, 1); w.bits(1, 1);   // straight edge
        w.bits(quint32(n - 2), 4);
        w.bits(0, 1);                 // not a general line
        w.bits(vertical ? 1 : 0, 1);
        w.sbits(delta, n);
    };
    // Right, down, left and up: the steps add up to zero, so the outline closes where it began.
    edge(false, side); edge(true, side); edge(false, -side); edge(true, -side);
    w.bits(0, 1); w.bits(0, 5);       // end of shape
    body.append(w.take());
    return body;
}

QByteArray matrix(qint32 tx, qint32 ty)
{
    BitWriter w;
    // Neither scale nor rotation follows, only the translation.
    w.bits(0, 1); w.bits(0, 1);
    const int n = std::max(signedBits(tx), signedBits(ty));
    w.bits(quint32(n), 5);
    w.sbits(tx, n); w.sbits(ty, n);
    return w.take();
}

QByteArray fsCommandAction(const QByteArray& command, const QByteArray& args)
{
    QByteArray url = "fscommand:" + command;
    // Both strings need their closing zero. For "frame" and "1" the payload is 15 + 1 + 1 + 1 = 18
    // bytes.
    QByteArray payload = url + '\0' + args + '\0';
    QByteArray body;
    body.append(char(0x83));          // ActionGetURL
    u16(body, quint16(payload.size()));
    body.append(payload);
    body.append(char(0));             // end of actions
    return body;
}

} // namespace

QByteArray makeSwf(const TestMovie& movie)
{
    // A pixel is 20 twips: 320 x 240 becomes 6400 x 4800, and the square's side 1600, or 80
    // pixels.
    const qint32 w = movie.width * 20, h = movie.height * 20;
    const qint32 side = std::min(w, h) / 3;
    QByteArray body = rect(0, w, 0, h);
    // The rate is 8.8 fixed point, so 12 becomes 0x0C00.
    u16(body, quint16(movie.frameRate << 8));
    u16(body, quint16(movie.frames));

    QByteArray bg;
    rgb(bg, movie.background);
    tag(body, 9, bg);                                  // SetBackgroundColor
    tag(body, 2, defineSquare(1, side, movie.square)); // DefineShape
    for (int f = 0; f < movie.frames; ++f) {
        // Spreads the square from the left edge to the right one: 0, 685, 1371 and so on up to
        // 4800 for 8 frames. The max keeps a movie of one frame from dividing by zero.
        const qint32 x = (w - side) * f / std::max(1, movie.frames - 1);
        QByteArray place;
        place.append(char(f == 0 ? 0x06 : 0x05));   // has matrix, + character (first) or move
        u16(place, 1);                              // depth
        if (f == 0)
            u16(place, 1);                          // character id
        place.append(matrix(x, (h - side) / 2));
        tag(body, 26, place);                       // PlaceObject2
        // Placed before ShowFrame so that it belongs to this frame; numbers start at 1.
        tag(body, 12, fsCommandAction("frame", QByteArray::number(f + 1)));  // DoAction
        tag(body, 1, {});                           // ShowFrame
    }
    tag(body, 0, {});                               // End

    QByteArray out(movie.compressed ? "CWS" : "FWS");
    out.append(char(movie.version));
    // The length of the whole uncompressed file, 8 header bytes included, even when the body is
    // compressed.
    u32(out, quint32(8 + body.size()));
    if (movie.compressed)
        out.append(qCompress(body).mid(4));  // qCompress puts the length first; the rest is zlib
    else
        out.append(body);
    return out;
}

} // namespace flashtest
