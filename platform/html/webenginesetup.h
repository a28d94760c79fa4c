#pragma once
// Process-wide set-up of the web engine, shared by every web view of the program (the page area
// and the movie control): what Chromium reads from the environment when it starts, and the URL
// schemes the program serves itself.
#include <sys/types.h>

class QWebEngineUrlScheme;

namespace html {

// Chromium refuses to start its sandbox as root; only then is it switched off.
bool webEngineSandboxMustBeDisabled(uid_t effectiveUid);

// Without a GPU (Qt's offscreen platform, a virtual X server) Chromium's GPU process only adds
// failures; software compositing draws the same pictures. KORVELLO_WEBENGINE_GPU=0 or 1 decides
// instead.
bool webEngineSoftwareRenderingWanted();

// Switches the sandbox off when running as root, asks for software rendering where it is wanted
// and, before the application object exists, lets the web engine share OpenGL contexts. Best
// called before the QApplication is made; any time before the first web engine object is still
// in time for the rest. Safe to call again.
void prepareWebEngineProcess();

// Registers a scheme of the program's own with the web engine, once; a second registration of
// the same name is left out. Must happen before the first profile is made.
void registerUrlScheme(const QWebEngineUrlScheme& scheme);

} // namespace html
