/*
 * Turns page numbers, row references and memo references into byte ranges of a Jet 4 file held in
 * memory. The lookups build on one another: memoBytes resolves a reference through findPageRow,
 * which takes the page from page() and the row's extent from findRow. Nothing changes after
 * construction, so calls may come in any order. Page pointers and field positions passed in must
 * already be valid, as they are not checked here.
 */
#include "ado/jetpages.h"

#include "jet/jetformat.h"

#include <set>

namespace ado {

namespace {

constexpr int kPageSize = static_cast<int>(jet::kPageSize);
constexpr int kRowCountOffset = static_cast<int>(jet::data::kRowCountOffset);
constexpr unsigned kMaxRowIndex = 1000; // libmdb does not look at rows past this one
constexpr int kReferenceSize = static_cast<int>(jet::memo::kReferenceSize);

} // namespace

// The division drops a partial page at the end of the file, so page() hands out whole pages.
JetPages::JetPages(const QByteArray& file)
    : m_file(file)
    , m_pageCount(static_cast<std::uint32_t>(file.size() / kPageSize))
{
}

const std::uint8_t* JetPages::page(std::uint32_t number) const
{
    if (number >= m_pageCount)
        return nullptr;
    return reinterpret_cast<const std::uint8_t*>(m_file.constData()) + std::size_t(number) * kPageSize;
}

std::optional<JetPages::Span> JetPages::findRow(const std::uint8_t* page, unsigned row, bool* deleted) const
{
    if (row > kMaxRowIndex)
        return std::nullopt;
    const std::uint32_t raw = get16(page, kRowCountOffset + 2 + static_cast<int>(row) * 2);
    const std::uint32_t start = raw & jet::data::kRowOffsetMask;
    // Rows fill a page from its end downwards, so row 0 ends at the page end and row n ends where
    // row n-1 starts, which is the entry just before its own.
    const std::uint32_t next = row == 0
        ? static_cast<std::uint32_t>(kPageSize)
        : get16(page, kRowCountOffset + static_cast<int>(row) * 2) & jet::data::kRowOffsetMask;
    // Equal offsets pass for rows after the first and give an empty span, so callers must check
    // the size before reading.
    if (start >= static_cast<std::uint32_t>(kPageSize) || start > next
        || next > static_cast<std::uint32_t>(kPageSize))
        return std::nullopt;
    // A deleted row still yields its span; the flag is written only when the row is found.
    if (deleted)
        *deleted = (raw & jet::data::kRowDeletedFlag) != 0;
    return Span{static_cast<int>(start), static_cast<int>(next - start)};
}

std::optional<JetPages::Span> JetPages::findPageRow(std::uint32_t pageRow, const std::uint8_t** found) const
{
    const std::uint8_t* p = page(pageRow >> 8);
    if (!p)
        return std::nullopt;
    *found = p;
    // For example, 0x1203 names row 3 of page 0x12.
    return findRow(p, pageRow & 0xFF);
}

std::optional<QByteArray> JetPages::memoBytes(const std::uint8_t* page, int start, int size) const
{
    // Both reads below need the whole reference to lie within the field.
    if (size < kReferenceSize)
        return QByteArray();
    const std::uint32_t length = get32(page, start);
    const std::uint32_t pageRow = get32(page, start + 4);
    const std::uint8_t* piecePage = nullptr;
    if (length & jet::memo::kInlineFlag)
        return QByteArray(reinterpret_cast<const char*>(page) + start + kReferenceSize, size - kReferenceSize);
    if (length & jet::memo::kSinglePageFlag) {
        const std::optional<Span> piece = findPageRow(pageRow, &piecePage);
        if (!piece)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(piecePage) + piece->start, piece->size);
    }
    if ((length & 0xFF000000u) != 0)
        return QByteArray(); // flags libmdb does not know

    // Pieces: 4 bytes naming the next piece, then data; the chain ends at a zero reference, at a
    // piece that cannot be found, or where the data would pass the stated length.
    QByteArray bytes;
    // The first reference is included so that a chain leading back to its start is caught too. The
    // length limit alone would not stop a loop of pieces that carry no data.
    std::set<std::uint32_t> seen{pageRow};
    std::uint32_t next = pageRow;
    for (;;) {
        const std::optional<Span> piece = findPageRow(next, &piecePage);
        // With a stated length of 10 and two pieces of 6 data bytes, the second would make 12, so
        // the first 6 are returned.
        if (!piece || piece->size < 4 || std::uint64_t(bytes.size()) + std::uint64_t(piece->size - 4) > length)
            return bytes;
        bytes.append(reinterpret_cast<const char*>(piecePage) + piece->start + 4, piece->size - 4);
        next = get32(piecePage, piece->start);
        if (next == 0)
            return bytes;
        if (!seen.insert(next).second)
            return std::nullopt;
    }
}

QString JetPages::text(const std::uint8_t* p, int size)
{
    // At most one character per byte; written in place, then cut to length.
    QString result(size, Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(result.data());
    qsizetype length = 0;
    if (size >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bool compressed = true;
        // The bytes FF FE 41 00 42 04 00 43 give three characters: 0x41 as one byte, 0x0442 after
        // the first toggle, and 0x43 after the second.
        for (int i = 2; i < size;) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out[length++] = p[i++];
            } else if (i + 1 < size) {
                out[length++] = static_cast<char16_t>(get16(p, i));
                i += 2;
            } else {
                break; // an odd byte at the end
            }
        }
    } else {
        for (int i = 0; i + 1 < size; i += 2)
            out[length++] = static_cast<char16_t>(get16(p, i));
    }
    result.truncate(length);
    return result;
}

} // namespace ado
