#pragma once
#include <QByteArray>
#include <QSize>
#include <cstdint>

// An SWF file being written: the header fields and the tag stream in order.
class SwfMovie {
public:
    SwfMovie(int version, bool compressed, QSize stagePixels, double framesPerSecond);

    void addTag(uint16_t code, const QByteArray &payload);
    void showFrame();
    int frameCount() const { return m_frames; }
    int version() const { return m_version; }

    // The whole file: "FWS" or, zlib-compressed after the first eight bytes, "CWS".
    QByteArray toBytes() const;

    // Tags written as a nested tag stream (a sprite's timeline), ending with End.
    static QByteArray tagBytes(uint16_t code, const QByteArray &payload);

private:
    int m_version;
    bool m_compressed;
    QSize m_stage;
    double m_fps;
    int m_frames = 0;
    QByteArray m_tags;
};
