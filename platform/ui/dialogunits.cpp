/*
 * Turns dialog-unit rectangles into pixels: the font gives the base units, and each coordinate is
 * scaled by them with a rounding division.
 */
#include "ui/dialogunits.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace ui {

int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const qint64 product = qint64(a) * qint64(b);
    const qint64 half = (c < 0 ? -qint64(c) : qint64(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    // Rounding works on the magnitude and the sign returns last: -3*6/4 gives (18+2)/4 = 5, so -5
    // for -4.5.
    const qint64 magnitude = (product < 0 ? -product : product) + half;
    const qint64 divisor = c < 0 ? -qint64(c) : qint64(c);
    const qint64 result = magnitude / divisor;
    return int(negative ? -result : result);
}

BaseUnits dialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The string has 52 letters, so width/26 is twice the average; adding 1 before halving rounds
    // it: 390 gives 15, then 8.
    return BaseUnits{(width / 26 + 1) / 2, metrics.height()};
}

QRect mapDialogRect(const QRect& dlu, BaseUnits units)
{
    return QRect(mulDiv(dlu.x(), units.cx, 4), mulDiv(dlu.y(), units.cy, 8),
                 mulDiv(dlu.width(), units.cx, 4), mulDiv(dlu.height(), units.cy, 8));
}

QFont dialogFont(const QString& face, int pointSize)
{
    QString family = face;
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        family = QString::fromLatin1(kFallbackDialogFace);
    QFont font(family);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

} // namespace ui
