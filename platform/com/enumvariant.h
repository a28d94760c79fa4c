#pragma once
// IEnumVARIANT: walks a list of VARIANTs, as the character server hands out animation names.
#include "com/comtypes.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/unknown.h"
#include "com/variant.h"

#include <QString>
#include <vector>

class IEnumVARIANT : public IUnknown {
public:
    static constexpr IID iid = com::guid("{00020404-0000-0000-C000-000000000046}");

    // Copies the next celt items into rgVar (which the caller then clears) and their number into
    // *pCeltFetched (which may be null). S_OK when all celt were there, S_FALSE when the list ran out.
    virtual HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) = 0;
    // S_FALSE when fewer than celt items were left (the position is then at the end).
    virtual HRESULT Skip(ULONG celt) = 0;
    virtual HRESULT Reset() = 0;
    // A second enumerator over the same items at the same position.
    virtual HRESULT Clone(IEnumVARIANT** ppEnum) = 0;

protected:
    ~IEnumVARIANT() = default;
};

inline constexpr IID IID_IEnumVARIANT = IEnumVARIANT::iid;

namespace com {

// An enumerator (one reference, the caller's) giving each name as a VARIANT of type VT_BSTR.
IEnumVARIANT* createEnumVariant(const std::vector<QString>& names);
// An enumerator over copies of items (the caller keeps and clears its own).
IEnumVARIANT* createEnumVariant(const std::vector<VARIANT>& items);

} // namespace com
