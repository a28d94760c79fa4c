#pragma once
// The web engine profile every movie control shares: an offline profile serving the player's
// scheme; only that scheme and the page's in-memory data (data:, blob:) get through.
class QWebEngineProfile;

namespace html {
class OfflineInterceptor;
}

namespace flash {

class PlayerSchemeHandler;

class PlayerProfile
{
public:
    // Made on first use and owned by the application object.
    static QWebEngineProfile* profile();
    static PlayerSchemeHandler* schemeHandler();
    static html::OfflineInterceptor* interceptor();
};

} // namespace flash
