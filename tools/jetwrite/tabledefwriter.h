#pragma once
#include "columnlayout.h"
#include "jet/jetformat.h"
#include "storedtable.h"

#include <cstdint>
#include <string>

namespace jetwrite {

// Builds a table definition page: header with row count, column counts and the references of the
// table's usage maps; one entry per column; the column names. No indexes.
class TableDefWriter {
public:
    struct Counts {
        std::uint32_t rows = 0;
        std::uint32_t usedPagesMap = 0;  // page/row references
        std::uint32_t freePagesMap = 0;
    };

    // False (and error text) when the definition does not fit one page.
    static bool build(const StoredTable& table, const ColumnLayout& layout, const Counts& counts, jet::Page& page,
                      std::string* error);
};

}  // namespace jetwrite
