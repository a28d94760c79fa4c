#include "flash/playerprofile.h"

#include "flash/localonlyinterceptor.h"
#include "flash/playerschemehandler.h"
#include "flash/webenginesetup.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace flash {
namespace {

struct Parts {
    QPointer<QWebEngineProfile> profile;
    QPointer<PlayerSchemeHandler> handler;
    QPointer<LocalOnlyInterceptor> interceptor;
};

Parts& parts()
{
    static Parts p;
    if (!p.profile) {
        prepareWebEngine();
        // No storage name: an off-the-record profile that keeps nothing on disk.
        p.profile = new QWebEngineProfile(QCoreApplication::instance());
        p.profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p.profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p.handler = new PlayerSchemeHandler(p.profile);
        p.profile->installUrlSchemeHandler(kPlayerScheme, p.handler);
        p.interceptor = new LocalOnlyInterceptor(p.profile);
        p.profile->setUrlRequestInterceptor(p.interceptor);

        QWebEngineSettings* s = p.profile->settings();
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        s->setAttribute(QWebEngineSettings::WebGLEnabled, true);
    }
    return p;
}

} // namespace

QWebEngineProfile* PlayerProfile::profile() { return parts().profile; }
PlayerSchemeHandler* PlayerProfile::schemeHandler() { return parts().handler; }
LocalOnlyInterceptor* PlayerProfile::interceptor() { return parts().interceptor; }

} // namespace flash
