/*
 * Keeps one error object per thread and supplies a plain implementation of it. SetErrorInfo puts
 * an object into the thread's slot with a reference of its own; GetErrorInfo moves that reference
 * out to the caller, so an error can be taken once. The object holds its texts as QStrings and
 * makes a new BSTR for each request.
 */
#include "com/errorinfo.h"

#include "com/refcounted.h"

#include <utility>

namespace {

class ErrorObject final : public com::RefCounted<IErrorInfo> {
public:
    ErrorObject(const QString& description, const QString& source, const GUID& interfaceId)
        : m_description(description)
        , m_source(source)
        , m_interfaceId(interfaceId)
    {
    }

    HRESULT GetGUID(GUID* pGUID) override
    {
        if (!pGUID)
            return E_POINTER;
        *pGUID = m_interfaceId;
        return S_OK;
    }
    HRESULT GetSource(BSTR* pBstrSource) override { return copyText(m_source, pBstrSource); }
    HRESULT GetDescription(BSTR* pBstrDescription) override
    {
        return copyText(m_description, pBstrDescription);
    }
    HRESULT GetHelpFile(BSTR* pBstrHelpFile) override { return copyText(QString(), pBstrHelpFile); }
    HRESULT GetHelpContext(DWORD* pdwHelpContext) override
    {
        if (!pdwHelpContext)
            return E_POINTER;
        *pdwHelpContext = 0;
        return S_OK;
    }

private:
    static HRESULT copyText(const QString& text, BSTR* out)
    {
        if (!out)
            return E_POINTER;
        *out = com::toBstr(text);
        // A null result from the conversion is reported as lack of memory, with *out left null.
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    QString m_description;
    QString m_source;
    GUID m_interfaceId;
};

// The per-thread slot; what is left in it when the thread ends is released then.
struct ErrorSlot {
    IErrorInfo* object = nullptr;

    ~ErrorSlot()
    {
        if (object)
            object->Release();
    }
};

thread_local ErrorSlot slot;

} // namespace

HRESULT SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo)
{
    if (dwReserved != 0)
        return E_INVALIDARG;
    // The new reference is taken before the old one is given back: if the same object is set again
    // and the slot holds its last reference, the other order would delete it.
    if (perrinfo)
        perrinfo->AddRef();
    IErrorInfo* old = std::exchange(slot.object, perrinfo);
    if (old)
        old->Release();
    return S_OK;
}

HRESULT GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo)
{
    if (!pperrinfo)
        return E_POINTER;
    *pperrinfo = nullptr;
    // A refused call leaves the slot as it was, so the error can still be fetched.
    if (dwReserved != 0)
        return E_INVALIDARG;
    *pperrinfo = std::exchange(slot.object, nullptr);
    return *pperrinfo ? S_OK : S_FALSE;
}

namespace com {

IErrorInfo* createErrorInfo(const QString& description, const QString& source, const GUID& interfaceId)
{
    return new ErrorObject(description, source, interfaceId);
}

} // namespace com
