#pragma once
#include "display/displaybackend.h"

#include <memory>

namespace display {

// XRandR when the program runs on X11 (the Qt platform is xcb; without a Qt GUI application,
// DISPLAY is set) and the server has RandR 1.2 or later; otherwise RefusingDisplayBackend.
std::unique_ptr<DisplayBackend> createDefaultDisplayBackend();

} // namespace display
