#pragma once
// The server's type library: the descriptions of IAgentNotifySink and IAgentNotifySinkEx from
// which a client's sink serves its IDispatch (GetIDsOfNames, Invoke). Calls by dispatch id reach
// the same members of the sink's table as direct calls.
#include "com/guid.h"
#include "com/typedescription.h"

namespace agentserver {

inline constexpr GUID LIBID_AgentServerObjects = com::guid("{A7B93C73-7B81-11D0-AC5F-00C04FD97575}");
inline constexpr WORD kTypeLibMajor = 1;
inline constexpr WORD kTypeLibMinor = 0;

// The dispatch ids: the members' positions in IAgentNotifySinkEx, from 1.
namespace dispid {
inline constexpr DISPID Command = 1;
inline constexpr DISPID ActivateInputState = 2;
inline constexpr DISPID Restart = 3;
inline constexpr DISPID Shutdown = 4;
inline constexpr DISPID VisibleState = 5;
inline constexpr DISPID Click = 6;
inline constexpr DISPID DblClick = 7;
inline constexpr DISPID DragStart = 8;
inline constexpr DISPID DragComplete = 9;
inline constexpr DISPID RequestStart = 10;
inline constexpr DISPID RequestComplete = 11;
inline constexpr DISPID BookMark = 12;
inline constexpr DISPID Idle = 13;
inline constexpr DISPID Move = 14;
inline constexpr DISPID Size = 15;
inline constexpr DISPID BalloonVisibleState = 16;
inline constexpr DISPID HelpComplete = 17;
inline constexpr DISPID ListeningState = 18;
inline constexpr DISPID DefaultCharacterChange = 19;
inline constexpr DISPID AgentPropertyChange = 20;
inline constexpr DISPID ActiveClientChange = 21;
} // namespace dispid

com::TypeLibDescription notifySinkTypeLib();

} // namespace agentserver
