#pragma once
// Small components for the BSTR/VARIANT/dispatch tests whose references can be counted.
#include "com/dispatch.h"
#include "com/refcounted.h"

#include <atomic>

// The current count, read without changing it.
inline ULONG refCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

// Answers IUnknown only; counts the live instances.
class PlainObject final : public com::RefCounted<IUnknown> {
public:
    static inline std::atomic<int> live{0};
    PlainObject() { ++live; }
    ~PlainObject() override { --live; }
};

// Answers IDispatch too, but implements none of its calls.
class PlainDispatch final : public com::RefCounted<IDispatch> {
public:
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};
