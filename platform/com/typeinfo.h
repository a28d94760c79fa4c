#pragma once
// ITypeInfo: the description of one interface, which can look up its members' ids by name and
// call a member by id on an object that implements the interface. A hand-written IDispatch
// forwards its GetIDsOfNames and Invoke here.
#include "com/bstr.h"
#include "com/comtypes.h"
#include "com/dispatch.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/unknown.h"
#include "com/variant.h"

class ITypeInfo : public IUnknown {
public:
    static constexpr IID iid = com::guid("{00020401-0000-0000-C000-000000000046}");

    // The IID of the described interface.
    virtual HRESULT GetGuid(GUID* pGuid) = 0;
    // rgszNames[0] is a member name, the others names of its parameters; compared without regard
    // to case. Unknown names get DISPID_UNKNOWN in their slot and make the call answer
    // DISP_E_UNKNOWNNAME (the known ones are still filled in).
    virtual HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) = 0;
    // Calls member memid on pvInstance, a pointer to the described interface. DISP_E_MEMBERNOTFOUND
    // for an id (or an id and wFlags) not described, DISP_E_BADPARAMCOUNT when the arguments do
    // not match the parameters in number, DISP_E_TYPEMISMATCH (or DISP_E_OVERFLOW) when an
    // argument cannot be converted to its parameter's type, DISP_E_PARAMNOTFOUND for a bad named
    // argument; those set *puArgErr to the argument's index in rgvarg. A member that fails gives
    // DISP_E_EXCEPTION, with its code (and the thread's error object, if it left one) in
    // *pExcepInfo. *pVarResult is overwritten, not cleared, with the member's result.
    virtual HRESULT Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                           VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) = 0;

protected:
    ~ITypeInfo() = default;
};

inline constexpr IID IID_ITypeInfo = ITypeInfo::iid;
