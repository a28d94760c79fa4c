/*
 * Keeps the process's classes in a plain list, searched from the front under one mutex.
 * Registration sees to it that a CLSID has one entry and a programmatic id one owner, so lookups
 * can stop at the first match. Creation takes a copy of the factory under the lock and runs it
 * afterwards.
 */
#include "com/classregistry.h"

#include <algorithm>

namespace com {

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const CLSID& clsid, const QString& progId, ClassFactory factory)
{
    std::lock_guard lock(m_mutex);
    if (!progId.isEmpty()) {
        // The former owner loses only its name and can still be created by its CLSID.
        for (Entry& e : m_entries) {
            if (e.progId.compare(progId, Qt::CaseInsensitive) == 0)
                e.progId.clear();
        }
    }
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.clsid == clsid; });
    // Replacing an entry replaces its name too: registering a class again with an empty progId
    // leaves it without one.
    if (it == m_entries.end())
        m_entries.push_back(Entry{clsid, progId, std::move(factory)});
    else
        *it = Entry{clsid, progId, std::move(factory)};
}

bool ClassRegistry::unregisterClass(const CLSID& clsid)
{
    std::lock_guard lock(m_mutex);
    const auto removed = std::erase_if(m_entries, [&](const Entry& e) { return e.clsid == clsid; });
    return removed > 0;
}

bool ClassRegistry::isRegistered(const CLSID& clsid) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.clsid == clsid; });
}

std::optional<CLSID> ClassRegistry::clsidFromProgId(const QString& progId) const
{
    // Classes without a name are stored with an empty progId, so an empty query would match one of
    // them.
    if (progId.isEmpty())
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    for (const Entry& e : m_entries) {
        if (e.progId.compare(progId, Qt::CaseInsensitive) == 0)
            return e.clsid;
    }
    return std::nullopt;
}

HRESULT ClassRegistry::createInstance(const CLSID& clsid, IUnknown* outer, REFIID riid,
                                      void** object) const
{
    // The copy stays usable even if another thread unregisters the class before the factory is
    // called.
    ClassFactory factory;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [&](const Entry& e) { return e.clsid == clsid; });
        if (it == m_entries.end())
            return REGDB_E_CLASSNOTREG;
        factory = it->factory;
    }
    // Called outside the lock: a factory may itself create or register classes.
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    return factory(outer, riid, object);
}

} // namespace com
