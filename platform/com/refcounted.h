#pragma once
// The reference counting every hand-written component needs, written once:
//
//     class Names final : public com::RefCounted<IEnumVARIANT> { ... };
//     IEnumVARIANT* e = new Names(...);   // the creator holds the first reference
//     ...
//     e->Release();                       // the last Release deletes the object
//
// QueryInterface answers IUnknown and I::iid with the object itself; a class whose interface
// derives from others it also answers overrides answers(). The count starts at 1.
#include "com/unknown.h"

#include <atomic>

namespace com {

template <class I>
class RefCounted : public I {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override
    {
        if (!ppvObject)
            return E_POINTER;
        *ppvObject = nullptr;
        if (riid != IID_IUnknown && !answers(riid))
            return E_NOINTERFACE;
        *ppvObject = static_cast<I*>(this);
        this->AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    // The interfaces besides IUnknown that QueryInterface hands this object out for.
    virtual bool answers(REFIID riid) const { return riid == I::iid; }

private:
    std::atomic<ULONG> m_refs{1};
};

} // namespace com
