/*
 * Works through one character's requests one at a time and drives its window, balloon, animation
 * and voice to match. enqueue() fills the queue, startNext() takes a request into m_current,
 * begin() starts it, and complete() reports it and calls startNext() again. Work that takes time
 * ends in a signal from the animation player, the mover or the speech player, whose slot then
 * calls complete(). m_activity tells the shared animation slot whether a request, a return to rest
 * or idling has just ended. Signals go out in the middle of these steps, so m_current and the
 * queue are settled before a completion is reported.
 */
#include "charactercontroller.h"

#include "agentconstants.h"
#include "agenterrors.h"
#include "characterwindow.h"
#include "compositor.h"
#include "serversettings.h"
#include "speechsynthesizer.h"
#include "windowshape.h"
#include "wordballoon.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QScreen>

#include <cstdlib>

namespace agentserver {

using agentchar::MouthShape;
using agentchar::State;

// One button bit at the most, plus a bit for each modifier held: a right click with Shift gives
// MK_RBUTTON | MK_SHIFT. Buttons other than these three leave just the modifier bits.
short mouseKeys(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    short keys = 0;
    if (button == Qt::LeftButton)
        keys |= MK_LBUTTON;
    else if (button == Qt::RightButton)
        keys |= MK_RBUTTON;
    else if (button == Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        keys |= MK_CONTROL;
    if (modifiers & Qt::AltModifier)
        keys |= MK_ALT;
    return keys;
}

CharacterController::CharacterController(std::shared_ptr<const agentchar::Character> character,
                                         ServerSettings* settings, QObject* parent)
    : QObject(parent)
    , m_character(std::move(character))
    , m_settings(settings)
    , m_window(new CharacterWindow(m_character->frameSize(), Compositor::isActive()))
    , m_balloon(new WordBalloon(Compositor::isActive()))
    , m_player(m_character)
{
    m_player.setDevicePixelRatio(m_window->devicePixelRatioF());
    connect(&m_player, &AnimationPlayer::frameChanged, m_window, &CharacterWindow::setFrame);
    connect(&m_player, &AnimationPlayer::finished, this, &CharacterController::onAnimationFinished);
    // Idling is started and stopped at once to give the player a picture to measure below.
    // m_activity is still None here, so onAnimationFinished() would ignore a finished signal.
    m_player.play(m_character->stateAnimation(State::Idling));
    m_player.stop();
    // The balloon points at the figure at rest, not at the empty corners of its frame.
    m_figure = opaqueRegion(m_player.image(), 128).boundingRect();
    if (m_figure.isEmpty())
        m_figure = QRect(QPoint(0, 0), m_character->frameSize());
    // Idling plays these again and again: have them ready, drawn off the GUI thread.
    for (const QString& idle : m_character->stateAnimations(State::Idling))
        m_player.drawAhead(idle);

    m_mover.setEasingCurve(QEasingCurve::Linear);
    // Each step moves window and balloon together but emits no moved signal; that comes once, from
    // onMoveFinished() or interruptCurrent().
    connect(&m_mover, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_window->move(value.toPoint());
        followWithBalloon();
    });
    connect(&m_mover, &QVariantAnimation::finished, this, &CharacterController::onMoveFinished);

    connect(&m_speech, &SpeechPlayer::progressed, this, &CharacterController::onSpeechProgress);
    connect(&m_speech, &SpeechPlayer::finished, this, &CharacterController::onSpeechFinished);

    // Idling waits most of the time: an idling animation now and then, the rest pose between.
    m_idleRest.setSingleShot(true);
    connect(&m_idleRest, &QTimer::timeout, this, [this] {
        if (m_activity == Activity::Idling && !m_current)
            idle();
    });

    m_balloonTimer.setSingleShot(true);
    m_balloonTimer.setInterval(kBalloonLingerMs);
    connect(&m_balloonTimer, &QTimer::timeout, this, &CharacterController::hideBalloon);
    if (m_settings)
        connect(m_settings, &ServerSettings::changed, this, [this] {
            if (!m_settings->wordBalloon())
                hideBalloon();
        });

    connect(m_window, &CharacterWindow::clicked, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) { emit clicked(mouseKeys(b, m), at); });
    connect(m_window, &CharacterWindow::doubleClicked, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers m, QPoint at) { emit doubleClicked(mouseKeys(b, m), at); });
    connect(m_window, &CharacterWindow::dragStarted, this, &CharacterController::onDragStarted);
    connect(m_window, &CharacterWindow::dragMoved, this, &CharacterController::onDragMoved);
    // The left button is already up when a drag ends, yet it is the one reported, since
    // CharacterWindow drags with no other.
    connect(m_window, &CharacterWindow::dragFinished, this, [this](Qt::KeyboardModifiers m, QPoint at) {
        emit dragCompleted(mouseKeys(Qt::LeftButton, m), at);
    });

    // A new character stands in the lower right corner of the screen until it is moved.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // With an available area of 1920x1040 at (0, 0) and a 128x128 frame, right() is 1919 and
        // bottom() 1039, so the window goes to (1751, 871). No moved signal is emitted and
        // m_moveCause stays 0.
        const QRect area = screen->availableGeometry();
        const QSize frame = m_character->frameSize();
        m_window->move(area.right() - frame.width() - 40, area.bottom() - frame.height() - 40);
    }
}

CharacterController::~CharacterController()
{
    // Both are stopped first because their slots use m_window and m_balloon. The window has no
    // parent, so nothing else would delete it.
    m_mover.stop();
    m_speech.stop();
    delete m_balloon;
    delete m_window;
}

QPoint CharacterController::position() const
{
    return m_window->pos();
}

QSize CharacterController::size() const
{
    return m_window->size();
}

// Works outside the queue: no request is awaited or completed. moved is emitted even when the
// position stays the same.
void CharacterController::setPosition(QPoint topLeft)
{
    m_window->move(topLeft);
    followWithBalloon();
    m_moveCause = MCAUSE_PROGRAMMOVED;
    emit moved(topLeft, MCAUSE_PROGRAMMOVED);
}

bool CharacterController::isBalloonVisible() const
{
    return m_balloon->isVisible();
}

void CharacterController::enqueue(const Request& request)
{
    m_queue.push(request);
    // An idle character leaves its idling at once; a returning one finishes coming back first.
    if (!m_current && m_activity != Activity::Returning)
        startNext();
}

void CharacterController::stopAll(long stopMask)
{
    // The waiting requests leave the queue before anything is reported, so none of them can be
    // started meanwhile. The running one is cleared by hand instead of through complete(), which
    // would start the next request before the waiting ones had been reported.
    const QList<Request> waiting = m_queue.takeMatching(stopMask);
    std::optional<long> running;
    if (m_current && stopMaskCovers(stopMask, m_current->type)) {
        running = m_current->id;
        interruptCurrent();
        m_current.reset();
        m_activity = Activity::None;
    }
    if (running)
        emit requestCompleted(*running, AGENT_E_REQUESTINTERRUPTED);
    for (const Request& r : waiting)
        emit requestCompleted(r.id, AGENT_E_REQUESTINTERRUPTED);
    // A slot may have queued and started something during the signals above, hence the fresh look
    // at m_current.
    if (!m_current && m_activity != Activity::Returning)
        startNext();
}

bool CharacterController::stop(long requestId)
{
    if (m_current && m_current->id == requestId) {
        interruptCurrent();
        complete(AGENT_E_REQUESTINTERRUPTED);
        return true;
    }
    if (m_queue.remove(requestId)) {
        emit requestCompleted(requestId, AGENT_E_REQUESTINTERRUPTED);
        return true;
    }
    return false;
}

// Picks what comes next: the return animation, then the queue, then idling. If animation A names B
// as its return, the end of A stores B and completes the request; this method plays B as
// Returning, and the end of B leads here again for the next request.
void CharacterController::startNext()
{
    if (m_current)
        return;
    m_idleRest.stop();
    if (!m_returnAnimation.isEmpty() && m_visible) {
        // Emptied before playing, so that the call made when the return animation ends goes on to
        // the queue instead of playing it again.
        const QString back = std::exchange(m_returnAnimation, QString());
        if (m_player.play(back)) {
            m_activity = Activity::Returning;
            return;
        }
    }
    m_returnAnimation.clear();
    std::optional<Request> next = m_queue.takeNext();
    if (!next) {
        idle();
        return;
    }
    // begin() gets the local copy, not m_current: a request that ends at once resets m_current
    // while its begin method is still running.
    m_current = next;
    m_activity = Activity::Request;
    emit requestStarted(next->id);
    begin(*next);
}

void CharacterController::begin(const Request& request)
{
    switch (request.type) {
    case RequestType::Show:
        beginShow(request);
        break;
    case RequestType::Hide:
        beginHide(request);
        break;
    case RequestType::Play:
        beginPlay(request);
        break;
    case RequestType::Speak:
        beginSpeak(request);
        break;
    case RequestType::Move:
        beginMove(request);
        break;
    case RequestType::Gesture:
        beginGesture(request);
        break;
    }
}

void CharacterController::complete(HRESULT status)
{
    if (!m_current)
        return;
    const long id = m_current->id;
    // Cleared before the signal, so that a slot which enqueues can have the queue's next request
    // started at once; startNext() below then finds m_current set and returns.
    m_current.reset();
    m_activity = Activity::None;
    emit requestCompleted(id, status);
    startNext();
}

// Leaves m_current set: the caller must still report the request and clear it, through complete()
// or as stopAll() does.
void CharacterController::interruptCurrent()
{
    if (!m_current)
        return;
    switch (m_current->type) {
    case RequestType::Show:
    case RequestType::Hide: // stopped halfway, the character stays as it is: visible
    case RequestType::Play:
    case RequestType::Gesture:
        m_player.stop();
        break;
    case RequestType::Speak:
        m_speech.stop();
        m_player.setMouth(MouthShape::Closed);
        m_player.stop();
        hideBalloon();
        break;
    case RequestType::Move:
        if (m_mover.state() == QAbstractAnimation::Running) {
            // Stopping the mover short of its end emits no finished signal, so onMoveFinished()
            // does not run and the place reached is reported here.
            m_mover.stop();
            m_player.stop();
            m_moveCause = MCAUSE_PROGRAMMOVED;
            emit moved(position(), MCAUSE_PROGRAMMOVED);
        }
        break;
    }
}

void CharacterController::beginShow(const Request& request)
{
    if (m_visible) {
        complete(S_OK);
        return;
    }
    // A fast request never starts the showing animation, and one that cannot be played counts as
    // fast. Otherwise the request stays open until onAnimationFinished().
    const bool animate = !request.fast && m_player.play(m_character->stateAnimation(State::Showing));
    if (!animate)
        m_player.play(m_character->stateAnimation(State::Idling));
    // Set before complete(), because idle() looks at it: a character still marked hidden would not
    // idle.
    m_visible = true;
    m_visibilityCause = VSCAUSE_PROGRAMSHOWED;
    m_window->show();
    m_window->raise();
    emit visibleStateChanged(true, VSCAUSE_PROGRAMSHOWED);
    if (!animate)
        complete(S_OK);
}

void CharacterController::beginHide(const Request& request)
{
    if (!m_visible) {
        complete(S_OK);
        return;
    }
    hideBalloon();
    // While the hiding animation runs m_visible stays true; onAnimationFinished() then calls
    // hideNow() and completes the request.
    if (request.fast || !m_player.play(m_character->stateAnimation(State::Hiding))) {
        hideNow();
        complete(S_OK);
    }
}

void CharacterController::hideNow()
{
    m_player.stop();
    hideBalloon();
    m_window->hide();
    m_visible = false;
    m_visibilityCause = VSCAUSE_PROGRAMHID;
    emit visibleStateChanged(false, VSCAUSE_PROGRAMHID);
}

// Only the failure is completed here, and the queue goes on after it; success is reported when the
// animation ends. A hidden character is not refused.
void CharacterController::beginPlay(const Request& request)
{
    if (!m_player.play(request.animation))
        complete(AGENT_E_ANIMATIONNOTFOUND);
}

// A hidden character speaks too, but without speaking animation or balloon. Without settings the
// default rate applies, and voice and balloon count as switched on.
void CharacterController::beginSpeak(const Request& request)
{
    const int rate = m_settings ? m_settings->speechRate() : ServerSettings::kDefaultSpeechRate;
    const SpeechClip clip = SpeechSynthesizer::instance().synthesize(request.text, m_voice, rate);
    const bool audible = (!m_settings || m_settings->spokenOutput()) && SpeechPlayer::hasAudioOutput();
    if (m_visible) {
        m_player.play(m_character->stateAnimation(State::Speaking), true);
        if (!m_settings || m_settings->wordBalloon())
            showBalloon(request.text);
    }
    // Started even when nothing is to be heard, because onSpeechFinished() is what completes the
    // request.
    m_speech.start(clip, audible);
}

void CharacterController::onSpeechProgress(int elapsedMs)
{
    const SpeechClip& clip = m_speech.clip();
    m_player.setMouth(clip.mouth.shapeAt(elapsedMs));
    // The text is compared so that a balloon showing other words is not cut to a length worked out
    // for this clip.
    if (m_balloon->isVisible() && m_balloon->text() == clip.text)
        m_balloon->setShownLength(clip.shownLengthAt(elapsedMs));
}

void CharacterController::onSpeechFinished()
{
    m_player.setMouth(MouthShape::Closed);
    // The timer must start before complete(): that may begin the next Speak at once, whose
    // showBalloon() stops the timer again. In the other order the new balloon would vanish after
    // 1500 ms.
    if (m_balloon->isVisible())
        m_balloonTimer.start();
    if (m_current && m_current->type == RequestType::Speak)
        complete(S_OK);
}

void CharacterController::beginMove(const Request& request)
{
    const QPoint from = position();
    const QPoint to = request.point;
    if (from == to) {
        complete(S_OK);
        return;
    }
    // Without a duration, or while hidden, the window jumps and the request ends at once, still
    // with a moved signal.
    if (request.speedMs <= 0 || !m_visible) {
        m_window->move(to);
        followWithBalloon();
        m_moveCause = MCAUSE_PROGRAMMOVED;
        emit moved(to, MCAUSE_PROGRAMMOVED);
        complete(S_OK);
        return;
    }
    m_player.play(directedAnimation(to - from, false), true);
    m_mover.setStartValue(from);
    m_mover.setEndValue(to);
    // speedMs is the time for the whole way, whatever the distance, and is capped at one minute:
    // 90000 becomes 60000. The cap also keeps the long within int.
    m_mover.setDuration(int(qMin<long>(request.speedMs, 60000)));
    m_mover.start();
}

void CharacterController::onMoveFinished()
{
    if (!m_current || m_current->type != RequestType::Move)
        return;
    // The walking animation must be stopped before complete(), which may already start the next
    // request's animation.
    m_player.stop();
    m_moveCause = MCAUSE_PROGRAMMOVED;
    emit moved(position(), MCAUSE_PROGRAMMOVED);
    complete(S_OK);
}

// The direction runs from the window's centre to the point, both in screen coordinates. Unlike
// Play, a gesture that cannot be shown completes with S_OK.
void CharacterController::beginGesture(const Request& request)
{
    const QPoint centre = m_window->geometry().center();
    if (!m_visible || !m_player.play(directedAnimation(request.point - centre, true)))
        complete(S_OK);
}

// The longer axis decides, and y grows downwards: (-30, 20) gives left, (10, -50) gives up. A tie
// goes to the horizontal, so (0, 0) gives right.
QString CharacterController::directedAnimation(QPoint delta, bool gesture) const
{
    State state;
    if (std::abs(delta.x()) >= std::abs(delta.y()))
        state = delta.x() < 0 ? (gesture ? State::GesturingLeft : State::MovingLeft)
                              : (gesture ? State::GesturingRight : State::MovingRight);
    else
        state = delta.y() < 0 ? (gesture ? State::GesturingUp : State::MovingUp)
                              : (gesture ? State::GesturingDown : State::MovingDown);
    return m_character->stateAnimation(state);
}

void CharacterController::onAnimationFinished()
{
    switch (m_activity) {
    case Activity::Returning:
        m_activity = Activity::None;
        startNext();
        return;
    case Activity::Idling:
        m_player.stop();
        // bounded() excludes its limit, hence the + 1: 0 to 4000 is added to 6000, giving a rest
        // of 6000 to 10000 ms.
        m_idleRest.start(kIdleRestMinMs + QRandomGenerator::global()->bounded(kIdleRestMaxMs - kIdleRestMinMs + 1));
        return;
    case Activity::None:
        return;
    case Activity::Request:
        break;
    }
    if (!m_current)
        return;
    switch (m_current->type) {
    case RequestType::Show:
        complete(S_OK);
        break;
    case RequestType::Hide:
        hideNow();
        complete(S_OK);
        break;
    case RequestType::Play:
    case RequestType::Gesture:
        // Stored before complete(), because the startNext() inside it is what plays the return
        // animation.
        if (const agentchar::AnimationInfo* info = m_character->animation(m_player.animation()))
            m_returnAnimation = info->returnAnimation;
        complete(S_OK);
        break;
    case RequestType::Speak: // the speaking animation repeats until the speech ends
    case RequestType::Move:
        break;
    }
}

void CharacterController::idle()
{
    m_idleRest.stop();
    if (!m_visible) {
        m_activity = Activity::None;
        m_player.stop();
        return;
    }
    // Mostly the first idling animation, now and then one of the others.
    const QStringList idles = m_character->stateAnimations(State::Idling);
    QString next = idles.value(0);
    // Rounds 3, 6, 9 and so on take another animation; with four of them bounded(3) gives 0 to 2,
    // so index 1 to 3. With a single one the round is not counted.
    if (idles.size() > 1 && (++m_idleRound % 3) == 0)
        next = idles[1 + QRandomGenerator::global()->bounded(int(idles.size() - 1))];
    m_activity = Activity::Idling;
    // As None, neither the animation slot nor the rest timer brings idling back; it waits for the
    // next startNext().
    if (!m_player.play(next))
        m_activity = Activity::None;
}

void CharacterController::onDragStarted(Qt::KeyboardModifiers modifiers, QPoint globalPos)
{
    // The user takes the character: a walk under way ends where it is.
    if (m_current && m_current->type == RequestType::Move) {
        // Receivers get moved with the place reached, then requestCompleted, and dragStarted last.
        // Requests of other types carry on during the drag.
        interruptCurrent();
        complete(AGENT_E_REQUESTINTERRUPTED);
    }
    emit dragStarted(mouseKeys(Qt::LeftButton, modifiers), globalPos);
}

// The window has already moved itself when this runs. Unlike a program move, a drag reports every
// step.
void CharacterController::onDragMoved()
{
    followWithBalloon();
    m_moveCause = MCAUSE_USERMOVED;
    emit moved(position(), MCAUSE_USERMOVED);
}

void CharacterController::showBalloon(const QString& text)
{
    m_balloonTimer.stop();
    m_balloon->setText(text);
    // m_figure is relative to the frame, so the window's position is added: a figure at (30, 20)
    // in a window at (500, 300) is anchored at (530, 320).
    m_balloon->anchorTo(m_figure.translated(m_window->pos()));
    if (!m_balloon->isVisible()) {
        m_balloon->show();
        emit balloonVisibleChanged(true);
    }
    m_balloon->raise();
}

// Can be called with no balloon showing: the signal goes out only when the balloon really
// disappears.
void CharacterController::hideBalloon()
{
    m_balloonTimer.stop();
    if (m_balloon->isVisible()) {
        m_balloon->hide();
        emit balloonVisibleChanged(false);
    }
}

void CharacterController::followWithBalloon()
{
    if (m_balloon->isVisible())
        m_balloon->anchorTo(m_figure.translated(m_window->pos()));
}

} // namespace agentserver
