#pragma once
// The frames a character has drawn, kept so that an animation played again (idling, mostly) is
// not drawn again. A frame that looks exactly like the one drawn before it is handed out as that
// same image, so that whoever shows it can tell by QImage::cacheKey() that nothing changed.
#include "character/character.h"

#include <QCache>
#include <QImage>
#include <QString>

#include <memory>

namespace agentserver {

class FrameCache {
public:
    explicit FrameCache(std::shared_ptr<const agentchar::Character> character);

    QImage frame(const QString& animation, int frame, agentchar::MouthShape mouth, qreal devicePixelRatio);

private:
    struct Key {
        QString animation;
        int frame;
        int mouth;
        qreal ratio;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.animation, key.frame, key.mouth, key.ratio);
    }

    std::shared_ptr<const agentchar::Character> m_character;
    QCache<Key, QImage> m_frames; // cost in kilobytes
    QImage m_last;
};

} // namespace agentserver
