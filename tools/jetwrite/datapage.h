#pragma once
#include "bytes.h"
#include "jet/jetformat.h"

#include <cstdint>
#include <vector>

namespace jetwrite {

// One data page being filled: rows are stored from the end of the page downwards, their offsets
// listed after the page header (row 0 ends at the end of the page).
class DataPage {
public:
    // The largest row one page can hold.
    static constexpr std::size_t kMaxRowSize = jet::kPageSize - jet::data::kRowOffsetsOffset - 2;

    // owner: the table definition page the rows belong to, or data::kLongValueOwner.
    explicit DataPage(std::uint32_t owner) : owner_(owner) {}

    bool fits(std::size_t rowSize) const;
    std::uint8_t add(Bytes row);  // returns the row number; call fits() first
    std::size_t rowCount() const { return rows_.size(); }
    std::size_t freeSpace() const;
    jet::Page serialize() const;

private:
    std::uint32_t owner_;
    std::vector<Bytes> rows_;
    std::size_t used_ = 0;
};

}  // namespace jetwrite
