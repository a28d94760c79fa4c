/*
 * Receives the character server's notifications and turns events of the character's own windows
 * into calls on the same sink. The server reaches the notification methods directly or through
 * Invoke, which looks the method up in type information fetched by GetTypeInfo and calls it on
 * this object. Window events take another path: the two callbacks at the end find the sink through
 * the CAgent they are given. Move runs the other way and uses m_pAgent to reach that character's
 * windows, so it needs the sink to be attached to a connection.
 */
#include "notifysink.h"

#include <QPoint>
#include <QSize>

#include "agentrect.h"
#include "com/errorinfo.h"
#include "com/typelib.h"
#include "com/typelibregistry.h"
#include "inputballoon.h"
#include "tipwnd.h"

namespace {

// The character server's type library, which describes IAgentNotifySink.
constexpr GUID kAgentTypeLib = com::guid("{A7B93C73-7B81-11D0-AC5F-00C04FD97575}");
constexpr WORD kAgentTypeLibMajor = 1;
constexpr WORD kAgentTypeLibMinor = 0;

} // namespace

// A new sink holds no reference, because m_lRefCount starts at 0. Its creator has to call AddRef
// before passing it on: on a fresh object a temporary AddRef and Release pair counts 0, 1, 0 and
// deletes it.
CAgent::CNotifySink::CNotifySink() = default;

CAgent::CNotifySink::~CNotifySink() = default;

// --- IUnknown ---------------------------------------------------------------------------------

HRESULT CAgent::CNotifySink::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject)
        return E_POINTER;
    *ppvObject = nullptr;
    // Neither IDispatch nor IAgentNotifySinkEx: the server talks to IAgentNotifySink.
    if (riid == IID_IUnknown || riid == IID_IAgentNotifySink) {
        *ppvObject = static_cast<IAgentNotifySink*>(this);
        // The pointer handed out carries its own reference, which the caller gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

ULONG CAgent::CNotifySink::AddRef()
{
    return ULONG(++m_lRefCount);
}

ULONG CAgent::CNotifySink::Release()
{
    // The new count is kept in a local because the member is gone once the object has deleted
    // itself.
    const long lRefCount = --m_lRefCount;
    if (lRefCount == 0) {
        delete this;
        return 0;
    }
    return ULONG(lRefCount);
}

// --- IDispatch --------------------------------------------------------------------------------

HRESULT CAgent::CNotifySink::GetTypeInfoCount(UINT* pctinfo)
{
    if (!pctinfo)
        return E_POINTER;
    *pctinfo = 1;
    return S_OK;
}

HRESULT CAgent::CNotifySink::GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo)
{
    // The result is cleared before any check, so a caller that passed a pointer finds null there
    // after every failure. The index is tested before the pointer: index 1 with a null ppTInfo
    // gives TYPE_E_ELEMENTNOTFOUND, not E_POINTER.
    if (ppTInfo)
        *ppTInfo = nullptr;
    if (iTInfo != 0)
        return TYPE_E_ELEMENTNOTFOUND;
    if (!ppTInfo)
        return E_POINTER;

    // Only the primary language counts. 0x409 and 0x809 both reduce to 0x09, English, and pass;
    // 0x407 reduces to 0x07 and is refused.
    const LCID lang = PRIMARYLANGID(lcid);
    if (lang != LANG_NEUTRAL && lang != LANG_ENGLISH)
        return DISP_E_UNKNOWNLCID;

    ITypeLib* pLib = nullptr;
    HRESULT hr = LoadRegTypeLib(kAgentTypeLib, kAgentTypeLibMajor, kAgentTypeLibMinor, lang, &pLib);
    if (FAILED(hr))
        return hr;
    hr = pLib->GetTypeInfoOfGuid(IID_IAgentNotifySink, ppTInfo);
    // Released before the result is looked at, so the library reference is given back on success
    // and failure alike.
    pLib->Release();
    if (FAILED(hr))
        return hr;
    return S_OK;
}

HRESULT CAgent::CNotifySink::GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                           DISPID* rgDispId)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    // Going through GetTypeInfo applies its language check here too, so an unsupported lcid fails
    // before a name is looked up.
    ITypeInfo* pInfo = nullptr;
    HRESULT hr = GetTypeInfo(0, lcid, &pInfo);
    if (FAILED(hr))
        return hr;
    hr = pInfo->GetIDsOfNames(rgszNames, cNames, rgDispId);
    pInfo->Release();
    return hr;
}

HRESULT CAgent::CNotifySink::Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                    DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                    UINT* puArgErr)
{
    if (riid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    ITypeInfo* pInfo = nullptr;
    HRESULT hr = GetTypeInfo(0, lcid, &pInfo);
    if (FAILED(hr))
        return hr;
    // Clears the thread's error object, so that an error left by an earlier call is not taken for
    // one raised by this call.
    SetErrorInfo(0, nullptr);
    // Through this object's own table, so a derived class's override answers.
    hr = pInfo->Invoke(static_cast<IAgentNotifySink*>(this), dispIdMember, wFlags, pDispParams, pVarResult,
                       pExcepInfo, puArgErr);
    pInfo->Release();
    return hr;
}

// --- notifications ----------------------------------------------------------------------------

HRESULT CAgent::CNotifySink::Command(long, IUnknown*)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::ActivateInputState(long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::Restart()
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::Shutdown()
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::VisibleState(long, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::Click(long, short, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::DblClick(long, short, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::DragStart(long, short, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::DragComplete(long, short, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::RequestStart(long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::RequestComplete(long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::BookMark(long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::Idle(long, long)
{
    return S_OK;
}

// An override in a derived class has to call this version, or the tip window and the balloon stay
// behind when the character moves.
HRESULT CAgent::CNotifySink::Move(long dwCharID, long, long, long)
{
    if (!m_pAgent)
        return S_OK;  // not attached to a connection
    try {
        // Position and size are both fetched before a window is touched, so a failure in either
        // leaves both windows where they were. Position (100, 200) with size 128 x 128 gives the
        // rectangle 100, 200, 228, 328.
        const QPoint point = m_pAgent->GetPosition(dwCharID);
        const QSize size = m_pAgent->GetSize(dwCharID);
        const CRectL rectAgent(point.x(), point.y(), point.x() + size.width(), point.y() + size.height());
        m_pAgent->GetTipWnd(dwCharID)->MoveAbove(rectAgent);
        m_pAgent->GetInputBalloon(dwCharID)->SetAnchorRect(rectAgent);
    } catch (int* pError) {
        // A character this connection has not loaded (or no longer has): nothing to move.
        delete pError;
    }
    return S_OK;
}

HRESULT CAgent::CNotifySink::Size(long, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::BalloonVisibleState(long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::HelpComplete(long, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::ListeningState(long, long, long)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::DefaultCharacterChange(BSTR)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::AgentPropertyChange()
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::ActiveClientChange(long, long)
{
    return S_OK;
}

// Called by TipWndCallback, not by the server; the value returned goes back to the callback's
// caller.
HRESULT CAgent::CNotifySink::OnTipEvent(long, int)
{
    return S_OK;
}

HRESULT CAgent::CNotifySink::OnInputBalloonEvent(long, int)
{
    return S_OK;
}

// --- the windows' callbacks -------------------------------------------------------------------

// The windows pass (event, owner, character id); the sink takes (character id, event).
HRESULT TipWndCallback(int nEvent, void* pData, long lData)
{
    // The cast is unchecked: pData has to be null or the CAgent pointer itself, converted straight
    // to void*.
    auto* pAgent = static_cast<CAgent*>(pData);
    if (!pAgent || !pAgent->m_pSink)
        return S_OK;
    return pAgent->m_pSink->OnTipEvent(lData, nEvent);
}

// The balloon's result passes through unchanged: its second push button has index 1 and id 120 +
// 1, so the sink gets 121 along with the character id.
HRESULT InputBalloonCallback(int nResult, void* pData, long lData)
{
    auto* pAgent = static_cast<CAgent*>(pData);
    if (!pAgent || !pAgent->m_pSink)
        return S_OK;
    return pAgent->m_pSink->OnInputBalloonEvent(lData, nResult);
}
