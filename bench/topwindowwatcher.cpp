/*
 * Turns the raw XCB event stream into timed reports about top-level windows. The constructor
 * subscribes on the root window and looks up the atoms that the later queries, the title filter
 * and the close request rely on. next() pulls raw events and passes them to translate(), which
 * returns a report or nothing. Titles and types are fetched by separate round trips, so they show
 * the window as it is when asked, not when the event happened. Those queries and askToClose() need
 * a live connection, so check isConnected() first.
 */
#include "topwindowwatcher.h"

#include <poll.h>
#include <time.h>

#include <cstdlib>
#include <cstring>

double TopWindowWatcher::nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

TopWindowWatcher::TopWindowWatcher()
{
    // xcb_connect returns an object even on failure, so the error is asked for separately and the
    // object still has to be released; m_connection then stays null.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, m_root, XCB_CW_EVENT_MASK, &mask);
    m_netWmName = atom("_NET_WM_NAME");
    m_utf8String = atom("UTF8_STRING");
    m_netWmWindowType = atom("_NET_WM_WINDOW_TYPE");
    m_wmProtocols = atom("WM_PROTOCOLS");
    m_wmDeleteWindow = atom("WM_DELETE_WINDOW");
    xcb_flush(c);
}

TopWindowWatcher::~TopWindowWatcher()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

xcb_atom_t TopWindowWatcher::atom(const char* name)
{
    // The 0 makes the server create an atom that does not exist yet, so later comparisons hold
    // even if no other client has used the name.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return a;
}

std::string TopWindowWatcher::atomName(xcb_atom_t a)
{
    xcb_get_atom_name_reply_t* reply = xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, a), nullptr);
    std::string name;
    if (reply)
        name.assign(xcb_get_atom_name_name(reply), size_t(xcb_get_atom_name_name_length(reply)));
    std::free(reply);
    return name;
}

std::string TopWindowWatcher::titleOf(xcb_window_t window)
{
    // The UTF-8 title wins; a missing property, another type or a vanished window leaves the
    // string empty and the older WM_NAME is tried. The length 1024 counts 4-byte units, so up to
    // 4096 bytes are read.
    for (auto [property, type] : {std::pair{m_netWmName, m_utf8String}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME),
                                                                                  xcb_atom_t(XCB_ATOM_STRING)}}) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1024), nullptr);
        std::string title;
        if (reply && reply->format == 8)
            title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        if (!title.empty())
            return title;
    }
    return {};
}

std::string TopWindowWatcher::typeOf(xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, m_netWmWindowType, XCB_ATOM_ATOM, 0, 16), nullptr);
    xcb_atom_t first = XCB_ATOM_NONE;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        first = *static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return first == XCB_ATOM_NONE ? std::string() : atomName(first);
}

void TopWindowWatcher::askToClose(xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = m_wmProtocols;
    message.data.data32[0] = m_wmDeleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers the message to the client that created the
    // window.
    xcb_send_event(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(m_connection);
}

std::optional<TopWindowEvent> TopWindowWatcher::translate(xcb_generic_event_t* event, double ms)
{
    // The top bit only marks events sent by another client. Errors have type 0 and end in the
    // default branch, such as when a window vanished before its subscription.
    switch (event->response_type & 0x7f) {
    case XCB_CREATE_NOTIFY: {
        // Its title changes are wanted too.
        auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_connection, e->window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        return std::nullopt;
    }
    case XCB_MAP_NOTIFY: {
        auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event);
        TopWindowEvent out{TopWindowEvent::Kind::Mapped, e->window, ms};
        // A map event carries no geometry, so it is queried; if the window is already gone, the
        // zeros stay.
        xcb_get_geometry_reply_t* g =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, e->window), nullptr);
        if (g) {
            out.x = g->x;
            out.y = g->y;
            out.width = g->width;
            out.height = g->height;
        }
        std::free(g);
        return out;
    }
    case XCB_CONFIGURE_NOTIFY: {
        auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
        if (e->event != m_root)
            return std::nullopt;
        // Resizing and restacking arrive here too, so a Moved event may repeat the old position
        // and callers must compare.
        return TopWindowEvent{TopWindowEvent::Kind::Moved, e->window, ms, e->x, e->y, e->width, e->height};
    }
    case XCB_PROPERTY_NOTIFY: {
        auto* e = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (e->atom != m_netWmName && e->atom != XCB_ATOM_WM_NAME)
            return std::nullopt;
        return TopWindowEvent{TopWindowEvent::Kind::Retitled, e->window, ms};
    }
    default:
        return std::nullopt;
    }
}

std::optional<TopWindowEvent> TopWindowWatcher::next(int timeoutMs)
{
    if (!m_connection)
        return std::nullopt;
    // A fixed deadline keeps ignored events from prolonging the wait.
    const double until = nowMs() + timeoutMs;
    for (;;) {
        // Waiting for a reply can already have moved events into XCB's own queue, where poll()
        // would not notice them, so the queue is emptied before sleeping.
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            const std::optional<TopWindowEvent> out = translate(event, nowMs());
            std::free(event);
            if (out)
                return out;
        }
        const double left = until - nowMs();
        if (left <= 0)
            return std::nullopt;
        pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        ::poll(&fd, 1, int(left) + 1);
    }
}

void TopWindowWatcher::drain()
{
    while (next(0)) {
    }
}
