#pragma once
// Dialog units: positions in templates are in quarters of the average character width and
// eighths of the font height, so layouts keep their proportions whatever font is installed.
#include <QFont>
#include <QRect>
#include <QString>

namespace ui {

struct BaseUnits {
    int cx;
    int cy;
};

// Average character width computed the classic way, and the font height.
BaseUnits dialogBaseUnits(const QFont& font);

// x*cx/4, y*cy/8, width*cx/4, height*cy/8, each rounded as MulDiv rounds.
QRect mapDialogRect(const QRect& dlu, BaseUnits units);

// a*b/c rounded half away from zero, computed in 64 bits; -1 when c is 0.
int mulDiv(int a, int b, int c);

// The font a template names; when its face is not installed, the CJK face the setup installs.
QFont dialogFont(const QString& face, int pointSize);

constexpr const char* kFallbackDialogFace = "WenQuanYi Micro Hei";

} // namespace ui
