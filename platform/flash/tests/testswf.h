#pragma once
// Small SWF movies for the player's tests: a coloured square that moves one step per frame and
// reports each frame through FSCommand("frame", "<number>").
#include <QByteArray>
#include <QColor>

namespace flashtest {

struct TestMovie {
    int version = 6;           // SWF 5 or 6
    bool compressed = true;    // "CWS" (zlib) or "FWS"
    int frames = 8;
    int frameRate = 12;
    int width = 320, height = 240;  // pixels
    QColor background = QColor(0x20, 0x40, 0xA0);
    QColor square = QColor(0xFF, 0xD0, 0x00);
};

QByteArray makeSwf(const TestMovie& movie);

} // namespace flashtest
