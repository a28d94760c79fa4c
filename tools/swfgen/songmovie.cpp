/*
 * Turns a song's JSON into a timeline in which pictures, lyrics and sound share one beat clock.
 * build() parses the score, renders the whole tune and defines the shapes before its frame loop
 * starts. Each pass turns the frame number into a beat, compares it with the start times in the
 * score, and places, moves or removes what has changed. It then adds that frame's samples and
 * closes the frame, so whatever belongs to a frame must be set before its showFrame().
 */
#include "songmovie.h"

#include "adpcmencoder.h"
#include "artwork.h"
#include "scenery.h"
#include "songscore.h"
#include "synthesizer.h"

#include <QFontMetricsF>
#include <QJsonArray>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace {

// Highlights count up from 50, so a line has room for 49 syllables before they reach the star's
// depth.
enum Depth : uint16_t {
    BackgroundDepth = 1,
    CloudDepth = 2,
    TitleDepth = 5,
    PanelDepth = 8,
    PictureDepth = 10,
    SnowDepth = 12,
    LineDepth = 40,
    NextLineDepth = 41,
    HighlightDepth = 50, // one per syllable of the current line
    BallDepth = 99,
};

constexpr double lineBaseline = 322;
constexpr double nextBaseline = 370;
constexpr double maxLineWidth = 440;

// The shapes have their origin at the middle of the line on its baseline, so one transform fits
// the full text and each syllable on top of it.
struct LineArt {
    uint16_t shape = 0;
    double scale = 1;                    // to fit the panel
    std::vector<uint16_t> syllableShapes;
    std::vector<double> syllableCentres; // x on the stage, already scaled
};

LineArt makeLine(Timeline &tl, const LyricLine &line, const Scenery::Palette &pal)
{
    const QFont font = Artwork::englishFont(36);
    const QFontMetricsF fm(font);
    // Lay the syllables out as the joined line text reads.
    QString shown;
    std::vector<std::pair<double, QString>> pieces;   // x offset, syllable text without hyphen
    bool glued = false;                               // the previous syllable ended in "-"
    for (const Syllable &s : line.syllables) {
        QString t = s.text;
        const bool joins = t.endsWith(u'-');
        if (joins)
            t.chop(1);
        // A space goes in only between words: "Hap-", "py", "day" reads "Happy day".
        if (!shown.isEmpty() && !glued)
            shown += u' ';
        // The offset is measured before the syllable is appended, so it is the width of all text
        // to its left, spaces included.
        pieces.push_back({fm.horizontalAdvance(shown), t});
        shown += t;
        glued = joins;
    }
    const double width = fm.horizontalAdvance(shown);
    LineArt art;
    // Lines are only ever shrunk: a width of 550 gives 0.8, a width of 300 stays at 1.
    art.scale = std::min(1.0, maxLineWidth / width);
    const double left = -width / 2;

    QPainterPath whole;
    whole.addText(QPointF(left, 0), font, shown);
    Picture pic;
    pic.add(Layer::filled(whole, pal.text));
    art.shape = tl.define(pic);
    for (const auto &[x, t] : pieces) {
        QPainterPath p;
        p.addText(QPointF(left + x, 0), font, t);
        Picture hp;
        hp.add(Layer::outlined(p, pal.highlight, pal.highlight, 1.2));
        art.syllableShapes.push_back(tl.define(hp));
        // Repeats by hand what lineTransform() does to x with an extraScale of 1. Change both
        // together, or the star drifts off the syllables.
        art.syllableCentres.push_back(Scenery::width / 2.0 + (left + x + fm.horizontalAdvance(t) / 2) * art.scale);
    }
    return art;
}

// Falling snow as a looping clip: each flake falls one or two screen heights per loop, so the
// loop joins up, and the main timeline only places it once.
uint16_t defineSnowfall(Timeline &tl)
{
    constexpr int flakes = 12, loopFrames = 120;
    constexpr double fall = 300;
    const uint16_t flake = tl.define(Artwork::snowflake());
    std::vector<std::vector<QTransform>> frames(loopFrames);
    for (int f = 0; f < loopFrames; ++f) {
        // u stops short of 1, as frame 120 would only repeat frame 0.
        const double u = double(f) / loopFrames;
        for (int k = 0; k < flakes; ++k) {
            // The sway makes two full periods per loop, so it also ends where it began.
            const double x = (k * 97 + 13) % Scenery::width + 10 * std::sin(2 * std::numbers::pi * (u * 2 + k * 0.3));
            // Even flakes fall 300 per loop and odd ones 600, both whole multiples of the wrap.
            // Flake 1 starts at 53 - 20 = 33 and is back there at frame 60. The -20 lets flakes
            // enter from above the stage.
            const double y = std::fmod(k * 53.0 + u * fall * (1 + k % 2), fall) - 20;
            const double size = 0.5 + (k % 3) * 0.25;
            frames[f].push_back(QTransform().translate(x, y).rotate(360 * u + k * 20).scale(size, size));
        }
    }
    return tl.defineClip(std::vector<uint16_t>(flakes, flake), frames);
}

QTransform lineTransform(const LineArt &a, double baseline, double extraScale)
{
    // Scaling acts on the shape before the move, so the text shrinks about its own centre and
    // stays on the baseline.
    return QTransform().translate(Scenery::width / 2.0, baseline).scale(a.scale * extraScale, a.scale * extraScale);
}

} // namespace

std::unique_ptr<Timeline> SongMovie::build(const QJsonObject &src)
{
    const SongScore score = SongScore::fromJson(src);
    const QString scene = src.value(u"scene").toString();
    const Scenery::Palette pal = Scenery::palette(scene);
    const double fps = src.value(u"fps").toDouble();
    const int framesPerBeat = src.value(u"framesPerBeat").toInt();
    // Missing values read as 0 and are caught here, before the divisions below.
    if (fps <= 0 || framesPerBeat <= 0)
        throw std::runtime_error("a song needs fps and framesPerBeat");
    const double bpm = 60.0 * fps / framesPerBeat;
    const int frames = int(std::lround(score.totalBeats * framesPerBeat));
    // Each frame must carry a whole number of samples, or sound and picture would drift apart. At
    // 15 fps that is 735; 24 fps would need 459.375 and is refused.
    if (std::fmod(sampleRate, fps) != 0)
        throw std::runtime_error("the frame rate must divide the sample rate");
    const int samplesPerFrame = int(sampleRate / fps);

    auto tl = std::make_unique<Timeline>(src.value(u"version").toInt(), src.value(u"compressed").toBool(),
                                         Scenery::stage(), fps, pal.sky);
    tl->setPreviewFrame(src.value(u"previewFrame").toInt(frames / 2));

    const std::vector<int16_t> pcm = Synthesizer(sampleRate, bpm).render(score, scene == u"snow");
    tl->soundStreamHead(1, samplesPerFrame);

    // Characters.
    tl->place(BackgroundDepth, tl->define(Scenery::background(scene)));
    tl->place(TitleDepth, tl->define(Scenery::titleRibbon(src.value(u"title").toString(),
                                                           src.value(u"subtitle").toString(), pal)));
    Picture clouds;
    clouds.add(Artwork::cloud(), QTransform().translate(90, 80));
    clouds.add(Artwork::cloud(), QTransform().translate(400, 60).scale(0.8, 0.8));
    // 0 stands for "no clouds" here and "no snow" below, which relies on define() giving nonzero
    // ids.
    const uint16_t cloudPair = scene == u"snow" ? 0 : tl->define(clouds);
    tl->place(PanelDepth, tl->define(Scenery::panel()));
    // Lines that name the same picture share one definition.
    std::map<QString, uint16_t> pictures;
    for (const LyricLine &l : score.lines)
        if (!pictures.count(l.picture))
            pictures[l.picture] = tl->define(Artwork::named(l.picture));
    std::vector<LineArt> lines;
    for (const LyricLine &l : score.lines)
        lines.push_back(makeLine(*tl, l, pal));
    const uint16_t ball = tl->define(Artwork::star(QColor(0xff, 0xc1, 0x07), 11));
    const uint16_t snow = scene == u"snow" ? defineSnowfall(*tl) : 0;

    // -1 already means "no line", so -2 makes the first frame count as a change for both lines.
    int shownLine = -2, shownNext = -2, highlighted = 0;
    QString shownPicture;
    for (int f = 0; f < frames; ++f) {
        const double beat = double(f) / framesPerBeat;
        const double beatPhase = beat - std::floor(beat);

        if (cloudPair) {
            // One drift to and fro takes 16 seconds, up to 20 pixels either way.
            const double dx = 20 * std::sin(2 * std::numbers::pi * f / (fps * 16));
            tl->isPlaced(CloudDepth) ? tl->move(CloudDepth, QTransform().translate(dx, 0))
                                     : tl->place(CloudDepth, cloudPair, QTransform().translate(dx, 0));
        }
        if (snow && f == 0)
            tl->place(SnowDepth, snow);

        // The line being sung (the first one waits through the intro as the next line).
        int current = -1;
        // The last line already started wins. The tolerance absorbs rounding: three lengths of 0.1
        // add up to slightly more than frame 3 at 10 frames per beat, and the line would come a
        // frame late.
        for (size_t i = 0; i < score.lines.size(); ++i)
            if (beat + 1e-9 >= score.lines[i].start)
                current = int(i);
        if (current != shownLine) {
            // The old line's highlights must go while their count is still known. The line itself
            // is not removed, so place() has to cope with an occupied depth.
            for (int k = 0; k < highlighted; ++k)
                tl->remove(uint16_t(HighlightDepth + k));
            highlighted = 0;
            if (current >= 0)
                tl->place(LineDepth, lines[current].shape, lineTransform(lines[current], lineBaseline, 1));
            shownLine = current;
        }
        const int next = current + 1 < int(lines.size()) ? current + 1 : -1;
        if (next != shownNext) {
            if (next >= 0)
                tl->place(NextLineDepth, lines[next].shape, lineTransform(lines[next], nextBaseline, 0.72), 0.45);
            else
                tl->remove(NextLineDepth);
            shownNext = next;
        }

        // Karaoke: light up each syllable as it starts; the star hops from one to the next.
        if (current >= 0) {
            const LyricLine &line = score.lines[current];
            const LineArt &art = lines[current];
            // A loop rather than a single test, so that short syllables starting between two
            // frames are all lit. They stay lit until the line changes.
            while (highlighted < int(line.syllables.size()) && beat + 1e-9 >= line.syllables[highlighted].start) {
                tl->place(uint16_t(HighlightDepth + highlighted), art.syllableShapes[highlighted],
                          lineTransform(art, lineBaseline, 1));
                ++highlighted;
            }
            // Before the first syllable is lit, as when instrumental notes open the line, the star
            // waits over syllable 0.
            const int at = std::max(0, highlighted - 1);
            const Syllable &syl = line.syllables[at];
            // For a syllable at beat 4 lasting 2, beat 5 gives 0.5: the star is halfway to the
            // next one and at the top of its arc, y = 322 - 38 - 26 = 258. The clamp holds it in
            // place through notes that follow without text.
            const double u = std::clamp((beat - syl.start) / syl.length, 0.0, 1.0);
            const double x0 = art.syllableCentres[at];
            // The last syllable has no successor, so the star hops on the spot.
            const double x1 = at + 1 < int(art.syllableCentres.size()) ? art.syllableCentres[at + 1] : x0;
            const double x = x0 + (x1 - x0) * u;
            const double y = lineBaseline - 38 - 26 * std::sin(std::numbers::pi * u);
            const QTransform t = QTransform().translate(x, y).rotate(u * 72);
            tl->isPlaced(BallDepth) ? tl->move(BallDepth, t) : tl->place(BallDepth, ball, t);
        }

        // The picture of the line, bouncing on every beat (bells swing instead).
        const QString want = score.lines[std::max(current, 0)].picture;
        QTransform pt = QTransform().translate(Scenery::width / 2.0, 150);
        if (want == u"bells") {
            // Upright on every beat and furthest out between beats, to alternate sides, so a full
            // swing takes two beats.
            pt.rotate(14 * std::sin(std::numbers::pi * beat));
        } else {
            // On the beat the picture is widest and flattest, 0.91 by 0.79. The squash has almost
            // gone by mid-beat, when the jump peaks at 12 pixels.
            const double squash = 0.06 * std::exp(-6 * beatPhase);
            pt.translate(0, -12 * std::sin(std::numbers::pi * beatPhase)).scale(0.85 + squash, 0.85 - squash);
        }
        // Place only when the name changes; otherwise the picture already on stage just takes the
        // new transform.
        if (want != shownPicture) {
            tl->place(PictureDepth, pictures.at(want), pt);
            shownPicture = want;
        } else {
            tl->move(PictureDepth, pt);
        }

        // This frame's slice of the tune: each block is a complete ADPCM stream of its own.
        const size_t from = size_t(f) * size_t(samplesPerFrame);
        // Starts as silence, so frames past the end of the tune still get a full-length block.
        std::vector<int16_t> block(size_t(samplesPerFrame), 0);
        for (size_t i = 0; i < block.size() && from + i < pcm.size(); ++i)
            block[i] = pcm[from + i];
        tl->soundStreamBlock(AdpcmEncoder::encode(block));
        tl->showFrame();
    }
    return tl;
}
