/*
 * Checks the conversion from dialog units to pixels: the rectangle mapping, the rounding division
 * and the base units measured from a font. The first two tests are plain arithmetic on fixed
 * numbers. The last one measures real text, so it needs the WenQuanYi Micro Hei font installed
 * where it runs.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "ui/dialogunits.h"

using namespace ui;

namespace {

// Width and height are scaled on their own, not as the difference of scaled edges. In the second
// case the right edge 3*7/4 = 5.25 would give 5 - 2 = 3, but the expected width is 4.
TEST(DialogUnits, MapDialogRectScalesEachFieldWithMulDivRounding)
{
    struct Case {
        QRect dlu;
        BaseUnits units;
        QRect pixels;
    };
    const Case cases[] = {
        // The main window's size with the base units of a 12-pixel song face.
        {QRect(0, 0, 550, 357), {6, 12}, QRect(0, 0, 825, 536)},
        // 1*7/4 = 1.75 -> 2, 3*13/8 = 4.875 -> 5, 2*7/4 = 3.5 -> 4, 5*13/8 = 8.125 -> 8.
        {QRect(1, 3, 2, 5), {7, 13}, QRect(2, 5, 4, 8)},
        {QRect(413, 3, 135, 40), {7, 15}, QRect(723, 6, 236, 75)},
        {QRect(2, 4, 2, 4), {6, 12}, QRect(3, 6, 3, 6)},  // exactly one half -> away from zero
        {QRect(-2, -4, 0, 0), {6, 12}, QRect(-3, -6, 0, 0)},
        {QRect(10, 10, 1, 1), {0, 0}, QRect(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapDialogRect(c.dlu, c.units), c.pixels) << c.dlu.x() << "," << c.dlu.y();
}

TEST(DialogUnits, MulDivRoundsHalfAwayFromZeroAndRefusesZeroDivisor)
{
    EXPECT_EQ(mulDiv(5, 1, 2), 3);
    EXPECT_EQ(mulDiv(-5, 1, 2), -3);
    EXPECT_EQ(mulDiv(5, -1, 2), -3);
    EXPECT_EQ(mulDiv(7, 1, 4), 2);
    // The product is 2^33, which needs more than 32 bits before the division by 16 brings it back
    // to 2^29.
    EXPECT_EQ(mulDiv(1 << 30, 8, 16), 1 << 29) << "no overflow in the product";
    EXPECT_EQ(mulDiv(1, 1, 0), -1);
}

TEST(DialogUnits, BaseUnitsFollowTheFontAndAMissingFaceFallsBackToTheCjkFace)
{
    const QFont small = dialogFont(QString::fromUtf8("宋体"), 9);
    EXPECT_EQ(QFontInfo(small).family(), QString("WenQuanYi Micro Hei"));
    EXPECT_EQ(small.pointSize(), 9);

    const QFont big = dialogFont("WenQuanYi Micro Hei", 18);
    const BaseUnits a = dialogBaseUnits(small);
    const BaseUnits b = dialogBaseUnits(big);
    EXPECT_GT(a.cx, 0);
    EXPECT_GT(a.cy, a.cx);
    EXPECT_NEAR(b.cx, 2 * a.cx, 1);
    EXPECT_NEAR(b.cy, 2 * a.cy, 2);

    // The average width is the classic (alphabet width / 26 + 1) / 2.
    const int alphabet = QFontMetrics(small).horizontalAdvance(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // For 52 letters, alphabet / 26 is twice the average width, so adding 1 before halving rounds
    // it: 338 gives 13, then 7 rather than 6.
    EXPECT_EQ(a.cx, (alphabet / 26 + 1) / 2);
    EXPECT_EQ(a.cy, QFontMetrics(small).height());
}

} // namespace
