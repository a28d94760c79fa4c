/*
 * Computes monitor timings from a resolution and refresh rate with the CVT formulas for normal
 * blanking. It estimates the line period first, derives vertical and horizontal blanking from it,
 * and then the pixel clock. For example, 1920x1080 at 60 Hz gives totals of 2576 by 1120 and a 173
 * MHz clock.
 */
#include "display/cvttiming.h"

#include <algorithm>
#include <cmath>

namespace display {

namespace {

constexpr double kCellGranularity = 8;
constexpr double kMinVSyncAndBackPorchUs = 550;
constexpr double kMinVFrontPorch = 3;
constexpr double kMinVBackPorch = 6;
constexpr double kHSyncPercent = 8;
constexpr double kCPrime = 30; // blanking formula gradient terms, with the offsets applied
constexpr double kMPrime = 300;
constexpr double kClockStepMHz = 0.25;

// The vertical sync width tells the aspect ratio to a monitor.
std::uint32_t vSyncWidth(std::uint32_t width, std::uint32_t height)
{
    // Exact integer comparison on the unrounded size, so 1366x768 matches no ratio and gets 10.
    if (height * 4 == width * 3)
        return 4;
    if (height * 16 == width * 9)
        return 5;
    if (height * 16 == width * 10)
        return 6;
    if (height * 5 == width * 4 || height * 15 == width * 9)
        return 7;
    return 10;
}

} // namespace

CvtTiming cvtTiming(std::uint32_t width, std::uint32_t height, std::uint32_t refreshHz)
{
    // A refresh rate of 0 means 60 Hz.
    const double rate = refreshHz ? refreshHz : 60;
    const double hPixels = std::floor(width / kCellGranularity) * kCellGranularity;
    const double vLines = height;
    const double vSync = vSyncWidth(width, height);

    // Takes the fixed 550 µs out of the frame and shares the rest among the visible and front
    // porch lines: 14.88 µs in the example.
    const double hPeriodUs = (1e6 / rate - kMinVSyncAndBackPorchUs) / (vLines + kMinVFrontPorch);
    // Whole lines covering at least 550 µs, here 37, but never fewer than sync plus the minimum
    // back porch.
    const double vSyncAndBackPorch =
        std::max(std::floor(kMinVSyncAndBackPorchUs / hPeriodUs) + 1, vSync + kMinVBackPorch);
    const double vTotal = vLines + vSyncAndBackPorch + kMinVFrontPorch;

    // The 20 percent floor takes over once a line exceeds about 33.3 µs.
    const double dutyCycle = std::max(kCPrime - kMPrime * hPeriodUs / 1000, 20.0);
    // Rounded down to 16 pixels, so each half is a whole number of cells.
    const double hBlank = std::floor(hPixels * dutyCycle / (100 - dutyCycle) / (2 * kCellGranularity))
        * 2 * kCellGranularity;
    const double hTotal = hPixels + hBlank;
    // Rounding down makes the example run at about 59.96 Hz.
    const double clockMHz = kClockStepMHz * std::floor(hTotal / hPeriodUs / kClockStepMHz);
    const double hSync = std::floor(kHSyncPercent / 100 * hTotal / kCellGranularity) * kCellGranularity;

    CvtTiming t;
    t.pixelClockHz = static_cast<std::uint64_t>(std::llround(clockMHz * 1e6));
    t.hDisplay = static_cast<std::uint32_t>(hPixels);
    // Sync ends at the middle of the blanking.
    t.hSyncEnd = static_cast<std::uint32_t>(hPixels + hBlank / 2);
    t.hSyncStart = static_cast<std::uint32_t>(t.hSyncEnd - hSync);
    t.hTotal = static_cast<std::uint32_t>(hTotal);
    t.vDisplay = height;
    t.vSyncStart = static_cast<std::uint32_t>(vLines + kMinVFrontPorch);
    t.vSyncEnd = static_cast<std::uint32_t>(t.vSyncStart + vSync);
    t.vTotal = static_cast<std::uint32_t>(vTotal);
    return t;
}

} // namespace display
