/*
 * Builds the shared profile and its scheme handler together when an accessor is first called, then
 * hands out the same pair to later callers.
 */
#include "flash/playerprofile.h"

#include "flash/playerschemehandler.h"
#include "flash/webenginesetup.h"
#include "html/offlineprofile.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace flash {
namespace {

struct Parts {
    QPointer<QWebEngineProfile> profile;
    QPointer<PlayerSchemeHandler> handler;
};

Parts& parts()
{
    static Parts p;
    // The QPointer turns null once the profile is destroyed, so a later call builds a new pair
    // instead of returning a dangling pointer.
    if (!p.profile) {
        prepareWebEngine();
        p.profile = html::makeOfflineProfile(
            {QString::fromLatin1(kPlayerScheme), QStringLiteral("data"), QStringLiteral("blob")},
            QCoreApplication::instance());
        p.handler = new PlayerSchemeHandler(p.profile);
        // Installing does not pass ownership, so the handler must live as long as the profile uses
        // it.
        p.profile->installUrlSchemeHandler(kPlayerScheme, p.handler);

        QWebEngineSettings* s = p.profile->settings();
        // Lets movies start by themselves, with no click on the page first.
        s->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
        s->setAttribute(QWebEngineSettings::ShowScrollBars, false);
        s->setAttribute(QWebEngineSettings::WebGLEnabled, true);
    }
    return p;
}

} // namespace

QWebEngineProfile* PlayerProfile::profile() { return parts().profile; }
PlayerSchemeHandler* PlayerProfile::schemeHandler() { return parts().handler; }
html::OfflineInterceptor* PlayerProfile::interceptor() { return html::offlineInterceptor(parts().profile); }

} // namespace flash
