#pragma once
#include <QColor>
#include <QPainterPath>
#include <QTransform>
#include <vector>

// One coloured layer of a vector picture: a filled outline, optionally stroked. Coordinates in pixels.
struct Layer {
    QPainterPath path;
    QColor fill;                 // invalid colour: no fill
    QColor line;                 // invalid colour: no outline
    double lineWidth = 0;

    static Layer filled(const QPainterPath &p, const QColor &fill) { return {p, fill, {}, 0}; }
    static Layer outlined(const QPainterPath &p, const QColor &fill, const QColor &line, double w)
    {
        return {p, fill, line, w};
    }
};

// A picture is drawn layer after layer, later layers on top.
struct Picture {
    std::vector<Layer> layers;

    Picture &add(const Layer &l)
    {
        layers.push_back(l);
        return *this;
    }
    Picture &add(const Picture &other, const QTransform &t = {})
    {
        for (Layer l : other.layers) {
            l.path = t.map(l.path);
            l.lineWidth *= std::sqrt(std::abs(t.determinant()));
            layers.push_back(l);
        }
        return *this;
    }
};
