#pragma once
#include "datapage.h"
#include "pagefile.h"

#include <cstdint>
#include <vector>

namespace jetwrite {

// Writes the usage maps that tell readers which pages hold a table's rows. A map is a row on a
// map page: an inline bitmap (type 0) when the pages lie close together, else a list of bitmap
// pages (type 1) that each cover a fixed stretch of the file.
class UsageMapWriter {
public:
    // Inline maps up to this size; beyond it the map refers to bitmap pages.
    static constexpr std::size_t kInlineMaxBytes = 128;

    UsageMapWriter(PageFile& file, std::uint32_t firstMapPage) : file_(file), pageNumber_(firstMapPage) {}

    // pages: ascending, no duplicates. Returns the page/row reference of the map.
    std::uint32_t add(const std::vector<std::uint32_t>& pages, std::uint32_t emptyStart);
    void finish();

private:
    Bytes inlineMap(const std::vector<std::uint32_t>& pages, std::uint32_t start) const;
    Bytes referenceMap(const std::vector<std::uint32_t>& pages);
    std::uint32_t addRow(Bytes row);

    PageFile& file_;
    DataPage page_{0};  // map pages belong to no table
    std::uint32_t pageNumber_;
};

}  // namespace jetwrite
