#pragma once
// Process-wide set-up of the web engine that hosts the movie player.

namespace flash {

// The URL scheme of the player's page, its scripts and the movies it is given.
inline constexpr const char* kPlayerScheme = "korvello-flash";

// Best called in main() before the QApplication exists (it shares the OpenGL contexts then);
// the player calls it again before it creates its first web engine object, which is still in
// time for the rest: the scheme, Chromium's sandbox (off only when running as root, where it
// refuses to start) and software rendering where no GPU can be used. Safe to call again.
void prepareWebEngine();

} // namespace flash
