#include "animationplayer.h"

namespace agentserver {

AnimationPlayer::AnimationPlayer(std::shared_ptr<const agentchar::Character> character, QObject* parent)
    : QObject(parent)
    , m_character(character)
    , m_frames(std::move(character))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_clock.start();
    connect(&m_timer, &QTimer::timeout, this, &AnimationPlayer::advance);
}

bool AnimationPlayer::play(const QString& name, bool repeat)
{
    const agentchar::AnimationInfo* animation = m_character->animation(name);
    if (!animation || animation->frames.isEmpty())
        return false;
    m_animation = animation;
    m_frame = 0;
    m_repeat = repeat;
    m_dueMs = m_clock.elapsed();
    showFrame();
    // The frames to come are drawn while this one shows.
    m_frames.drawAhead(m_animation->name, m_mouth, m_ratio, FrameCache::When::Soon);
    return true;
}

void AnimationPlayer::drawAhead(const QString& name)
{
    m_frames.drawAhead(name, m_mouth, m_ratio, FrameCache::When::Later);
}

void AnimationPlayer::stop()
{
    m_timer.stop();
}

void AnimationPlayer::setMouth(agentchar::MouthShape mouth)
{
    if (mouth == m_mouth)
        return;
    m_mouth = mouth;
    if (m_animation && m_animation->frames[m_frame].hasMouth) {
        m_image = render();
        emit frameChanged(m_image);
    }
}

void AnimationPlayer::setDevicePixelRatio(qreal ratio)
{
    m_ratio = qBound(0.25, ratio, 4.0);
}

void AnimationPlayer::showFrame()
{
    m_image = render();
    // A frame's time counts from when the frame before it was due, not from when this one was
    // drawn, so drawing and a busy event loop do not stretch the animation; after a longer stall
    // it goes on from now rather than rushing through the frames it missed.
    const qint64 now = m_clock.elapsed();
    m_dueMs = qMax(m_dueMs + m_animation->frames[m_frame].durationMs, now);
    m_timer.start(int(m_dueMs - now));
    emit frameChanged(m_image);
}

void AnimationPlayer::advance()
{
    if (!m_animation)
        return;
    if (m_frame + 1 < m_animation->frames.size()) {
        ++m_frame;
        showFrame();
    } else if (m_repeat) {
        m_frame = 0;
        showFrame();
    } else {
        emit finished();
    }
}

} // namespace agentserver
