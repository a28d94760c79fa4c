#pragma once
// Shaping the server's windows from pictures with an alpha channel. Where a compositor runs, the
// soft edges blend with the desktop; without one, a window can only be cut out, so its picture
// gets hard edges first.
#include <QImage>
#include <QRegion>

namespace agentserver {

// The part of an image whose alpha reaches the threshold, in its device-independent pixels.
QRegion opaqueRegion(const QImage& image, int alphaThreshold);

// Pixels at least half opaque become fully opaque in their own colour, the others transparent:
// in Format_ARGB32_Premultiplied, or in Format_RGB32 (black) for an opaque window cut out by a
// mask, which Qt copies to the window as it is instead of blending it.
QImage hardEdged(const QImage& image, QImage::Format format = QImage::Format_ARGB32_Premultiplied);

} // namespace agentserver
