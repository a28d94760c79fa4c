/*
 * Decodes one code point at a time from its lead and continuation bytes, checks its range, and
 * appends it as one UTF-16 unit or a surrogate pair. The first malformed byte ends the conversion
 * without a partial result.
 */
#include "utf8.h"

#include <cstdint>

namespace jetwrite {

std::optional<std::u16string> utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    std::size_t n = 0;
    while (n < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[n]);
        std::uint32_t cp = 0;
        std::size_t extra = 0;
        // The lead byte sets the sequence length. C0 and C1 could only begin overlong forms, and
        // F5 and up lie beyond U+10FFFF, so they fall through to the refusal.
        if (lead < 0x80) {
            cp = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1F;
            extra = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F;
            extra = 2;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07;
            extra = 3;
        } else {
            return std::nullopt;
        }
        if (n + extra >= text.size())
            return std::nullopt;  // sequence cut short
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<std::uint8_t>(text[n + k]);
            if ((c & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Catches what the lead byte alone cannot: E0 80 AF decodes to 0x2F, which fits in one
        // byte.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return std::nullopt;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        n += 1 + extra;
    }
    return out;
}

}  // namespace jetwrite
