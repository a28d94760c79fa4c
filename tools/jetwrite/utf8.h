#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace jetwrite {

// Strict UTF-8 to UTF-16: nullopt on malformed input (overlong forms, surrogates, truncated
// sequences, values above U+10FFFF).
std::optional<std::u16string> utf8ToUtf16(std::string_view text);

}  // namespace jetwrite
