/*
 * Answers from Qt's primary screen, read afresh on each call, while m_storedMode keeps what was
 * found at construction. The inherited restore goes through setMode here, so it succeeds only
 * while the screen still matches that stored mode.
 */
#include "display/refusingdisplaybackend.h"

#include "display/display.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace display {

namespace {

DisplayMode screenMode()
{
    DisplayMode mode{1024, 768, 32, 60};
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return mode;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return mode;
    // Device pixels, as a display mode counts them.
    const qreal ratio = screen->devicePixelRatio();
    // QScreen::size() is in device-independent pixels: a width of 1280 at a ratio of 1.5 gives
    // 1920.
    mode.width = static_cast<std::uint32_t>(std::lround(screen->size().width() * ratio));
    mode.height = static_cast<std::uint32_t>(std::lround(screen->size().height() * ratio));
    mode.bitsPerPel = static_cast<std::uint32_t>(screen->depth());
    mode.frequency = static_cast<std::uint32_t>(std::lround(screen->refreshRate()));
    return mode;
}

} // namespace

RefusingDisplayBackend::RefusingDisplayBackend()
{
    m_storedMode = screenMode();
}

std::optional<DisplayMode> RefusingDisplayBackend::currentMode()
{
    return screenMode();
}

std::vector<DisplayMode> RefusingDisplayBackend::modes()
{
    return {screenMode()};
}

std::int32_t RefusingDisplayBackend::setMode(const DisplayMode& wanted)
{
    // Nothing is switched here; the request is only compared with the screen. A zero field matches
    // any value, so an all-zero request succeeds.
    const DisplayMode now = screenMode();
    const bool same = (wanted.width == 0 || wanted.width == now.width)
        && (wanted.height == 0 || wanted.height == now.height)
        && (wanted.bitsPerPel == 0 || wanted.bitsPerPel == now.bitsPerPel)
        && (wanted.frequency == 0 || wanted.frequency == now.frequency);
    return same ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
}

} // namespace display
