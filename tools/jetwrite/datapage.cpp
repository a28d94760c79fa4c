/*
 * Collects rows in memory and lays them out only in `serialize`; `fits` must approve a row before
 * `add`, which checks nothing itself, or the unsigned free-space sum could wrap.
 */
#include "datapage.h"

#include <cstring>

namespace jetwrite {

std::size_t DataPage::freeSpace() const
{
    return jet::kPageSize - jet::data::kRowOffsetsOffset - 2 * rows_.size() - used_;
}

bool DataPage::fits(std::size_t rowSize) const
{
    // The extra 2 bytes are the row's own entry in the offset list.
    return rows_.size() < jet::data::kMaxRowsPerPage && rowSize + 2 <= freeSpace();
}

std::uint8_t DataPage::add(Bytes row)
{
    used_ += row.size();
    rows_.push_back(std::move(row));
    return static_cast<std::uint8_t>(rows_.size() - 1);
}

jet::Page DataPage::serialize() const
{
    jet::Page page{};
    page[0] = static_cast<std::uint8_t>(jet::PageType::Data);
    page[1] = 0x01;
    put16(&page[jet::data::kFreeSpaceOffset], static_cast<std::uint16_t>(freeSpace()));
    put32(&page[jet::data::kOwnerOffset], owner_);
    put16(&page[jet::data::kRowCountOffset], static_cast<std::uint16_t>(rows_.size()));
    std::size_t end = jet::kPageSize;
    for (std::size_t n = 0; n < rows_.size(); ++n) {
        const Bytes& row = rows_[n];
        // Rows of 30 and 20 bytes start 30 and 50 bytes before the end of the page.
        const std::size_t start = end - row.size();
        // An empty first row starts at kPageSize, one past the last valid index.
        if (!row.empty())
            std::memcpy(&page[start], row.data(), row.size());
        put16(&page[jet::data::kRowOffsetsOffset + 2 * n], static_cast<std::uint16_t>(start));
        end = start;
    }
    return page;
}

}  // namespace jetwrite
