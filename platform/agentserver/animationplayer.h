#pragma once
// Steps through the frames of one animation of a character, each for its own duration, and hands
// out the picture to show. While the character speaks, frames with a mouth slot draw the mouth
// shape set last.
#include "character/character.h"
#include "framecache.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <memory>

namespace agentserver {

class AnimationPlayer : public QObject {
    Q_OBJECT
public:
    explicit AnimationPlayer(std::shared_ptr<const agentchar::Character> character, QObject* parent = nullptr);

    // Starts the animation (any case) at its first frame; repeating ones start over at their end
    // until stopped. False, and nothing changes, for an unknown name.
    bool play(const QString& name, bool repeat = false);
    // Holds the frame shown.
    void stop();

    bool isPlaying() const { return m_timer.isActive(); }
    QString animation() const { return m_animation ? m_animation->name : QString(); }
    int frame() const { return m_frame; }

    // Draws the frames of an animation ahead, off the GUI thread, for playing it later.
    void drawAhead(const QString& name);

    void setMouth(agentchar::MouthShape mouth);
    void setDevicePixelRatio(qreal ratio);
    QImage image() const { return m_image; }

signals:
    void frameChanged(const QImage& image);
    // A play without repeat has shown its last frame for that frame's duration.
    void finished();

private:
    void showFrame();
    QImage render() { return m_frames.frame(m_animation->name, m_frame, m_mouth, m_ratio); }
    void advance();

    std::shared_ptr<const agentchar::Character> m_character;
    const agentchar::AnimationInfo* m_animation = nullptr;
    int m_frame = 0;
    bool m_repeat = false;
    agentchar::MouthShape m_mouth = agentchar::MouthShape::Closed;
    qreal m_ratio = 1.0;
    FrameCache m_frames;
    QImage m_image;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_dueMs = 0;  // on m_clock: when the frame shown ends
};

} // namespace agentserver
