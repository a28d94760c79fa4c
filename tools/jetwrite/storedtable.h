#pragma once
// The checked, UTF-16 form of a table as the writer lays it out; the catalog uses it too, with
// the integer column types it needs.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace jetwrite {

// Ole columns are only ever NULL here: the catalog has one that readers insist on.
enum class StoredType { Bool, Int, Long, Text, Memo, Ole };

using Cell = std::variant<std::monostate, std::u16string, bool, std::int32_t>;

struct StoredColumn {
    std::u16string name;
    StoredType type;
};

struct StoredTable {
    std::u16string name;
    bool system = false;
    std::vector<StoredColumn> columns;
    std::vector<std::vector<Cell>> rows;
};

}  // namespace jetwrite
