/*
 * Lets tests call one object both directly and by name or id. A late-bound call goes from
 * SampleSink::Invoke to the type information, then to a lambda in sampleLibrary() that casts the
 * instance and makes the virtual call. The library has to be registered before GetIDsOfNames or
 * Invoke is used, since GetTypeInfo looks it up again on each valid request. A new sink holds no
 * reference, so its creator must take the first one.
 */
#pragma once
// A notification interface described in a registered type library, and a sink that implements
// its IDispatch part by hand: GetIDsOfNames and Invoke check the reserved interface id, then go
// through GetTypeInfo (English or neutral locales only) to the library's type information.
#include "com/dispatch.h"
#include "com/errorinfo.h"
#include "com/typedescription.h"
#include "com/typeinfo.h"
#include "com/typelibregistry.h"

#include <QString>

inline constexpr GUID kSampleLibrary = com::guid("{5E2A4C10-3B7D-4E8F-A1B2-C3D4E5F60718}");

class ISample : public IDispatch {
public:
    static constexpr IID iid = com::guid("{5E2A4C11-3B7D-4E8F-A1B2-C3D4E5F60718}");

    virtual HRESULT Click(LONG charId, SHORT keys, LONG x, LONG y) = 0;
    virtual HRESULT Restart() = 0;
    virtual HRESULT Repeat(BSTR text, LONG times, BSTR* result) = 0;
    virtual HRESULT get_Speed(LONG* speed) = 0;
    virtual HRESULT put_Speed(LONG speed) = 0;

protected:
    // Protected, so outside code cannot delete through an ISample pointer; an object ends through
    // Release.
    ~ISample() = default;
};

namespace sample {
inline constexpr DISPID Click = 1;
inline constexpr DISPID Restart = 2;
inline constexpr DISPID Repeat = 3;
inline constexpr DISPID Speed = 4;
} // namespace sample

// A cast from void* adjusts nothing, so the pointer must have been an ISample* when it became
// void*. Invoke casts to that type for this reason.
inline ISample* asSample(void* instance)
{
    return static_cast<ISample*>(instance);
}

inline com::TypeLibDescription sampleLibrary()
{
    using Args = const std::vector<VARIANT>&;
    com::InterfaceDescription itf{ISample::iid, "ISample", {}};
    // The declared types decide which union member the lambda may read. Arguments arrive converted
    // and in declaration order, so keys, declared VT_I2, is read from a[1].iVal.
    itf.methods.push_back({"Click", sample::Click,
                           {{VT_I4, "charId"}, {VT_I2, "keys"}, {VT_I4, "x"}, {VT_I4, "y"}},
                           [](void* p, Args a, VARIANT*) {
                               return asSample(p)->Click(a[0].lVal, a[1].iVal, a[2].lVal, a[3].lVal);
                           }});
    itf.methods.push_back({"Restart", sample::Restart, {},
                           [](void* p, Args, VARIANT*) { return asSample(p)->Restart(); }});
    itf.methods.push_back({"Repeat", sample::Repeat, {{VT_BSTR, "text"}, {VT_I4, "times"}},
                           [](void* p, Args a, VARIANT* result) {
                               BSTR out = nullptr;
                               const HRESULT hr = asSample(p)->Repeat(a[0].bstrVal, a[1].lVal, &out);
                               // On success the string passes to the result, and with it the duty
                               // to free it. On failure the result keeps its VT_EMPTY, and out is
                               // still null because SampleSink::Repeat fails before writing it.
                               if (SUCCEEDED(hr)) {
                                   result->vt = VT_BSTR;
                                   result->bstrVal = out;
                               }
                               return hr;
                           }});
    itf.methods.push_back({"Speed", sample::Speed, {},
                           [](void* p, Args, VARIANT* result) {
                               // The type is set first, so that get_Speed can write straight into
                               // the matching union member.
                               result->vt = VT_I4;
                               return asSample(p)->get_Speed(&result->lVal);
                           },
                           DISPATCH_PROPERTYGET});
    // Shares name and id with the getter; only the kind tells the two apart when Invoke is asked
    // for DISPATCH_PROPERTYPUT.
    itf.methods.push_back({"Speed", sample::Speed, {{VT_I4, "value"}},
                           [](void* p, Args a, VARIANT*) { return asSample(p)->put_Speed(a[0].lVal); },
                           DISPATCH_PROPERTYPUT});
    // Version 1.0 must match the numbers GetTypeInfo asks for. The locale stays at its neutral
    // default, so one registration serves both languages accepted there.
    return com::TypeLibDescription{kSampleLibrary, 1, 0, {itf}};
}

class SampleSink : public ISample {
public:
    // Shared by all sinks and not reset here, so a test must set it or compare with an earlier
    // reading.
    static inline int destroyed = 0;

    virtual ~SampleSink() { ++destroyed; }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != ISample::iid)
            return E_NOINTERFACE;
        *ppv = static_cast<ISample*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return static_cast<ULONG>(++m_refs); }
    ULONG Release() override
    {
        if (--m_refs == 0) {
            delete this;
            return 0;
        }
        return static_cast<ULONG>(m_refs);
    }

    HRESULT GetTypeInfoCount(UINT* pctinfo) override
    {
        *pctinfo = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override
    {
        // Cleared before the checks, so a caller never finds an old pointer after a failure. The
        // index is checked before the pointer: a bad index with a null ppTInfo gives
        // TYPE_E_ELEMENTNOTFOUND.
        if (ppTInfo)
            *ppTInfo = nullptr;
        if (iTInfo != 0)
            return TYPE_E_ELEMENTNOTFOUND;
        if (!ppTInfo)
            return E_POINTER;
        // Drops the sublanguage: 0x0409 and 0x0809 both become 0x09, LANG_ENGLISH, while 0x0407
        // becomes 0x07 and is refused.
        const LCID language = PRIMARYLANGID(lcid);
        if (language != LANG_NEUTRAL && language != LANG_ENGLISH)
            return DISP_E_UNKNOWNLCID;
        ITypeLib* lib = nullptr;
        HRESULT hr = LoadRegTypeLib(kSampleLibrary, 1, 0, language, &lib);
        if (FAILED(hr))
            return hr;
        hr = lib->GetTypeInfoOfGuid(ISample::iid, ppTInfo);
        // The type information holds the library itself, so this reference can go whether or not
        // the lookup succeeded.
        lib->Release();
        return FAILED(hr) ? hr : S_OK;
    }
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* info = nullptr;
        HRESULT hr = GetTypeInfo(0, lcid, &info);
        if (FAILED(hr))
            return hr;
        hr = info->GetIDsOfNames(rgszNames, cNames, rgDispId);
        info->Release();
        return hr;
    }
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override
    {
        if (riid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* info = nullptr;
        HRESULT hr = GetTypeInfo(0, lcid, &info);
        if (FAILED(hr))
            return hr;
        // Removes an error object left on this thread by an earlier call, which could otherwise be
        // taken for the description of a failure in this one.
        SetErrorInfo(0, nullptr);
        hr = info->Invoke(static_cast<ISample*>(this), dispIdMember, wFlags, pDispParams, pVarResult,
                          pExcepInfo, puArgErr);
        info->Release();
        return hr;
    }

    HRESULT Click(LONG, SHORT, LONG, LONG) override { return S_OK; }
    HRESULT Restart() override { return S_OK; }
    HRESULT Repeat(BSTR text, LONG times, BSTR* result) override
    {
        if (times < 0) {
            // The error object arrives with a reference of ours and SetErrorInfo takes its own,
            // hence the Release. A count of 0 is no error and gives an empty text.
            IErrorInfo* error = com::createErrorInfo("times must not be negative", "Sample");
            SetErrorInfo(0, error);
            error->Release();
            return E_INVALIDARG;
        }
        *result = com::toBstr(com::fromBstr(text).repeated(times));
        return S_OK;
    }
    HRESULT get_Speed(LONG* speed) override
    {
        *speed = m_speed;
        return S_OK;
    }
    HRESULT put_Speed(LONG speed) override
    {
        m_speed = speed;
        return S_OK;
    }

private:
    // Starts at 0, so one AddRef and Release pair on a fresh sink destroys it. The count is not
    // atomic; a sink must stay on one thread.
    long m_refs = 0;
    LONG m_speed = 100;
};
