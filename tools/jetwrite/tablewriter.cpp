/*
 * Encodes the rows in order and packs them into data pages, opening a new page when the next row
 * does not fit. Long memos take page numbers from the same PageFile, so a table's data pages
 * ascend but may have gaps. A table without rows gets no data page.
 */
#include "tablewriter.h"

#include "datapage.h"
#include "rowencoder.h"

#include <optional>

namespace jetwrite {

bool TableWriter::write(const StoredTable& table, const ColumnLayout& layout, Result& result, std::string* error)
{
    LongValueWriter longValues(file_);
    RowEncoder encoder(layout, longValues);
    std::optional<DataPage> page;
    std::uint32_t pageNumber = 0;
    // Rows this small could still go into a page with this much room.
    const std::size_t smallRow = 2 + layout.fixedSize() + (layout.varCount() ? 2 * layout.varCount() + 4 : 0) +
                                 (layout.entries().size() + 7) / 8;

    auto flush = [&]() {
        if (!page)
            return;
        file_.set(pageNumber, page->serialize());
        result.dataPages.push_back(pageNumber);
        // With three columns, two of them variable and no fixed bytes, smallRow is 2 + 0 + 8 + 1 =
        // 11, so 13 free bytes are needed.
        if (page->rowCount() < jet::data::kMaxRowsPerPage && page->freeSpace() >= smallRow + 2)
            result.pagesWithRoom.push_back(pageNumber);
        page.reset();
    };

    for (std::size_t n = 0; n < table.rows.size(); ++n) {
        Bytes row = encoder.encode(table.rows[n]);
        if (row.size() > kMaxRowSize) {
            if (error)
                *error = "row " + std::to_string(n + 1) + " is too large (" + std::to_string(row.size()) +
                         " bytes; a row holds at most " + std::to_string(kMaxRowSize) + ")";
            return false;
        }
        if (!page || !page->fits(row.size())) {
            // Must run before pageNumber changes, because flush() stores the old page under that
            // number.
            flush();
            pageNumber = file_.reserve();
            page.emplace(definitionPage_);
        }
        page->add(std::move(row));
    }
    flush();
    longValues.finish();
    return true;
}

}  // namespace jetwrite
