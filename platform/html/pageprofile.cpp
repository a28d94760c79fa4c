/*
 * Hands out one shared profile, with its scheme handler installed before anyone gets it.
 */
#include "pageprofile.h"

#include "offlineprofile.h"
#include "resourceschemehandler.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>

namespace html {

QWebEngineProfile* pageProfile()
{
    // Turns null when the profile is deleted with its application object, so a later call makes a
    // new one.
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = makeOfflineProfile({QString::fromLatin1(kResourceScheme)}, QCoreApplication::instance());
        profile->installUrlSchemeHandler(kResourceScheme, new ResourceSchemeHandler(profile));
    }
    return profile;
}

} // namespace html
