/*
 * Encodes a string in one of two forms, chosen for the whole text: "Hi" becomes FF FE 48 69, but a
 * single character above U+00FF makes every character take two bytes.
 */
#include "jettext.h"

#include <algorithm>

namespace jetwrite {

Bytes encodeJetText(const std::u16string& text)
{
    Bytes out;
    // The empty string is excluded so that it gives no bytes instead of a bare mark.
    const bool compressible =
        !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x01 && c <= 0xFF; });
    if (compressible) {
        out.reserve(text.size() + 2);
        out.push_back(0xFF);
        out.push_back(0xFE);
        for (char16_t c : text)
            out.push_back(static_cast<std::uint8_t>(c));
    } else {
        out.reserve(2 * text.size());
        for (char16_t c : text)
            append16(out, static_cast<std::uint16_t>(c));
    }
    return out;
}

}  // namespace jetwrite
