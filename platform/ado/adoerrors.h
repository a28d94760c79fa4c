#pragma once
// The failure codes the ADO layer raises (as _com_error). ADO's own errors live in facility 10
// under their ADO numbers; the provider's come from the OLE DB range.
#include "com/hresult.h"

enum ErrorValueEnum {
    adErrInvalidArgument = 3001,
    adErrNoCurrentRecord = 3021,
    adErrItemNotFound = 3265,
    adErrObjectClosed = 3704,
    adErrObjectOpen = 3705,
    adErrProviderNotFound = 3706,
    adErrInvalidConnection = 3709,
};

namespace ado {

constexpr HRESULT errorCode(ErrorValueEnum error)
{
    return MAKE_HRESULT(1, 10, static_cast<unsigned>(error));
}

// Provider (database engine) failures.
inline constexpr HRESULT kNoSuchTable = static_cast<HRESULT>(0x80040E37u);
inline constexpr HRESULT kErrorsInCommand = static_cast<HRESULT>(0x80040E14u);
inline constexpr HRESULT kParameterMissing = static_cast<HRESULT>(0x80040E10u);
inline constexpr HRESULT kTypeMismatch = static_cast<HRESULT>(0x80040E07u);
// A database file that cannot be opened (missing, unreadable, damaged, refused) gives E_FAIL.

} // namespace ado
