#pragma once
// Owning smart pointer to an interface I (which declares its IID as I::iid). Calls through an
// empty pointer raise _com_error(E_POINTER), as the generated wrappers of the original platform do.
#include "com/comapi.h"
#include "com/comerror.h"
#include "com/unknown.h"

#include <QString>
#include <cstddef>
#include <utility>

template <class I>
class _com_ptr_t {
public:
    _com_ptr_t() noexcept = default;
    _com_ptr_t(std::nullptr_t) noexcept {}
    // Takes a reference of its own unless told the caller's reference is handed over.
    explicit _com_ptr_t(I* p, bool addRef = true) noexcept
        : m_p(p)
    {
        if (m_p && addRef)
            m_p->AddRef();
    }
    _com_ptr_t(const _com_ptr_t& other) noexcept
        : _com_ptr_t(other.m_p)
    {
    }
    _com_ptr_t(_com_ptr_t&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr))
    {
    }
    ~_com_ptr_t() { reset(nullptr); }

    _com_ptr_t& operator=(const _com_ptr_t& other) noexcept
    {
        if (other.m_p)
            other.m_p->AddRef();
        reset(other.m_p);
        return *this;
    }
    _com_ptr_t& operator=(_com_ptr_t&& other) noexcept
    {
        if (this != &other)
            reset(std::exchange(other.m_p, nullptr));
        return *this;
    }
    _com_ptr_t& operator=(std::nullptr_t) noexcept
    {
        reset(nullptr);
        return *this;
    }

    // Drops the current object, then makes a new one; on failure the pointer stays empty.
    HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer = nullptr, DWORD clsContext = CLSCTX_ALL)
    {
        reset(nullptr);
        void* object = nullptr;
        const HRESULT hr = CoCreateInstance(clsid, outer, clsContext, I::iid, &object);
        if (SUCCEEDED(hr))
            m_p = static_cast<I*>(object);
        return hr;
    }
    HRESULT CreateInstance(const QString& progId, IUnknown* outer = nullptr,
                           DWORD clsContext = CLSCTX_ALL)
    {
        reset(nullptr);
        CLSID clsid;
        const HRESULT hr = CLSIDFromProgID(progId, &clsid);
        if (FAILED(hr))
            return hr;
        return CreateInstance(clsid, outer, clsContext);
    }
    HRESULT CreateInstance(const char* progId, IUnknown* outer = nullptr, DWORD clsContext = CLSCTX_ALL)
    {
        return CreateInstance(QString::fromUtf8(progId), outer, clsContext);
    }

    I* operator->() const
    {
        if (!m_p)
            _com_issue_error(E_POINTER);
        return m_p;
    }
    I& operator*() const
    {
        if (!m_p)
            _com_issue_error(E_POINTER);
        return *m_p;
    }

    explicit operator bool() const noexcept { return m_p != nullptr; }
    bool operator!() const noexcept { return m_p == nullptr; }
    friend bool operator==(const _com_ptr_t& p, std::nullptr_t) noexcept { return p.m_p == nullptr; }

    I* GetInterfacePtr() const noexcept { return m_p; }

    // Gives the reference back and empties the pointer. Like the original, raises E_POINTER when
    // there is nothing to release; assign nullptr to empty a pointer that may be empty.
    void Release()
    {
        if (!m_p)
            _com_issue_error(E_POINTER);
        reset(nullptr);
    }
    // Takes over the caller's reference.
    void Attach(I* p) noexcept { reset(p); }
    // Hands the reference to the caller and empties the pointer.
    I* Detach() noexcept { return std::exchange(m_p, nullptr); }

private:
    // Stores p (whose reference we now own) and releases the previous object.
    void reset(I* p) noexcept
    {
        I* old = std::exchange(m_p, p);
        if (old)
            old->Release();
    }

    I* m_p = nullptr;
};
