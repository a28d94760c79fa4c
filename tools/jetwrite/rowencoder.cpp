/*
 * Turns checked cells into the bytes of one row. A first pass sorts the values into a null mask, a
 * fixed area and one byte string per variable column; a second joins these parts and records where
 * each variable value begins. Encoding a long memo also stores it through the LongValueWriter, so
 * pages may be used even if the caller then rejects the row.
 */
#include "rowencoder.h"

#include "jet/jetformat.h"
#include "jettext.h"

namespace jetwrite {

// The row needs a cell for every layout entry, as the index is not checked; a cell of the wrong
// type makes std::get throw.
Bytes RowEncoder::encode(const std::vector<Cell>& row)
{
    const auto& entries = layout_.entries();
    const std::size_t columnCount = entries.size();
    Bytes nullMask((columnCount + 7) / 8, 0);
    Bytes fixed(layout_.fixedSize(), 0);
    std::vector<Bytes> variable(layout_.varCount());

    for (std::size_t n = 0; n < columnCount; ++n) {
        const ColumnLayout::Entry& e = entries[n];
        const Cell& cell = row[n];
        // A false yes/no value leaves its bit clear, just as NULL does. Column number 10 uses bit
        // 2 of byte 1.
        const bool present = !std::holds_alternative<std::monostate>(cell) &&
                             !(e.type == StoredType::Bool && !std::get<bool>(cell));
        if (present)
            nullMask[e.number / 8] = static_cast<std::uint8_t>(nullMask[e.number / 8] | (1u << (e.number % 8)));
        if (std::holds_alternative<std::monostate>(cell))
            continue;
        switch (e.type) {
        case StoredType::Bool:
        case StoredType::Ole:
            break;
        case StoredType::Int:
            put16(&fixed[e.fixedOffset], static_cast<std::uint16_t>(std::get<std::int32_t>(cell)));
            break;
        case StoredType::Long:
            put32(&fixed[e.fixedOffset], static_cast<std::uint32_t>(std::get<std::int32_t>(cell)));
            break;
        case StoredType::Text:
            variable[e.varIndex] = encodeJetText(std::get<std::u16string>(cell));
            break;
        case StoredType::Memo: {
            const std::u16string& text = std::get<std::u16string>(cell);
            if (text.empty())
                break;  // an empty memo is an empty field
            const Bytes data = encodeJetText(text);
            Bytes& out = variable[e.varIndex];
            if (data.size() <= kInlineMemoLimit) {
                append32(out, static_cast<std::uint32_t>(data.size()) | jet::memo::kInlineFlag);
                append32(out, 0);
                append32(out, 0);
                out.insert(out.end(), data.begin(), data.end());
            } else {
                out = longValues_.store(data);
            }
            break;
        }
        }
    }

    Bytes out;
    append16(out, static_cast<std::uint16_t>(columnCount));
    out.insert(out.end(), fixed.begin(), fixed.end());
    if (layout_.varCount() > 0) {
        std::vector<std::uint16_t> offsets;
        for (const Bytes& v : variable) {
            offsets.push_back(static_cast<std::uint16_t>(out.size()));
            out.insert(out.end(), v.begin(), v.end());
        }
        offsets.push_back(static_cast<std::uint16_t>(out.size()));  // end of the variable data
        // Offsets count from the start of the row and are written backwards, end offset first.
        // With 4 fixed bytes and values of 3, 0 and 5 bytes, the data starts at 6 and the list is
        // 14, 9, 9, 6; equal neighbours mean an empty field.
        for (std::size_t n = offsets.size(); n-- > 0;)
            append16(out, offsets[n]);
        append16(out, layout_.varCount());
    }
    out.insert(out.end(), nullMask.begin(), nullMask.end());
    return out;
}

}  // namespace jetwrite
