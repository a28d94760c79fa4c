#pragma once
// The mouth shapes of an utterance, one per 40 ms step: open as wide as the sound is loud,
// rounded on "o" and "u" sounds, closed in the pauses.
#include "character/characterstate.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace agentserver {

struct PhonemeMark {
    int startMs = 0;
    QString phoneme; // the synthesiser's mnemonic, e.g. "oU", "t", "_:"
};

class MouthTrack {
public:
    static constexpr int kStepMs = 40;

    MouthTrack() = default;
    // From 16-bit mono samples and the phonemes they speak.
    static MouthTrack fromSamples(const QByteArray& pcm, int sampleRate, const QList<PhonemeMark>& phonemes);
    // Without sound: the mouth opens and closes in a steady rhythm for durationMs.
    static MouthTrack rhythm(int durationMs);

    agentchar::MouthShape shapeAt(int ms) const;
    qsizetype stepCount() const { return m_steps.size(); }

private:
    QList<agentchar::MouthShape> m_steps;
};

} // namespace agentserver
