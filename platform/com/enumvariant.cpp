/*
 * Hands out a list of VARIANTs piece by piece through IEnumVARIANT. Both factories copy their
 * input into a vector and wrap it in an enumerator whose first reference belongs to the caller.
 * Next, Skip and Reset move nothing but a position, which stays between 0 and the item count.
 * Clones share the vector but keep a position of their own.
 */
#include "com/enumvariant.h"

#include "com/refcounted.h"

#include <memory>

namespace {

using Items = std::vector<com::Variant>;

class VariantEnumerator final : public com::RefCounted<IEnumVARIANT> {
public:
    // Clones share the items, which never change once made.
    VariantEnumerator(std::shared_ptr<const Items> items, std::size_t position)
        : m_items(std::move(items))
        , m_position(position)
    {
    }

    HRESULT Next(ULONG celt, VARIANT* rgVar, ULONG* pCeltFetched) override
    {
        if (pCeltFetched)
            *pCeltFetched = 0;
        if (celt > 0 && !rgVar)
            return E_POINTER;
        ULONG fetched = 0;
        while (fetched < celt && m_position < m_items->size()) {
            // The caller's array may be uninitialized, and VariantCopy clears its target first, so
            // each slot is made empty before the copy.
            VariantInit(&rgVar[fetched]);
            const HRESULT hr = VariantCopy(&rgVar[fetched], &(*m_items)[m_position].value());
            if (FAILED(hr)) {
                // Nothing is handed out half-way: give back what this call copied.
                for (ULONG i = 0; i < fetched; ++i)
                    VariantClear(&rgVar[i]);
                // The position goes back too, so a later Next starts at the same item;
                // *pCeltFetched is still 0 here.
                m_position -= fetched;
                return hr;
            }
            ++fetched;
            ++m_position;
        }
        if (pCeltFetched)
            *pCeltFetched = fetched;
        return fetched == celt ? S_OK : S_FALSE;
    }

    HRESULT Skip(ULONG celt) override
    {
        // Comparing with what is left keeps the position within the list. With 5 items at position
        // 3, Skip(4) finds 2 left, moves to 5 and gives S_FALSE.
        const std::size_t left = m_items->size() - m_position;
        if (celt > left) {
            m_position = m_items->size();
            return S_FALSE;
        }
        m_position += celt;
        return S_OK;
    }

    HRESULT Reset() override
    {
        m_position = 0;
        return S_OK;
    }

    HRESULT Clone(IEnumVARIANT** ppEnum) override
    {
        if (!ppEnum)
            return E_POINTER;
        *ppEnum = new VariantEnumerator(m_items, m_position);
        return S_OK;
    }

private:
    std::shared_ptr<const Items> m_items;
    std::size_t m_position;
};

} // namespace

namespace com {

IEnumVARIANT* createEnumVariant(const std::vector<QString>& names)
{
    auto items = std::make_shared<Items>();
    items->reserve(names.size());
    for (const QString& name : names)
        items->push_back(Variant::fromString(name));
    return new VariantEnumerator(std::move(items), 0);
}

IEnumVARIANT* createEnumVariant(const std::vector<VARIANT>& items)
{
    auto copies = std::make_shared<Items>();
    copies->reserve(items.size());
    for (const VARIANT& item : items)
        copies->emplace_back(item);
    return new VariantEnumerator(std::move(copies), 0);
}

} // namespace com
