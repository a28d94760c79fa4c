#pragma once
#include "storedtable.h"

#include <cstdint>
#include <vector>

namespace jetwrite {

// Where each column of a table lives in its rows: fixed-size columns at an offset in the fixed
// area, variable-size ones by their index in the row's offset table, yes/no only in the null mask.
class ColumnLayout {
public:
    struct Entry {
        StoredType type;
        std::uint8_t code;         // jet::ColumnCode
        bool fixed;
        std::uint16_t number;      // position in the null mask
        std::uint16_t varIndex;    // variable columns only
        std::uint16_t fixedOffset; // fixed columns only, from the start of the fixed area
        std::uint16_t length;      // bytes: 510 for text, 0 for memo and yes/no
    };

    static constexpr std::uint16_t kTextMaxChars = 255;

    explicit ColumnLayout(const std::vector<StoredColumn>& columns);

    const std::vector<Entry>& entries() const { return entries_; }
    std::uint16_t varCount() const { return varCount_; }
    std::uint16_t fixedSize() const { return fixedSize_; }

private:
    std::vector<Entry> entries_;
    std::uint16_t varCount_ = 0;
    std::uint16_t fixedSize_ = 0;
};

}  // namespace jetwrite
