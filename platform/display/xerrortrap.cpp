#include "display/xerrortrap.h"

namespace display {

namespace {

XErrorTrap* g_active = nullptr;

} // namespace

XErrorTrap::XErrorTrap(Display* display) : m_display(display), m_outer(g_active)
{
    XSync(m_display, False); // earlier errors are not ours
    m_previous = XSetErrorHandler(&XErrorTrap::handle);
    g_active = this;
}

XErrorTrap::~XErrorTrap()
{
    XSync(m_display, False);
    g_active = m_outer;
    XSetErrorHandler(m_previous);
}

bool XErrorTrap::errorOccurred()
{
    XSync(m_display, False);
    const bool failed = m_failed;
    m_failed = false;
    return failed;
}

int XErrorTrap::handle(Display* display, XErrorEvent* event)
{
    for (XErrorTrap* trap = g_active; trap; trap = trap->m_outer) {
        if (trap->m_display == display) {
            trap->m_failed = true;
            return 0;
        }
    }
    // Not one of ours: the handler that was in place before the outermost trap decides.
    XErrorTrap* outermost = g_active;
    while (outermost && outermost->m_outer)
        outermost = outermost->m_outer;
    return outermost && outermost->m_previous ? outermost->m_previous(display, event) : 0;
}

} // namespace display
