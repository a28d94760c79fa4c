/*
 * Registers a factory and the type library of the notification interface, and takes both back. The
 * factory runs once per creation request and joins a new connection to the shared core.
 */
#include "agentserver.h"

#include "agentconnection.h"
#include "notifysinktypelib.h"
#include "servercore.h"

#include "com/classregistry.h"
#include "com/typelibregistry.h"

namespace agentserver {

namespace {

HRESULT createConnection(IUnknown* outer, REFIID riid, void** object)
{
    if (outer)
        return CLASS_E_NOAGGREGATION;
    ServerCore* core = ServerCore::instance();
    if (!core)
        return CLASS_E_CLASSNOTAVAILABLE; // no application object, or it is going away
    auto* connection = new AgentConnection(core);
    const HRESULT hr = connection->QueryInterface(riid, object);
    // Drops the constructor's reference: after a successful query the client's reference remains,
    // after a failed one none does.
    connection->Release();
    return hr;
}

} // namespace

void registerServer()
{
    com::ClassRegistry::instance().registerClass(CLSID_AgentServer, QString::fromLatin1(kProgId), createConnection);
    com::registerTypeLib(notifySinkTypeLib());
}

void unregisterServer()
{
    com::ClassRegistry::instance().unregisterClass(CLSID_AgentServer);
    com::unregisterTypeLib(LIBID_AgentServerObjects, kTypeLibMajor, kTypeLibMinor);
}

} // namespace agentserver
