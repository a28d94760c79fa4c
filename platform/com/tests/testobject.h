/*
 * Lets a test see from outside when an object is created, shared and destroyed, through the static
 * live count and refs(). A CounterObject is born with one reference, owned by whoever called new.
 * The factory trades that reference for the one QueryInterface adds.
 */
#pragma once
// A small component for the registry and smart-pointer tests: counts its live instances.
#include "com/classregistry.h"
#include "com/unknown.h"

#include <atomic>

class ICounter : public IUnknown {
public:
    static constexpr IID iid = com::guid("{7A3C1E20-5B4D-4F61-9C2A-0D1E2F3A4B5C}");
    virtual int value() const = 0;

protected:
    ~ICounter() = default;
};

class CounterObject final : public ICounter {
public:
    static constexpr CLSID clsid = com::guid("{7A3C1E21-5B4D-4F61-9C2A-0D1E2F3A4B5C}");
    static inline std::atomic<int> live{0};

    explicit CounterObject(int value)
        : m_value(value)
    {
        ++live;
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IUnknown::iid || riid == ICounter::iid) {
            *ppv = static_cast<ICounter*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The count is kept in a local because m_refs is gone after the delete.
        const ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }
    int value() const override { return m_value; }
    ULONG refs() const { return m_refs; }

private:
    // Private, so only Release can destroy an object and none can live on the stack.
    ~CounterObject() { --live; }

    std::atomic<ULONG> m_refs{1};
    int m_value;
};

// A factory that makes CounterObjects holding `value`.
inline com::ClassFactory counterFactory(int value)
{
    return [value](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        auto* object = new CounterObject(value);
        const HRESULT hr = object->QueryInterface(riid, ppv);
        // Gives up the reference from construction. After a successful query the count goes from 2
        // to 1, the caller's; after a failed one it goes from 1 to 0 and the object is destroyed.
        object->Release();
        return hr;
    };
}
