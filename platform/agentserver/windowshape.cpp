/*
 * Turns the alpha channel of a picture into what a window without blending needs: a region to cut
 * it out with, and a copy whose pixels are either solid or empty. The functions keep no state and
 * can be used apart. hardEdged cuts at alpha 128, so opaqueRegion with that threshold selects from
 * the same source the pixels it keeps.
 */
#include "windowshape.h"

#include <QList>
#include <QRect>
#include <QTransform>

namespace agentserver {

QRegion opaqueRegion(const QImage& image, int alphaThreshold)
{
    // Both accepted formats keep alpha in the same byte, and the colours are not looked at, so
    // neither needs converting.
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QList<QRect> rects;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int x = 0;
        // Each round skips a transparent run and then measures an opaque one. With threshold 128,
        // alphas 0, 200, 255, 0 give one rectangle at x 1, 2 wide.
        while (x < argb.width()) {
            while (x < argb.width() && qAlpha(line[x]) < alphaThreshold)
                ++x;
            const int start = x;
            while (x < argb.width() && qAlpha(line[x]) >= alphaThreshold)
                ++x;
            if (x > start)
                rects.append(QRect(start, y, x - start, 1));
        }
    }
    QRegion region;
    region.setRects(rects.constData(), int(rects.size())); // one band per row: already y-x sorted
    const qreal ratio = image.devicePixelRatio();
    if (ratio != 1.0)
        region = QTransform::fromScale(1.0 / ratio, 1.0 / ratio).map(region);
    return region;
}

QImage hardEdged(const QImage& image, QImage::Format format)
{
    // One pass over the pixels (converting the image first and then going over it again took two).
    const QImage in = image.format() == QImage::Format_ARGB32_Premultiplied
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool opaque = format == QImage::Format_RGB32;
    QImage out(in.size(), opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    const QRgb outside = opaque ? 0xFF000000u : 0u;
    for (int y = 0; y < in.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The colour is unpremultiplied before alpha is raised, or soft edges would turn dark:
        // 0x80800000, a half-opaque red, becomes 0xFFFF0000.
        for (int x = 0; x < in.width(); ++x)
            to[x] = qAlpha(from[x]) >= 128 ? (qUnpremultiply(from[x]) | 0xFF000000u) : outside;
    }
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

} // namespace agentserver
