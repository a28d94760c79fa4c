/*
 * Gives one client its own characters and notification sinks on top of a server core. Load stores
 * a new AgentCharacter in a map under an id from the core; the map's reference keeps it until it
 * is unloaded, and GetCharacterEx hands out further ones. The characters of a connection all
 * report through its one notifier. The core may go first: serverShutDown then clears m_core, and
 * the calls that need it return AGENT_E_SERVERSHUTDOWN.
 */
#include "agentconnection.h"

#include "agentcharacter.h"
#include "agenterrors.h"
#include "notifier.h"
#include "propertysheetdialog.h"
#include "servercore.h"

#include "character/character.h"

namespace agentserver {

AgentConnection::AgentConnection(ServerCore* core)
    : m_core(core)
    , m_notifier(new Notifier)
{
    // A null core is accepted; the connection then behaves as it does after a shutdown.
    if (m_core)
        m_core->attach(this);
}

AgentConnection::~AgentConnection()
{
    // The characters go before the notifier because detaching them can still post events to it.
    unloadAll();
    delete m_notifier; // releases the sinks; notifications still queued are dropped with it
    if (m_core)
        m_core->detach(this);
}

void AgentConnection::unloadAll()
{
    // The map is emptied before any character is touched, so a call that re-enters the connection
    // during detach cannot find one of them and release it twice.
    const QMap<long, AgentCharacter*> characters = std::exchange(m_characters, {});
    for (AgentCharacter* c : characters) {
        c->detach();
        // Gives up the map's reference. A client with its own reference keeps the detached object
        // alive.
        c->Release();
    }
}

void AgentConnection::serverShutDown()
{
    unloadAll();
    // The sinks go but the notifier stays, because Unregister and the destructor still use it.
    m_notifier->removeAll();
    m_core = nullptr;
}

void AgentConnection::notifyPropertyChange()
{
    m_notifier->postEx([](IAgentNotifySinkEx* s) { s->AgentPropertyChange(); });
}

HRESULT AgentConnection::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IAgentEx)
        *ppvObject = static_cast<IAgentEx*>(this);
    else if (riid == IID_IAgentPropertySheet)
        *ppvObject = static_cast<IAgentPropertySheet*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG AgentConnection::AddRef()
{
    return ++m_refs;
}

ULONG AgentConnection::Release()
{
    const ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT AgentConnection::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT AgentConnection::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo)
{
    if (ppTInfo)
        *ppTInfo = nullptr;
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT AgentConnection::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

HRESULT AgentConnection::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*)
{
    return E_NOTIMPL;
}

// The key may be a string or a reference to one. Other variant types, VT_EMPTY among them, are
// refused with E_INVALIDARG, as is an empty name.
HRESULT AgentConnection::Load(VARIANT vLoadKey, long* pdwCharID, long* pdwReqID)
{
    if (!pdwCharID)
        return E_POINTER;
    if (!m_core)
        return AGENT_E_SERVERSHUTDOWN;
    BSTR key = nullptr;
    if (vLoadKey.vt == VT_BSTR)
        key = vLoadKey.bstrVal;
    else if (vLoadKey.vt == (VT_BSTR | VT_BYREF) && vLoadKey.pbstrVal)
        key = *vLoadKey.pbstrVal;
    else
        return E_INVALIDARG;
    const QString name = com::fromBstr(key);
    if (name.isEmpty())
        return E_INVALIDARG;

    std::shared_ptr<const agentchar::Character> character;
    const HRESULT hr = m_core->loadCharacter(name, &character);
    // Nothing has been numbered or stored so far, so a failed load leaves the connection and both
    // outputs as they were.
    if (FAILED(hr))
        return hr;

    const long id = m_core->nextCharacterId();
    // A character starts with one reference, which the map now owns.
    m_characters.insert(id, new AgentCharacter(id, character, m_core, m_notifier));
    *pdwCharID = id;

    // Loading is done when Load returns; the request is reported all the same, for clients that
    // wait for it.
    const long request = m_core->nextRequestId();
    if (pdwReqID)
        *pdwReqID = request;
    // Both ids are written before the events are posted, and the start goes ahead of the
    // completion, so a client can match them to its request.
    m_notifier->post([request](IAgentNotifySink* s) { s->RequestStart(request); });
    m_notifier->post([request](IAgentNotifySink* s) { s->RequestComplete(request, S_OK); });
    return S_OK;
}

HRESULT AgentConnection::Unload(long dwCharID)
{
    // take removes the entry and yields null for an unknown id. After a shutdown the map is empty,
    // so m_core decides which of the two errors fits.
    AgentCharacter* c = m_characters.take(dwCharID);
    if (!c)
        return m_core ? AGENT_E_CHARACTERNOTFOUND : AGENT_E_SERVERSHUTDOWN;
    c->detach();
    c->Release();
    return S_OK;
}

HRESULT AgentConnection::Register(IUnknown* punkNotifySink, long* pdwSinkID)
{
    if (!m_core)
        return AGENT_E_SERVERSHUTDOWN;
    return m_notifier->add(punkNotifySink, pdwSinkID);
}

// Needs no core: after a shutdown the notifier still answers, though its sinks are gone.
HRESULT AgentConnection::Unregister(long dwSinkID)
{
    return m_notifier->remove(dwSinkID);
}

HRESULT AgentConnection::GetCharacterEx(long dwCharID, IAgentCharacterEx** ppCharacterEx)
{
    if (!ppCharacterEx)
        return E_POINTER;
    *ppCharacterEx = nullptr;
    AgentCharacter* c = m_characters.value(dwCharID);
    if (!c)
        return m_core ? AGENT_E_CHARACTERNOTFOUND : AGENT_E_SERVERSHUTDOWN;
    // This reference is the client's own, so the pointer stays valid after Unload, although the
    // character is then detached.
    c->AddRef();
    *ppCharacterEx = c;
    return S_OK;
}

HRESULT AgentConnection::GetVersion(short* psMajor, short* psMinor)
{
    if (!psMajor || !psMinor)
        return E_POINTER;
    *psMajor = kVersionMajor;
    *psMinor = kVersionMinor;
    return S_OK;
}

// The conditional covers the whole && expression, so a missing sheet gives 0 without propertySheet
// being called.
HRESULT AgentConnection::GetVisible(long* pbVisible)
{
    if (!pbVisible)
        return E_POINTER;
    if (!m_core)
        return AGENT_E_SERVERSHUTDOWN;
    *pbVisible = m_core->hasPropertySheet() && m_core->propertySheet().isVisible() ? 1 : 0;
    return S_OK;
}

HRESULT AgentConnection::SetVisible(long bVisible)
{
    if (!m_core)
        return AGENT_E_SERVERSHUTDOWN;
    // Hiding succeeds with nothing to do when there is no sheet; showing goes to propertySheet
    // without that test.
    if (bVisible)
        m_core->propertySheet().present();
    else if (m_core->hasPropertySheet())
        m_core->propertySheet().hide();
    return S_OK;
}

HRESULT AgentConnection::GetPosition(long* plLeft, long* plTop)
{
    if (!plLeft || !plTop)
        return E_POINTER;
    if (!m_core)
        return AGENT_E_SERVERSHUTDOWN;
    // frameGeometry includes the title bar and borders, so this is the outer corner of the window;
    // GetSize measures the same rectangle.
    const QRect frame = m_core->propertySheet().frameGeometry();
    *plLeft = frame.left();
    *plTop = frame.top();
    return S_OK;
}

HRESULT AgentConnection::GetSize(long* plWidth, long* plHeight)
{
    if (!plWidth || !plHeight)
        return E_POINTER;
    if (!m_core)
        return AGENT_E_SERVERSHUTDOWN;
    const QRect frame = m_core->propertySheet().frameGeometry();
    *plWidth = frame.width();
    *plHeight = frame.height();
    return S_OK;
}

} // namespace agentserver
