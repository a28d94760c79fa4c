#pragma once
// The display-mode functions. Both work through one DisplayBackend, chosen at first use:
// XRandR on an X11 display, elsewhere (Wayland, offscreen) one that reports the screen and
// refuses every change.
#include "display/displaybackend.h"

#include <cstdint>
#include <memory>

using DWORD = std::uint32_t;
using LONG = std::int32_t;
using BOOL = int;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// A display mode record. Only the fields whose DM_ bit is set in dmFields are meant.
struct DEVMODEA
{
    DWORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

constexpr DWORD DM_BITSPERPEL = 0x40000;
constexpr DWORD DM_PELSWIDTH = 0x80000;
constexpr DWORD DM_PELSHEIGHT = 0x100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x400000;

constexpr DWORD ENUM_CURRENT_SETTINGS = static_cast<DWORD>(-1);
constexpr DWORD ENUM_REGISTRY_SETTINGS = static_cast<DWORD>(-2);

// Flags of ChangeDisplaySettingsA. 0 is a dynamic change, not stored.
constexpr DWORD CDS_UPDATEREGISTRY = 0x1; // change and store as the mode to go back to
constexpr DWORD CDS_FULLSCREEN = 0x4;     // temporary, the same as 0 here

constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_RESTART = 1;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;
constexpr LONG DISP_CHANGE_NOTUPDATED = -3;
constexpr LONG DISP_CHANGE_BADFLAGS = -4;
constexpr LONG DISP_CHANGE_BADPARAM = -5;

// Fills dmFields (DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY), the depth,
// the size and the refresh rate of the primary display (device NULL or ""): the current mode
// for ENUM_CURRENT_SETTINGS, the stored one for ENUM_REGISTRY_SETTINGS, else mode number modeNum
// of the display's list. dmSize is left as the caller set it. FALSE for another device, a mode
// number past the list, or a display that cannot be asked.
BOOL EnumDisplaySettingsA(const char* device, DWORD modeNum, DEVMODEA* devMode);

// Switches the primary display to the mode in devMode; a field not named in dmFields, or 0,
// keeps its current value. With CDS_UPDATEREGISTRY a successful change is also stored. NULL (with
// flags 0) goes back to the stored mode. Returns a DISP_CHANGE_ code: BADMODE for a mode the
// display does not have, FAILED where modes cannot be changed at all.
LONG ChangeDisplaySettingsA(DEVMODEA* devMode, DWORD flags);

namespace display {

// The backend in use; made by createDefaultDisplayBackend() at first use. UI thread only.
DisplayBackend& displayBackend();
// Puts another backend in place (tests); nullptr makes the next use choose the default again.
void setDisplayBackend(std::unique_ptr<DisplayBackend> backend);

} // namespace display
