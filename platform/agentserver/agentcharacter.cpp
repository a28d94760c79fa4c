/*
 * Puts a COM face on the controller of one character. Calls that start an action fill in a Request
 * and go through enqueue, which numbers it with an id from the server core and passes it to the
 * controller. In the other direction, the controller's signals are turned into sink calls and
 * posted to the notifier. The controller also marks the character as loaded: detach destroys it,
 * and the methods that depend on it test it first. The object itself lives on until its last
 * reference is released.
 */
#include "agentcharacter.h"

#include "agentconstants.h"
#include "agenterrors.h"
#include "charactercontroller.h"
#include "notifier.h"
#include "servercore.h"
#include "serversettings.h"
#include "speechsynthesizer.h"
#include "wordballoon.h"

#include "character/character.h"
#include "com/enumvariant.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <vector>

namespace agentserver {

namespace {

// COLORREF order: 0x00BBGGRR.
long colorRef(QRgb rgb)
{
    // Red goes into the lowest byte and alpha is dropped: red 0xFF, green 0x80, blue 0x40 gives
    // 0x4080FF.
    return long(qRed(rgb)) | (long(qGreen(rgb)) << 8) | (long(qBlue(rgb)) << 16);
}

} // namespace

// The parameter is moved into m_character first, so the later initialisers read the member and not
// the parameter. This relies on m_character being declared before m_controller, m_name and
// m_description. A null core is accepted and gives the controller null settings.
AgentCharacter::AgentCharacter(long characterId, std::shared_ptr<const agentchar::Character> character,
                               ServerCore* core, Notifier* notifier)
    : m_id(characterId)
    , m_character(std::move(character))
    , m_core(core)
    , m_notifier(notifier)
    , m_controller(std::make_unique<CharacterController>(m_character, core ? &core->settings() : nullptr))
    , m_name(m_character->name())
    , m_description(m_character->description())
{
    forwardEvents();
}

AgentCharacter::~AgentCharacter() = default;

// The controller is both sender and context of the connections, so they end when detach destroys
// it. That matters because the lambdas reach this object through post.
void AgentCharacter::forwardEvents()
{
    CharacterController* c = m_controller.get();
    const long id = m_id;
    // m_notifier is looked up when the event arrives, so events are dropped once the notifier is
    // gone or detach has cleared it. The calls that are posted capture plain values and not this
    // object, since they can still be queued when it is deleted.
    auto post = [this](Notifier::Call call) {
        if (m_notifier)
            m_notifier->post(std::move(call));
    };
    // Request events carry only the request id. The events further down also name the character,
    // because the characters of one connection share a notifier.
    QObject::connect(c, &CharacterController::requestStarted, c, [post](long request) {
        post([request](IAgentNotifySink* s) { s->RequestStart(request); });
    });
    QObject::connect(c, &CharacterController::requestCompleted, c, [post](long request, HRESULT status) {
        post([request, status](IAgentNotifySink* s) { s->RequestComplete(request, status); });
    });
    QObject::connect(c, &CharacterController::visibleStateChanged, c, [post, id](bool visible, long cause) {
        post([id, visible, cause](IAgentNotifySink* s) { s->VisibleState(id, visible ? 1 : 0, cause); });
    });
    QObject::connect(c, &CharacterController::moved, c, [post, id](QPoint at, long cause) {
        post([id, at, cause](IAgentNotifySink* s) { s->Move(id, at.x(), at.y(), cause); });
    });
    QObject::connect(c, &CharacterController::balloonVisibleChanged, c, [post, id](bool visible) {
        post([id, visible](IAgentNotifySink* s) { s->BalloonVisibleState(id, visible ? 1 : 0); });
    });
    QObject::connect(c, &CharacterController::clicked, c, [post, id](short keys, QPoint at) {
        post([id, keys, at](IAgentNotifySink* s) { s->Click(id, keys, at.x(), at.y()); });
    });
    QObject::connect(c, &CharacterController::doubleClicked, c, [post, id](short keys, QPoint at) {
        post([id, keys, at](IAgentNotifySink* s) { s->DblClick(id, keys, at.x(), at.y()); });
    });
    QObject::connect(c, &CharacterController::dragStarted, c, [post, id](short keys, QPoint at) {
        post([id, keys, at](IAgentNotifySink* s) { s->DragStart(id, keys, at.x(), at.y()); });
    });
    QObject::connect(c, &CharacterController::dragCompleted, c, [post, id](short keys, QPoint at) {
        post([id, keys, at](IAgentNotifySink* s) { s->DragComplete(id, keys, at.x(), at.y()); });
    });
}

void AgentCharacter::detach()
{
    // A second detach finds no controller and does nothing.
    if (!m_controller)
        return;
    // The order matters: the notifier is still set while the requests are stopped, so events
    // raised by that can still be posted. It is cleared only after the controller is gone.
    m_controller->stopAll(STOP_TYPE_ALL);
    m_controller.reset();
    m_notifier = nullptr;
}

// Both interfaces derive from IUnknown, so IUnknown and IDispatch are answered through the same
// base each time; COM clients compare IUnknown pointers to tell whether two interfaces belong to
// one object. The casts are needed because the two bases lie at different addresses in the object.
HRESULT AgentCharacter::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAgentCharacterEx)
        *ppvObject = static_cast<IAgentCharacterEx*>(this);
    else if (riid == IID_IAgentBalloonEx)
        *ppvObject = static_cast<IAgentBalloonEx*>(this);
    else
        return E_NOINTERFACE;
    // This reference belongs to the caller, who gives it back with Release.
    AddRef();
    return S_OK;
}

ULONG AgentCharacter::AddRef()
{
    return ++m_refs;
}

ULONG AgentCharacter::Release()
{
    // The count is kept in a local because m_refs no longer exists after the delete. The
    // destructor is private, so releasing the last reference is how the object ends.
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT AgentCharacter::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT AgentCharacter::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT AgentCharacter::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT AgentCharacter::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// Answers 1 or 0, not VARIANT_TRUE, which is -1. As in the other getters, a null output pointer is
// reported before a detached character.
HRESULT AgentCharacter::GetVisible(long* pbVisible)
{
    if (!pbVisible)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *pbVisible = m_controller->isVisible() ? 1 : 0;
    return S_OK;
}

// Goes straight to the controller and yields no request id, whereas MoveTo is queued with the
// other requests.
HRESULT AgentCharacter::SetPosition(long lLeft, long lTop)
{
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    m_controller->setPosition(QPoint(int(lLeft), int(lTop)));
    return S_OK;
}

HRESULT AgentCharacter::GetPosition(long* plLeft, long* plTop)
{
    if (!plLeft || !plTop)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    const QPoint at = m_controller->position();
    *plLeft = at.x();
    *plTop = at.y();
    return S_OK;
}

HRESULT AgentCharacter::GetSize(long* plWidth, long* plHeight)
{
    if (!plWidth || !plHeight)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    const QSize size = m_controller->size();
    *plWidth = size.width();
    *plHeight = size.height();
    return S_OK;
}

// Reports the frame size stored in the character data, while GetSize asks the controller for its
// present size. The controller is not used here, but testing it makes a detached character answer
// as it does elsewhere.
HRESULT AgentCharacter::GetOriginalSize(long* plWidth, long* plHeight)
{
    if (!plWidth || !plHeight)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *plWidth = m_character->frameSize().width();
    *plHeight = m_character->frameSize().height();
    return S_OK;
}

// The output is cleared before the loaded test, so a failed call leaves a null string and not a
// stale pointer. On success the caller owns the BSTR and frees it.
HRESULT AgentCharacter::GetName(BSTR* pbszName)
{
    if (!pbszName)
        return E_POINTER;
    *pbszName = nullptr;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *pbszName = com::toBstr(m_name);
    return *pbszName ? S_OK : E_OUTOFMEMORY;
}

HRESULT AgentCharacter::GetDescription(BSTR* pbszDescription)
{
    if (!pbszDescription)
        return E_POINTER;
    *pbszDescription = nullptr;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *pbszDescription = com::toBstr(m_description);
    return *pbszDescription ? S_OK : E_OUTOFMEMORY;
}

// Changes only the copy in this object. The character data is shared and const, so other
// characters made from it keep their own name; the same holds for the description.
HRESULT AgentCharacter::SetName(BSTR bszName)
{
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    m_name = com::fromBstr(bszName);
    return S_OK;
}

HRESULT AgentCharacter::SetDescription(BSTR bszDescription)
{
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    m_description = com::fromBstr(bszDescription);
    return S_OK;
}

// Requests reach the controller only through here, so the tests for a detached character and a
// vanished core cover them all. On failure *pdwReqID is left untouched.
HRESULT AgentCharacter::enqueue(Request request, long* pdwReqID)
{
    if (!m_controller || !m_core)
        return AGENT_E_CHARACTERNOTFOUND;
    request.id = m_core->nextRequestId();
    // The id is stored before the request is queued, so the client's variable is already set if
    // the controller starts on the request at once. A client that does not want the id may pass
    // null.
    if (pdwReqID)
        *pdwReqID = request.id;
    m_controller->enqueue(request);
    return S_OK;
}

// A wrong name uses up no request id and queues nothing.
HRESULT AgentCharacter::Play(BSTR bszAnimation, long* pdwReqID)
{
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    const QString name = com::fromBstr(bszAnimation);
    // Checked here, so that the caller learns of a wrong name at once.
    if (!m_character->hasAnimation(name))
        return AGENT_E_ANIMATIONNOTFOUND;
    Request r;
    r.type = RequestType::Play;
    r.animation = name;
    return enqueue(r, pdwReqID);
}

HRESULT AgentCharacter::Stop(long dwReqID)
{
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    return m_controller->stop(dwReqID) ? S_OK : AGENT_E_REQUESTNOTFOUND;
}

// Succeeds whether or not anything was stopped, unlike Stop, which reports an id that the
// controller could not stop.
HRESULT AgentCharacter::StopAll(long lTypes)
{
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    m_controller->stopAll(lTypes);
    return S_OK;
}

// There is no test for a detached character here because enqueue makes it; Hide, Speak, MoveTo and
// GestureAt rely on it in the same way. Any non-zero bFast counts as true, so both 1 and -1 work.
HRESULT AgentCharacter::Show(long bFast, long* pdwReqID)
{
    Request r;
    r.type = RequestType::Show;
    r.fast = bFast != 0;
    return enqueue(r, pdwReqID);
}

HRESULT AgentCharacter::Hide(long bFast, long* pdwReqID)
{
    Request r;
    r.type = RequestType::Hide;
    r.fast = bFast != 0;
    return enqueue(r, pdwReqID);
}

HRESULT AgentCharacter::Speak(BSTR bszText, BSTR, long* pdwReqID)
{
    // The URL names a recorded sound to play instead of the synthesiser; characters here always
    // speak with the synthesiser.
    Request r;
    r.type = RequestType::Speak;
    // The text is not examined, so an empty one is queued like any other.
    r.text = com::fromBstr(bszText);
    return enqueue(r, pdwReqID);
}

HRESULT AgentCharacter::MoveTo(short x, short y, long lSpeed, long* pdwReqID)
{
    Request r;
    r.type = RequestType::Move;
    r.point = QPoint(x, y);
    // The speed is passed on unchecked, zero and negative values included.
    r.speedMs = lSpeed;
    return enqueue(r, pdwReqID);
}

HRESULT AgentCharacter::GestureAt(short x, short y, long* pdwReqID)
{
    Request r;
    r.type = RequestType::Gesture;
    r.point = QPoint(x, y);
    return enqueue(r, pdwReqID);
}

HRESULT AgentCharacter::GetMoveCause(long* pdwCause)
{
    if (!pdwCause)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *pdwCause = m_controller->moveCause();
    return S_OK;
}

HRESULT AgentCharacter::GetVisibilityCause(long* pdwCause)
{
    if (!pdwCause)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *pdwCause = m_controller->visibilityCause();
    return S_OK;
}

// Voice and language id change together, and only after both tests have passed, so a refused
// language leaves the earlier choice in place.
HRESULT AgentCharacter::SetLanguageID(long langid)
{
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    const QString voice = SpeechSynthesizer::voiceForLanguage(langid);
    if (voice.isEmpty())
        return AGENT_E_LANGUAGENOTSUPPORTED;
    SpeechSynthesizer& synthesizer = SpeechSynthesizer::instance();
    // Whether the voice is installed can only be asked of a working synthesiser. Without one the
    // language is accepted on the strength of its voice name alone.
    if (synthesizer.isAvailable() && !synthesizer.hasVoice(voice))
        return AGENT_E_LANGUAGENOTSUPPORTED;
    m_controller->setVoice(voice);
    m_languageId = langid;
    return S_OK;
}

// Until SetLanguageID succeeds this is 0x409, the identifier of US English.
HRESULT AgentCharacter::GetLanguageID(long* plangid)
{
    if (!plangid)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *plangid = m_languageId;
    return S_OK;
}

HRESULT AgentCharacter::GetAnimationNames(IUnknown** punkEnum)
{
    if (!punkEnum)
        return E_POINTER;
    *punkEnum = nullptr;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    const QStringList names = m_character->animationNames();
    // The enumerator is handed on without an AddRef: the caller takes over the reference that came
    // with its creation.
    IEnumVARIANT* names_ = com::createEnumVariant(std::vector<QString>(names.begin(), names.end()));
    if (!names_)
        return E_OUTOFMEMORY;
    *punkEnum = names_;
    return S_OK;
}

// Reports the server's balloon setting and nothing of this character, so it also answers after
// detach. Without a core the balloon counts as enabled.
HRESULT AgentCharacter::GetEnabled(long* pbEnabled)
{
    if (!pbEnabled)
        return E_POINTER;
    *pbEnabled = (!m_core || m_core->settings().wordBalloon()) ? 1 : 0;
    return S_OK;
}

HRESULT AgentCharacter::GetNumLines(long* plLines)
{
    if (!plLines)
        return E_POINTER;
    *plLines = 0; // the balloon grows with its text
    return S_OK;
}

HRESULT AgentCharacter::GetNumCharsPerLine(long* plCharsPerLine)
{
    if (!plCharsPerLine)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    // An estimate from the average character width: a limit of 200 pixels and an average of 7
    // would give 28, the fraction being dropped. qMax prevents a division by zero if the font
    // reports a width of 0.
    const QFontMetrics metrics(m_controller->balloon()->textFont());
    *plCharsPerLine = WordBalloon::kMaxTextWidth / qMax(1, metrics.averageCharWidth());
    return S_OK;
}

// QFontInfo names the font that is really used after matching, which can differ from the family
// that textFont asks for.
HRESULT AgentCharacter::GetFontName(BSTR* pbszFontName)
{
    if (!pbszFontName)
        return E_POINTER;
    *pbszFontName = nullptr;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *pbszFontName = com::toBstr(QFontInfo(m_controller->balloon()->textFont()).family());
    return *pbszFontName ? S_OK : E_OUTOFMEMORY;
}

// QFont::pointSize gives -1 for a font sized in pixels; QFontInfo reports the matched font's size
// in points.
HRESULT AgentCharacter::GetFontSize(long* plFontSize)
{
    if (!plFontSize)
        return E_POINTER;
    if (!m_controller)
        return AGENT_E_CHARACTERNOTFOUND;
    *plFontSize = QFontInfo(m_controller->balloon()->textFont()).pointSize();
    return S_OK;
}

HRESULT AgentCharacter::GetFontBold(long* pbFontBold)
{
    if (!pbFontBold)
        return E_POINTER;
    *pbFontBold = 0;
    return S_OK;
}

// The balloon colours are constants, so this getter and the next two need no controller and also
// answer after detach.
HRESULT AgentCharacter::GetForeColor(long* plFGColor)
{
    if (!plFGColor)
        return E_POINTER;
    *plFGColor = colorRef(WordBalloon::kInk);
    return S_OK;
}

HRESULT AgentCharacter::GetBackColor(long* plBGColor)
{
    if (!plBGColor)
        return E_POINTER;
    *plBGColor = colorRef(WordBalloon::kFill);
    return S_OK;
}

HRESULT AgentCharacter::GetBorderColor(long* plBorderColor)
{
    if (!plBorderColor)
        return E_POINTER;
    *plBorderColor = colorRef(WordBalloon::kBorder);
    return S_OK;
}

} // namespace agentserver
