#pragma once
#include "bytes.h"
#include "columnlayout.h"
#include "longvaluewriter.h"

#include <string>
#include <vector>

namespace jetwrite {

// Builds the bytes of one Jet 4 row: column count, fixed area, variable data, the variable
// offsets (last column first, then the end offset), variable count, and the null mask, where a
// set bit means "has a value" and a yes/no column keeps its value.
class RowEncoder {
public:
    // Memo values up to this many stored bytes stay in the row.
    static constexpr std::size_t kInlineMemoLimit = 64;

    RowEncoder(const ColumnLayout& layout, LongValueWriter& longValues) : layout_(layout), longValues_(longValues) {}

    // row holds one cell per column, already checked against the column types.
    Bytes encode(const std::vector<Cell>& row);

private:
    const ColumnLayout& layout_;
    LongValueWriter& longValues_;
};

}  // namespace jetwrite
