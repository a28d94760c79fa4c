/*
 * Assigns each column its place in a row, in declaration order, in one pass that keeps separate
 * running counters for the fixed area and the variable columns.
 */
#include "columnlayout.h"

#include "jet/jetformat.h"

namespace jetwrite {
namespace {

struct TypeInfo {
    jet::ColumnCode code;
    bool fixed;
    std::uint16_t length;
};

TypeInfo infoFor(StoredType type)
{
    switch (type) {
    case StoredType::Bool:
        return {jet::ColumnCode::Bool, true, 0};
    case StoredType::Int:
        return {jet::ColumnCode::Int, true, 2};
    case StoredType::Long:
        return {jet::ColumnCode::Long, true, 4};
    case StoredType::Text:
        return {jet::ColumnCode::Text, false, 2 * ColumnLayout::kTextMaxChars};
    case StoredType::Ole:
        return {jet::ColumnCode::Ole, false, 0};
    case StoredType::Memo:
        break;
    }
    return {jet::ColumnCode::Memo, false, 0};
}

}  // namespace

ColumnLayout::ColumnLayout(const std::vector<StoredColumn>& columns)
{
    std::uint16_t number = 0;
    for (const StoredColumn& column : columns) {
        const TypeInfo info = infoFor(column.type);
        Entry e{column.type, static_cast<std::uint8_t>(info.code), info.fixed, number++, 0, 0, info.length};
        // Columns Long, Bool, Int, Text get numbers 0 to 3; the fixed offsets are 0, 4 and 4
        // because Bool adds no bytes, Text gets varIndex 0, and fixedSize_ ends at 6.
        if (info.fixed) {
            e.fixedOffset = fixedSize_;
            fixedSize_ = static_cast<std::uint16_t>(fixedSize_ + info.length);
        } else {
            e.varIndex = varCount_++;
        }
        entries_.push_back(e);
    }
}

}  // namespace jetwrite
