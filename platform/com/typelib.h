#pragma once
// ITypeLib: a registered set of interface descriptions, found with LoadRegTypeLib.
#include "com/comtypes.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/typeinfo.h"
#include "com/unknown.h"

// Which library this is: its GUID, locale and version.
struct TLIBATTR {
    GUID guid;
    LCID lcid;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
};

class ITypeLib : public IUnknown {
public:
    static constexpr IID iid = com::guid("{00020402-0000-0000-C000-000000000046}");

    virtual UINT GetTypeInfoCount() = 0;
    // TYPE_E_ELEMENTNOTFOUND for an index past the end.
    virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) = 0;
    // The description of interface guid, one reference for the caller; TYPE_E_ELEMENTNOTFOUND when
    // the library has none.
    virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) = 0;
    // Fills the caller's record.
    virtual HRESULT GetLibAttr(TLIBATTR* pTLibAttr) = 0;

protected:
    ~ITypeLib() = default;
};

inline constexpr IID IID_ITypeLib = ITypeLib::iid;
