/*
 * Builds vector drawings as stacks of coloured layers, each a Qt path with a fill and sometimes an
 * outline. Artwork::named() maps a name to one of the file-local drawing functions, which combine
 * shared helpers for eyes, cheeks, smiles, leaves and heads. Apart from two compiled name patterns
 * nothing is kept between calls, and each drawing is a new Picture returned by value. Y grows
 * downwards, so negative values lie above the origin. The order of the add() calls is the painting
 * order, and many drawings rely on it to hide the ends of one part under the next.
 */
#include "artwork.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Shared dark brown for eyes, mouths and whiskers; a change here shows in every drawing that has a
// face.
const QColor ink(0x3b, 0x2a, 0x1e);

// rx and ry are radii, so the shape spans 2 * rx by 2 * ry around its centre.
QPainterPath ellipse(double cx, double cy, double rx, double ry)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), rx, ry);
    return p;
}

// addPolygon() leaves the outline open, so closeSubpath() adds the edge from the last point back
// to the first. Callers therefore list each corner once.
QPainterPath polygon(std::initializer_list<QPointF> pts)
{
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(pts)));
    p.closeSubpath();
    return p;
}

QPainterPath roundRect(double x, double y, double w, double h, double r)
{
    QPainterPath p;
    p.addRoundedRect(QRectF(x, y, w, h), r, r);
    return p;
}

// A smile as a closed crescent (fills draw more reliably than open strokes).
QPainterPath smile(double cx, double cy, double w, double depth)
{
    // A quadratic curve reaches half way to its control point, so the lower edge dips by depth and
    // the upper one by 0.6 * depth. For smile(0, 30, 36, 10) the middle runs from y = 36 to y =
    // 40, which makes the mouth 4 pixels thick there and pointed at both ends.
    QPainterPath p;
    p.moveTo(cx - w / 2, cy);
    p.quadTo(cx, cy + depth * 2, cx + w / 2, cy);
    p.quadTo(cx, cy + depth * 1.2, cx - w / 2, cy);
    p.closeSubpath();
    return p;
}

// Draws both eyes, mirrored about x = 0, as one dark layer and one white layer. Callers add the
// head or body first, because the eyes would otherwise be painted over.
void addEyes(Picture &pic, double dx, double y, double r)
{
    pic.add(Layer::filled(ellipse(-dx, y, r, r * 1.15).united(ellipse(dx, y, r, r * 1.15)), ink));
    // The glints are shifted the same way in both eyes, right and up, as if lit from one side.
    // With r = 8 each has a radius of 2.8 and sits 2.8 right of and 3.2 above the centre of its
    // eye.
    pic.add(Layer::filled(ellipse(-dx + r * 0.35, y - r * 0.4, r * 0.35, r * 0.35)
                              .united(ellipse(dx + r * 0.35, y - r * 0.4, r * 0.35, r * 0.35)),
                          Qt::white));
}

// The cheek colour has an alpha of 150 out of 255, so the skin or fur below tints it. It must be
// added after the layer it is meant to blush.
void addCheeks(Picture &pic, double dx, double y, double r)
{
    pic.add(Layer::filled(ellipse(-dx, y, r, r * 0.6).united(ellipse(dx, y, r, r * 0.6)),
                          QColor(255, 120, 140, 150)));
}

// (x, y) is the point where the stem meets the fruit; the stem starts 8 pixels below it so that
// its foot overlaps the body. tilt moves only the tip of the stem sideways, by 6 * tilt pixels,
// while the leaf keeps its place relative to x.
Picture leafAndStem(double x, double y, double tilt)
{
    Picture pic;
    QPainterPath stem;
    stem.moveTo(x - 3, y + 8);
    stem.quadTo(x - 2, y - 10, x + 6 * tilt, y - 24);
    stem.lineTo(x + 6 * tilt + 5, y - 21);
    stem.quadTo(x + 4, y - 8, x + 4, y + 8);
    stem.closeSubpath();
    pic.add(Layer::filled(stem, QColor(0x7a, 0x4a, 0x21)));
    QPainterPath leaf;
    // Two cubic curves meet at the leaf's tip (x + 52, y - 22) and return to the starting point,
    // so the outline has a pointed end on each side.
    leaf.moveTo(x + 3, y - 12);
    leaf.cubicTo(x + 18, y - 40, x + 45, y - 30, x + 52, y - 22);
    leaf.cubicTo(x + 40, y - 6, x + 16, y - 2, x + 3, y - 12);
    leaf.closeSubpath();
    pic.add(Layer::outlined(leaf, QColor(0x4c, 0xaf, 0x50), QColor(0x2e, 0x7d, 0x32), 2));
    return pic;
}

Picture apple()
{
    Picture pic;
    // The right half is drawn from the top dent downwards and the left half comes back up with the
    // same control points mirrored in x. When the shape is changed, both halves need the same edit
    // to stay symmetrical.
    QPainterPath body;
    body.moveTo(0, -62);
    body.cubicTo(30, -85, 92, -70, 88, -5);
    body.cubicTo(85, 55, 45, 88, 20, 80);
    body.cubicTo(8, 76, -8, 76, -20, 80);
    body.cubicTo(-45, 88, -85, 55, -88, -5);
    body.cubicTo(-92, -70, -30, -85, 0, -62);
    body.closeSubpath();
    pic.add(Layer::outlined(body, QColor(0xe5, 0x39, 0x35), QColor(0xb7, 0x1c, 0x1c), 3));
    // Translucent white highlight; it goes on after the body and before the face, so it lightens
    // only the skin.
    pic.add(Layer::filled(ellipse(-45, -30, 14, 24), QColor(255, 255, 255, 120)));
    pic.add(leafAndStem(0, -62, 1));
    addEyes(pic, 28, 5, 8);
    addCheeks(pic, 52, 28, 11);
    pic.add(Layer::filled(smile(0, 30, 36, 10), ink));
    return pic;
}

Picture pear()
{
    Picture pic;
    // Mirrored halves as in apple(). The outline is narrow at the neck and widest at y = 48, where
    // it reaches x = 74, which is why the face sits lower than on the rounder fruits.
    QPainterPath body;
    body.moveTo(0, -78);
    body.cubicTo(22, -80, 30, -50, 36, -28);
    body.cubicTo(45, -5, 78, 15, 74, 48);
    body.cubicTo(70, 82, 35, 92, 0, 92);
    body.cubicTo(-35, 92, -70, 82, -74, 48);
    body.cubicTo(-78, 15, -45, -5, -36, -28);
    body.cubicTo(-30, -50, -22, -80, 0, -78);
    body.closeSubpath();
    pic.add(Layer::outlined(body, QColor(0xd4, 0xe1, 0x57), QColor(0x9e, 0x9d, 0x24), 3));
    pic.add(Layer::filled(ellipse(-38, 35, 10, 22), QColor(255, 255, 255, 120)));
    pic.add(leafAndStem(0, -76, 0.6));
    addEyes(pic, 22, 25, 7);
    addCheeks(pic, 44, 48, 10);
    pic.add(Layer::filled(smile(0, 50, 30, 9), ink));
    return pic;
}

Picture orange()
{
    Picture pic;
    pic.add(Layer::outlined(ellipse(0, 5, 82, 80), QColor(0xff, 0x98, 0x00), QColor(0xe6, 0x51, 0x00), 3));
    QPainterPath dimples;
    // Only the first entry names std::pair; that fixes the element type of the list, and the other
    // braces convert to it. The dimples lie far enough apart not to overlap, so they can share one
    // path.
    for (auto [x, y] : {std::pair{-50.0, -20.0}, {45.0, -35.0}, {-30.0, 50.0}, {55.0, 40.0}, {5.0, -50.0}})
        dimples.addEllipse(QPointF(x, y), 2.5, 2.5);
    pic.add(Layer::filled(dimples, QColor(0xe6, 0x51, 0x00)));
    pic.add(Layer::filled(ellipse(-42, -28, 12, 20), QColor(255, 255, 255, 110)));
    pic.add(leafAndStem(0, -72, 0.8));
    addEyes(pic, 26, 5, 8);
    addCheeks(pic, 50, 30, 11);
    pic.add(Layer::filled(smile(0, 32, 34, 10), ink));
    return pic;
}

Picture watermelon()
{
    Picture pic;
    // A thick slice: rind, white band, red flesh, seeds.
    auto slice = [](double r) {
        // Half a disc centred on (0, -10) with its flat side up. Qt measures arc angles
        // counter-clockwise from three o'clock, so starting at 180 and sweeping 180 degrees goes
        // from the left end through the bottom to the right end.
        QPainterPath p;
        p.moveTo(-r, -10);
        p.arcTo(QRectF(-r, -10 - r, 2 * r, 2 * r), 180, 180);
        p.closeSubpath();
        return p;
    };
    // Three half discs with the same centre, largest first, so each smaller one leaves a band of
    // the one below visible. Radii of 100, 90 and 82 give 10 pixels of rind and 8 pixels of white.
    pic.add(Layer::filled(slice(100), QColor(0x2e, 0x7d, 0x32)));
    pic.add(Layer::filled(slice(90), QColor(0xf1, 0xf8, 0xe9)));
    pic.add(Layer::filled(slice(82), QColor(0xef, 0x4f, 0x5f)));
    QPainterPath seeds;
    for (auto [x, y] : {std::pair{-50.0, 20.0}, {-20.0, 45.0}, {20.0, 45.0}, {50.0, 20.0}, {0.0, 62.0}}) {
        QPainterPath s;
        s.addEllipse(QPointF(0, 0), 3.5, 6);
        // Qt applies the last call in the chain first, so map() turns the seed about its own
        // centre and then moves it into place. The tilt grows with the distance from the middle: x
        // / 3 gives about -17 degrees at x = -50 and none at x = 0.
        seeds.addPath(QTransform().translate(x, y).rotate(x / 3).map(s));
    }
    pic.add(Layer::filled(seeds, QColor(0x21, 0x21, 0x21)));
    addEyes(pic, 26, 2, 7);
    addCheeks(pic, 48, 12, 9);
    pic.add(Layer::filled(smile(0, 14, 28, 8), ink));
    return pic;
}

// The head shared by cat, dog and pig, 156 by 140 pixels around (0, 5). The caller chooses when to
// add it: ears added before it have their bases hidden, and ears added after it hang over its
// sides.
Picture face(const QColor &fur, const QColor &edge)
{
    Picture pic;
    pic.add(Layer::outlined(ellipse(0, 5, 78, 70), fur, edge, 3));
    return pic;
}

Picture cat()
{
    Picture pic;
    const QColor fur(0xff, 0xb7, 0x4d), edge(0xe6, 0x51, 0x00);
    // The ears reach down to y = -20, well inside the head, and are painted before face(), which
    // covers their lower edges. The pink inner ears below must also come before the head.
    pic.add(Layer::outlined(polygon({{-70, -20}, {-62, -90}, {-15, -55}}).united(polygon({{70, -20}, {62, -90}, {15, -55}})),
                            fur, edge, 3));
    pic.add(Layer::filled(polygon({{-60, -35}, {-57, -75}, {-30, -55}}).united(polygon({{60, -35}, {57, -75}, {30, -55}})),
                          QColor(0xff, 0x8a, 0x80)));
    pic.add(face(fur, edge));
    pic.add(Layer::filled(ellipse(0, 38, 34, 24), QColor(0xff, 0xf3, 0xe0)));
    addEyes(pic, 28, -5, 9);
    pic.add(Layer::filled(polygon({{-8, 20}, {8, 20}, {0, 30}}), QColor(0xf0, 0x62, 0x92)));
    QPainterPath whiskers;
    for (int side : {-1, 1})
        for (int k = 0; k < 3; ++k) {
            const double y = 28 + k * 9;
            // Both sides are given by their left edge because a QRectF grows to the right: 24 to
            // 74 on the right and -74 to -24 on the left. The three bars start at y = 28, 37 and
            // 46 and are filled rectangles, so they need no stroke.
            whiskers.addRect(QRectF(side > 0 ? 24 : -74, y, 50, 2.5));
        }
    pic.add(Layer::filled(whiskers, ink));
    pic.add(Layer::filled(smile(0, 36, 22, 6), ink));
    return pic;
}

Picture dog()
{
    Picture pic;
    const QColor fur(0xc6, 0x8b, 0x59), edge(0x79, 0x55, 0x48), ear(0x6d, 0x4c, 0x41);
    pic.add(face(fur, edge));
    QPainterPath ears;
    // Each ellipse is turned about its own centre before it is moved. Positive angles turn
    // clockwise on screen, so 20 degrees on the left and -20 on the right lean the tops inwards
    // and spread the lower ends outwards.
    ears.addPath(QTransform().translate(-70, -5).rotate(20).map(ellipse(0, 0, 22, 50)));
    ears.addPath(QTransform().translate(70, -5).rotate(-20).map(ellipse(0, 0, 22, 50)));
    pic.add(Layer::outlined(ears, ear, QColor(0x4e, 0x34, 0x2e), 3));
    pic.add(Layer::filled(ellipse(0, 35, 38, 28), QColor(0xef, 0xeb, 0xe9)));
    // A darker patch round the right eye; it has to precede addEyes(), or it would cover that eye.
    pic.add(Layer::filled(ellipse(25, -15, 20, 18), QColor(0x8d, 0x6e, 0x63)));
    addEyes(pic, 28, -10, 8);
    pic.add(Layer::filled(ellipse(0, 22, 13, 9), ink));
    QPainterPath tongue;
    tongue.addRoundedRect(QRectF(-9, 40, 18, 22), 9, 9);
    // The tongue begins at y = 40 and the mouth added next reaches down to y = 42 in the middle,
    // so the mouth overlaps the tongue's top edge and the tongue seems to hang from it.
    pic.add(Layer::filled(tongue, QColor(0xf4, 0x8f, 0xb1)));
    pic.add(Layer::filled(smile(0, 36, 30, 6), ink));
    return pic;
}

Picture pig()
{
    Picture pic;
    const QColor skin(0xf8, 0xbb, 0xd0), edge(0xd8, 0x1b, 0x60);
    // As with the cat, the ears go under the head so that only their tips show.
    pic.add(Layer::outlined(polygon({{-70, -30}, {-55, -85}, {-20, -60}}).united(polygon({{70, -30}, {55, -85}, {20, -60}})),
                            skin, edge, 3));
    pic.add(face(skin, edge));
    pic.add(Layer::outlined(ellipse(0, 25, 30, 22), QColor(0xf4, 0x8f, 0xb1), edge, 3));
    pic.add(Layer::filled(ellipse(-10, 25, 5, 8).united(ellipse(10, 25, 5, 8)), QColor(0xad, 0x14, 0x57)));
    addEyes(pic, 30, -15, 8);
    addCheeks(pic, 52, 12, 10);
    pic.add(Layer::filled(smile(0, 52, 24, 6), ink));
    return pic;
}

Picture fish()
{
    Picture pic;
    const QColor body(0x29, 0xb6, 0xf6), edge(0x01, 0x57, 0x9b);
    // The fish swims to the left. The tail starts at x = 55 while the body ends at x = 70, so the
    // body, painted next, hides the joint.
    pic.add(Layer::outlined(polygon({{55, 0}, {100, -45}, {92, 0}, {100, 45}}), QColor(0xff, 0xa7, 0x26), QColor(0xef, 0x6c, 0x00), 3));
    pic.add(Layer::outlined(ellipse(-5, 0, 75, 50), body, edge, 3));
    pic.add(Layer::filled(polygon({{-20, -48}, {10, -75}, {30, -45}}), QColor(0xff, 0xa7, 0x26)));
    QPainterPath stripes;
    // The second stripe is shorter because the body narrows away from its centre at x = -5; both
    // stripes must stay inside the ellipse, since nothing clips them.
    stripes.addRoundedRect(QRectF(-5, -42, 10, 84), 5, 5);
    stripes.addRoundedRect(QRectF(20, -36, 9, 72), 4, 4);
    pic.add(Layer::filled(stripes, QColor(255, 255, 255, 140)));
    pic.add(Layer::filled(ellipse(-45, -10, 11, 12), ink));
    pic.add(Layer::filled(ellipse(-42, -14, 4, 4), Qt::white));
    pic.add(Layer::filled(smile(-55, 18, 20, 5), ink));
    QPainterPath bubbles;
    bubbles.addEllipse(QPointF(-95, -40), 7, 7);
    bubbles.addEllipse(QPointF(-110, -65), 5, 5);
    pic.add(Layer::outlined(bubbles, QColor(255, 255, 255, 160), QColor(0x81, 0xd4, 0xfa), 2));
    return pic;
}

Picture bird()
{
    Picture pic;
    const QColor body(0xff, 0xd5, 0x4f), edge(0xf5, 0x7f, 0x17);
    // The bird looks to the left, so the tail is on the right and goes under the body. Being in
    // profile, it has a single eye and cheek drawn directly instead of through addEyes() and
    // addCheeks().
    pic.add(Layer::outlined(polygon({{55, 10}, {100, -10}, {95, 25}}), QColor(0xff, 0xb3, 0x00), edge, 3));
    pic.add(Layer::outlined(ellipse(0, 10, 70, 62), body, edge, 3));
    QPainterPath wing;
    wing.moveTo(-10, 10);
    wing.cubicTo(10, -10, 60, 0, 55, 30);
    wing.cubicTo(40, 50, 5, 45, -10, 10);
    wing.closeSubpath();
    pic.add(Layer::outlined(wing, QColor(0xff, 0xb3, 0x00), edge, 2));
    // The base of the beak at x = -62 lies inside the body, whose edge is at x = -70, so no gap
    // can show between them.
    pic.add(Layer::filled(polygon({{-62, -5}, {-95, 8}, {-62, 20}}), QColor(0xff, 0x70, 0x43)));
    pic.add(Layer::filled(ellipse(-35, -15, 9, 10), ink));
    pic.add(Layer::filled(ellipse(-32, -19, 3.5, 3.5), Qt::white));
    pic.add(Layer::filled(ellipse(-45, 12, 9, 6), QColor(255, 120, 140, 150)));
    QPainterPath legs;
    legs.addRect(QRectF(-15, 68, 4, 20));
    legs.addRect(QRectF(12, 68, 4, 20));
    legs.addRect(QRectF(-22, 86, 16, 4));
    legs.addRect(QRectF(5, 86, 16, 4));
    pic.add(Layer::filled(legs, QColor(0xef, 0x6c, 0x00)));
    return pic;
}

Picture balloon(const QColor &c)
{
    Picture pic;
    // The string is a closed strip rather than a stroke: the way back up repeats the control
    // points of the way down, moved 3 pixels to the right, which keeps it 3 pixels wide across.
    // Both sides must be edited together.
    QPainterPath string;
    string.moveTo(-1.5, 70);
    string.cubicTo(-12, 95, 12, 110, -1.5, 135);
    string.lineTo(1.5, 135);
    string.cubicTo(15, 110, -9, 95, 1.5, 70);
    string.closeSubpath();
    pic.add(Layer::filled(string, QColor(0x75, 0x75, 0x75)));
    QPainterPath body;
    body.moveTo(0, -90);
    body.cubicTo(55, -90, 72, -40, 68, -5);
    body.cubicTo(62, 40, 25, 66, 0, 66);
    body.cubicTo(-25, 66, -62, 40, -68, -5);
    body.cubicTo(-72, -40, -55, -90, 0, -90);
    body.closeSubpath();
    // The edge and knot shades are derived from the given colour, so one argument recolours the
    // whole balloon; darker(140) divides the brightness by 1.4.
    pic.add(Layer::outlined(body, c, c.darker(140), 3));
    // The knot covers y = 62 to 76 and so hides the gap between the body, which ends at 66, and
    // the string, which starts at 70.
    pic.add(Layer::filled(polygon({{0, 62}, {-9, 76}, {9, 76}}), c.darker(120)));
    pic.add(Layer::filled(ellipse(-30, -45, 12, 22), QColor(255, 255, 255, 130)));
    return pic;
}

// Draws n stars in a row with the digit n in front of them. The digit comes last so that its white
// outline separates it from the stars.
Picture starsRow(int n)
{
    Picture pic;
    // Rows of four or more use smaller stars, and the spacing of 2.1 radii leaves a tenth of a
    // radius between neighbours.
    const double r = n <= 3 ? 34 : 26;
    const double gap = r * 2.1;
    for (int i = 0; i < n; ++i) {
        // Centres the row on x = 0. For n = 3 the gap is 71.4 and the stars stand at -71.4, 0 and
        // 71.4; for n = 4 it is 54.6 and the inner two stand at -27.3 and 27.3.
        const double x = (i - (n - 1) / 2.0) * gap;
        // The hue moves on by 55 degrees per star, and the modulo keeps it in the range fromHsv()
        // accepts: star 6 gives 370, which becomes 10.
        pic.add(Artwork::star(QColor::fromHsv((i * 55 + 40) % 360, 170, 255), r), QTransform().translate(x, 55));
    }
    QPainterPath digit = Artwork::text(QString::number(n), Artwork::englishFont(110));
    pic.add(Layer::outlined(digit.translated(0, 10), QColor(0x7e, 0x57, 0xc2), Qt::white, 4));
    return pic;
}

Picture bell(const QColor &c)
{
    Picture pic;
    QPainterPath body;
    body.moveTo(-10, -60);
    body.cubicTo(-45, -60, -45, -10, -50, 20);
    body.cubicTo(-55, 40, -70, 45, -70, 55);
    body.lineTo(70, 55);
    body.cubicTo(70, 45, 55, 40, 50, 20);
    body.cubicTo(45, -10, 45, -60, 10, -60);
    body.closeSubpath();
    // The clapper goes first, so the bell covers its upper part and only the bottom shows below
    // the rim at y = 55.
    pic.add(Layer::filled(ellipse(0, 58, 14, 14), QColor(0x8d, 0x6e, 0x1a)));
    pic.add(Layer::outlined(body, c, c.darker(150), 3));
    pic.add(Layer::filled(ellipse(-22, -10, 8, 26), QColor(255, 255, 255, 120)));
    // Alpha 0 still counts as a valid colour, so this layer has a fill that cannot be seen and
    // only the ring is visible.
    pic.add(Layer::outlined(ellipse(0, -66, 10, 10), QColor(0,0,0,0), c.darker(150), 5));
    return pic;
}

Picture bells()
{
    Picture pic;
    // The bell is turned first and then moved. Neither step changes the scale, so Picture::add()
    // leaves the line widths as they are.
    pic.add(bell(QColor(0xff, 0xca, 0x28)), QTransform().translate(-45, 20).rotate(-18));
    pic.add(bell(QColor(0xff, 0xd5, 0x4f)), QTransform().translate(45, 20).rotate(18));
    QPainterPath bow;
    bow.moveTo(0, -55);
    bow.cubicTo(-20, -95, -70, -80, -40, -45);
    bow.closeSubpath();
    bow.moveTo(0, -55);
    bow.cubicTo(20, -95, 70, -80, 40, -45);
    bow.closeSubpath();
    bow.addRect(QRectF(-22, -60, 8, 55).translated(4, 0));
    pic.add(Layer::outlined(bow, QColor(0xe5, 0x39, 0x35), QColor(0xb7, 0x1c, 0x1c), 2));
    pic.add(Layer::filled(ellipse(0, -55, 10, 10), QColor(0xc6, 0x28, 0x28)));
    QPainterPath holly;
    holly.addEllipse(QPointF(-8, -38), 6, 6);
    holly.addEllipse(QPointF(8, -38), 6, 6);
    pic.add(Layer::filled(holly, QColor(0xc6, 0x28, 0x28)));
    return pic;
}

Picture sun()
{
    Picture pic;
    QPainterPath rays;
    for (int i = 0; i < 12; ++i) {
        // One ray pointing up, copied every 30 degrees about the origin. Its base lies 78 pixels
        // out and the disc with its outline ends at 72, which leaves a narrow gap.
        QPainterPath ray = polygon({{-9, -78}, {9, -78}, {0, -100}});
        rays.addPath(QTransform().rotate(i * 30).map(ray));
    }
    pic.add(Layer::filled(rays, QColor(0xff, 0xb3, 0x00)));
    pic.add(Layer::outlined(ellipse(0, 0, 70, 70), QColor(0xff, 0xeb, 0x3b), QColor(0xff, 0xa0, 0x00), 4));
    addEyes(pic, 24, -12, 8);
    addCheeks(pic, 44, 14, 11);
    pic.add(Layer::filled(smile(0, 18, 40, 12), ink));
    return pic;
}

Picture note()
{
    // Two beamed notes; same-coloured layers painted over each other, so nothing needs merging.
    const QColor blue(0x5c, 0x6b, 0xc0);
    Picture pic;
    QPainterPath heads;
    heads.addPath(QTransform().translate(-32, 52).rotate(-20).map(ellipse(0, 0, 26, 18)));
    heads.addPath(QTransform().translate(46, 38).rotate(-20).map(ellipse(0, 0, 26, 18)));
    pic.add(Layer::filled(heads, blue));
    // Each stem ends at the height of its note head's centre, 52 on the left and 38 on the right,
    // so that the two overlap. The beam rises by the same amount on both edges and starts at the
    // outer sides of the stems.
    pic.add(Layer::filled(roundRect(-14, -58, 9, 110, 3), blue));
    pic.add(Layer::filled(roundRect(64, -72, 9, 110, 3), blue));
    pic.add(Layer::filled(polygon({{-14, -58}, {73, -76}, {73, -50}, {-14, -32}}), blue));
    return pic;
}

Picture tree()
{
    Picture pic;
    // The trunk reaches up to y = 60 while the leaves end at y = 70, so the leaves added next
    // cover its top.
    pic.add(Layer::filled(QPainterPath([] { QPainterPath p; p.addRect(QRectF(-12, 60, 24, 30)); return p; }()),
                          QColor(0x6d, 0x4c, 0x41)));
    QPainterPath leaves = polygon({{0, -90}, {45, -20}, {25, -20}, {65, 30}, {40, 30}, {80, 70},
                                   {-80, 70}, {-40, 30}, {-65, 30}, {-25, -20}, {-45, -20}});
    pic.add(Layer::outlined(leaves, QColor(0x38, 0x8e, 0x3c), QColor(0x1b, 0x5e, 0x20), 3));
    pic.add(Artwork::star(QColor(0xff, 0xd5, 0x4f), 16), QTransform().translate(0, -92));
    QPainterPath snow;
    snow.addEllipse(QPointF(-30, 60), 14, 5);
    snow.addEllipse(QPointF(35, 62), 16, 5);
    snow.addEllipse(QPointF(-15, 22), 12, 4);
    snow.addEllipse(QPointF(20, -15), 10, 4);
    pic.add(Layer::filled(snow, Qt::white));
    return pic;
}

} // namespace

// The size is in pixels, not points, so the outlines do not depend on the screen's resolution. If
// the family is not installed, Qt picks another font and widths change with it.
QFont Artwork::englishFont(int pixelSize)
{
    QFont f(QStringLiteral("Comic Neue"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    return f;
}

QFont Artwork::chineseFont(int pixelSize)
{
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(pixelSize);
    return f;
}

// Only the horizontal position is centred: an advance of 80 starts the text at x = -40. The
// baseline is y = 0, so the letters rise into negative y and callers shift them down as needed.
QPainterPath Artwork::text(const QString &s, const QFont &font)
{
    QPainterPath p;
    const double w = QFontMetricsF(font).horizontalAdvance(s);
    p.addText(QPointF(-w / 2, 0), font, s);
    return p;
}

// Ten corners, 36 degrees apart, alternate between the full radius for even i and 0.45 of it for
// odd i. The first angle, -90 degrees, puts a tip at the top. The outline scales with the size:
// radius 34 gets a line of about 2.8 pixels and radius 6 one of 0.5.
Picture Artwork::star(const QColor &c, double radius)
{
    QPolygonF pts;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? radius * 0.45 : radius;
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        pts << QPointF(r * std::cos(a), r * std::sin(a));
    }
    QPainterPath p;
    p.addPolygon(pts);
    p.closeSubpath();
    Picture pic;
    pic.add(Layer::outlined(p, c, c.darker(130), radius / 12));
    return pic;
}

Picture Artwork::cloud()
{
    // The parts are united into one path because the fill is translucent; as separate layers,
    // their overlaps would look more opaque than the rest.
    QPainterPath p = ellipse(-35, 5, 32, 24).united(ellipse(0, -10, 36, 30)).united(ellipse(38, 5, 30, 22))
                         .united(roundRect(-60, 0, 120, 28, 14));
    Picture pic;
    pic.add(Layer::filled(p, QColor(255, 255, 255, 235)));
    return pic;
}

Picture Artwork::snowflake()
{
    QPainterPath p;
    // Six arms run from the origin outwards, one every 60 degrees. They overlap near the centre,
    // so simplified() replaces them with a path that has no crossing edges.
    for (int i = 0; i < 6; ++i)
        p.addPath(QTransform().rotate(i * 60).map(roundRect(-2, -14, 4, 14, 2)));
    Picture pic;
    pic.add(Layer::filled(p.simplified(), QColor(255, 255, 255, 230)));
    return pic;
}

// Unlike the centred pictures, this one has its origin at the top left and fills width by height.
// The curve points are fractions of that size, so the hills stretch with it. Both shapes reach
// down to the bottom edge, and the front one is painted over the back one.
Picture Artwork::hills(const QColor &back, const QColor &front, double width, double height)
{
    QPainterPath b;
    b.moveTo(0, height);
    b.lineTo(0, height * 0.45);
    b.cubicTo(width * 0.25, height * 0.05, width * 0.45, height * 0.1, width * 0.6, height * 0.4);
    b.cubicTo(width * 0.75, height * 0.15, width * 0.9, height * 0.2, width, height * 0.35);
    b.lineTo(width, height);
    b.closeSubpath();
    QPainterPath f;
    f.moveTo(0, height);
    f.lineTo(0, height * 0.7);
    f.cubicTo(width * 0.3, height * 0.45, width * 0.6, height * 0.85, width, height * 0.6);
    f.lineTo(width, height);
    f.closeSubpath();
    Picture pic;
    pic.add(Layer::filled(b, back));
    pic.add(Layer::filled(f, front));
    return pic;
}

// Compares plain names exactly, including case, then tries the two patterns with a parameter. The
// patterns are static, so they are compiled once.
Picture Artwork::named(const QString &name)
{
    static const QRegularExpression balloonName(QStringLiteral("^balloon:(#[0-9a-fA-F]{6})$"));
    static const QRegularExpression starsName(QStringLiteral("^stars:([1-9])$"));
    if (name == u"apple") return apple();
    if (name == u"pear") return pear();
    if (name == u"orange") return orange();
    if (name == u"watermelon") return watermelon();
    if (name == u"cat") return cat();
    if (name == u"dog") return dog();
    if (name == u"pig") return pig();
    if (name == u"fish") return fish();
    if (name == u"bird") return bird();
    if (name == u"bells") return bells();
    if (name == u"sun") return sun();
    if (name == u"note") return note();
    if (name == u"tree") return tree();
    // The captured text includes the "#", and the pattern demands six hex digits, so QColor can
    // always parse it.
    if (auto m = balloonName.match(name); m.hasMatch()) return balloon(QColor(m.captured(1)));
    // One digit from 1 to 9 is accepted; "stars:0" and "stars:10" fall through to the exception.
    if (auto m = starsName.match(name); m.hasMatch()) return starsRow(m.captured(1).toInt());
    throw std::runtime_error("unknown picture: " + name.toStdString());
}
