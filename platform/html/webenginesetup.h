#pragma once
// Process-wide settings the web engine reads when it starts; shared by every web view of the
// program (the page area and the movie control).
#include <sys/types.h>

namespace html {

// Chromium refuses to start its sandbox as root; only then is it switched off.
bool webEngineSandboxMustBeDisabled(uid_t effectiveUid);

// Sets QTWEBENGINE_DISABLE_SANDBOX=1 when the process runs as root, and touches nothing
// otherwise. Call it before the first web view or profile is made (the html library does so
// itself before main()).
void DisableWebEngineSandboxIfRoot();

} // namespace html
