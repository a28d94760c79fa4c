#pragma once
// One character on the screen: its window, its word balloon, its voice and its request queue.
// Requests are worked through one after the other; while nothing waits the character idles. What
// happens is told through signals (the connection turns them into notifications); the signals
// are emitted at once, never delayed: whoever forwards them decides when they are delivered.
#include "animationplayer.h"
#include "requestqueue.h"
#include "speechplayer.h"

#include "com/hresult.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QVariantAnimation>

#include <memory>
#include <optional>

namespace agentserver {

class CharacterWindow;
class ServerSettings;
class WordBalloon;

class CharacterController : public QObject {
    Q_OBJECT
public:
    // How long the balloon stays after the last word.
    static constexpr int kBalloonLingerMs = 1500;
    // How long an idling character stands still between two idling animations, chosen anew each
    // time: seldom enough to cost next to nothing, often enough to be seen blinking and moving.
    static constexpr int kIdleRestMinMs = 6000;
    static constexpr int kIdleRestMaxMs = 10000;

    CharacterController(std::shared_ptr<const agentchar::Character> character, ServerSettings* settings,
                        QObject* parent = nullptr);
    ~CharacterController() override;

    const agentchar::Character& character() const { return *m_character; }

    // Queues the request; it starts at once when nothing else runs.
    void enqueue(const Request& request);
    // Ends the running and the waiting requests that the mask covers (RequestComplete with
    // AGENT_E_REQUESTINTERRUPTED, the running one first).
    void stopAll(long stopMask);
    // Ends one request; false when no request of that id runs or waits.
    bool stop(long requestId);
    bool isBusy() const { return m_current.has_value() || !m_queue.isEmpty(); }

    bool isVisible() const { return m_visible; }
    QPoint position() const;
    QSize size() const;
    // Moves the frame at once (a program move).
    void setPosition(QPoint topLeft);
    long moveCause() const { return m_moveCause; }
    long visibilityCause() const { return m_visibilityCause; }

    void setVoice(const QString& voice) { m_voice = voice; }
    QString voice() const { return m_voice; }

    bool isBalloonVisible() const;
    CharacterWindow* window() const { return m_window; }
    WordBalloon* balloon() const { return m_balloon; }

signals:
    void requestStarted(long requestId);
    void requestCompleted(long requestId, HRESULT status);
    void visibleStateChanged(bool visible, long cause);
    void moved(QPoint topLeft, long cause);
    void balloonVisibleChanged(bool visible);
    void clicked(short keys, QPoint globalPos);
    void doubleClicked(short keys, QPoint globalPos);
    void dragStarted(short keys, QPoint globalPos);
    void dragCompleted(short keys, QPoint globalPos);

private:
    enum class Activity { None, Request, Returning, Idling };

    void startNext();
    void begin(const Request& request);
    void complete(HRESULT status);
    // Undoes what the running request is doing, without completing it.
    void interruptCurrent();

    void beginShow(const Request& request);
    void beginHide(const Request& request);
    void beginPlay(const Request& request);
    void beginSpeak(const Request& request);
    void beginMove(const Request& request);
    void beginGesture(const Request& request);

    void onAnimationFinished();
    void onMoveFinished();
    void onSpeechProgress(int elapsedMs);
    void onSpeechFinished();
    void onDragStarted(Qt::KeyboardModifiers modifiers, QPoint globalPos);
    void onDragMoved();

    void idle();
    void hideNow();
    void showBalloon(const QString& text);
    void hideBalloon();
    void followWithBalloon();
    QString directedAnimation(QPoint delta, bool gesture) const;

    std::shared_ptr<const agentchar::Character> m_character;
    QPointer<ServerSettings> m_settings;
    CharacterWindow* m_window;
    WordBalloon* m_balloon;
    AnimationPlayer m_player;
    SpeechPlayer m_speech;
    QVariantAnimation m_mover;
    QTimer m_balloonTimer;
    QTimer m_idleRest;

    RequestQueue m_queue;
    std::optional<Request> m_current;
    Activity m_activity = Activity::None;
    QString m_returnAnimation; // played to come back to rest before anything else
    int m_idleRound = 0;
    QRect m_figure; // where the figure stands in its frame

    bool m_visible = false;
    long m_visibilityCause = 0;
    long m_moveCause = 0;
    QString m_voice = QStringLiteral("en-us");
};

// fwKeys of a mouse notification: the button and the modifier keys held.
short mouseKeys(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

} // namespace agentserver
