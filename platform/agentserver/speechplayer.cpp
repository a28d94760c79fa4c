/*
 * Drives a clip by an elapsed-time clock, with the audio sink running beside it. start() resets
 * everything, opens the sound if possible and starts the ticker; each tick reports the time until
 * the duration is reached, then finished() follows. Failure to open the sound leaves the clock
 * untouched.
 */
#include "speechplayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <utility>

namespace agentserver {

SpeechPlayer::SpeechPlayer(QObject* parent)
    : QObject(parent)
{
    m_ticker.setInterval(MouthTrack::kStepMs);
    m_ticker.setTimerType(Qt::PreciseTimer);
    connect(&m_ticker, &QTimer::timeout, this, &SpeechPlayer::tick);
}

SpeechPlayer::~SpeechPlayer()
{
    stopSound();
}

bool SpeechPlayer::hasAudioOutput()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

void SpeechPlayer::start(const SpeechClip& clip, bool audible)
{
    // Also drops a sink that is still playing out an earlier clip that has already finished.
    stop();
    m_clip = clip;
    m_playing = true;
    if (audible && !m_clip.pcm.isEmpty())
        startSound();
    m_clock.start();
    m_ticker.start();
    emit progressed(0);
}

void SpeechPlayer::stop()
{
    m_ticker.stop();
    stopSound();
    m_playing = false;
}

int SpeechPlayer::elapsedMs() const
{
    return m_playing ? int(m_clock.elapsed()) : 0;
}

void SpeechPlayer::startSound()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(m_clip.sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    m_buffer = new QBuffer(this);
    m_buffer->setData(m_clip.pcm);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format, this);
    m_sink->start(m_buffer);
    if (m_sink->error() != QAudio::NoError)
        stopSound(); // the clock goes on: the speech stays in time without sound
}

void SpeechPlayer::stopSound()
{
    if (m_sink) {
        QAudioSink* sink = std::exchange(m_sink, nullptr);
        // Must precede stop(), which can emit stateChanged and would call the handler set in
        // tick() again.
        sink->disconnect(this);
        sink->stop();
        sink->deleteLater(); // may be inside its own stateChanged
    }
    if (m_buffer)
        std::exchange(m_buffer, nullptr)->deleteLater();
}

void SpeechPlayer::tick()
{
    const int elapsed = elapsedMs();
    if (elapsed >= m_clip.durationMs) {
        // Ticker and flag are settled before the signals, so a listener that starts the next clip
        // from finished() is not undone here.
        m_ticker.stop();
        m_playing = false;
        // The output lags behind the clock by its buffer: let it play out what it holds.
        if (m_sink)
            connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
                // Leaving the active state, for instance going idle once the buffer is used up,
                // means the remaining sound has been played.
                if (state != QAudio::ActiveState)
                    stopSound();
            });
        emit progressed(m_clip.durationMs);
        emit finished();
        return;
    }
    emit progressed(elapsed);
}

} // namespace agentserver
