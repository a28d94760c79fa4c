#include "display/defaultdisplaybackend.h"

#include "display/refusingdisplaybackend.h"
#include "display/xrandrdisplaybackend.h"

#include <QGuiApplication>

namespace display {

namespace {

bool onX11()
{
    // Qt decides where the windows go; only without a GUI application does DISPLAY say it.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QGuiApplication::platformName() == QLatin1String("xcb");
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

} // namespace

std::unique_ptr<DisplayBackend> createDefaultDisplayBackend()
{
    if (onX11()) {
        if (std::unique_ptr<XRandrDisplayBackend> xrandr = XRandrDisplayBackend::open())
            return xrandr;
    }
    return std::make_unique<RefusingDisplayBackend>();
}

} // namespace display
