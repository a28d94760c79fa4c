#pragma once
// The thread's error object: a component that fails may leave a description of the failure here
// for its caller (SetErrorInfo); the caller takes it (GetErrorInfo), which empties the slot.
#include "com/bstr.h"
#include "com/comtypes.h"
#include "com/guid.h"
#include "com/hresult.h"
#include "com/unknown.h"

#include <QString>

class IErrorInfo : public IUnknown {
public:
    static constexpr IID iid = com::guid("{1CF2B120-547D-101B-8E65-08002B2BD119}");

    // The interface that raised the error (GUID_NULL when not told).
    virtual HRESULT GetGUID(GUID* pGUID) = 0;
    // Each hands out a new BSTR the caller frees.
    virtual HRESULT GetSource(BSTR* pBstrSource) = 0;
    virtual HRESULT GetDescription(BSTR* pBstrDescription) = 0;
    virtual HRESULT GetHelpFile(BSTR* pBstrHelpFile) = 0;
    virtual HRESULT GetHelpContext(DWORD* pdwHelpContext) = 0;

protected:
    ~IErrorInfo() = default;
};

inline constexpr IID IID_IErrorInfo = IErrorInfo::iid;

// Replaces the calling thread's error object with perrinfo (a reference is taken; null empties
// the slot). dwReserved must be 0.
HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
// Hands the thread's error object to the caller, who releases it, and empties the slot.
// S_FALSE with *pperrinfo null when there is none.
HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);

namespace com {

// A ready error object (one reference, the caller's) with the given texts.
IErrorInfo* createErrorInfo(const QString& description, const QString& source = QString(),
                            const GUID& interfaceId = GUID_NULL);

} // namespace com
