#pragma once
// Internal to the XRandR backend: brings in Xlib and its macros.
#include <X11/Xlib.h>

namespace display {

// Catches the X errors of one connection while it lives: Xlib's default would end the program
// over a request the server refused. The handler in place before (Qt's, say) still gets the
// errors of other connections.
class XErrorTrap
{
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; tells whether any of them
    // failed since the last call.
    bool errorOccurred();

private:
    static int handle(Display* display, XErrorEvent* event);

    Display* m_display;
    XErrorHandler m_previous = nullptr;
    XErrorTrap* m_outer;
    bool m_failed = false;
};

} // namespace display
