/*
 * Produces input from outside the toolkit, so that it arrives through the X server like a user's.
 * Clicks and keys each run one xdotool process to its end, while a close request is built by hand
 * and sent over a short-lived xcb connection. Failures are reported as false.
 */
#include "realinput.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace realinput {

namespace {

QString xdotool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdotool"));
}

// False when xdotool is missing, cannot start, takes longer than 20 seconds, crashes or exits with
// a code other than 0.
bool runXdotool(const QStringList& arguments)
{
    const QString program = xdotool();
    if (program.isEmpty())
        return false;
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // The 0 asks the server to create the atom if it does not exist yet. The reply is allocated by
    // xcb and has to be freed here.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

} // namespace

bool available()
{
    return !xdotool().isEmpty();
}

bool click(QPoint global)
{
    // The short pause lets the pointer's arrival reach the window before the press does.
    return runXdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                       QStringLiteral("sleep"), QStringLiteral("0.1"), QStringLiteral("click"),
                       QStringLiteral("1")});
}

bool key(const QString& keysym)
{
    return runXdotool({QStringLiteral("key"), keysym});
}

bool requestClose(quintptr xWindow)
{
    // A connection of its own, as the window manager is a client of its own.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect reports failure through an error state on the connection it returns, and such a
    // connection still has to be disconnected.
    if (!connection || xcb_connection_has_error(connection)) {
        if (connection)
            xcb_disconnect(connection);
        return false;
    }
    const xcb_atom_t protocols = internAtom(connection, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = internAtom(connection, "WM_DELETE_WINDOW");
    bool sent = false;
    if (protocols != XCB_ATOM_NONE && deleteWindow != XCB_ATOM_NONE) {
        xcb_client_message_event_t event;
        // The event is sent as raw bytes, so the unused fields must not hold leftovers from the
        // stack.
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(xWindow);
        // By the window manager conventions the message type is WM_PROTOCOLS, and the first data
        // item names the protocol meant, followed by a timestamp.
        event.type = protocols;
        event.data.data32[0] = deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        // No event mask: the event goes to the client that made the window.
        const xcb_void_cookie_t cookie = xcb_send_event_checked(
            connection, 0, xcb_window_t(xWindow), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        // Waits for the server's verdict, so the event has been processed before the connection
        // closes, and a window that does not exist shows up as an error.
        xcb_generic_error_t* error = xcb_request_check(connection, cookie);
        sent = !error;
        std::free(error);
    }
    xcb_disconnect(connection);
    return sent;
}

} // namespace realinput
