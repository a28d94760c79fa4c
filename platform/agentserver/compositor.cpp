/*
 * Chooses by the name of the Qt platform plugin whether windows can blend: xcb asks the X server
 * who owns a selection, names starting with wayland count as composited, and the rest do not.
 */
#include "compositor.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>
#include <string>

namespace agentserver {

namespace {

// On X11 a compositing manager owns the selection _NET_WM_CM_S<screen number>.
bool x11CompositorRuns()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    const std::string name = "_NET_WM_CM_S0";
    // The 1 means only if it exists: a name that no client has interned yields XCB_ATOM_NONE, and
    // the owner is then not asked for.
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, name.size(), name.c_str()), nullptr);
    if (!atom)
        return false;
    bool owned = false;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        // A failed request gives a null reply, which counts as no owner; free() accepts that null.
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
    }
    std::free(atom);
    return owned;
}

} // namespace

bool Compositor::isActive()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return x11CompositorRuns();
    // Wayland always composites; the offscreen and minimal platforms keep windows apart anyway.
    return platform.startsWith(QLatin1String("wayland"));
}

} // namespace agentserver
