/*
 * Turns text into a clip of samples, word times and mouth movement. synthesize() hands a local
 * collector to espeak-ng, whose callback fills it with sound and events, and then converts these
 * into the clip. If the text is blank, the library or voice is unavailable or synthesis fails,
 * silentClip() builds a clip with even timing instead. The library is initialised once, on first
 * need, and its state is shared by the process, hence the single instance.
 */
#include "speechsynthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <QRegularExpression>

namespace agentserver {

namespace {

// What the synthesiser reports while it speaks one text.
struct Collector {
    QByteArray pcm;
    QList<PhonemeMark> phonemes;
    QList<SpokenWord> words;
    QList<int> codePointToIndex; // espeak counts code points from 1; QString counts UTF-16 units
};

// Called repeatedly during one espeak_Synth, each time with a piece of the sound and an event list
// closed by a terminator. Returning 0 lets synthesis go on.
int onSynthesis(short* samples, int count, espeak_EVENT* events)
{
    if (!events)
        return 0;
    auto* collector = static_cast<Collector*>(events->user_data);
    if (!collector)
        return 0;
    if (samples && count > 0)
        collector->pcm.append(reinterpret_cast<const char*>(samples), qsizetype(count) * qsizetype(sizeof(short)));
    for (espeak_EVENT* e = events; e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type == espeakEVENT_WORD) {
            // In "Hello world" the second word has position 7 and length 5, so end is 11 and entry
            // 10 of the table gives index 11. An end beyond the text is held to the last entry.
            const int end = e->text_position - 1 + e->length; // code points, 0-based, exclusive
            const qsizetype n = collector->codePointToIndex.size();
            if (n > 0 && end > 0)
                collector->words.append({e->audio_position, collector->codePointToIndex[qMin<qsizetype>(end, n) - 1]});
        } else if (e->type == espeakEVENT_PHONEME) {
            // The mnemonic may fill its fixed array without a terminating zero, so its length is
            // bounded by the array size.
            const QString mnemonic = QString::fromLatin1(e->id.string, int(qstrnlen(e->id.string, sizeof e->id.string)));
            collector->phonemes.append({e->audio_position, mnemonic});
        }
    }
    return 0;
}

} // namespace

SpeechSynthesizer& SpeechSynthesizer::instance()
{
    static SpeechSynthesizer synthesizer;
    return synthesizer;
}

SpeechSynthesizer::~SpeechSynthesizer()
{
    if (m_sampleRate > 0)
        espeak_Terminate();
}

bool SpeechSynthesizer::isAvailable()
{
    if (!m_initialised) {
        // Set before the attempt, so a failed start is not repeated for every utterance.
        m_initialised = true;
        // DONT_EXIT: missing voice data must fail the call, not end the process.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                                           espeakINITIALIZE_DONT_EXIT | espeakINITIALIZE_PHONEME_EVENTS);
        if (rate > 0) {
            m_sampleRate = rate;
            espeak_SetSynthCallback(onSynthesis);
        }
    }
    return m_sampleRate > 0;
}

bool SpeechSynthesizer::hasVoice(const QString& voice)
{
    return isAvailable() && espeak_SetVoiceByName(voice.toUtf8().constData()) == EE_OK;
}

QString SpeechSynthesizer::voiceForLanguage(long languageId)
{
    // The low 10 bits are the language, the next 6 the region: 0x409 gives 0x09 and 1, thus
    // "en-us"; 0x809 gives region 2, thus "en"; 0xC04 gives 0x04 and 3, thus "yue".
    const long primary = languageId & 0x3FF;
    const long sub = (languageId >> 10) & 0x3F;
    switch (primary) {
    case 0x00: // neutral: the server's default
        return QStringLiteral("en-us");
    case 0x09: // English: the United States, otherwise British
        return sub == 1 ? QStringLiteral("en-us") : QStringLiteral("en");
    case 0x04: // Chinese: Cantonese for Hong Kong and Macao, Mandarin otherwise
        return (sub == 3 || sub == 5) ? QStringLiteral("yue") : QStringLiteral("cmn");
    case 0x07:
        return QStringLiteral("de");
    case 0x0A:
        return QStringLiteral("es");
    case 0x0C:
        return QStringLiteral("fr");
    case 0x10:
        return QStringLiteral("it");
    case 0x11:
        return QStringLiteral("ja");
    case 0x16:
        return QStringLiteral("pt");
    case 0x19:
        return QStringLiteral("ru");
    default:
        return QString();
    }
}

SpeechClip SpeechSynthesizer::synthesize(const QString& text, const QString& voice, int wordsPerMinute)
{
    // The order matters: the voice can be set only after isAvailable() has initialised the
    // library.
    if (text.trimmed().isEmpty() || !isAvailable() || espeak_SetVoiceByName(voice.toUtf8().constData()) != EE_OK)
        return silentClip(text, wordsPerMinute);
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);

    Collector collector;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is one code point, so the low half moves the existing entry on instead
        // of adding one. A letter, an emoji and a letter give 1, 3, 4.
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
            collector.codePointToIndex.last() = int(i + 1);
        else
            collector.codePointToIndex.append(int(i + 1));
    }
    const QByteArray utf8 = text.toUtf8();
    // The size includes the terminating zero. In synchronous mode the call returns after the
    // callbacks are done, so a collector on the stack is enough.
    const espeak_ERROR result = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &collector);
    if (result != EE_OK)
        return silentClip(text, wordsPerMinute);

    // A word comes with the rest of its token ("Welcome!", "Don't"); Chinese has no blanks, so
    // there the synthesiser's own word ends count.
    for (SpokenWord& w : collector.words)
        while (w.shownLength < text.size() && !text[w.shownLength].isSpace()
               && text[w.shownLength].script() != QChar::Script_Han)
            ++w.shownLength;

    SpeechClip clip;
    clip.text = text;
    clip.sampleRate = m_sampleRate;
    // Two bytes per sample: 44100 bytes at 22050 Hz are 22050 samples, or 1000 ms.
    clip.durationMs = int(collector.pcm.size() / qsizetype(sizeof(short)) * 1000 / m_sampleRate);
    // Duration and mouth read the samples, so both must come before the move below.
    clip.mouth = MouthTrack::fromSamples(collector.pcm, m_sampleRate, collector.phonemes);
    clip.pcm = std::move(collector.pcm);
    clip.words = std::move(collector.words);
    return clip;
}

SpeechClip SpeechSynthesizer::silentClip(const QString& text, int wordsPerMinute)
{
    SpeechClip clip;
    clip.text = text;
    // 150 words per minute give 400 ms each; a rate of zero or less is taken as 1, which avoids a
    // division by zero.
    const int msPerWord = 60000 / qMax(1, wordsPerMinute);
    static const QRegularExpression word(QStringLiteral("\\S+"));
    int at = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // At 400 ms per word, "One two" gives words at 0 and 400 with shown lengths 3 and 7, and a
        // duration of 800. Blank text gives no words and zero duration.
        clip.words.append({at, int(m.capturedEnd())});
        at += msPerWord;
    }
    clip.durationMs = at;
    clip.mouth = MouthTrack::rhythm(at);
    return clip;
}

} // namespace agentserver
