#pragma once
#include "picture.h"

#include <QSize>
#include <QString>

// Stage size and the shared pieces of the movies' look: backgrounds, the title ribbon and the
// lyric panel.
namespace Scenery {
constexpr int width = 480;
constexpr int height = 396;
inline QSize stage() { return {width, height}; }

struct Palette {
    QColor sky;
    QColor hillBack;
    QColor hillFront;
    QColor text;
    QColor highlight;
};

Palette palette(const QString &scene);   // "fruit", "hello", "snow", "animals", "colours", "numbers"
Picture background(const QString &scene);
Picture titleRibbon(const QString &title, const QString &subtitle, const Palette &p);
Picture panel();
}
