/*
 * Puts argument checks in front of the ClassRegistry, which does the lookup and creation, and
 * gives a non-null out argument a defined value on failure.
 */
#include "com/comapi.h"

#include "com/classregistry.h"

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* outer, DWORD clsContext, REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    if ((clsContext & CLSCTX_ALL) == 0)
        return E_INVALIDARG;
    // CLSCTX_LOCAL_SERVER alone stops here, while CLSCTX_SERVER passes because it includes the
    // in-process bit.
    if ((clsContext & CLSCTX_INPROC) == 0)
        return REGDB_E_CLASSNOTREG;

    const HRESULT hr = com::ClassRegistry::instance().createInstance(rclsid, outer, riid, ppv);
    if (FAILED(hr)) {
        *ppv = nullptr;
        return hr;
    }
    // A factory that claims success must hand out an object.
    return *ppv ? hr : E_FAIL;
}

HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    const std::optional<CLSID> found = com::ClassRegistry::instance().clsidFromProgId(progId);
    if (!found) {
        *clsid = GUID_NULL;
        return CO_E_CLASSSTRING;
    }
    *clsid = *found;
    return S_OK;
}

HRESULT CLSIDFromString(const QString& text, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    // The leading brace decides: a malformed GUID text fails and is not tried as a programmatic
    // id.
    if (text.startsWith(QLatin1Char('{'))) {
        const std::optional<GUID> g = com::parseGuid(text.toStdString());
        *clsid = g.value_or(GUID_NULL);
        return g ? S_OK : CO_E_CLASSSTRING;
    }
    return CLSIDFromProgID(text, clsid);
}
