#pragma once
// Text to speech with libespeak-ng, synthesised into memory: the server plays the sound itself
// and times the balloon and the mouth by the synthesiser's word and phoneme events.
#include "speechclip.h"

#include <QString>

namespace agentserver {

class SpeechSynthesizer {
public:
    static SpeechSynthesizer& instance();

    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    // False when the synthesiser or its voice data cannot be loaded; speech is then silent and
    // timed by the length of the text.
    bool isAvailable();
    bool hasVoice(const QString& voice);

    // The espeak-ng voice for a language id ("en-us" for 0x409), empty when none fits.
    static QString voiceForLanguage(long languageId);

    SpeechClip synthesize(const QString& text, const QString& voice, int wordsPerMinute);
    // The clip of a text that cannot be synthesised: silent, with words and mouth in a steady rhythm.
    static SpeechClip silentClip(const QString& text, int wordsPerMinute);

private:
    SpeechSynthesizer() = default;
    ~SpeechSynthesizer();

    bool m_initialised = false;
    int m_sampleRate = 0;
};

} // namespace agentserver
