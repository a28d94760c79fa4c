#include "framecache.h"

#include <QMutexLocker>
#include <QThreadPool>

namespace agentserver {

namespace {
// Enough for a character's idling animations (the rest pose and the four idles, about 23 MB for
// Merlin) and a few others at a device pixel ratio of 1.
constexpr int kMaxKilobytes = 32 * 1024;
}

FrameCache::FrameCache(std::shared_ptr<const agentchar::Character> character, QObject* parent)
    : QObject(parent)
    , m_character(std::move(character))
    , m_frames(kMaxKilobytes)
    , m_queue(std::make_shared<Queue>())
{
    m_queue->cache = this;
}

FrameCache::~FrameCache()
{
    // A task still drawing stops after its frame; wait for that, so that nothing is drawn for a
    // character nobody shows (the application may be going down).
    QMutexLocker lock(&m_queue->mutex);
    m_queue->cache = nullptr;
    m_queue->keys.clear();
    while (m_queue->drawing)
        m_queue->idle.wait(&m_queue->mutex);
}

FrameCache::Key FrameCache::keyOf(const QString& animation, int frame, agentchar::MouthShape mouth, qreal ratio)
{
    return Key{animation.toLower(), frame, int(mouth), ratio};
}

QImage FrameCache::frame(const QString& animation, int frame, agentchar::MouthShape mouth, qreal devicePixelRatio)
{
    const Key key = keyOf(animation, frame, mouth, devicePixelRatio);
    if (QImage* cached = m_frames.object(key)) {
        // Drawn ahead, it was not compared with the frame handed out before it.
        if (cached->cacheKey() != m_last.cacheKey() && *cached == m_last
            && cached->devicePixelRatio() == m_last.devicePixelRatio())
            *cached = m_last;
        return m_last = *cached;
    }
    if (m_ahead.contains(key)) {
        // Wanted now: draw it here rather than wait for its turn.
        const QMutexLocker lock(&m_queue->mutex);
        if (m_queue->keys.removeOne(key))
            m_ahead.remove(key);
    }
    QImage image = m_character->renderFrame(animation, frame, mouth, devicePixelRatio);
    if (image.isNull())
        return image;
    if (image == m_last && image.devicePixelRatio() == m_last.devicePixelRatio())
        image = m_last;
    keep(key, image, m_last);
    return m_last = image;
}

void FrameCache::keep(const Key& key, const QImage& image, const QImage& before)
{
    // A frame that is the same image as the one before it costs nothing more.
    const bool shared = image.cacheKey() == before.cacheKey();
    m_frames.insert(key, new QImage(image), shared ? 1 : qMax<qsizetype>(1, image.sizeInBytes() / 1024));
}

int FrameCache::framesAhead() const
{
    return int(m_ahead.size());
}

bool FrameCache::contains(const QString& animation, int frame, agentchar::MouthShape mouth, qreal devicePixelRatio) const
{
    return m_frames.contains(keyOf(animation, frame, mouth, devicePixelRatio));
}

void FrameCache::drawAhead(const QString& animation, agentchar::MouthShape mouth, qreal devicePixelRatio, When when)
{
    const agentchar::AnimationInfo* info = m_character->animation(animation);
    if (!info)
        return;
    QList<Key> wanted;
    for (int f = 0; f < info->frames.size(); ++f) {
        const Key key = keyOf(info->name, f, mouth, devicePixelRatio);
        if (!m_frames.contains(key) && !m_ahead.contains(key))
            wanted.append(key);
    }
    if (wanted.isEmpty())
        return;
    for (const Key& key : std::as_const(wanted))
        m_ahead.insert(key);
    const QMutexLocker lock(&m_queue->mutex);
    if (when == When::Soon)
        m_queue->keys = wanted + m_queue->keys;
    else
        m_queue->keys += wanted;
    QThreadPool* pool = QThreadPool::globalInstance(); // none once the application is gone
    if (!m_queue->drawing && pool) {
        m_queue->drawing = true;
        // Besides keeping the GUI thread free, a thread of this pool is where Qt's raster engine
        // fills a shape by itself instead of handing its rows out to other threads and waiting.
        pool->start([character = m_character, queue = m_queue] { drawQueued(character, queue); });
    }
}

void FrameCache::drawQueued(std::shared_ptr<const agentchar::Character> character, std::shared_ptr<Queue> queue)
{
    Key previousKey{QString(), -1, 0, 0};
    QImage previous;
    for (;;) {
        Key key;
        {
            const QMutexLocker lock(&queue->mutex);
            if (queue->keys.isEmpty() || !queue->cache) {
                queue->drawing = false;
                queue->idle.wakeAll();
                return;
            }
            key = queue->keys.takeFirst();
        }
        QImage image = character->renderFrame(key.animation, key.frame, agentchar::MouthShape(key.mouth), key.ratio);
        // The frame before, unchanged: the same image, as frame() hands it out.
        const bool follows = key.animation == previousKey.animation && key.frame == previousKey.frame + 1
            && key.mouth == previousKey.mouth && key.ratio == previousKey.ratio;
        if (follows && image == previous)
            image = previous;
        previousKey = key;
        previous = image;
        const QMutexLocker lock(&queue->mutex);
        if (queue->cache) {
            FrameCache* cache = queue->cache;
            QMetaObject::invokeMethod(cache, [cache, key, image] { cache->arrived(key, image); }, Qt::QueuedConnection);
        }
    }
}

void FrameCache::arrived(const Key& key, const QImage& image)
{
    if (!m_ahead.remove(key) || image.isNull() || m_frames.contains(key))
        return;
    const QImage* before = m_frames.object(Key{key.animation, key.frame - 1, key.mouth, key.ratio});
    keep(key, image, before ? *before : QImage());
}

} // namespace agentserver
