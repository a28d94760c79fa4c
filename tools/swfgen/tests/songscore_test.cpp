/*
 * Checks how SongScore reads pitch and chord names and turns a JSON song into timed lines, melody
 * and chords. The good cases compare beats and note numbers; the bad ones expect a
 * std::runtime_error.
 */
#include "songscore.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

// Text that does not parse gives an empty object, so a slip in a literal could make a test for one
// mistake pass because of another.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

TEST(SongScore, PitchNames)
{
    struct Case { const char *name; int midi; };
    for (const Case &c : {Case{"C4", 60}, {"A4", 69}, {"F#4", 66}, {"Bb3", 58}, {"C5", 72}, {"B2", 47}})
        EXPECT_EQ(SongScore::parsePitch(QString::fromLatin1(c.name)), c.midi) << c.name;
    for (const char *bad : {"H4", "C", "C#", "Cx4", "c4", "C9"})
        EXPECT_THROW(SongScore::parsePitch(QString::fromLatin1(bad)), std::runtime_error) << bad;
    // Chords are spelled upwards from the root: a minor third is 3 semitones, a fifth 7, and the
    // seventh of G7 is 55 + 10 = 65.
    EXPECT_EQ(SongScore::parseChord(QStringLiteral("Dm")), (std::vector<int>{50, 53, 57}));
    EXPECT_EQ(SongScore::parseChord(QStringLiteral("Bb")), (std::vector<int>{58, 62, 65}));
    EXPECT_EQ(SongScore::parseChord(QStringLiteral("G7")), (std::vector<int>{55, 59, 62, 65}));
}

TEST(SongScore, SyllablesJoinIntoTheLineTextAndTimesAddUp)
{
    const SongScore s = SongScore::fromJson(json(R"({
        "introBeats": 4, "outroBeats": 0, "chords": "C|C|G C",
        "lines": [{"picture": "apple", "notes": "I@C4/1 Love@E4/1 Wa-@A4/0.5 ter-@B4/0.5 mel-@D5/1 on@C5/2+E4/1 @R/1"}]})"));
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0].text(), QStringLiteral("I Love Watermelon"));
    EXPECT_DOUBLE_EQ(s.lines[0].start, 4);
    // Four intro beats plus 1 + 1 + 0.5 + 0.5 + 1 + 3 + 1 sung and rested beats make 12.
    EXPECT_DOUBLE_EQ(s.lines[0].end, 12);
    EXPECT_DOUBLE_EQ(s.lines[0].syllables[5].length, 3);   // "on" holds two notes
    EXPECT_DOUBLE_EQ(s.totalBeats, 12);
    EXPECT_EQ(s.chords.size(), 4u);
    // The third bar starts at beat 8 and its two chords share it, so the second begins at 10.
    EXPECT_DOUBLE_EQ(s.chords[3].start, 10);
    EXPECT_EQ(s.melody.back().midi, -1);
}

TEST(SongScore, MistakesInTheSourceAreReported)
{
    const char *bad[] = {
        R"({"chords": "C", "lines": []})",
        R"({"chords": "C", "lines": [{"notes": "I C4/1"}]})",
        R"({"chords": "C", "lines": [{"notes": "I@C4"}]})",
        R"({"chords": "C", "lines": [{"notes": "I@C4/0"}]})",
        R"({"chords": "C|C", "lines": [{"notes": "I@C4/4"}]})",   // chords longer than the tune
        R"({"chords": "Cq", "lines": [{"notes": "I@C4/4"}]})",
    };
    for (const char *b : bad)
        EXPECT_THROW(SongScore::fromJson(json(b)), std::runtime_error) << b;
}

} // namespace
