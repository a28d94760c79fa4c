#pragma once
// Plays a speech clip: its sound through the default audio output when there is one and sound is
// wanted, and in any case a clock that ticks through the clip and ends on time, so the balloon and
// the mouth keep the same timing with or without sound.
#include "speechclip.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QAudioSink;
class QBuffer;

namespace agentserver {

class SpeechPlayer : public QObject {
    Q_OBJECT
public:
    explicit SpeechPlayer(QObject* parent = nullptr);
    ~SpeechPlayer() override;

    // Starts the clip from its beginning; a clip that is still playing is dropped first.
    void start(const SpeechClip& clip, bool audible);
    // Ends the clip without finished().
    void stop();

    bool isPlaying() const { return m_playing; }
    bool isAudible() const { return m_sink != nullptr; }
    int elapsedMs() const;
    const SpeechClip& clip() const { return m_clip; }

    // Whether the machine has an audio output to speak through.
    static bool hasAudioOutput();

signals:
    void progressed(int elapsedMs); // every step of the mouth track
    void finished();

private:
    void startSound();
    void stopSound();
    void tick();

    SpeechClip m_clip;
    bool m_playing = false;
    QElapsedTimer m_clock;
    QTimer m_ticker;
    QAudioSink* m_sink = nullptr;
    QBuffer* m_buffer = nullptr;
};

} // namespace agentserver
