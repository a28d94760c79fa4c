#pragma once
// The character server, in-process on the UI thread. registerServer() makes it reachable the way
// clients expect: CoCreateInstance(CLSID_AgentServer, nullptr, CLSCTX_SERVER, IID_IAgentEx, ...)
// hands out a new connection (its own characters and sinks) over one server shared by all, and
// LoadRegTypeLib finds the type library that describes IAgentNotifySink.
#include "agentinterfaces.h"

#include "com/guid.h"

namespace agentserver {

inline constexpr CLSID CLSID_AgentServer = com::guid("{D45FD2FC-5C6E-11D1-9EC1-00C04FD7081F}");
inline constexpr const char* kProgId = "Korvello.AgentServer.2";

// Registers the class and the type library; calling it again changes nothing. Needs a
// QApplication: the server's windows are widgets.
void registerServer();
// Removes both registrations; connections already made keep working.
void unregisterServer();

} // namespace agentserver
