/*
 * Assembles the shared stage parts from Artwork shapes and a colour palette chosen by scene name.
 * The pictures are laid out in stage pixels with the origin at the top left, so they can be placed
 * without an offset.
 */
#include "scenery.h"

#include "artwork.h"

#include <QFontMetricsF>
#include <stdexcept>

namespace Scenery {

// The colours follow the field order of Palette: sky, back hill, front hill, text, highlight. An
// unknown scene throws, which also makes background() fail for it.
Palette palette(const QString &scene)
{
    if (scene == u"fruit")
        return {QColor(0xbf, 0xe9, 0xff), QColor(0x9c, 0xd8, 0x6b), QColor(0x66, 0xbb, 0x6a), QColor(0x1a, 0x23, 0x7e), QColor(0xe5, 0x39, 0x35)};
    if (scene == u"hello")
        return {QColor(0xff, 0xf1, 0xc1), QColor(0xa5, 0xd6, 0xa7), QColor(0x81, 0xc7, 0x84), QColor(0x4a, 0x14, 0x8c), QColor(0xff, 0x6f, 0x00)};
    if (scene == u"snow")
        return {QColor(0x1e, 0x3a, 0x6e), QColor(0xe3, 0xf2, 0xfd), QColor(0xff, 0xff, 0xff), QColor(0x0d, 0x47, 0xa1), QColor(0xd3, 0x2f, 0x2f)};
    if (scene == u"animals")
        return {QColor(0xe8, 0xf5, 0xe9), QColor(0xc5, 0xe1, 0xa5), QColor(0xae, 0xd5, 0x81), QColor(0x33, 0x69, 0x1e), QColor(0xff, 0x6f, 0x00)};
    if (scene == u"colours")
        return {QColor(0xfc, 0xe4, 0xec), QColor(0xe1, 0xbe, 0xe7), QColor(0xce, 0x93, 0xd8), QColor(0x6a, 0x1b, 0x9a), QColor(0xe9, 0x1e, 0x63)};
    if (scene == u"numbers")
        return {QColor(0xe3, 0xf2, 0xfd), QColor(0xbb, 0xde, 0xfb), QColor(0x90, 0xca, 0xf9), QColor(0x0d, 0x47, 0xa1), QColor(0xff, 0x8f, 0x00)};
    throw std::runtime_error("unknown scene: " + scene.toStdString());
}

Picture background(const QString &scene)
{
    const Palette p = palette(scene);
    Picture pic;
    QPainterPath sky;
    sky.addRect(0, 0, width, height);
    pic.add(Layer::filled(sky, p.sky));
    if (scene == u"snow") {
        // A few fixed stars in the night sky.
        for (auto [x, y] : {std::pair{40.0, 60.0}, {130.0, 30.0}, {360.0, 45.0}, {440.0, 90.0}, {300.0, 20.0}})
            pic.add(Artwork::star(QColor(0xff, 0xf5, 0x9d), 6), QTransform().translate(x, y));
    }
    // The hills get the height that remains below y = 150, so after the shift they end exactly at
    // the stage's bottom edge, 150 + 246 = 396.
    pic.add(Artwork::hills(p.hillBack, p.hillFront, width, height - 150), QTransform().translate(0, 150));
    return pic;
}

Picture titleRibbon(const QString &title, const QString &subtitle, const Palette &p)
{
    const QFont en = Artwork::englishFont(20), zh = Artwork::chineseFont(16);
    // The 40 pixels are 16 of padding on the left, 8 between the two texts and 16 on the right.
    // The offsets used for the texts below depend on this split.
    const double w = QFontMetricsF(en).horizontalAdvance(title) + QFontMetricsF(zh).horizontalAdvance(subtitle) + 40;
    QPainterPath ribbon;
    ribbon.addRoundedRect(QRectF(8, 8, w, 34), 17, 17);
    Picture pic;
    pic.add(Layer::outlined(ribbon, QColor(255, 255, 255, 225), p.highlight, 3));
    QPainterPath t = Artwork::text(title, en);
    const double tw = QFontMetricsF(en).horizontalAdvance(title);
    // Artwork::text() centres on x = 0, so half the width is added to make the title start at x =
    // 24. The subtitle starts at 32 + tw in the same way.
    pic.add(Layer::filled(t.translated(8 + 16 + tw / 2, 32), p.text));
    QPainterPath s = Artwork::text(subtitle, zh);
    const double sw = QFontMetricsF(zh).horizontalAdvance(subtitle);
    pic.add(Layer::filled(s.translated(8 + 24 + tw + sw / 2, 31), p.highlight));
    return pic;
}

Picture panel()
{
    QPainterPath p;
    // Leaves 12 pixels free at each side and 8 below, since 270 + 118 = 388 on a stage 396 high.
    p.addRoundedRect(QRectF(12, 270, width - 24, 118), 22, 22);
    Picture pic;
    pic.add(Layer::outlined(p, QColor(255, 255, 255, 235), QColor(0xff, 0xca, 0x28), 4));
    return pic;
}

} // namespace Scenery
