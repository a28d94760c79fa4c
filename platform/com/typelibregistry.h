#pragma once
// The process's type-library registry, which LoadRegTypeLib reads.
#include "com/comtypes.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/typedescription.h"
#include "com/typelib.h"

namespace com {

// Registers a library under its GUID, version and locale; registering the same three again
// replaces it. Objects handed out from the old registration keep working until released.
void registerTypeLib(TypeLibDescription description);
// Removes every locale of that version; false when none was registered.
bool unregisterTypeLib(const GUID& guid, WORD major, WORD minor);

} // namespace com

// Finds a registered library and hands out one reference on it. The major version must be equal
// and the minor version at least the one asked for (the highest such is taken). The locale: a
// library registered for lcid itself, else for its primary language (lcid & 0x3FF), else a
// language-neutral one. TYPE_E_LIBNOTREGISTERED when none fits, E_POINTER without pptlib.
HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib);
