#pragma once
// A synthesised utterance: its sound, how long it lasts, when each word is reached and how the
// mouth moves.
#include "mouthtrack.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace agentserver {

struct SpokenWord {
    int startMs = 0;
    int shownLength = 0; // from startMs on, the text up to here is in the balloon
};

struct SpeechClip {
    QString text;
    QByteArray pcm; // 16-bit signed mono samples; empty when nothing can be heard
    int sampleRate = 0;
    int durationMs = 0;
    QList<SpokenWord> words; // in time order
    MouthTrack mouth;

    // How much of the text the balloon shows at ms into the speech (all of it at the end).
    int shownLengthAt(int ms) const
    {
        if (ms >= durationMs)
            return int(text.size());
        int shown = 0;
        for (const SpokenWord& w : words) {
            if (w.startMs > ms)
                break;
            shown = std::max(shown, w.shownLength);
        }
        return shown;
    }
};

} // namespace agentserver
