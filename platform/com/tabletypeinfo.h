#pragma once
// The ITypeInfo of one InterfaceDescription. It belongs to its library (TableTypeLib): each
// reference on it is also a reference on the library, which keeps the description alive and
// deletes this object when it goes.
#include "com/typedescription.h"
#include "com/typeinfo.h"

#include <atomic>

namespace com {

class TableTypeInfo final : public ITypeInfo {
public:
    TableTypeInfo(IUnknown& owner, const InterfaceDescription& description);
    ~TableTypeInfo() = default;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    HRESULT GetGuid(GUID* pGuid) override;
    HRESULT GetIDsOfNames(LPOLESTR* rgszNames, UINT cNames, MEMBERID* pMemId) override;
    HRESULT Invoke(void* pvInstance, MEMBERID memid, WORD wFlags, DISPPARAMS* pDispParams,
                   VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;

    const InterfaceDescription& description() const { return m_description; }

private:
    const MethodDescription* findByName(const QString& name) const;
    // The position of parameter name of member memid; DISPID_UNKNOWN when it has none of that name.
    MEMBERID parameterId(MEMBERID memid, const QString& name) const;
    // The member with that id whose kind wFlags asks for.
    const MethodDescription* findById(MEMBERID memid, WORD wFlags) const;

    IUnknown& m_owner;
    const InterfaceDescription& m_description;
    std::atomic<ULONG> m_refs{0};
};

} // namespace com
