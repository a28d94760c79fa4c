#pragma once
#include "display/displaymode.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace display {

// What the display functions need of a display. Results of setMode and restoreStoredMode are
// DISP_CHANGE_ codes.
class DisplayBackend
{
public:
    virtual ~DisplayBackend();

    // The mode shown now; nothing when the display cannot be asked.
    virtual std::optional<DisplayMode> currentMode() = 0;
    // The modes the display lists, each once.
    virtual std::vector<DisplayMode> modes() = 0;
    // Switches to `wanted`; a zero field keeps its current value.
    virtual std::int32_t setMode(const DisplayMode& wanted) = 0;

    // The mode kept "in the registry", which a restore goes back to. Each backend starts with
    // the mode found when it was made; only a stored change replaces it.
    virtual DisplayMode storedMode();
    virtual void storeMode(const DisplayMode& mode);
    virtual std::int32_t restoreStoredMode();

protected:
    DisplayMode m_storedMode;
};

} // namespace display
