#include "windowshape.h"

#include <QList>
#include <QRect>
#include <QTransform>

namespace agentserver {

QRegion opaqueRegion(const QImage& image, int alphaThreshold)
{
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied || image.format() == QImage::Format_ARGB32
        ? image
        : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QList<QRect> rects;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        int x = 0;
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

QImage hardEdged(const QImage& image)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qAlpha(line[x]) >= 128 ? (line[x] | 0xFF000000u) : 0u;
    }
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

} // namespace agentserver
