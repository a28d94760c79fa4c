#pragma once
// The character server's published interfaces: the server (IAgentEx), one loaded character
// (IAgentCharacterEx), the server's property sheet (IAgentPropertySheet), a character's word
// balloon (IAgentBalloonEx) and the notification interface that clients implement
// (IAgentNotifySink, IAgentNotifySinkEx). The server's interfaces are dual: they start with
// IDispatch, whose members answer that no type information is offered. Clients call them
// through the table; the order of the members is fixed.
#include "com/bstr.h"
#include "com/dispatch.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/unknown.h"
#include "com/variant.h"

class IAgentCharacterEx;

// A character's word balloon. Clients of this program only hold it.
class IAgentBalloonEx : public IDispatch {
public:
    static constexpr IID iid = com::guid("{D7A6D440-8872-11D1-9EC6-00C04FD7081F}");

    virtual HRESULT GetEnabled(long* pbEnabled) = 0; // the property sheet's word-balloon choice
    virtual HRESULT GetNumLines(long* plLines) = 0;
    virtual HRESULT GetNumCharsPerLine(long* plCharsPerLine) = 0;
    virtual HRESULT GetFontName(BSTR* pbszFontName) = 0;
    virtual HRESULT GetFontSize(long* plFontSize) = 0; // points
    virtual HRESULT GetFontBold(long* pbFontBold) = 0;
    virtual HRESULT GetForeColor(long* plFGColor) = 0; // 0x00BBGGRR
    virtual HRESULT GetBackColor(long* plBGColor) = 0;
    virtual HRESULT GetBorderColor(long* plBorderColor) = 0;

protected:
    ~IAgentBalloonEx() = default;
};

class IAgentCharacterEx : public IDispatch {
public:
    static constexpr IID iid = com::guid("{98BBE491-2EED-11D1-ACAC-00C04FD97575}");

    virtual HRESULT GetVisible(long* pbVisible) = 0;
    virtual HRESULT SetPosition(long lLeft, long lTop) = 0;
    virtual HRESULT GetPosition(long* plLeft, long* plTop) = 0; // screen pixels
    virtual HRESULT GetSize(long* plWidth, long* plHeight) = 0;
    virtual HRESULT GetName(BSTR* pbszName) = 0;               // a new BSTR for the caller
    virtual HRESULT GetDescription(BSTR* pbszDescription) = 0; // a new BSTR for the caller
    // Queued requests: each hands out its request id in *pdwReqID (which may be null).
    virtual HRESULT Play(BSTR bszAnimation, long* pdwReqID) = 0;
    virtual HRESULT Stop(long dwReqID) = 0;
    virtual HRESULT StopAll(long lTypes) = 0;
    virtual HRESULT Show(long bFast, long* pdwReqID) = 0;
    virtual HRESULT Hide(long bFast, long* pdwReqID) = 0;
    virtual HRESULT Speak(BSTR bszText, BSTR bszUrl, long* pdwReqID) = 0;
    virtual HRESULT MoveTo(short x, short y, long lSpeed, long* pdwReqID) = 0;
    virtual HRESULT GestureAt(short x, short y, long* pdwReqID) = 0;
    virtual HRESULT GetMoveCause(long* pdwCause) = 0;
    virtual HRESULT GetVisibilityCause(long* pdwCause) = 0;
    virtual HRESULT SetName(BSTR bszName) = 0;
    virtual HRESULT SetDescription(BSTR bszDescription) = 0;
    virtual HRESULT SetLanguageID(long langid) = 0;
    virtual HRESULT GetLanguageID(long* plangid) = 0;
    virtual HRESULT GetOriginalSize(long* plWidth, long* plHeight) = 0;
    // An enumerator of the animation names; QueryInterface it for IEnumVARIANT.
    virtual HRESULT GetAnimationNames(IUnknown** punkEnum) = 0;

protected:
    ~IAgentCharacterEx() = default;
};

class IAgentEx : public IDispatch {
public:
    static constexpr IID iid = com::guid("{48D12BA0-5B77-11D1-9EC1-00C04FD7081F}");

    // vLoadKey: a VT_BSTR with the file name (looked up along the character search path) or an
    // absolute path.
    virtual HRESULT Load(VARIANT vLoadKey, long* pdwCharID, long* pdwReqID) = 0;
    virtual HRESULT Unload(long dwCharID) = 0;
    // punkNotifySink must answer the IID of IAgentNotifySink; the server holds one reference on
    // it until Unregister.
    virtual HRESULT Register(IUnknown* punkNotifySink, long* pdwSinkID) = 0;
    virtual HRESULT Unregister(long dwSinkID) = 0;
    virtual HRESULT GetCharacterEx(long dwCharID, IAgentCharacterEx** ppCharacterEx) = 0;
    virtual HRESULT GetVersion(short* psMajor, short* psMinor) = 0;

protected:
    ~IAgentEx() = default;
};

class IAgentPropertySheet : public IDispatch {
public:
    static constexpr IID iid = com::guid("{A7B93C8B-7B81-11D0-AC5F-00C04FD97575}");

    virtual HRESULT GetVisible(long* pbVisible) = 0;
    virtual HRESULT SetVisible(long bVisible) = 0;
    virtual HRESULT GetPosition(long* plLeft, long* plTop) = 0;
    virtual HRESULT GetSize(long* plWidth, long* plHeight) = 0;

protected:
    ~IAgentPropertySheet() = default;
};

// Implemented by clients. The server calls it on the UI thread, from the event loop (never from
// inside the client's own call), in the order the events happened.
class IAgentNotifySink : public IDispatch {
public:
    static constexpr IID iid = com::guid("{00D18159-8466-11D0-AC63-00C04FD97575}");

    virtual HRESULT Command(long dwCommandID, IUnknown* punkUserInput) = 0;
    virtual HRESULT ActivateInputState(long dwCharID, long bActivated) = 0;
    virtual HRESULT Restart() = 0;
    virtual HRESULT Shutdown() = 0;
    virtual HRESULT VisibleState(long dwCharID, long bVisible, long dwCause) = 0;
    virtual HRESULT Click(long dwCharID, short fwKeys, long x, long y) = 0;
    virtual HRESULT DblClick(long dwCharID, short fwKeys, long x, long y) = 0;
    virtual HRESULT DragStart(long dwCharID, short fwKeys, long x, long y) = 0;
    virtual HRESULT DragComplete(long dwCharID, short fwKeys, long x, long y) = 0;
    virtual HRESULT RequestStart(long dwRequestID) = 0;
    virtual HRESULT RequestComplete(long dwRequestID, long hrStatus) = 0;
    virtual HRESULT BookMark(long dwBookMarkID) = 0;
    virtual HRESULT Idle(long dwCharID, long bStart) = 0;
    virtual HRESULT Move(long dwCharID, long x, long y, long dwCause) = 0;
    virtual HRESULT Size(long dwCharID, long lWidth, long lHeight) = 0;
    virtual HRESULT BalloonVisibleState(long dwCharID, long bVisible) = 0;

protected:
    ~IAgentNotifySink() = default;
};

class IAgentNotifySinkEx : public IAgentNotifySink {
public:
    static constexpr IID iid = com::guid("{08C75162-3C9C-11D1-91FE-00C04FD701A5}");

    virtual HRESULT HelpComplete(long dwCharID, long dwCommandID, long dwCause) = 0;
    virtual HRESULT ListeningState(long dwCharID, long bListening, long dwCause) = 0;
    virtual HRESULT DefaultCharacterChange(BSTR bszGUID) = 0;
    virtual HRESULT AgentPropertyChange() = 0;
    virtual HRESULT ActiveClientChange(long dwCharID, long lStatus) = 0;

protected:
    ~IAgentNotifySinkEx() = default;
};

inline constexpr IID IID_IAgentEx = IAgentEx::iid;
inline constexpr IID IID_IAgentCharacterEx = IAgentCharacterEx::iid;
inline constexpr IID IID_IAgentPropertySheet = IAgentPropertySheet::iid;
inline constexpr IID IID_IAgentBalloonEx = IAgentBalloonEx::iid;
inline constexpr IID IID_IAgentNotifySink = IAgentNotifySink::iid;
inline constexpr IID IID_IAgentNotifySinkEx = IAgentNotifySinkEx::iid;
