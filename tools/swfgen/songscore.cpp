/*
 * Reads a song's JSON into notes, lyric lines and chords, all timed in beats. fromJson() runs one
 * clock through the lines, starting after the intro, and each note moves it on. Chords have a
 * second clock that starts at beat 0, so they must also cover intro and outro. Both clocks have to
 * end together. Malformed input throws a std::runtime_error, mostly quoting the offending text.
 */
#include "songscore.h"

#include <QJsonArray>
#include <QStringList>
#include <cmath>
#include <stdexcept>

namespace {

// Being noreturn lets parseChord() end in a call to it without a return value.
[[noreturn]] void fail(const QString &what)
{
    throw std::runtime_error(what.toStdString());
}

// Decimals such as "0.5" are accepted. Zero is refused, and SongMovie::build() needs that because
// it divides by a syllable's length.
double parseBeats(const QString &s)
{
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || v <= 0 || v > 64)
        fail(QStringLiteral("bad note length \"%1\"").arg(s));
    return v;
}

} // namespace

// makeLine() in songmovie.cpp joins syllables by the same rule, so keep the two in step.
QString LyricLine::text() const
{
    QString out;
    bool glued = false;
    for (const Syllable &s : syllables) {
        QString t = s.text;
        const bool joins = t.endsWith(u'-');
        if (joins)
            t.chop(1);
        if (!out.isEmpty() && !glued)
            out += u' ';
        out += t;
        glued = joins;
    }
    return out;
}

// Gives the MIDI number: C4 is 12 * 5 + 0 = 60, F#4 is 66, Bb3 is 58.
int SongScore::parsePitch(const QString &name)
{
    // Octaves start at C, which is why A and B have the highest values.
    static const int base[7] = {9, 11, 0, 2, 4, 5, 7};   // A B C D E F G
    if (name.size() < 2 || name[0] < u'A' || name[0] > u'G')
        fail(QStringLiteral("bad pitch \"%1\"").arg(name));
    int semitone = base[name[0].unicode() - 'A'];
    int pos = 1;
    if (name[pos] == u'#') {
        ++semitone;
        ++pos;
    } else if (name[pos] == u'b') {
        --semitone;
        ++pos;
    }
    bool ok = false;
    const int octave = name.mid(pos).toInt(&ok);
    // A name that ends after its sharp or flat, such as "C#", fails here because no octave is left
    // to read.
    if (!ok || octave < 1 || octave > 7)
        fail(QStringLiteral("bad pitch \"%1\"").arg(name));
    return 12 * (octave + 1) + semitone;
}

std::vector<int> SongScore::parseChord(const QString &name)
{
    QString rootName = name.left(1);
    int pos = 1;
    if (name.size() > 1 && (name[1] == u'#' || name[1] == u'b')) {
        rootName += name[1];
        pos = 2;
    }
    const QString kind = name.mid(pos);
    // The root is put in octave 3, so the 7 in "G7" is a chord kind and not an octave: 55, 59, 62,
    // 65.
    const int root = parsePitch(rootName + u'3');
    if (kind.isEmpty())
        return {root, root + 4, root + 7};
    if (kind == u"m")
        return {root, root + 3, root + 7};
    if (kind == u"7")
        return {root, root + 4, root + 7, root + 10};
    fail(QStringLiteral("bad chord \"%1\"").arg(name));
}

SongScore SongScore::fromJson(const QJsonObject &song)
{
    SongScore s;
    s.beatsPerBar = song.value(u"beatsPerBar").toInt(4);
    s.introBeats = song.value(u"introBeats").toDouble(0);
    s.outroBeats = song.value(u"outroBeats").toDouble(0);
    double t = s.introBeats;
    const QJsonArray lines = song.value(u"lines").toArray();
    if (lines.isEmpty())
        fail(QStringLiteral("a song needs lines"));
    for (const QJsonValue &lv : lines) {
        const QJsonObject lo = lv.toObject();
        LyricLine line;
        line.picture = lo.value(u"picture").toString();
        line.start = t;
        // Tokens: "syllable@Pitch/beats[+Pitch/beats...]"; an empty syllable is an instrumental note.
        const QStringList tokens = lo.value(u"notes").toString().split(u' ', Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            fail(QStringLiteral("a line without notes"));
        for (const QString &token : tokens) {
            // The last '@' splits the token, so the text itself may contain one.
            const qsizetype at = token.lastIndexOf(u'@');
            if (at < 0)
                fail(QStringLiteral("token \"%1\" has no '@'").arg(token));
            Syllable syl{token.left(at), t, 0};
            // A syllable may span several notes: "love@C4/1+D4/0.5" adds two notes to the melody
            // and lasts 1.5 beats.
            for (const QString &note : token.mid(at + 1).split(u'+')) {
                const QStringList parts = note.split(u'/');
                if (parts.size() != 2)
                    fail(QStringLiteral("note \"%1\" is not pitch/beats").arg(note));
                const double len = parseBeats(parts[1]);
                const int midi = parts[0] == u"R" ? -1 : parsePitch(parts[0]);
                s.melody.push_back({t, len, midi});
                t += len;
                syl.length += len;
            }
            // A note without text still sounds and takes up time, but leaves nothing to show or
            // highlight.
            if (!syl.text.isEmpty())
                line.syllables.push_back(syl);
        }
        line.end = t;
        s.lines.push_back(line);
    }
    s.totalBeats = t + s.outroBeats;

    // Chords: bars separated by '|', a bar may hold several chords sharing it evenly.
    double c = 0;
    for (const QString &bar : song.value(u"chords").toString().split(u'|', Qt::SkipEmptyParts)) {
        const QStringList names = bar.split(u' ', Qt::SkipEmptyParts);
        if (names.isEmpty())
            fail(QStringLiteral("an empty bar in the chords"));
        // Two chords in a four-beat bar last 2 beats each.
        const double each = double(s.beatsPerBar) / double(names.size());
        for (const QString &n : names) {
            s.chords.push_back({c, each, parseChord(n)});
            c += each;
        }
    }
    // Bars split three ways give inexact fractions, hence a tolerance rather than an exact
    // comparison.
    if (std::abs(c - s.totalBeats) > 1e-6)
        fail(QStringLiteral("the chords last %1 beats but the song %2").arg(c).arg(s.totalBeats));
    return s;
}
