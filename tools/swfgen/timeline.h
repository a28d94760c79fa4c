#pragma once
#include "picture.h"
#include "swfmovie.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <map>

// Builds a movie's timeline: defines characters, keeps the display list and writes the tags.
// It also remembers what each character looks like, so one frame can be drawn to a PNG with
// QPainter for checking by eye.
class Timeline {
public:
    Timeline(int version, bool compressed, QSize stage, double fps, const QColor &background);

    // A single layer becomes one shape; several layers become shapes inside a one-frame sprite.
    uint16_t define(const Picture &picture);

    // A looping clip: frame k places character i of the list at transforms[k][i].
    uint16_t defineClip(const std::vector<uint16_t> &characters, const std::vector<std::vector<QTransform>> &transforms);

    void place(uint16_t depth, uint16_t character, const QTransform &t = {}, double alpha = 1.0);
    void move(uint16_t depth, const QTransform &t, double alpha = 1.0);
    void remove(uint16_t depth);
    bool isPlaced(uint16_t depth) const { return m_display.count(depth) != 0; }

    void soundStreamHead(int rateCode, int samplesPerBlock);
    void soundStreamBlock(const QByteArray &adpcm);
    uint16_t defineSound(int rateCode, const std::vector<int16_t> &samples);
    void startSound(uint16_t sound);

    void showFrame();
    int frameCount() const { return m_movie.frameCount(); }

    // The frame to keep for the preview (zero-based); the image is drawn when that frame shows.
    void setPreviewFrame(int frame) { m_previewFrame = frame; }
    QImage preview() const { return m_preview; }
    QByteArray toBytes() const { return m_movie.toBytes(); }

private:
    struct Placed {
        uint16_t character;
        QTransform transform;
        double alpha;
        int sinceFrame = 0;   // a clip's own frame follows from when it was placed
    };
    struct Clip {
        std::vector<uint16_t> characters;
        std::vector<std::vector<QTransform>> transforms;
    };
    void drawCharacter(QPainter &p, uint16_t character, int clipFrame) const;
    void placeObject(uint16_t depth, const Placed &p, bool isMove, bool alphaChanged);
    QImage render() const;

    SwfMovie m_movie;
    QSize m_stage;
    QColor m_background;
    uint16_t m_nextId = 1;
    std::map<uint16_t, Picture> m_pictures;
    std::map<uint16_t, Clip> m_clips;
    std::map<uint16_t, Placed> m_display;
    int m_previewFrame = -1;
    QImage m_preview;
};
