#pragma once
#include "storedtable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jetwrite {

// The MSysObjects table: one row per table (its Id is the table definition page) under the
// "Tables" container, itself included as a system table.
class Catalog {
public:
    struct Entry {
        std::u16string name;
        std::uint32_t definitionPage;
    };

    static StoredTable build(const std::vector<Entry>& userTables);
};

}  // namespace jetwrite
