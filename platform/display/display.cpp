/*
 * Translates between DEVMODEA records and the DisplayMode values of one process-wide backend,
 * which both functions fetch through displayBackend(). Enumeration picks a mode by number and
 * copies it into the caller's record. A change builds a request from the named fields, hands it to
 * setMode and, if the caller wants it stored, stores what the display then shows.
 */
#include "display/display.h"

#include "display/defaultdisplaybackend.h"

namespace display {

namespace {

std::unique_ptr<DisplayBackend>& backendSlot()
{
    static std::unique_ptr<DisplayBackend> backend;
    return backend;
}

} // namespace

DisplayBackend& displayBackend()
{
    std::unique_ptr<DisplayBackend>& backend = backendSlot();
    if (!backend)
        backend = createDefaultDisplayBackend();
    return *backend;
}

// Destroys the backend in place, so a reference obtained earlier from displayBackend() must not be
// used after this.
void setDisplayBackend(std::unique_ptr<DisplayBackend> backend)
{
    backendSlot() = std::move(backend);
}

} // namespace display

BOOL EnumDisplaySettingsA(const char* device, DWORD modeNum, DEVMODEA* devMode)
{
    if (!devMode || (device && *device))
        return FALSE;

    display::DisplayBackend& backend = display::displayBackend();
    std::optional<display::DisplayMode> mode;
    // The two special numbers are 0xFFFFFFFF and 0xFFFFFFFE, so they are picked out before modeNum
    // serves as an index.
    if (modeNum == ENUM_CURRENT_SETTINGS) {
        mode = backend.currentMode();
    } else if (modeNum == ENUM_REGISTRY_SETTINGS) {
        mode = backend.storedMode();
    } else {
        const std::vector<display::DisplayMode> list = backend.modes();
        if (modeNum < list.size())
            mode = list[modeNum];
    }
    if (!mode)
        return FALSE;

    devMode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    devMode->dmBitsPerPel = mode->bitsPerPel;
    devMode->dmPelsWidth = mode->width;
    devMode->dmPelsHeight = mode->height;
    devMode->dmDisplayFrequency = mode->frequency;
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* devMode, DWORD flags)
{
    display::DisplayBackend& backend = display::displayBackend();
    if (!devMode)
        return flags == 0 ? backend.restoreStoredMode() : DISP_CHANGE_BADPARAM;

    const DWORD known = CDS_UPDATEREGISTRY | CDS_FULLSCREEN;
    // Besides unknown bits, the two known flags together (1 | 4 = 5) are refused.
    if ((flags & ~known) != 0 || flags == known)
        return DISP_CHANGE_BADFLAGS;

    display::DisplayMode wanted;
    if (devMode->dmFields & DM_PELSWIDTH)
        wanted.width = devMode->dmPelsWidth;
    if (devMode->dmFields & DM_PELSHEIGHT)
        wanted.height = devMode->dmPelsHeight;
    if (devMode->dmFields & DM_BITSPERPEL)
        wanted.bitsPerPel = devMode->dmBitsPerPel;
    if (devMode->dmFields & DM_DISPLAYFREQUENCY)
        wanted.frequency = devMode->dmDisplayFrequency;

    const LONG result = backend.setMode(wanted);
    if (result == DISP_CHANGE_SUCCESSFUL && (flags & CDS_UPDATEREGISTRY)) {
        // Stores the mode read back, not the request: a zero field in a stored mode would mean
        // "keep the current value" when it is restored.
        if (const std::optional<display::DisplayMode> now = backend.currentMode())
            backend.storeMode(*now);
    }
    return result;
}
