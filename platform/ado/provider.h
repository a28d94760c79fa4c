#pragma once
// Registers the connection and recordset classes in the class registry, so that
// CreateInstance("ADODB.Connection") and CreateInstance("ADODB.Recordset") find them.
#include "com/guid.h"

namespace ado {

inline constexpr CLSID CLSID_Connection = com::guid("{00000514-0000-0010-8000-00AA006D2EA4}");
inline constexpr CLSID CLSID_Recordset = com::guid("{00000535-0000-0010-8000-00AA006D2EA4}");

// Called once at start-up; calling it again restores the registrations.
void registerProvider();
// Removes both classes (as if ADO were not installed).
void unregisterProvider();

} // namespace ado
