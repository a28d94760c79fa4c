#pragma once
// Shaping the server's windows from pictures with an alpha channel. Where a compositor runs, the
// soft edges blend with the desktop; without one, a window can only be cut out, so its picture
// gets hard edges first.
#include <QImage>
#include <QRegion>

namespace agentserver {

// The part of an image whose alpha reaches the threshold, in its device-independent pixels.
QRegion opaqueRegion(const QImage& image, int alphaThreshold);

// Pixels at least half opaque become fully opaque in their own colour, the others transparent.
QImage hardEdged(const QImage& image);

} // namespace agentserver
