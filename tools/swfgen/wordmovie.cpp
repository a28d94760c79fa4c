/*
 * Builds a vocabulary animation from a JSON description: a title card, one scene for each word
 * with its picture and captions, and an end card. build() checks the settings, defines the
 * pictures, cards and speech sounds once, then steps through the frames, placing objects on a
 * scene's early frames and moving them afterwards. Timeline::move() throws on an empty depth, so
 * these scenes depend on placing first. The frames written must add up to the total planned at the
 * start.
 */
#include "wordmovie.h"

#include "artwork.h"
#include "scenery.h"

#include <QJsonArray>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

// Higher values are drawn in front. A card also uses the depth after CardDepth for its second
// line, and the sparkles take 40 to 47.
enum Depth : uint16_t {
    BackgroundDepth = 1,
    TitleDepth = 5,
    PanelDepth = 8,
    PictureDepth = 10,
    WordDepth = 20,
    MeaningDepth = 21,
    CardDepth = 30,
    SparkleDepth = 40,   // up to 8
};

constexpr double wordBaseline = 340;
constexpr double meaningBaseline = 378;

int rateCode(int sampleRate)
{
    switch (sampleRate) {
    case 5512: return 0;
    case 11025: return 1;
    case 22050: return 2;
    case 44100: return 3;
    default: throw std::runtime_error("speech sample rate " + std::to_string(sampleRate) + " is not an SWF rate");
    }
}

// At frame 0 the scale is 0.15. Halfway, with f = 4 and over = 8, it is 0.15 + 0.74 + 0.15, about
// 1.04, and from f = 8 on it is exactly 1.
double popScale(int f, int over)
{
    // Grows from small with a little overshoot, like a bubble.
    if (f >= over)
        return 1.0;
    const double u = double(f) / over;
    return 0.15 + 0.85 * (1 - std::pow(1 - u, 3)) + 0.15 * std::sin(std::numbers::pi * u);
}

struct Card {
    uint16_t english;
    uint16_t chinese;
};

// The Chinese line is set at half the size of the English one, 32 for 64. Both are separate
// characters, so they can be placed and moved apart.
Card makeCard(Timeline &tl, const QString &english, const QString &chinese, const QColor &colour, int size)
{
    Picture en;
    en.add(Layer::outlined(Artwork::text(english, Artwork::englishFont(size)), colour, colour.darker(135), 2));
    Picture zh;
    zh.add(Layer::filled(Artwork::text(chinese, Artwork::chineseFont(size / 2)), QColor(0x42, 0x42, 0x42)));
    return {tl.define(en), tl.define(zh)};
}

} // namespace

std::unique_ptr<Timeline> WordMovie::build(const QJsonObject &src, const SpeechRenderer &speech)
{
    const QString scene = src.value(u"scene").toString();
    const Scenery::Palette pal = Scenery::palette(scene);
    const double fps = src.value(u"fps").toDouble();
    const int titleFrames = src.value(u"titleFrames").toInt();
    const int perWord = src.value(u"framesPerWord").toInt();
    const int endFrames = src.value(u"endFrames").toInt();
    const QJsonArray words = src.value(u"words").toArray();
    // Thirty frames a word leave room for the repeat: it starts at 30 / 2 + 6 = 21 and the wiggle
    // lasts through frame 28.
    if (fps <= 0 || titleFrames <= 0 || perWord < 30 || endFrames <= 0 || words.isEmpty())
        throw std::runtime_error("an animation needs fps, titleFrames, framesPerWord (30 or more), endFrames and words");
    const QString voice = src.value(u"voice").toString(QStringLiteral("en-us"));
    const int wpm = src.value(u"wordsPerMinute").toInt(120);
    const int frames = titleFrames + int(words.size()) * perWord + endFrames;

    auto tl = std::make_unique<Timeline>(src.value(u"version").toInt(), src.value(u"compressed").toBool(),
                                         Scenery::stage(), fps, pal.sky);
    // Set before the first frame is shown; without a setting the middle of the movie is used.
    tl->setPreviewFrame(src.value(u"previewFrame").toInt(frames / 2));

    // Each call renders speech and defines a new sound, so a word's sound is made once and its id
    // started twice.
    auto sound = [&](const QString &text) {
        const Speech s = speech.say(text, voice, wpm);
        return tl->defineSound(rateCode(s.sampleRate), s.samples);
    };

    const QString title = src.value(u"title").toString(), subtitle = src.value(u"subtitle").toString();
    tl->place(BackgroundDepth, tl->define(Scenery::background(scene)));
    tl->place(PanelDepth, tl->define(Scenery::panel()));
    const Card titleCard = makeCard(*tl, title, subtitle, pal.highlight, 64);
    const uint16_t titleSound = sound(title);
    const uint16_t sparkle = tl->define(Artwork::star(QColor(0xff, 0xd5, 0x4f), 14));

    struct Word {
        uint16_t picture;
        Card card;
        uint16_t sound;
    };
    std::vector<Word> list;
    for (const QJsonValue &v : words) {
        const QJsonObject w = v.toObject();
        const QString english = w.value(u"word").toString();
        if (english.isEmpty())
            throw std::runtime_error("a word entry without \"word\"");
        const QColor colour(w.value(u"color").toString(QStringLiteral("#e53935")));
        if (!colour.isValid())
            throw std::runtime_error("bad colour for " + english.toStdString());
        // A braced list is evaluated from left to right, so the ids are handed out in a fixed
        // order: picture, card, sound.
        list.push_back({tl->define(Artwork::named(w.value(u"picture").toString())),
                        makeCard(*tl, english, w.value(u"chinese").toString(), colour, 64),
                        sound(english)});
    }
    const Card endCard = makeCard(*tl, src.value(u"cheer").toString(QStringLiteral("Well done!")),
                                  src.value(u"cheerChinese").toString(QStringLiteral("真棒！")), pal.highlight, 56);
    // The default text must stay the same as the one on the end card, or the voice would say
    // something else.
    const uint16_t endSound = sound(src.value(u"cheer").toString(QStringLiteral("Well done!")));

    auto sparkles = [&](int f, double radius) {
        for (int k = 0; k < 8; ++k) {
            // Eight stars stand 45 degrees apart on a ring that turns 0.05 radians a frame. The
            // factor 1.5 on x stretches it into an ellipse, and each star pulses between 0.2 and
            // 1.0 of its size.
            const double a = k * std::numbers::pi / 4 + f * 0.05;
            const double r = radius + 10 * std::sin(f * 0.3 + k);
            const QTransform t = QTransform().translate(Scenery::width / 2.0 + r * std::cos(a) * 1.5, 150 + r * std::sin(a))
                                     .rotate(f * 6.0).scale(0.6 + 0.4 * std::sin(f * 0.4 + k), 0.6 + 0.4 * std::sin(f * 0.4 + k));
            // Choosing by what is on stage lets the title and the end card share this code, each
            // placing its stars on its first call.
            tl->isPlaced(SparkleDepth + k) ? tl->move(SparkleDepth + k, t) : tl->place(SparkleDepth + k, sparkle, t);
        }
    };
    auto clearSparkles = [&] {
        for (int k = 0; k < 8; ++k)
            tl->remove(SparkleDepth + k);
    };
    // The caller must pass 0 on the card's first frame, since that is the call that places both
    // lines. The Chinese line is not moved after that.
    auto placeCard = [&](const Card &c, int since, uint16_t enDepth, uint16_t zhDepth, double enY, double zhY) {
        const double s = since < 5 ? 1.3 - 0.06 * since : 1.0;
        const QTransform en = QTransform().translate(Scenery::width / 2.0, enY).scale(s, s);
        const QTransform zh = QTransform().translate(Scenery::width / 2.0, zhY);
        if (since == 0) {
            tl->place(enDepth, c.english, en);
            tl->place(zhDepth, c.chinese, zh);
        } else if (since < 5) {
            tl->move(enDepth, en);
        }
    };

    // Title card: the title grows in the middle with sparkles, and is said once.
    for (int f = 0; f < titleFrames; ++f) {
        if (f == 0)
            tl->place(TitleDepth, tl->define(Scenery::titleRibbon(title, subtitle, pal)));
        const double s = popScale(f, 8);
        const QTransform t = QTransform().translate(Scenery::width / 2.0, 170).scale(s, s);
        f == 0 ? tl->place(CardDepth, titleCard.english, t) : tl->move(CardDepth, t);
        if (f == 0)
            tl->place(CardDepth + 1, titleCard.chinese, QTransform().translate(Scenery::width / 2.0, 230));
        if (f == 4)
            tl->startSound(titleSound);
        sparkles(f, 95);
        tl->showFrame();
    }
    // The title card gives up its depths here because the end card uses the same two. The ribbon
    // at TitleDepth stays on stage.
    tl->remove(CardDepth);
    tl->remove(CardDepth + 1);
    clearSparkles();

    const int sayAgain = perWord / 2 + 6;
    for (const Word &w : list) {
        for (int f = 0; f < perWord; ++f) {
            const double s = popScale(f, 8) * 0.95;
            // The picture bobs 6 pixels up and down once a second, whatever the frame rate.
            const double bob = 6 * std::sin(2 * std::numbers::pi * f / fps);
            const double wiggle = f >= sayAgain && f < sayAgain + 8 ? 6 * std::sin((f - sayAgain) * 0.8) : 0;
            const QTransform t = QTransform().translate(Scenery::width / 2.0, 150 + bob).rotate(wiggle).scale(s, s);
            // The next word's picture replaces this one through place(), which clears the depth
            // itself, so there is no empty frame between words.
            f == 0 ? tl->place(PictureDepth, w.picture, t) : tl->move(PictureDepth, t);
            if (f >= 8) {
                placeCard(w.card, f - 8, WordDepth, MeaningDepth, wordBaseline, meaningBaseline);
                // The repeat starts at frame 21 or later, when placeCard() has stopped moving the
                // word, so the two do not compete for the depth.
                if (f >= sayAgain && f < sayAgain + 5)
                    tl->move(WordDepth, QTransform().translate(Scenery::width / 2.0, wordBaseline)
                                            .scale(1.15 - 0.03 * (f - sayAgain), 1.15 - 0.03 * (f - sayAgain)));
            }
            if (f == 8 || f == sayAgain)
                tl->startSound(w.sound);
            tl->showFrame();
        }
        // The next word's captions arrive only at its frame 8; without this the old ones would
        // stand under the new picture until then.
        tl->remove(WordDepth);
        tl->remove(MeaningDepth);
    }
    tl->remove(PictureDepth);

    for (int f = 0; f < endFrames; ++f) {
        placeCard(endCard, f, CardDepth, CardDepth + 1, 175, 235);
        if (f == 2)
            tl->startSound(endSound);
        sparkles(f, 100);
        tl->showFrame();
    }
    // Catches a change to one of the loops that was not carried over to the planned total, on
    // which the default preview frame also rests.
    if (tl->frameCount() != frames)
        throw std::logic_error("frame count differs from the plan");
    return tl;
}
