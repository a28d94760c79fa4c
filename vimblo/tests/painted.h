#pragma once
// What a control shows on the screen: which picture of its image strip, where its caption ink
// lies, whether it shows anything but its background.
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

namespace painted {

inline QImage Strip(unsigned bitmapId)
{
    return QImage(QStringLiteral(":/BITMAP/%1").arg(bitmapId)).convertToFormat(QImage::Format_RGB32);
}

inline QImage StripImage(unsigned bitmapId, int nImages, int index)
{
    const QImage strip = Strip(bitmapId);
    const int h = strip.height() / nImages;
    return strip.copy(0, index * h, strip.width(), h);
}

inline QImage Shot(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The index of the strip image the control shows with its top-left corner at `at`; -1 when it
// shows none of them.
inline int ShownImage(QWidget* control, unsigned bitmapId, int nImages, QPoint at = QPoint(0, 0))
{
    const QImage shot = Shot(control);
    for (int i = 0; i < nImages; ++i) {
        const QImage image = StripImage(bitmapId, nImages, i);
        if (shot.copy(QRect(at, image.size())) == image)
            return i;
    }
    return -1;
}

inline bool OnlyColour(const QImage& image, const QColor& colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

// The bounding box of dark pixels (text ink) inside `area`; empty when there are none.
inline QRect InkBox(const QImage& image, const QRect& area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 90)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace painted
