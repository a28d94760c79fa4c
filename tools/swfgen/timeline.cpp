/*
 * Turns drawing and sound calls into SWF tags while keeping a copy of the display list. define(),
 * defineClip() and defineSound() take ids from one counter, and a picture or clip must be defined
 * before place() accepts it. place(), move() and remove() update m_display together with the tags
 * they write, and showFrame() closes the frame. When the preview frame comes up, render() paints
 * m_display with QPainter, so the picture matches the movie only as long as list and tags change
 * together.
 */
#include "timeline.h"

#include "adpcmencoder.h"
#include "shapeencoder.h"
#include "swfrecords.h"

#include <QPainter>
#include <stdexcept>

Timeline::Timeline(int version, bool compressed, QSize stage, double fps, const QColor &background)
    : m_movie(version, compressed, stage, fps), m_stage(stage), m_background(background)
{
    m_movie.addTag(SwfTag::SetBackgroundColor, SwfRecords::rgb(background));
}

// The layer shapes take their ids first and the sprite comes after them: a first picture with
// three layers uses 1 to 3 for shapes and returns 4. Only the returned id is recorded, so place()
// rejects the id of a single layer inside a sprite.
uint16_t Timeline::define(const Picture &picture)
{
    if (picture.layers.empty())
        throw std::invalid_argument("empty picture");
    std::vector<uint16_t> shapes;
    for (const Layer &layer : picture.layers) {
        const uint16_t id = m_nextId++;
        m_movie.addTag(SwfTag::DefineShape3, ShapeEncoder::defineShape3(id, layer));
        shapes.push_back(id);
    }
    uint16_t id = shapes.front();
    if (shapes.size() > 1) {
        id = m_nextId++;
        QByteArray sprite;
        SwfRecords::appendU16(sprite, id);
        SwfRecords::appendU16(sprite, 1);   // one frame
        // Depths inside the sprite follow the layer order, so later layers cover earlier ones. No
        // matrix is written, which leaves the layers unmoved.
        for (size_t i = 0; i < shapes.size(); ++i) {
            QByteArray place;
            place.append(char(0x02));   // has character
            SwfRecords::appendU16(place, uint32_t(i + 1));
            SwfRecords::appendU16(place, shapes[i]);
            sprite += SwfMovie::tagBytes(SwfTag::PlaceObject2, place);
        }
        sprite += SwfMovie::tagBytes(SwfTag::ShowFrame, {});
        sprite += SwfMovie::tagBytes(SwfTag::End, {});
        m_movie.addTag(SwfTag::DefineSprite, sprite);
    }
    m_pictures[id] = picture;
    return id;
}

uint16_t Timeline::defineClip(const std::vector<uint16_t> &characters, const std::vector<std::vector<QTransform>> &transforms)
{
    if (characters.empty() || transforms.empty())
        throw std::invalid_argument("empty clip");
    // The id is taken before the frames are checked. If a frame has the wrong number of
    // transforms, that id is skipped, but no tag has been written.
    const uint16_t id = m_nextId++;
    QByteArray sprite;
    SwfRecords::appendU16(sprite, id);
    SwfRecords::appendU16(sprite, uint32_t(transforms.size()));
    for (size_t f = 0; f < transforms.size(); ++f) {
        if (transforms[f].size() != characters.size())
            throw std::invalid_argument("clip frame without a transform for every character");
        for (size_t i = 0; i < characters.size(); ++i) {
            QByteArray place;
            place.append(char(f == 0 ? 0x06 : 0x05));   // matrix, and character first, then move
            SwfRecords::appendU16(place, uint32_t(i + 1));
            // Later frames move what already sits at the depth, so they carry no character id.
            if (f == 0)
                SwfRecords::appendU16(place, characters[i]);
            place += SwfRecords::matrix(transforms[f][i]);
            sprite += SwfMovie::tagBytes(SwfTag::PlaceObject2, place);
        }
        sprite += SwfMovie::tagBytes(SwfTag::ShowFrame, {});
    }
    sprite += SwfMovie::tagBytes(SwfTag::End, {});
    m_movie.addTag(SwfTag::DefineSprite, sprite);
    // Kept so that drawCharacter() can replay the same frames.
    m_clips[id] = {characters, transforms};
    return id;
}

void Timeline::placeObject(uint16_t depth, const Placed &p, bool isMove, bool alphaChanged)
{
    // A new object needs a colour transform only when it is translucent. A moved one keeps its
    // last transform unless told otherwise, so a change from 0.5 back to 1.0 must be written too.
    const bool hasCx = isMove ? alphaChanged : p.alpha < 1.0;
    QByteArray out;
    uint8_t flags = 0x04;   // has matrix
    if (isMove)
        flags |= 0x01;
    else
        flags |= 0x02;   // has character
    if (hasCx)
        flags |= 0x08;   // colour transform
    out.append(char(flags));
    // The fields must follow in this order: depth, character, matrix, colour transform.
    SwfRecords::appendU16(out, depth);
    if (!isMove)
        SwfRecords::appendU16(out, p.character);
    out += SwfRecords::matrix(p.transform);
    if (flags & 0x08)
        out += SwfRecords::alphaMultiply(p.alpha);
    m_movie.addTag(SwfTag::PlaceObject2, out);
}

void Timeline::place(uint16_t depth, uint16_t character, const QTransform &t, double alpha)
{
    if (!m_pictures.count(character) && !m_clips.count(character))
        throw std::invalid_argument("placing an undefined character");
    // Clears the depth first, so callers can swap characters by placing over the old one.
    if (m_display.count(depth))
        remove(depth);
    // Storing the current frame count makes a clip start from its first frame, even when it
    // replaces itself.
    m_display[depth] = {character, t, alpha, m_movie.frameCount()};
    placeObject(depth, m_display[depth], false, false);
}

void Timeline::move(uint16_t depth, const QTransform &t, double alpha)
{
    auto it = m_display.find(depth);
    if (it == m_display.end())
        throw std::invalid_argument("moving an empty depth");
    // Compared before the entry is overwritten. As alpha defaults to 1.0, a move that leaves it
    // out makes a translucent object opaque again.
    const bool alphaChanged = it->second.alpha != alpha;
    it->second.transform = t;
    it->second.alpha = alpha;
    placeObject(depth, it->second, true, alphaChanged);
}

void Timeline::remove(uint16_t depth)
{
    // An empty depth is ignored and writes no tag, so callers may clear depths without checking
    // them.
    if (!m_display.erase(depth))
        return;
    QByteArray out;
    SwfRecords::appendU16(out, depth);
    m_movie.addTag(SwfTag::RemoveObject2, out);
}

void Timeline::soundStreamHead(int rateCode, int samplesPerBlock)
{
    QByteArray out;
    // Rate code 1 gives 0x06 for playback and 0x16 for the stream.
    const uint8_t format = uint8_t(rateCode << 2 | 0x02);   // rate, 16-bit, mono
    out.append(char(format));                                // playback
    out.append(char(0x10 | format));                         // ADPCM stream
    SwfRecords::appendU16(out, uint32_t(samplesPerBlock));
    m_movie.addTag(SwfTag::SoundStreamHead, out);
}

void Timeline::soundStreamBlock(const QByteArray &adpcm)
{
    m_movie.addTag(SwfTag::SoundStreamBlock, adpcm);
}

uint16_t Timeline::defineSound(int rateCode, const std::vector<int16_t> &samples)
{
    const uint16_t id = m_nextId++;
    QByteArray out;
    SwfRecords::appendU16(out, id);
    out.append(char(0x10 | rateCode << 2 | 0x02));   // ADPCM, rate, 16-bit, mono
    // This counts samples, not encoded bytes.
    SwfRecords::appendU32(out, uint32_t(samples.size()));
    out += AdpcmEncoder::encode(samples);
    m_movie.addTag(SwfTag::DefineSound, out);
    return id;
}

void Timeline::startSound(uint16_t sound)
{
    QByteArray out;
    SwfRecords::appendU16(out, sound);
    out.append(char(0));   // SOUNDINFO: no envelope, no loops, no in/out points
    m_movie.addTag(SwfTag::StartSound, out);
}

void Timeline::showFrame()
{
    // Must run before the frame is closed, while frameCount() is still the zero-based index of the
    // frame about to show. The default of -1 matches no frame, which leaves the preview null.
    if (m_movie.frameCount() == m_previewFrame)
        m_preview = render();
    m_movie.showFrame();
}

void Timeline::drawCharacter(QPainter &p, uint16_t character, int clipFrame) const
{
    if (auto clip = m_clips.find(character); clip != m_clips.end()) {
        // The modulo makes the clip loop: frame 7 of a five-frame clip draws transforms[2].
        const auto &frame = clip->second.transforms[size_t(clipFrame) % clip->second.transforms.size()];
        for (size_t i = 0; i < clip->second.characters.size(); ++i) {
            p.save();
            // Combines with the placement's transform already on the painter. Characters inside a
            // clip are drawn at frame 0, so a nested clip would stand still.
            p.setTransform(frame[i], true);
            drawCharacter(p, clip->second.characters[i], 0);
            p.restore();
        }
        return;
    }
    for (const Layer &layer : m_pictures.at(character).layers) {
        QPainterPath path = layer.path;
        path.setFillRule(Qt::OddEvenFill);   // the player's rule for these shapes
        if (layer.fill.isValid())
            p.fillPath(path, layer.fill);
        if (layer.line.isValid() && layer.lineWidth > 0)
            p.strokePath(path, QPen(layer.line, layer.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}

QImage Timeline::render() const
{
    QImage img(m_stage, QImage::Format_ARGB32);
    img.fill(m_background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The map runs in ascending depth, so higher depths are painted over lower ones.
    for (const auto &[depth, placed] : m_display) {
        p.save();
        p.setTransform(placed.transform);
        p.setOpacity(placed.alpha);
        // A clip placed at frame 10 and drawn at frame 13 shows its frame 3.
        drawCharacter(p, placed.character, m_movie.frameCount() - placed.sinceFrame);
        p.restore();
    }
    return img;
}
