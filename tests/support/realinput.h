#pragma once
// The real pointer and keyboard, through the X server (xdotool), and the close request a window
// manager sends when the close button of a window's frame is pressed. Each call blocks until the
// X server has the input; any thread may call them.
#include <QPoint>
#include <QString>

namespace realinput {

// Whether xdotool is installed.
bool available();
// Moves the pointer to the screen point and clicks the left button.
bool click(QPoint global);
// Presses and releases one key, named as X names it ("Escape", "Return").
bool key(const QString& keysym);
// Sends WM_DELETE_WINDOW to the X window, as a window manager does; the toolkit turns it into a
// close event. Works on a bare X server too, where no window manager could send it.
bool requestClose(quintptr xWindow);

} // namespace realinput
