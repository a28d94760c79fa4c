#pragma once
// Little-endian stores into byte buffers, as every Jet structure is laid out.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace jetwrite {

using Bytes = std::vector<std::uint8_t>;

inline void put16(std::uint8_t* at, std::uint16_t v)
{
    at[0] = static_cast<std::uint8_t>(v);
    at[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(std::uint8_t* at, std::uint32_t v)
{
    for (int n = 0; n < 4; ++n)
        at[n] = static_cast<std::uint8_t>(v >> (8 * n));
}

inline void append16(Bytes& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void append32(Bytes& out, std::uint32_t v)
{
    for (int n = 0; n < 4; ++n)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * n)));
}

// A row reference as Jet keeps it: row number in the low byte, page above it.
inline std::uint32_t pageRow(std::uint32_t page, std::uint8_t row)
{
    return (page << 8) | row;
}

}  // namespace jetwrite
