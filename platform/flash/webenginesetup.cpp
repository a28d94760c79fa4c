#include "flash/webenginesetup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWebEngineUrlScheme>

#include <unistd.h>

namespace flash {
namespace {

void addChromiumFlag(const QByteArray& flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

// Without a GPU (Qt's offscreen platform, a virtual X server) Chromium's GPU process only adds
// failures; software compositing draws the same pictures.
bool wantsSoftwareRendering()
{
    if (qEnvironmentVariableIsSet("KORVELLO_FLASH_GPU"))
        return qEnvironmentVariableIntValue("KORVELLO_FLASH_GPU") == 0;
    const QString platform = QCoreApplication::instance() ? QGuiApplication::platformName()
                                                          : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal")))
        return true;
    return qEnvironmentVariable("XDG_SESSION_TYPE").isEmpty() && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

} // namespace

void prepareWebEngine()
{
    static bool schemeRegistered = false;
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (wantsSoftwareRendering())
        addChromiumFlag("--disable-gpu");

    if (!schemeRegistered) {
        QWebEngineUrlScheme scheme(kPlayerScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme
                        | QWebEngineUrlScheme::LocalAccessAllowed | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
        schemeRegistered = true;
    }
}

} // namespace flash
