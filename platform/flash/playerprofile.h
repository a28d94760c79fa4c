#pragma once
// The web engine profile every movie control shares: in memory only, serving the player's
// scheme, with every other request blocked.
class QWebEngineProfile;

namespace flash {

class LocalOnlyInterceptor;
class PlayerSchemeHandler;

class PlayerProfile
{
public:
    // Made on first use and owned by the application object.
    static QWebEngineProfile* profile();
    static PlayerSchemeHandler* schemeHandler();
    static LocalOnlyInterceptor* interceptor();
};

} // namespace flash
