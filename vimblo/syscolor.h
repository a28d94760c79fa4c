#pragma once
// The few system colours the character library's windows use. They are fixed to the classic
// values: the balloon's image strips are drawn on the info background, so the colour behind them
// has to match the pictures whatever desktop theme runs.
#include <QColor>

constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;

inline QColor GetSysColor(int index)
{
    switch (index) {
    case COLOR_WINDOW:
        return QColor(255, 255, 255);
    case COLOR_WINDOWTEXT:
    case COLOR_INFOTEXT:
        return QColor(0, 0, 0);
    case COLOR_BTNFACE:
        return QColor(240, 240, 240);
    case COLOR_INFOBK:
        return QColor(255, 255, 225);
    default:
        return QColor(0, 0, 0);
    }
}
