/*
 * Answers questions about a loaded character's animations and draws single frames of them. The
 * constructor derives the playing information and a name index from the character data; lookups by
 * name go through that index. Drawing picks a painter for the pixel ratio, then composes the
 * frame's placements in order, with the mouth slot replaced by the part for the requested shape. A
 * mutex covers the drawing and the list of painters, which grows on demand.
 */
#include "character.h"

#include "characterformat.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace agentchar {

Character::Character(CharacterData data) : m_data(std::move(data))
{
    m_painters.append(std::make_shared<const PartPainter>(m_data.parts, 1.0));
    m_animations.reserve(m_data.animations.size());
    for (const AnimationData& a : std::as_const(m_data.animations)) {
        AnimationInfo info{a.name, a.loops, a.returnAnimation, {}};
        info.frames.reserve(a.frames.size());
        for (const FrameData& f : a.frames) {
            const bool mouth = std::any_of(f.placements.begin(), f.placements.end(),
                                           [](const Placement& p) { return p.part == format::kMouthSlot; });
            info.frames.append({f.durationMs, mouth});
        }
        // Lower-cased here and in animationIndex(), so lookups ignore case. The number serves both
        // m_animations and m_data.animations, which must keep the same order. Of two names
        // differing only in case, the later one wins.
        m_index.insert(a.name.toLower(), int(m_animations.size()));
        m_animations.append(std::move(info));
    }
}

QStringList Character::animationNames() const
{
    QStringList names;
    names.reserve(m_animations.size());
    for (const AnimationInfo& a : m_animations)
        names.append(a.name);
    return names;
}

int Character::animationIndex(const QString& name) const
{
    return m_index.value(name.toLower(), -1);
}

bool Character::hasAnimation(const QString& name) const
{
    return animationIndex(name) >= 0;
}

const AnimationInfo* Character::animation(const QString& name) const
{
    const int i = animationIndex(name);
    // Points into this character's own list, so it must not be used after the character is gone.
    return i < 0 ? nullptr : &m_animations[i];
}

QStringList Character::stateAnimations(State state) const
{
    for (const StateEntry& e : m_data.states)
        if (e.state == state)
            return e.animations;
    return {};
}

QString Character::stateAnimation(State state) const
{
    const QStringList names = stateAnimations(state);
    return names.isEmpty() ? QString() : names.first();
}

int Character::mouthPart(MouthShape mouth) const
{
    // A negative entry means the shape has no part of its own, and the closed mouth stands in.
    const int wanted = m_data.mouthParts[qBound(0, int(mouth), kMouthShapeCount - 1)];
    return wanted >= 0 ? wanted : m_data.mouthParts[int(MouthShape::Closed)];
}

const PartPainter& Character::painterFor(qreal devicePixelRatio) const
{
    // Call with m_drawing held, since a new ratio changes the list. Painters stay in it, so the
    // reference returned survives later appends.
    for (const auto& painter : std::as_const(m_painters))
        if (painter->deviceScale() == devicePixelRatio)
            return *painter;
    m_painters.append(std::make_shared<const PartPainter>(m_data.parts, devicePixelRatio));
    return *m_painters.last();
}

QImage Character::renderFrame(const QString& animation, int frame, MouthShape mouth, qreal devicePixelRatio) const
{
    const int a = animationIndex(animation);
    if (a < 0 || frame < 0 || frame >= m_data.animations[a].frames.size())
        return QImage();
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(devicePixelRatio >= 0.25 && devicePixelRatio <= 4.0))
        return QImage();

    const QMutexLocker drawing(&m_drawing);
    const PartPainter& painter = painterFor(devicePixelRatio);
    // Rounded up so that the last partial pixel is kept: a width of 101 at ratio 1.5 gives 152
    // pixels.
    const QSize pixels(int(std::ceil(m_data.width * devicePixelRatio)), int(std::ceil(m_data.height * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QImage layer;

    const QList<Placement>& placements = m_data.animations[a].frames[frame].placements;
    const QTransform deviceScale = QTransform::fromScale(devicePixelRatio, devicePixelRatio);
    QPainter out(&image);
    out.setRenderHint(QPainter::Antialiasing);
    // Placements that follow each other with the same opacity below 1 fade as one group: a fading
    // figure must not show its body through its head.
    for (qsizetype i = 0; i < placements.size();) {
        const float opacity = placements[i].opacity;
        qsizetype end = i + 1;
        // Opacities 1, 0.5, 0.5, 0 form three runs: the first is drawn directly, the middle two
        // share the layer, the last is skipped.
        while (end < placements.size() && placements[end].opacity == opacity)
            ++end;
        if (opacity > 0) {
            QPainter* target = &out;
            QPainter group;
            if (opacity < 1) {
                if (layer.isNull())
                    layer = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                // The layer is reused between groups, so the previous group's pixels must go
                // first.
                layer.fill(Qt::transparent);
                group.begin(&layer);
                group.setRenderHint(QPainter::Antialiasing);
                target = &group;
            }
            for (qsizetype k = i; k < end; ++k) {
                const Placement& p = placements[k];
                const int part = p.part == format::kMouthSlot ? mouthPart(mouth) : p.part;
                // The placement applies first, then the ratio, so offsets scale too: a dx of 10
                // lands at pixel 20 for ratio 2.
                target->setTransform(QTransform(p.m11, p.m12, p.m21, p.m22, p.dx, p.dy) * deviceScale);
                painter.draw(*target, part);
            }
            if (opacity < 1) {
                group.end();
                // An opaque run before this one leaves its last placement's transform on the
                // painter, which would shift the finished layer.
                out.resetTransform();
                out.setOpacity(opacity);
                out.drawImage(0, 0, layer);
                out.setOpacity(1);
            }
        }
        i = end;
    }
    out.end();
    // Set only after painting: a painter opened on an image with a ratio scales by it, on top of
    // deviceScale.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

} // namespace agentchar
