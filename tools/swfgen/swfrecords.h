#pragma once
#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QTransform>
#include <cstdint>

// Tag codes of the SWF 5/6 tags this generator writes.
namespace SwfTag {
enum : uint16_t {
    End = 0,
    ShowFrame = 1,
    SetBackgroundColor = 9,
    DefineSound = 14,
    StartSound = 15,
    SoundStreamHead = 18,
    SoundStreamBlock = 19,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineSprite = 39,
    FrameLabel = 43,
};
}

// Byte encodings of the small SWF records. Lengths and coordinates are in twips (1/20 pixel).
namespace SwfRecords {
constexpr int twipsPerPixel = 20;

QByteArray tagHeader(uint16_t code, int length);   // short form below 63 bytes, long form above
QByteArray rect(const QRect &twips);               // RECT: x min, x max, y min, y max
QByteArray matrix(const QTransform &pixels);       // MATRIX from a transform in pixels
QByteArray alphaMultiply(double alpha);            // CXFORMWITHALPHA multiplying alpha only
QByteArray rgb(const QColor &c);
QByteArray rgba(const QColor &c);
void appendU16(QByteArray &out, uint32_t value);
void appendU32(QByteArray &out, uint32_t value);
}
