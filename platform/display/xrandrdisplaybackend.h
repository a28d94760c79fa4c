#pragma once
#include "display/displaybackend.h"

#include <memory>
#include <string>

struct _XDisplay;

namespace display {

// The modes of an X server's display through RandR 1.2: those of the primary output, or of the
// first connected one when none is primary. A size the output does not list is added as a CVT mode
// only on an output without EDID, a virtual one such as the dummy driver's: a real monitor keeps
// to the modes it reports, so it is never sent a signal it cannot show.
// The stored mode starts as the mode found when the backend is opened.
class XRandrDisplayBackend : public DisplayBackend
{
public:
    // Connects to `displayName` (NULL: $DISPLAY). nullptr when the server cannot be reached,
    // lacks RandR 1.2 or has no connected output.
    static std::unique_ptr<XRandrDisplayBackend> open(const char* displayName = nullptr);
    ~XRandrDisplayBackend() override;
    XRandrDisplayBackend(const XRandrDisplayBackend&) = delete;
    XRandrDisplayBackend& operator=(const XRandrDisplayBackend&) = delete;

    std::optional<DisplayMode> currentMode() override;
    std::vector<DisplayMode> modes() override;
    std::int32_t setMode(const DisplayMode& wanted) override;

    // The output whose mode is shown and changed ("DUMMY0", "HDMI-1"); "" when none is connected.
    std::string outputName();

private:
    XRandrDisplayBackend(_XDisplay* display, bool randr13);

    _XDisplay* m_display;
    unsigned long m_root;
    bool m_randr13; // primary outputs, and resources without a new probe
    std::uint32_t m_bitsPerPixel;
    double m_dotsPerMm;
};

} // namespace display
