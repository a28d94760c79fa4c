/*
 * Stores memo bytes as rows on LVAL pages and returns the reference that the data row keeps.
 * store() cuts the data into rows, and addRow() packs them into one current page, so several short
 * memos can share it. That page is copied to the PageFile only when another is opened or finish()
 * runs, so finish() must follow the last store().
 */
#include "longvaluewriter.h"

#include "jet/jetformat.h"

#include <algorithm>

namespace jetwrite {

std::uint32_t LongValueWriter::addRow(Bytes row)
{
    if (!page_ || !page_->fits(row.size())) {
        finish();
        pageNumber_ = file_.reserve();
        page_.emplace(jet::data::kLongValueOwner);
    }
    const std::uint8_t rowNumber = page_->add(std::move(row));
    return pageRow(pageNumber_, rowNumber);
}

void LongValueWriter::finish()
{
    // With no page open this does nothing, so addRow() may call it before the first page exists.
    if (page_)
        file_.set(pageNumber_, page_->serialize());
    page_.reset();
}

Bytes LongValueWriter::store(const Bytes& data)
{
    Bytes reference;
    if (data.size() <= DataPage::kMaxRowSize) {
        const std::uint32_t where = addRow(data);
        append32(reference, static_cast<std::uint32_t>(data.size()) | jet::memo::kSinglePageFlag);
        append32(reference, where);
        append32(reference, 0);
        return reference;
    }
    // Chain the chunks from the last one back, so each knows the reference of its successor.
    const std::size_t chunk = DataPage::kMaxRowSize - 4;
    const std::size_t chunks = (data.size() + chunk - 1) / chunk;
    // Zero ends the chain. After the loop this holds the reference of the first chunk.
    std::uint32_t next = 0;
    for (std::size_t n = chunks; n-- > 0;) {
        const std::size_t from = n * chunk;
        const std::size_t to = std::min(data.size(), from + chunk);
        Bytes row;
        row.reserve(4 + to - from);
        append32(row, next);
        row.insert(row.end(), data.begin() + static_cast<std::ptrdiff_t>(from),
                   data.begin() + static_cast<std::ptrdiff_t>(to));
        next = addRow(std::move(row));
    }
    append32(reference, static_cast<std::uint32_t>(data.size()));
    append32(reference, next);
    append32(reference, 0);
    return reference;
}

}  // namespace jetwrite
