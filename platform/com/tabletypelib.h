#pragma once
// The ITypeLib made from a TypeLibDescription; it owns the description and one TableTypeInfo
// per interface.
#include "com/refcounted.h"
#include "com/tabletypeinfo.h"
#include "com/typedescription.h"
#include "com/typelib.h"

#include <memory>
#include <vector>

namespace com {

class TableTypeLib final : public RefCounted<ITypeLib> {
public:
    explicit TableTypeLib(TypeLibDescription description);

    UINT GetTypeInfoCount() override;
    HRESULT GetTypeInfo(UINT index, ITypeInfo** ppTInfo) override;
    HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** ppTInfo) override;
    HRESULT GetLibAttr(TLIBATTR* pTLibAttr) override;

    const TypeLibDescription& description() const { return m_description; }

private:
    ~TableTypeLib() override = default;

    // Declared first so that the type infos, which refer into it, go before it.
    const TypeLibDescription m_description;
    std::vector<std::unique_ptr<TableTypeInfo>> m_infos;
};

} // namespace com
