#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct Speech {
    int sampleRate = 0;
    std::vector<int16_t> samples;
};

// Spoken words from espeak-ng (run as a program at build time), read from its WAV output.
class SpeechRenderer {
public:
    explicit SpeechRenderer(QString program = QStringLiteral("espeak-ng")) : m_program(std::move(program)) {}

    // Throws with espeak-ng's message when it cannot be run or its output is not a WAV file.
    Speech say(const QString &words, const QString &voice, int wordsPerMinute) const;

    // Mono 16-bit PCM from a RIFF WAV image, quiet start and end trimmed.
    static Speech parseWav(const QByteArray &wav);

private:
    QString m_program;
};
