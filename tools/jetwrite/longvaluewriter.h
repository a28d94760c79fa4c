#pragma once
#include "bytes.h"
#include "datapage.h"
#include "pagefile.h"

#include <cstdint>
#include <optional>

namespace jetwrite {

// Stores long memo values on LVAL pages: one row when the value fits a page, else a chain of rows
// that each start with the reference of the next. Returns the 12-byte reference the data row keeps.
class LongValueWriter {
public:
    explicit LongValueWriter(PageFile& file) : file_(file) {}

    Bytes store(const Bytes& data);
    void finish();  // writes the page still being filled

private:
    std::uint32_t addRow(Bytes row);  // returns its page/row reference

    PageFile& file_;
    std::optional<DataPage> page_;
    std::uint32_t pageNumber_ = 0;
};

}  // namespace jetwrite
