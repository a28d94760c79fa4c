/*
 * Serves type information from a description taken over at construction. One type info is built
 * for each interface, in the order of the description, and the two getters search that list by
 * index or by interface id. The library keeps what it hands out, and each getter adds a reference
 * for the caller to release.
 */
#include "com/tabletypelib.h"

#include <utility>

namespace com {

TableTypeLib::TableTypeLib(TypeLibDescription description)
    : m_description(std::move(description))
{
    m_infos.reserve(m_description.interfaces.size());
    for (const InterfaceDescription& itf : m_description.interfaces)
        m_infos.push_back(std::make_unique<TableTypeInfo>(*this, itf));
}

UINT TableTypeLib::GetTypeInfoCount()
{
    return static_cast<UINT>(m_infos.size());
}

HRESULT TableTypeLib::GetTypeInfo(UINT index, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    // The out pointer is already null here; with two interfaces, indexes 0 and 1 pass and 2 is
    // refused.
    if (index >= m_infos.size())
        return TYPE_E_ELEMENTNOTFOUND;
    *ppTInfo = m_infos[index].get();
    (*ppTInfo)->AddRef();
    return S_OK;
}

HRESULT TableTypeLib::GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo)
{
    if (!ppTInfo)
        return E_POINTER;
    *ppTInfo = nullptr;
    for (const auto& info : m_infos) {
        if (info->description().iid == guid) {
            *ppTInfo = info.get();
            info->AddRef();
            return S_OK;
        }
    }
    return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT TableTypeLib::GetLibAttr(TLIBATTR* pTLibAttr)
{
    if (!pTLibAttr)
        return E_POINTER;
    *pTLibAttr = TLIBATTR{m_description.guid, m_description.lcid, m_description.major,
                          m_description.minor};
    return S_OK;
}

} // namespace com
