#pragma once
// The frames a character has drawn, kept so that an animation played again (idling, mostly) is
// not drawn again. Frames known to be wanted soon are drawn ahead on Qt's thread pool, off the
// GUI thread. A frame that looks exactly like the one handed out before it is handed out as that
// same image, so that whoever shows it can tell by QImage::cacheKey() that nothing changed.
#include "character/character.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QWaitCondition>

#include <memory>

namespace agentserver {

class FrameCache : public QObject {
public:
    explicit FrameCache(std::shared_ptr<const agentchar::Character> character, QObject* parent = nullptr);
    ~FrameCache() override;

    // The frame, drawn now unless it is kept. A null image for an unknown animation or frame.
    QImage frame(const QString& animation, int frame, agentchar::MouthShape mouth, qreal devicePixelRatio);

    // Draws the frames of the animation that are not kept yet on the thread pool; each is kept when
    // it arrives through the event loop. Soon puts them before the frames asked for earlier.
    enum class When { Soon, Later };
    void drawAhead(const QString& animation, agentchar::MouthShape mouth, qreal devicePixelRatio, When when);
    // Frames asked to be drawn ahead that have not arrived yet.
    int framesAhead() const;
    bool contains(const QString& animation, int frame, agentchar::MouthShape mouth, qreal devicePixelRatio) const;

private:
    struct Key {
        QString animation; // lower case
        int frame;
        int mouth;
        qreal ratio;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept
    {
        return qHashMulti(seed, key.animation, key.frame, key.mouth, key.ratio);
    }
    // What the GUI thread and the drawing task share: the frames still to draw, and whether the
    // cache is still there to take them.
    struct Queue {
        QMutex mutex;
        QWaitCondition idle; // the task has ended
        QList<Key> keys;
        bool drawing = false;
        FrameCache* cache = nullptr;
    };

    static Key keyOf(const QString& animation, int frame, agentchar::MouthShape mouth, qreal ratio);
    static void drawQueued(std::shared_ptr<const agentchar::Character> character, std::shared_ptr<Queue> queue);
    void arrived(const Key& key, const QImage& image);
    void keep(const Key& key, const QImage& image, const QImage& before);

    std::shared_ptr<const agentchar::Character> m_character;
    QCache<Key, QImage> m_frames; // cost in kilobytes
    QImage m_last;
    std::shared_ptr<Queue> m_queue;
    QSet<Key> m_ahead; // sent to be drawn ahead, not arrived yet
};

} // namespace agentserver
