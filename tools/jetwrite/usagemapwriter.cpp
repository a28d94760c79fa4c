/*
 * Packs lists of page numbers into bitmaps and stores each as a row on the current map page. add()
 * tries the inline form first and turns to bitmap pages when that row is too long; addRow() starts
 * a new map page when the current one is full. finish() must follow the last add(), or the final
 * map page is never handed to the file.
 */
#include "usagemapwriter.h"

#include "jet/jetformat.h"

namespace jetwrite {

Bytes UsageMapWriter::inlineMap(const std::vector<std::uint32_t>& pages, std::uint32_t start) const
{
    // Bits count from start: pages 10, 12 and 19 span 10 bits and take two bytes, with page 19 as
    // bit 1 of the second. An empty list still gets one byte, all clear.
    const std::uint32_t span = pages.empty() ? 1 : pages.back() - start + 1;
    Bytes row(jet::usagemap::kInlineHeaderSize + (span + 7) / 8, 0);
    row[0] = jet::usagemap::kInline;
    put32(&row[1], start);
    for (std::uint32_t p : pages) {
        const std::uint32_t bit = p - start;
        row[jet::usagemap::kInlineHeaderSize + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    return row;
}

Bytes UsageMapWriter::referenceMap(const std::vector<std::uint32_t>& pages)
{
    const std::size_t per = jet::usagemap::kPagesPerBitmapPage;
    // The last page number sets the length of the list, so pages must be ascending and not empty.
    const std::size_t count = pages.back() / per + 1;
    std::vector<std::uint32_t> bitmapPages(count, 0);
    std::vector<jet::Page> bitmaps(count);
    for (std::uint32_t p : pages) {
        const std::size_t which = p / per;
        const std::size_t bit = p % per;
        // Bitmap pages are reserved only for stretches that contain a page. The others keep 0 in
        // the row, which holds their position in the list.
        if (bitmapPages[which] == 0) {
            bitmapPages[which] = file_.reserve();
            bitmaps[which][0] = static_cast<std::uint8_t>(jet::PageType::UsageBitmap);
            bitmaps[which][1] = 0x01;
        }
        bitmaps[which][jet::usagemap::kBitmapPageHeaderSize + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    Bytes row;
    row.push_back(jet::usagemap::kReference);
    for (std::size_t n = 0; n < count; ++n) {
        append32(row, bitmapPages[n]);
        if (bitmapPages[n] != 0)
            file_.set(bitmapPages[n], bitmaps[n]);
    }
    return row;
}

std::uint32_t UsageMapWriter::add(const std::vector<std::uint32_t>& pages, std::uint32_t emptyStart)
{
    const std::uint32_t start = pages.empty() ? emptyStart : pages.front();
    Bytes row = inlineMap(pages, start);
    if (row.size() > kInlineMaxBytes)
        row = referenceMap(pages);
    return addRow(std::move(row));
}

std::uint32_t UsageMapWriter::addRow(Bytes row)
{
    if (!page_.fits(row.size())) {
        // Stores the full page under its old number before both are replaced.
        finish();
        pageNumber_ = file_.reserve();
        page_ = DataPage(0);
    }
    const std::uint8_t rowNumber = page_.add(std::move(row));
    return pageRow(pageNumber_, rowNumber);
}

void UsageMapWriter::finish()
{
    file_.set(pageNumber_, page_.serialize());
}

}  // namespace jetwrite
