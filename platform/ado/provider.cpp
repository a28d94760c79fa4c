#include "ado/provider.h"

#include "ado/jetconnection.h"
#include "ado/jetrecordset.h"
#include "com/classregistry.h"

#include <new>

namespace ado {

namespace {

// Makes a T and hands out the interface asked for; T starts with the one reference we drop.
template <class T>
HRESULT createObject(IUnknown* outer, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    T* created = new (std::nothrow) T;
    if (!created)
        return E_OUTOFMEMORY;
    const HRESULT hr = created->QueryInterface(riid, object);
    created->Release();
    return hr;
}

} // namespace

void registerProvider()
{
    auto& registry = com::ClassRegistry::instance();
    registry.registerClass(CLSID_Connection, QStringLiteral("ADODB.Connection"), &createObject<JetConnection>);
    registry.registerClass(CLSID_Recordset, QStringLiteral("ADODB.Recordset"), &createObject<JetRecordset>);
}

void unregisterProvider()
{
    auto& registry = com::ClassRegistry::instance();
    registry.unregisterClass(CLSID_Connection);
    registry.unregisterClass(CLSID_Recordset);
}

} // namespace ado
