/*
 * Keeps the process-wide list of type libraries and answers lookups by GUID, version and locale.
 * Registering wraps a description in a reference-counted library object whose reference belongs to
 * the list. A lookup adds one more for its caller, so a library that is replaced or removed later
 * stays alive while someone still holds it. The public functions go through one shared instance,
 * whose mutex guards the entries.
 */
#include "com/typelibregistry.h"

#include "com/tabletypelib.h"

#include <mutex>
#include <utility>
#include <vector>

namespace {

struct Registration {
    GUID guid;
    WORD major;
    WORD minor;
    LCID lcid;
    com::TableTypeLib* library; // the registry's reference
};

// The registered libraries; what is left at exit is released then.
class Registrations {
public:
    ~Registrations()
    {
        for (const Registration& r : m_entries)
            r.library->Release();
    }

    void add(com::TypeLibDescription description)
    {
        auto* library = new com::TableTypeLib(std::move(description));
        // Read back from the library, because the parameter has been moved into it.
        const com::TypeLibDescription& d = library->description();
        com::TableTypeLib* replaced = nullptr;
        {
            std::lock_guard lock(m_mutex);
            for (Registration& r : m_entries) {
                // All four fields must match for a replacement, so two locales of one version stay
                // side by side.
                if (r.guid == d.guid && r.major == d.major && r.minor == d.minor && r.lcid == d.lcid) {
                    replaced = std::exchange(r.library, library);
                    break;
                }
            }
            if (!replaced)
                m_entries.push_back(Registration{d.guid, d.major, d.minor, d.lcid, library});
        }
        if (replaced)
            replaced->Release();
    }

    bool remove(const GUID& guid, WORD major, WORD minor)
    {
        std::vector<com::TableTypeLib*> removed;
        {
            std::lock_guard lock(m_mutex);
            // Collects the pointers while erasing, since the entries that held them are gone once
            // the lock is dropped.
            std::erase_if(m_entries, [&](const Registration& r) {
                if (r.guid != guid || r.major != major || r.minor != minor)
                    return false;
                removed.push_back(r.library);
                return true;
            });
        }
        // Released outside the lock: a library's last Release runs its destructor.
        for (com::TableTypeLib* library : removed)
            library->Release();
        return !removed.empty();
    }

    // The best fit as described at LoadRegTypeLib, with a reference for the caller; null if none.
    com::TableTypeLib* find(const GUID& guid, WORD major, WORD minor, LCID lcid)
    {
        std::lock_guard lock(m_mutex);
        const Registration* best = nullptr;
        int bestFit = 0;
        for (const Registration& r : m_entries) {
            if (r.guid != guid || r.major != major || r.minor < minor)
                continue;
            const int fit = localeFit(r.lcid, lcid);
            if (fit == 0)
                continue;
            // A higher minor version outranks a better locale: when 1.1 is asked for, a neutral
            // 1.3 beats an exact-locale 1.2.
            if (!best || r.minor > best->minor || (r.minor == best->minor && fit > bestFit)) {
                best = &r;
                bestFit = fit;
            }
        }
        if (!best)
            return nullptr;
        // Done under the lock, or a concurrent remove could drop the last reference before the
        // caller has its own.
        best->library->AddRef();
        return best->library;
    }

private:
    // 3 for the locale itself, 2 for its primary language, 1 for a neutral library, 0 for none.
    static int localeFit(LCID registered, LCID wanted)
    {
        // For a wanted 0x0409, an entry for 0x0409 scores 3, one for 0x0009 scores 2 and a neutral
        // one scores 1.
        if (registered == wanted)
            return 3;
        if (registered == PRIMARYLANGID(wanted))
            return 2;
        if (registered == LANG_NEUTRAL)
            return 1;
        return 0;
    }

    std::mutex m_mutex;
    std::vector<Registration> m_entries;
};

Registrations& registrations()
{
    // Built on first use, so libraries can be registered even during static initialization
    // elsewhere.
    static Registrations instance;
    return instance;
}

} // namespace

namespace com {

void registerTypeLib(TypeLibDescription description)
{
    registrations().add(std::move(description));
}

bool unregisterTypeLib(const GUID& guid, WORD major, WORD minor)
{
    return registrations().remove(guid, major, minor);
}

} // namespace com

HRESULT LoadRegTypeLib(REFGUID rguid, WORD wVerMajor, WORD wVerMinor, LCID lcid, ITypeLib** pptlib)
{
    if (!pptlib)
        return E_POINTER;
    *pptlib = registrations().find(rguid, wVerMajor, wVerMinor, lcid);
    return *pptlib ? S_OK : TYPE_E_LIBNOTREGISTERED;
}
