#include "framecache.h"

namespace agentserver {

namespace {
// Enough for the idling and speaking animations of a character at a large pixel ratio.
constexpr int kMaxKilobytes = 16 * 1024;
}

FrameCache::FrameCache(std::shared_ptr<const agentchar::Character> character)
    : m_character(std::move(character))
    , m_frames(kMaxKilobytes)
{
}

QImage FrameCache::frame(const QString& animation, int frame, agentchar::MouthShape mouth, qreal devicePixelRatio)
{
    const Key key{animation.toLower(), frame, int(mouth), devicePixelRatio};
    if (const QImage* cached = m_frames.object(key))
        return m_last = *cached;
    QImage image = m_character->renderFrame(animation, frame, mouth, devicePixelRatio);
    if (image.isNull())
        return image;
    if (image == m_last && image.devicePixelRatio() == m_last.devicePixelRatio())
        image = m_last;
    m_frames.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    return m_last = image;
}

} // namespace agentserver
