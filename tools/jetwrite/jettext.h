#pragma once
#include "bytes.h"

#include <string>

namespace jetwrite {

// Text as Jet 4 stores it: "Unicode compressed" (0xFF 0xFE, then one byte per character) when
// every character lies in U+0001..U+00FF, else plain UTF-16LE.
Bytes encodeJetText(const std::u16string& text);

}  // namespace jetwrite
