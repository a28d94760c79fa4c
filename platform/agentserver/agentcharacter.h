#pragma once
// One character loaded by one connection, as its client sees it (IAgentCharacterEx, and its word
// balloon as IAgentBalloonEx). It turns the calls into requests of its CharacterController and
// the controller's events into notifications. Unloading detaches it: the character leaves the
// screen, and a client that still holds it gets AGENT_E_CHARACTERNOTFOUND from then on.
#include "agentinterfaces.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace agentchar {
class Character;
}

namespace agentserver {

class CharacterController;
class Notifier;
class ServerCore;
struct Request;

class AgentCharacter final : public IAgentCharacterEx, public IAgentBalloonEx {
public:
    // One reference, the caller's.
    AgentCharacter(long characterId, std::shared_ptr<const agentchar::Character> character, ServerCore* core,
                   Notifier* notifier);

    long id() const { return m_id; }
    // Ends its requests and takes it off the screen.
    void detach();
    CharacterController* controller() const { return m_controller.get(); }

    // IUnknown
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // IDispatch: no type information is offered; clients call through the table.
    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    // IAgentCharacterEx
    HRESULT GetVisible(long* pbVisible) override;
    HRESULT SetPosition(long lLeft, long lTop) override;
    HRESULT GetPosition(long* plLeft, long* plTop) override;
    HRESULT GetSize(long* plWidth, long* plHeight) override;
    HRESULT GetName(BSTR* pbszName) override;
    HRESULT GetDescription(BSTR* pbszDescription) override;
    HRESULT Play(BSTR bszAnimation, long* pdwReqID) override;
    HRESULT Stop(long dwReqID) override;
    HRESULT StopAll(long lTypes) override;
    HRESULT Show(long bFast, long* pdwReqID) override;
    HRESULT Hide(long bFast, long* pdwReqID) override;
    HRESULT Speak(BSTR bszText, BSTR bszUrl, long* pdwReqID) override;
    HRESULT MoveTo(short x, short y, long lSpeed, long* pdwReqID) override;
    HRESULT GestureAt(short x, short y, long* pdwReqID) override;
    HRESULT GetMoveCause(long* pdwCause) override;
    HRESULT GetVisibilityCause(long* pdwCause) override;
    HRESULT SetName(BSTR bszName) override;
    HRESULT SetDescription(BSTR bszDescription) override;
    HRESULT SetLanguageID(long langid) override;
    HRESULT GetLanguageID(long* plangid) override;
    HRESULT GetOriginalSize(long* plWidth, long* plHeight) override;
    HRESULT GetAnimationNames(IUnknown** punkEnum) override;

    // IAgentBalloonEx
    HRESULT GetEnabled(long* pbEnabled) override;
    HRESULT GetNumLines(long* plLines) override;
    HRESULT GetNumCharsPerLine(long* plCharsPerLine) override;
    HRESULT GetFontName(BSTR* pbszFontName) override;
    HRESULT GetFontSize(long* plFontSize) override;
    HRESULT GetFontBold(long* pbFontBold) override;
    HRESULT GetForeColor(long* plFGColor) override;
    HRESULT GetBackColor(long* plBGColor) override;
    HRESULT GetBorderColor(long* plBorderColor) override;

private:
    ~AgentCharacter();
    void forwardEvents();
    // Queues a request and hands out its id.
    HRESULT enqueue(Request request, long* pdwReqID);

    ULONG m_refs = 1;
    long m_id;
    std::shared_ptr<const agentchar::Character> m_character;
    QPointer<ServerCore> m_core;
    QPointer<Notifier> m_notifier;
    std::unique_ptr<CharacterController> m_controller;
    QString m_name;
    QString m_description;
    long m_languageId = 0x409;
};

} // namespace agentserver
