/*
 * Runs the shared process set-up first, then registers the player's own scheme through the same
 * html helper.
 */
#include "flash/webenginesetup.h"

#include "html/webenginesetup.h"

#include <QWebEngineUrlScheme>

namespace flash {

void prepareWebEngine()
{
    html::prepareWebEngineProcess();

    QWebEngineUrlScheme scheme(kPlayerScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
                    | QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
    html::registerUrlScheme(scheme);
}

} // namespace flash
