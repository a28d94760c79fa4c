#pragma once
#include <QJsonObject>
#include <QString>
#include <vector>

// A song as written in res/movies: lines of sung syllables, each with its notes, and the chords
// bar by bar. Times are in beats from the start of the song (the intro included).
struct SungNote {
    double start;
    double length;
    int midi;   // -1 for a rest
};

struct Syllable {
    QString text;       // as shown, with a trailing "-" when the word goes on
    double start;
    double length;
};

struct LyricLine {
    std::vector<Syllable> syllables;
    QString picture;
    double start;
    double end;
    QString text() const;   // the words joined as page text shows them
};

struct Chord {
    double start;
    double length;
    std::vector<int> midi;   // root first, in the bass octave
};

class SongScore {
public:
    static SongScore fromJson(const QJsonObject &song);

    static int parsePitch(const QString &name);           // "C4", "F#4", "Bb3"; throws if malformed
    static std::vector<int> parseChord(const QString &name);   // "C", "Dm", "G7", "Bb"

    double introBeats = 0;
    double outroBeats = 0;
    double totalBeats = 0;
    int beatsPerBar = 4;
    std::vector<SungNote> melody;
    std::vector<LyricLine> lines;
    std::vector<Chord> chords;
};
