#pragma once
#include "timeline.h"

#include <QJsonObject>
#include <memory>

// A song movie: the scene, a picture dancing to the beat, the lyrics karaoke-style with a hopping
// star, and the synthesised tune as an ADPCM sound stream, one block a frame.
class SongMovie {
public:
    static std::unique_ptr<Timeline> build(const QJsonObject &source);

    static constexpr int sampleRate = 11025;
};
