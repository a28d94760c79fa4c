#pragma once
// The character server's own failure codes (facility ITF, codes from 0x2001). Clients see them as
// the HRESULT of a call or as the status of RequestComplete.
#include "com/hresult.h"

namespace agentserver {

// Load: no file of that name on the character search path.
inline constexpr HRESULT AGENT_E_FILENOTFOUND = static_cast<HRESULT>(0x80042001u);
// A character id that is not loaded in this connection.
inline constexpr HRESULT AGENT_E_CHARACTERNOTFOUND = static_cast<HRESULT>(0x80042002u);
// Load: the file exists but is not a valid character file (damaged, foreign, too large).
inline constexpr HRESULT AGENT_E_INVALIDCHARACTERFILE = static_cast<HRESULT>(0x80042003u);
// Play: the character has no animation of that name.
inline constexpr HRESULT AGENT_E_ANIMATIONNOTFOUND = static_cast<HRESULT>(0x80042004u);
// RequestComplete status of a request that Stop, StopAll or Unload ended before it finished.
inline constexpr HRESULT AGENT_E_REQUESTINTERRUPTED = static_cast<HRESULT>(0x80042005u);
// Unregister: no sink registered under that id in this connection.
inline constexpr HRESULT AGENT_E_SINKNOTFOUND = static_cast<HRESULT>(0x80042006u);
// SetLanguageID: no voice for that language.
inline constexpr HRESULT AGENT_E_LANGUAGENOTSUPPORTED = static_cast<HRESULT>(0x80042007u);
// Stop: no queued or running request of that id on the character.
inline constexpr HRESULT AGENT_E_REQUESTNOTFOUND = static_cast<HRESULT>(0x80042008u);
// Any call after the server was shut down (the application is ending).
inline constexpr HRESULT AGENT_E_SERVERSHUTDOWN = static_cast<HRESULT>(0x80042009u);

} // namespace agentserver
