#pragma once
// Watches the top-level windows of an X server from outside, the way a person at the screen
// sees them: which window is created, mapped (shown), moved and retitled, and when, to the
// millisecond on the monotonic clock. Without a window manager the top-level windows are the
// root window's children, so one subscription on the root window sees them all.
#include <xcb/xcb.h>

#include <optional>
#include <string>

struct TopWindowEvent {
    enum class Kind { Mapped, Moved, Retitled };
    Kind kind;
    xcb_window_t window = 0;
    double ms = 0;      // CLOCK_MONOTONIC when the event was read
    int x = 0, y = 0, width = 0, height = 0;   // Mapped and Moved
};

class TopWindowWatcher {
public:
    TopWindowWatcher();
    ~TopWindowWatcher();
    TopWindowWatcher(const TopWindowWatcher&) = delete;
    TopWindowWatcher& operator=(const TopWindowWatcher&) = delete;

    bool isConnected() const { return m_connection != nullptr; }

    // The next event, waiting at most timeoutMs; none when the time is up.
    std::optional<TopWindowEvent> next(int timeoutMs);
    // Drops what has come so far (the last program's windows going away).
    void drain();

    std::string titleOf(xcb_window_t window);
    // The window's _NET_WM_WINDOW_TYPE, as an atom name ("_NET_WM_WINDOW_TYPE_TOOLTIP").
    std::string typeOf(xcb_window_t window);
    // Asks the window to close, as the close button of a window manager does.
    void askToClose(xcb_window_t window);

    static double nowMs();

private:
    xcb_atom_t atom(const char* name);
    std::string atomName(xcb_atom_t atom);
    std::optional<TopWindowEvent> translate(xcb_generic_event_t* event, double ms);

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_netWmName = 0;
    xcb_atom_t m_utf8String = 0;
    xcb_atom_t m_netWmWindowType = 0;
    xcb_atom_t m_wmProtocols = 0;
    xcb_atom_t m_wmDeleteWindow = 0;
};
