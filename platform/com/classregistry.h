#pragma once
// The process's class registry: which factory makes the objects of a CLSID, and which CLSID a
// programmatic id (e.g. "ADODB.Connection") names. CoCreateInstance and CLSIDFromProgID read it.
#include "com/guid.h"
#include "com/hresult.h"

#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class IUnknown;

namespace com {

// Makes one object and hands out its interface riid in *object (AddRef'ed), or fails with a code
// (CLASS_E_NOAGGREGATION when outer is set and the class cannot be aggregated, E_NOINTERFACE, ...).
using ClassFactory = std::function<HRESULT(IUnknown* outer, REFIID riid, void** object)>;

class ClassRegistry {
public:
    static ClassRegistry& instance();

    // Registers or replaces the class clsid. A non-empty progId then names clsid (matched without
    // regard to case); it stops naming any class it named before.
    void registerClass(const CLSID& clsid, const QString& progId, ClassFactory factory);
    // Removes the class and its programmatic id; false when it was not registered.
    bool unregisterClass(const CLSID& clsid);

    bool isRegistered(const CLSID& clsid) const;
    std::optional<CLSID> clsidFromProgId(const QString& progId) const;
    // REGDB_E_CLASSNOTREG for an unknown class, otherwise what the factory answers.
    HRESULT createInstance(const CLSID& clsid, IUnknown* outer, REFIID riid, void** object) const;

private:
    struct Entry {
        CLSID clsid;
        QString progId;
        ClassFactory factory;
    };

    ClassRegistry() = default;

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace com
