#pragma once
#include "columnlayout.h"
#include "longvaluewriter.h"
#include "pagefile.h"
#include "storedtable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace jetwrite {

// Fills data pages with the rows of one table, long memo values going to LVAL pages.
class TableWriter {
public:
    // Jet refuses rows that leave too little of a page; keep the same margin.
    static constexpr std::size_t kMaxRowSize = 4060;

    struct Result {
        std::vector<std::uint32_t> dataPages;      // ascending
        std::vector<std::uint32_t> pagesWithRoom;  // data pages that could take another row
    };

    TableWriter(PageFile& file, std::uint32_t definitionPage) : file_(file), definitionPage_(definitionPage) {}

    // False (and error text naming the row) when a row is too large for a page.
    bool write(const StoredTable& table, const ColumnLayout& layout, Result& result, std::string* error);

private:
    PageFile& file_;
    std::uint32_t definitionPage_;
};

}  // namespace jetwrite
