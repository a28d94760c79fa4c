#pragma once

namespace ui {

// Windows marked to stay on top (the characters, their balloons and tips) stay above the
// program's other windows also where no window manager keeps them there, as on a bare X
// server: whenever an ordinary top-level window is shown or activated, the marked ones are
// raised again, keeping their order among themselves. Installed once; later calls do nothing.
void KeepTopmostWindowsAbove();

// Raises every visible stay-on-top window now, bottom-most first.
void RaiseTopmostWindows();

} // namespace ui
