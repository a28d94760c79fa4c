#pragma once
// The component model's entry points the program calls.
#include "com/comtypes.h"
#include "com/guid.h"
#include "com/hresult.h"

#include <QString>

class IUnknown;

// Server contexts. Every class here runs in-process; CLSCTX_ALL asks for any context.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_SERVER = CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER
    | CLSCTX_REMOTE_SERVER;

// Makes an object of rclsid and stores its interface riid in *ppv (nullptr on failure).
// E_POINTER without ppv, E_INVALIDARG without any context bit, REGDB_E_CLASSNOTREG when the class
// is unknown or asked for only in out-of-process contexts; otherwise the factory's answer.
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv);

// CO_E_CLASSSTRING when no class is registered under progId; E_POINTER without clsid.
HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid);
// Accepts the braced GUID text or a programmatic id; CO_E_CLASSSTRING when it is neither.
HRESULT CLSIDFromString(const QString& text, CLSID* clsid);
