/*
 * Assembles a table definition in a growing buffer and copies it to the page only once it is known
 * to fit. The fixed header comes first, then one entry per column from the layout, then the names
 * from the table. Readers pair entries and names by position, so the layout and the table must
 * list the columns in the same order.
 */
#include "tabledefwriter.h"

#include "bytes.h"

#include <cstring>

namespace jetwrite {

bool TableDefWriter::build(const StoredTable& table, const ColumnLayout& layout, const Counts& counts,
                           jet::Page& page, std::string* error)
{
    using namespace jet::tdef;
    const auto& entries = layout.entries();
    Bytes out(kHeaderSize, 0);
    out[0] = static_cast<std::uint8_t>(jet::PageType::TableDefinition);
    out[1] = 0x01;
    out[2] = 'V';
    out[3] = 'C';
    // There is no next page, since a definition has to fit in one.
    put32(&out[kNextPageOffset], 0);
    out[12] = 0x59;  // constant in every Jet 4 definition
    out[13] = 0x06;
    put32(&out[kRowCountOffset], counts.rows);
    out[24] = 0x01;
    out[kTableTypeOffset] = table.system ? kSystemTable : kUserTable;
    put16(&out[kMaxColumnsOffset], static_cast<std::uint16_t>(entries.size()));
    put16(&out[kVarColumnsOffset], layout.varCount());
    put16(&out[kColumnsOffset], static_cast<std::uint16_t>(entries.size()));
    put32(&out[kIndexesOffset], 0);
    put32(&out[kRealIndexesOffset], 0);
    put32(&out[kUsedPagesOffset], counts.usedPagesMap);
    put32(&out[kFreePagesOffset], counts.freePagesMap);

    for (const ColumnLayout::Entry& e : entries) {
        std::uint8_t col[kColumnEntrySize] = {};
        col[kColumnTypeOffset] = e.code;
        put16(&col[kColumnNumberOffset], e.number);
        // Each column uses one of two positions: an index among the variable columns or an offset
        // in the fixed area. The other is written as 0.
        put16(&col[kColumnVarIndexOffset], e.fixed ? 0 : e.varIndex);
        put16(&col[kColumnRowNumberOffset], e.number);
        const bool textual = e.type == StoredType::Text || e.type == StoredType::Memo;
        if (textual)
            put16(&col[kColumnSortOrderOffset], kGeneralSortOrder);
        col[kColumnFlagsOffset] = static_cast<std::uint8_t>(kFlagUpdatable | (e.fixed ? kFlagFixed : 0));
        col[kColumnExtFlagsOffset] = textual ? kExtFlagCompressedUnicode : 0;
        put16(&col[kColumnFixedOffsetOffset], e.fixed ? e.fixedOffset : 0);
        put16(&col[kColumnLengthOffset], e.length);
        out.insert(out.end(), col, col + kColumnEntrySize);
    }
    for (const StoredColumn& c : table.columns) {
        // The length counts bytes, not characters: a name of 5 UTF-16 units is stored as 10, then
        // the units.
        append16(out, static_cast<std::uint16_t>(2 * c.name.size()));
        for (char16_t ch : c.name)
            append16(out, static_cast<std::uint16_t>(ch));
    }
    append16(out, 0xFFFF);  // end of the (empty) list of per-column page maps

    // On failure the caller's page has not been touched yet.
    if (out.size() > jet::kPageSize) {
        if (error)
            *error = "too many columns (the definition needs " + std::to_string(out.size()) +
                     " bytes; one page holds " + std::to_string(jet::kPageSize) + ")";
        return false;
    }
    // The length can be filled in only now, after the entries and names have been added.
    put32(&out[kLengthOffset], static_cast<std::uint32_t>(out.size()));
    // Clears what the page held before, as the copy covers only the definition's own bytes.
    page.fill(0);
    std::memcpy(page.data(), out.data(), out.size());
    return true;
}

}  // namespace jetwrite
