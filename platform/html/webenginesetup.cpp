#include "webenginesetup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineUrlScheme>

#include <unistd.h>

namespace html {
namespace {

// Adds one switch to the flags Chromium reads at its start, unless it is there already.
void addChromiumFlag(const QByteArray& flag)
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + flag);
}

} // namespace

bool webEngineSandboxMustBeDisabled(uid_t effectiveUid)
{
    return effectiveUid == 0;
}

bool webEngineSoftwareRenderingWanted()
{
    if (qEnvironmentVariableIsSet("KORVELLO_WEBENGINE_GPU"))
        return qEnvironmentVariableIntValue("KORVELLO_WEBENGINE_GPU") == 0;
    const QString platform = QCoreApplication::instance() ? QGuiApplication::platformName()
                                                          : qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal")))
        return true;
    return qEnvironmentVariable("XDG_SESSION_TYPE").isEmpty() && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

void prepareWebEngineProcess()
{
    if (!QCoreApplication::instance())
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (webEngineSandboxMustBeDisabled(::geteuid()))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    if (webEngineSoftwareRenderingWanted()) {
        addChromiumFlag(QByteArrayLiteral("--disable-gpu"));
        // Web views are drawn through Qt Quick; without a GPU its OpenGL path only emulates in
        // software what its own software renderer does directly, at several times the cost.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
}

void registerUrlScheme(const QWebEngineUrlScheme& scheme)
{
    if (QWebEngineUrlScheme::schemeByName(scheme.name()).name() == scheme.name())
        return;
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace html
