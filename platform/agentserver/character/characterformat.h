// Constants of the character file format (FORMAT.md describes the layout).
#pragma once

#include <QtGlobal>

namespace agentchar::format {

// 0x89 keeps the file from passing as text; CR LF, 0x1A, LF catch newline conversion.
inline constexpr char kMagic[8] = {'\x89', 'K', 'V', 'C', '\r', '\n', '\x1a', '\n'};
inline constexpr quint16 kVersionMajor = 1;
inline constexpr quint16 kVersionMinor = 0;

inline constexpr int kHeaderSize = 20;     // magic, major, minor, file size, chunk count
inline constexpr int kChunkEntrySize = 12; // tag, offset, size

inline constexpr quint32 tag(const char (&t)[5])
{
    return quint32(quint8(t[0])) | quint32(quint8(t[1])) << 8 | quint32(quint8(t[2])) << 16 |
           quint32(quint8(t[3])) << 24;
}
inline constexpr quint32 kTagInfo = tag("INFO");
inline constexpr quint32 kTagParts = tag("PART");
inline constexpr quint32 kTagAnimations = tag("ANIM");
inline constexpr quint32 kTagStates = tag("STAT");
inline constexpr quint32 kTagMouths = tag("MOUT");

// Limits. Every count in a file is checked against these before anything is allocated for it.
inline constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;
inline constexpr int kMaxChunks = 16;
inline constexpr int kMaxNameBytes = 64;
inline constexpr int kMaxDescriptionBytes = 2048;
inline constexpr int kMinFrameSide = 16;
inline constexpr int kMaxFrameSide = 512;
inline constexpr int kMaxParts = 512;
inline constexpr int kMaxShapesPerPart = 64;
inline constexpr int kMaxOpsPerShape = 1024;
inline constexpr int kMaxTotalOps = 65536;
inline constexpr int kMinGradientStops = 2;
inline constexpr int kMaxGradientStops = 8;
inline constexpr int kMaxAnimations = 256;
inline constexpr int kMaxFramesPerAnimation = 512;
inline constexpr int kMaxTotalFrames = 16384;
inline constexpr int kMaxPlacementsPerFrame = 128;
inline constexpr int kMaxTotalPlacements = 262144;
// What one frame may draw bounds the time it takes: outlines cost most.
inline constexpr int kMaxOpsDrawnPerFrame = 4096;
inline constexpr int kMaxStrokedOpsDrawnPerFrame = 768;
inline constexpr int kMaxAnimationsPerState = 16;
inline constexpr int kMinFrameDurationMs = 10;
inline constexpr int kMaxFrameDurationMs = 10000;

// Ranges of numbers: part coordinates, the linear part of a placement, its translation. They keep
// every drawn point within +-20480 device pixels even at 4 device pixels a pixel, well inside
// the range Qt's rasteriser handles quickly.
inline constexpr float kMaxCoordinate = 512.0f;
inline constexpr float kMaxLinear = 4.0f;
inline constexpr float kMaxTranslation = 1024.0f;
inline constexpr float kMaxStrokeWidth = 32.0f;

inline constexpr quint16 kMouthSlot = 0xFFFF; // placement part index that draws the mouth
inline constexpr quint16 kNoPart = 0xFFFF;    // mouth table entry without a part

} // namespace agentchar::format
