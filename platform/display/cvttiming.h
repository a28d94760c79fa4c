#pragma once
#include <cstdint>

namespace display {

// Mode timings by the VESA Coordinated Video Timings formula (normal blanking, no margins),
// as the "cvt" tool computes them; the sync polarity is -hsync +vsync.
struct CvtTiming
{
    std::uint64_t pixelClockHz = 0;
    std::uint32_t hDisplay = 0, hSyncStart = 0, hSyncEnd = 0, hTotal = 0;
    std::uint32_t vDisplay = 0, vSyncStart = 0, vSyncEnd = 0, vTotal = 0;
};

// Timings for width x height at `refreshHz` (a rate of 0 counts as 60).
CvtTiming cvtTiming(std::uint32_t width, std::uint32_t height, std::uint32_t refreshHz);

} // namespace display
