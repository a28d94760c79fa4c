#pragma once
#include <cstdint>

namespace display {

// One display mode: size in pixels, bits per pixel, refresh rate in whole Hz (0: unknown).
// In a request a zero field means "keep the current value".
struct DisplayMode
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t bitsPerPel = 0;
    std::uint32_t frequency = 0;

    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

} // namespace display
