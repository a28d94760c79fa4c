#pragma once
// The web profile of the program's pages: kept in memory only, no cache, no network, the
// "res" scheme served from the resources.
class QWebEngineProfile;

namespace html {

// Made on first use, owned by the application object.
QWebEngineProfile* pageProfile();

} // namespace html
