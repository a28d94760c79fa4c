#pragma once
// A rectangle as the character library computes with it: left, top, right, bottom, with right
// and bottom exclusive, so width = right - left. Qt's QRect is only used at Qt calls, where
// QRect::right() would be one less.
#include <QRect>

struct CRectL {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr CRectL() = default;
    constexpr CRectL(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }

    // Grows the rectangle by dx on the left and right and by dy at the top and bottom.
    constexpr void InflateRect(int dx, int dy)
    {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void OffsetRect(int dx, int dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }

    // Negative sizes become empty: Qt has no use for them.
    QRect toQRect() const { return QRect(left, top, qMax(0, Width()), qMax(0, Height())); }
    static CRectL fromQRect(const QRect& r)
    {
        return CRectL(r.x(), r.y(), r.x() + r.width(), r.y() + r.height());
    }

    friend constexpr bool operator==(const CRectL&, const CRectL&) = default;
};
