#pragma once
#include "display/displaybackend.h"

namespace display {

// For displays whose mode a program cannot set (Wayland, offscreen): reports the primary screen
// (1024 x 768 when there is none) and refuses every change with DISP_CHANGE_FAILED. Asking for
// the mode it already has is no change and succeeds.
class RefusingDisplayBackend : public DisplayBackend
{
public:
    RefusingDisplayBackend();

    std::optional<DisplayMode> currentMode() override;
    std::vector<DisplayMode> modes() override;
    std::int32_t setMode(const DisplayMode& wanted) override;
};

} // namespace display
