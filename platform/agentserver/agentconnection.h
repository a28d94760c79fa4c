#pragma once
// One client's connection to the character server (what CoCreateInstance hands out): its loaded
// characters and its notification sinks, over the core that all connections share. It answers
// IAgentEx and the server's IAgentPropertySheet.
#include "agentinterfaces.h"

#include <QMap>
#include <QPointer>

namespace agentserver {

class AgentCharacter;
class Notifier;
class ServerCore;

class AgentConnection final : public IAgentEx, public IAgentPropertySheet {
public:
    static constexpr short kVersionMajor = 2;
    static constexpr short kVersionMinor = 0;

    explicit AgentConnection(ServerCore* core); // one reference, the caller's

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

    // IAgentEx
    HRESULT Load(VARIANT vLoadKey, long* pdwCharID, long* pdwReqID) override;
    HRESULT Unload(long dwCharID) override;
    HRESULT Register(IUnknown* punkNotifySink, long* pdwSinkID) override;
    HRESULT Unregister(long dwSinkID) override;
    HRESULT GetCharacterEx(long dwCharID, IAgentCharacterEx** ppCharacterEx) override;
    HRESULT GetVersion(short* psMajor, short* psMinor) override;

    // IAgentPropertySheet
    HRESULT GetVisible(long* pbVisible) override;
    HRESULT SetVisible(long bVisible) override;
    HRESULT GetPosition(long* plLeft, long* plTop) override;
    HRESULT GetSize(long* plWidth, long* plHeight) override;

    // From the core.
    void notifyPropertyChange();
    void serverShutDown();

private:
    ~AgentConnection();
    void unloadAll();

    ULONG m_refs = 1;
    QPointer<ServerCore> m_core;
    Notifier* m_notifier;
    QMap<long, AgentCharacter*> m_characters; // one reference each
};

} // namespace agentserver
