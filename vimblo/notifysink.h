#pragma once
// The sink the character server calls with its notifications. It implements the server's
// notification interface by hand; its IDispatch is served from the server's registered type
// library. The base class acts only on Move (it keeps the character's tip window and question
// balloon attached to the character) and answers everything else with S_OK; the application
// derives from it and overrides what it wants, together with the two window events of the
// library's own. Its reference count alone decides its life: the last Release deletes it.
#include "agent.h"
#include "agentserver/agentinterfaces.h"
#include "com/typeinfo.h"

class CAgent::CNotifySink : public IAgentNotifySinkEx {
public:
    CNotifySink();

    // IUnknown: answers IID_IUnknown and the IID of IAgentNotifySink only.
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDispatch
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IAgentNotifySink
    HRESULT Command(long dwCommandID, IUnknown* punkUserInput) override;
    HRESULT ActivateInputState(long dwCharID, long bActivated) override;
    HRESULT Restart() override;
    HRESULT Shutdown() override;
    HRESULT VisibleState(long dwCharID, long bVisible, long dwCause) override;
    HRESULT Click(long dwCharID, short fwKeys, long x, long y) override;
    HRESULT DblClick(long dwCharID, short fwKeys, long x, long y) override;
    HRESULT DragStart(long dwCharID, short fwKeys, long x, long y) override;
    HRESULT DragComplete(long dwCharID, short fwKeys, long x, long y) override;
    HRESULT RequestStart(long dwRequestID) override;
    HRESULT RequestComplete(long dwRequestID, long hrStatus) override;
    HRESULT BookMark(long dwBookMarkID) override;
    HRESULT Idle(long dwCharID, long bStart) override;
    // Places the character's tip window and question balloon at its new frame, which is asked
    // of the server again (x and y are not used). Never fails.
    HRESULT Move(long dwCharID, long x, long y, long dwCause) override;
    HRESULT Size(long dwCharID, long lWidth, long lHeight) override;
    HRESULT BalloonVisibleState(long dwCharID, long bVisible) override;

    // IAgentNotifySinkEx
    HRESULT HelpComplete(long dwCharID, long dwCommandID, long dwCause) override;
    HRESULT ListeningState(long dwCharID, long bListening, long dwCause) override;
    HRESULT DefaultCharacterChange(BSTR bszGUID) override;
    HRESULT AgentPropertyChange() override;
    HRESULT ActiveClientChange(long dwCharID, long lStatus) override;

    // The character's tip window was clicked (TIPEVENT_CLICKED) or hid itself (TIPEVENT_TIMEOUT).
    virtual HRESULT OnTipEvent(long lCharID, int nEvent);
    // The character's question balloon was answered (nResult: the id of the control that ended
    // it) or closed (IBR_CLOSED).
    virtual HRESULT OnInputBalloonEvent(long lCharID, int nResult);

    // The connection that registered this sink; NULL when none does.
    CAgent* m_pAgent = nullptr;

protected:
    // Only the last Release ends the sink, through this destructor.
    virtual ~CNotifySink();

    long m_lRefCount = 0;
};

// The windows' callbacks (EVENTPROC): pData is the CAgent that created the window, lData the
// character id. Each passes the event to that connection's sink, when it has one; S_OK otherwise.
HRESULT TipWndCallback(int nEvent, void* pData, long lData);
HRESULT InputBalloonCallback(int nResult, void* pData, long lData);
