// What a character server needs to know of an animation to play it.
#pragma once

#include <QList>
#include <QString>

namespace agentchar {

struct AnimationFrame {
    int durationMs = 0;
    bool hasMouth = false; // the frame draws the mouth the speaker asks for
};

struct AnimationInfo {
    QString name;
    bool loops = false;      // its last frame leads smoothly back into its first
    QString returnAnimation; // played afterwards to come back to rest; empty for none
    QList<AnimationFrame> frames;

    int totalDurationMs() const
    {
        int total = 0;
        for (const AnimationFrame& f : frames)
            total += f.durationMs;
        return total;
    }
};

} // namespace agentchar
