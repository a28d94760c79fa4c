#pragma once
#include "picture.h"

#include <QFont>
#include <QString>

// The vector drawings of the movies. Each picture is centred on (0, 0) and about 200 pixels
// across, so the timeline can place and scale it freely.
class Artwork {
public:
    // A named picture: fruit ("apple", "pear", "orange", "watermelon"), animals ("cat", "dog",
    // "pig", "fish", "bird"), "balloon:#rrggbb", "stars:N", "bells", "sun", "note", "tree".
    // Throws for an unknown name, so a typo in a source file stops the build.
    static Picture named(const QString &name);

    static Picture cloud();
    static Picture snowflake();
    static Picture star(const QColor &c, double radius);
    static Picture hills(const QColor &back, const QColor &front, double width, double height);

    // Text outline with its baseline centred on (0, 0).
    static QPainterPath text(const QString &s, const QFont &font);
    static QFont englishFont(int pixelSize);
    static QFont chineseFont(int pixelSize);
};
