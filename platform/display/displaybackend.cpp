/*
 * Keeps the stored mode in a member and restores it through the virtual storedMode() and
 * setMode(), so overrides take part.
 */
#include "display/displaybackend.h"

namespace display {

DisplayBackend::~DisplayBackend() = default;

DisplayMode DisplayBackend::storedMode()
{
    return m_storedMode;
}

void DisplayBackend::storeMode(const DisplayMode& mode)
{
    m_storedMode = mode;
}

std::int32_t DisplayBackend::restoreStoredMode()
{
    return setMode(storedMode());
}

} // namespace display
