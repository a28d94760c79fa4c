#pragma once
// Set-up of the web engine for the movie player: the process-wide part every web view shares,
// and the player's own URL scheme.

namespace flash {

// The URL scheme of the player's page, its scripts and the movies it is given.
inline constexpr const char* kPlayerScheme = "korvello-flash";

// Best called in main() before the QApplication exists (the web engine shares OpenGL contexts
// only then); the player calls it again before it makes its first web engine object, which is
// still in time for the rest (see html::prepareWebEngineProcess) and for the player's scheme.
// Safe to call again.
void prepareWebEngine();

} // namespace flash
