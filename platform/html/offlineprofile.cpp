/*
 * Makes web profiles that leave nothing on disk and hands back the request blocker built into
 * them. The two functions depend on each other through ownership: the blocker is a direct child of
 * its profile.
 */
#include "offlineprofile.h"

#include "offlineinterceptor.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace html {

QWebEngineProfile* makeOfflineProfile(const QSet<QString>& allowedSchemes, QObject* parent)
{
    auto profile = new QWebEngineProfile(parent);  // no storage name: off the record
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setSpellCheckEnabled(false);
    // Being the profile's child, the blocker lives as long as the profile, and offlineInterceptor
    // can find it without a separate record.
    profile->setUrlRequestInterceptor(new OfflineInterceptor(allowedSchemes, profile));

    // These are the defaults for pages made with this profile.
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    return profile;
}

OfflineInterceptor* offlineInterceptor(const QWebEngineProfile* profile)
{
    // Null for a null profile, and for one that has no such blocker among its direct children.
    return profile ? profile->findChild<OfflineInterceptor*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace html
