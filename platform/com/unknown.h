#pragma once
// The root interface of every component: interface discovery and reference counting.
#include "com/comtypes.h"
#include "com/guid.h"
#include "com/hresult.h"

class IUnknown {
public:
    static constexpr IID iid = com::guid("{00000000-0000-0000-C000-000000000046}");

    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Objects end through Release, never through delete on an interface pointer.
    ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = IUnknown::iid;
