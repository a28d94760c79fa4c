// Speech synthesised with espeak-ng: its timing, the words as they are reached, the mouth, and
// what happens when no voice fits.
#include "agentserver/mouthtrack.h"
#include "agentserver/speechsynthesizer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace agentserver;
using agentchar::MouthShape;

TEST(Speech, ASentenceIsTimedWordByWord)
{
    SpeechSynthesizer& synth = SpeechSynthesizer::instance();
    ASSERT_TRUE(synth.isAvailable()) << "espeak-ng and its voice data are installed with the program";
    const QString text = "Welcome! Don't leave here, my friend.";
    const SpeechClip clip = synth.synthesize(text, "en-us", 150);
    EXPECT_EQ(clip.text, text);
    ASSERT_GT(clip.sampleRate, 0);
    // Samples are 16 bits wide, so half the byte count is the number of samples. For example,
    // 44100 bytes at 22050 Hz are 22050 samples, or 1000 ms.
    EXPECT_EQ(clip.durationMs, int(clip.pcm.size() / 2 * 1000 / clip.sampleRate));
    EXPECT_GT(clip.durationMs, 1000);
    EXPECT_LT(clip.durationMs, 8000);

    ASSERT_GE(clip.words.size(), 5);
    for (qsizetype i = 1; i < clip.words.size(); ++i) {
        // Neighbouring words may share a start time or a shown length, but neither may go
        // backwards, or words already shown would vanish again.
        EXPECT_GE(clip.words[i].startMs, clip.words[i - 1].startMs);
        EXPECT_GE(clip.words[i].shownLength, clip.words[i - 1].shownLength);
    }
    // A word comes with its punctuation.
    EXPECT_EQ(text.left(clip.shownLengthAt(clip.words[0].startMs)), "Welcome!");
    // The apostrophe must not split the word: both halves appear together.
    EXPECT_EQ(text.left(clip.shownLengthAt(clip.words[1].startMs)), "Welcome! Don't");
    EXPECT_EQ(clip.shownLengthAt(clip.durationMs), text.size());

    // The mouth opens while it sounds, and rests closed at the very end.
    int open = 0;
    // Looks at the mouth once per step and counts the steps in which it is not closed.
    for (int ms = 0; ms < clip.durationMs; ms += MouthTrack::kStepMs)
        open += clip.mouth.shapeAt(ms) != MouthShape::Closed;
    // A quarter of the steps is a loose lower bound, which leaves room for pauses and closed
    // sounds.
    EXPECT_GT(open, clip.durationMs / MouthTrack::kStepMs / 4);
    EXPECT_EQ(clip.mouth.shapeAt(clip.durationMs + 100), MouthShape::Closed);

    // A slower rate takes longer.
    EXPECT_GT(synth.synthesize(text, "en-us", 90).durationMs, clip.durationMs);
}

TEST(Speech, ChineseTextIsShownCharacterByCharacter)
{
    const QString text = QStringLiteral("你好朋友");
    const SpeechClip clip = SpeechSynthesizer::instance().synthesize(text, "cmn", 150);
    ASSERT_FALSE(clip.pcm.isEmpty());
    ASSERT_FALSE(clip.words.isEmpty());
    // There are no spaces to split at, so this fails if the whole text is taken for one word and
    // shown at the start.
    EXPECT_LT(clip.shownLengthAt(clip.words[0].startMs), text.size());
    EXPECT_EQ(clip.shownLengthAt(clip.durationMs), text.size());
}

TEST(Speech, WithoutAVoiceTheTextIsTimedSilently)
{
    const SpeechClip clip = SpeechSynthesizer::instance().synthesize("one two three", "no-such-voice", 120);
    EXPECT_TRUE(clip.pcm.isEmpty());
    EXPECT_EQ(clip.words.size(), 3);
    // At 120 words a minute each word gets 60000 / 120 = 500 ms, so three take 1500 ms.
    EXPECT_EQ(clip.durationMs, 3 * 500);
    EXPECT_EQ(clip.shownLengthAt(0), 3);
    // The second word starts at 500 ms, so at 600 ms "one two" is shown, which is 7 characters.
    EXPECT_EQ(clip.shownLengthAt(600), 7);
    // The mouth moves along with the silent timing, although there are no samples to take it from.
    EXPECT_NE(clip.mouth.shapeAt(100), MouthShape::Closed);

    const SpeechClip empty = SpeechSynthesizer::instance().synthesize("", "en-us", 150);
    EXPECT_EQ(empty.durationMs, 0);
    EXPECT_TRUE(empty.words.isEmpty());
}

TEST(Speech, LanguagesMapToVoices)
{
    struct Case {
        long language;
        const char* voice;
    };
    // Codes with the same low byte can need different voices: 0x804 and 0x404 give cmn but 0xC04
    // gives yue, so the whole code counts. Code 0 gets en-us.
    for (const Case& k : {Case{0x409, "en-us"}, Case{0x809, "en"}, Case{0x0, "en-us"}, Case{0x804, "cmn"},
                          Case{0x404, "cmn"}, Case{0xC04, "yue"}, Case{0x407, "de"}, Case{0x436, ""}, Case{0x7F, ""}})
        EXPECT_EQ(SpeechSynthesizer::voiceForLanguage(k.language), QString::fromLatin1(k.voice)) << std::hex << k.language;
    // Checks the mapped names against the installed voice data, since a name without a voice would
    // end in silent timing.
    for (const char* voice : {"en-us", "en", "cmn", "yue", "de"})
        EXPECT_TRUE(SpeechSynthesizer::instance().hasVoice(voice)) << voice;
}

TEST(MouthTrack, SilenceIsClosedLoudVowelsOpenAndRoundOnesRound)
{
    const int rate = 10000;
    QByteArray pcm;
    // Adds a sine tone as 16-bit samples. The peak of 30000 stays within qint16, and 200 ms at
    // this rate are 2000 samples, or 4000 bytes.
    auto append = [&](int ms, double amplitude) {
        for (int i = 0; i < rate * ms / 1000; ++i) {
            const auto v = qint16(amplitude * 30000 * std::sin(i * 0.3));
            pcm.append(reinterpret_cast<const char*>(&v), 2);
        }
    };
    append(200, 0.0);
    append(200, 1.0);
    append(200, 1.0);
    append(200, 0.2);
    // The phoneme times match the four 200 ms stretches above, so each stretch has one sound and
    // one loudness.
    const MouthTrack track =
        MouthTrack::fromSamples(pcm, rate, {{0, "_:"}, {200, "a"}, {400, "oU"}, {600, "t"}});
    // 800 ms of samples make 20 steps, which is 40 ms a step.
    EXPECT_EQ(track.stepCount(), 20);
    EXPECT_EQ(track.shapeAt(100), MouthShape::Closed);
    EXPECT_EQ(track.shapeAt(300), MouthShape::OpenWide);
    // As loud as the stretch before it, so only the phoneme can make the difference between Round
    // and OpenWide.
    EXPECT_EQ(track.shapeAt(500), MouthShape::Round);
    EXPECT_EQ(track.shapeAt(700), MouthShape::OpenSmall);
    // Times before the start and after the end are allowed and give a closed mouth.
    EXPECT_EQ(track.shapeAt(-5), MouthShape::Closed);
    EXPECT_EQ(track.shapeAt(10000), MouthShape::Closed);
}
