/*
 * Reads and changes display modes through XRandR on a connection the backend owns. The public
 * operations set an XErrorTrap, fetch the screen resources and let findTarget choose one output.
 * setMode then finds a mode of the wanted size, or creates one on an output without EDID, and
 * switchCrtc shows it and resizes the screen. Callers see sizes as they appear on the screen, so
 * width and height are swapped against the server's modes when the picture is turned sideways. X
 * errors arrive asynchronously, so results count only after trap.errorOccurred() has synchronised
 * with the server.
 */
#include "display/xrandrdisplaybackend.h"

#include "display/cvttiming.h"
#include "display/display.h"
#include "display/xerrortrap.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>

namespace display {

namespace {

// These deleters hand Xrandr's structures back to its own free functions. unique_ptr skips the
// deleter for null, so a failed query can be wrapped as it is.
struct ResourcesDeleter
{
    void operator()(XRRScreenResources* r) const { XRRFreeScreenResources(r); }
};
struct OutputInfoDeleter
{
    void operator()(XRROutputInfo* o) const { XRRFreeOutputInfo(o); }
};
struct CrtcInfoDeleter
{
    void operator()(XRRCrtcInfo* c) const { XRRFreeCrtcInfo(c); }
};
using Resources = std::unique_ptr<XRRScreenResources, ResourcesDeleter>;
using OutputInfo = std::unique_ptr<XRROutputInfo, OutputInfoDeleter>;
using CrtcInfo = std::unique_ptr<XRRCrtcInfo, CrtcInfoDeleter>;

// The output a mode change is for, with what the server says of it.
struct Target
{
    RROutput output = 0;
    OutputInfo info;
    CrtcInfo crtc; // empty when the output shows nothing
};

// The result points into `res` and is valid only as long as `res` is. Null when the list has no
// mode with that id.
const XRRModeInfo* findModeInfo(const XRRScreenResources* res, RRMode id)
{
    for (int i = 0; i < res->nmode; ++i) {
        if (res->modes[i].id == id)
            return &res->modes[i];
    }
    return nullptr;
}

// Dot clock divided by the pixels of a whole frame, blanking included: 148500000 / (2200 x 1125) =
// 60. Double scan sends each line twice; interlacing sends half the lines per field. Rounding to
// whole Hz makes 59.94 and 60 the same rate.
std::uint32_t refreshRate(const XRRModeInfo& mode)
{
    double lines = mode.vTotal;
    if (mode.modeFlags & RR_DoubleScan)
        lines *= 2;
    if (mode.modeFlags & RR_Interlace)
        lines /= 2;
    if (mode.dotClock == 0 || mode.hTotal == 0 || lines <= 0)
        return 0; // Xvfb's modes have no timings
    return static_cast<std::uint32_t>(std::lround(mode.dotClock / (mode.hTotal * lines)));
}

// Half a turn keeps width and height in place, so it does not count. No CRTC counts as upright.
bool turnedSideways(const XRRCrtcInfo* crtc)
{
    return crtc && (crtc->rotation & (RR_Rotate_90 | RR_Rotate_270));
}

// An EDID property is how a real monitor is told from a virtual output; addMode creates modes only
// where there is none.
bool hasEdid(Display* display, RROutput output)
{
    int count = 0;
    Atom* properties = XRRListOutputProperties(display, output, &count);
    bool found = false;
    for (int i = 0; i < count && !found; ++i) {
        char* name = XGetAtomName(display, properties[i]);
        found = name && (std::string(name) == "EDID" || std::string(name) == "EDID_DATA");
        XFree(name);
    }
    XFree(properties);
    return found;
}

// A mode of the output with that size: the one at `rate` when a rate is asked for, else the one
// at the current rate, else the first the output lists.
RRMode findMode(const XRRScreenResources* res, const XRROutputInfo* output, std::uint32_t width,
                std::uint32_t height, std::uint32_t rate, std::uint32_t currentRate)
{
    RRMode first = 0;
    for (int i = 0; i < output->nmode; ++i) {
        const XRRModeInfo* mode = findModeInfo(res, output->modes[i]);
        if (!mode || mode->width != width || mode->height != height || (mode->modeFlags & RR_Interlace))
            continue;
        const std::uint32_t modeRate = refreshRate(*mode);
        // A rate that was asked for must match exactly: `first` stays 0 on this path, so a miss
        // returns 0. With 85 and 60 Hz listed and 85 current, a request for 75 finds nothing, and
        // one without a rate gets 85.
        if (rate != 0) {
            if (modeRate == rate)
                return mode->id;
            continue;
        }
        if (modeRate == currentRate)
            return mode->id;
        if (!first)
            first = mode->id;
    }
    return first;
}

Resources screenResources(Display* display, Window root, bool current)
{
    // The "current" request does not make the server probe the monitors again (RandR 1.3).
    return Resources(current ? XRRGetScreenResourcesCurrent(display, root)
                             : XRRGetScreenResources(display, root));
}

// The primary output when it is connected, else the first connected output that shows
// something, else the first connected one.
Target findTarget(Display* display, Window root, XRRScreenResources* res, bool hasPrimary)
{
    std::vector<RROutput> candidates;
    // XRRGetOutputPrimary needs RandR 1.3. The primary goes in front and appears again among the
    // outputs; the second visit changes nothing.
    if (hasPrimary) {
        if (const RROutput primary = XRRGetOutputPrimary(display, root))
            candidates.push_back(primary);
    }
    candidates.insert(candidates.end(), res->outputs, res->outputs + res->noutput);

    Target fallback;
    for (const RROutput output : candidates) {
        OutputInfo info(XRRGetOutputInfo(display, res, output));
        if (!info || info->connection != RR_Connected)
            continue;
        // An output with a CRTC ends the search. A connected one without, even the primary, is
        // used only when no candidate has a CRTC.
        if (info->crtc) {
            Target target;
            target.output = output;
            // Has to come before the move below, which leaves `info` empty.
            target.crtc.reset(XRRGetCrtcInfo(display, res, info->crtc));
            target.info = std::move(info);
            return target;
        }
        if (!fallback.info) {
            fallback.output = output;
            fallback.info = std::move(info);
        }
    }
    return fallback;
}

// Adds a CVT mode of that size to a virtual output; 0 when the output is a real monitor or the
// server refuses.
RRMode addMode(Display* display, Window root, RROutput output, std::uint32_t width,
               std::uint32_t height, std::uint32_t rate, XErrorTrap& trap)
{
    if (hasEdid(display, output))
        return 0;
    // The size is that of the unrotated mode, and a rate of 0 gives 60 Hz timings, which is why
    // the name below also says 60, as in "1016x760_60".
    const CvtTiming t = cvtTiming(width, height, rate);
    // 1016 is 127 x 8 and passes; 1366 is not a multiple of 8, so its timings come out with
    // another width.
    if (t.hDisplay != width)
        return 0; // CVT needs widths in steps of 8 pixels

    std::string name = std::to_string(width) + "x" + std::to_string(height) + "_"
        + std::to_string(rate ? rate : 60);
    XRRModeInfo info{};
    info.width = t.hDisplay;
    info.height = t.vDisplay;
    info.dotClock = t.pixelClockHz;
    info.hSyncStart = t.hSyncStart;
    info.hSyncEnd = t.hSyncEnd;
    info.hTotal = t.hTotal;
    info.vSyncStart = t.vSyncStart;
    info.vSyncEnd = t.vSyncEnd;
    info.vTotal = t.vTotal;
    // Points into the local string, which must stay alive and unchanged until XRRCreateMode has
    // returned.
    info.name = name.data();
    info.nameLength = static_cast<unsigned int>(name.size());
    info.modeFlags = RR_HSyncNegative | RR_VSyncPositive;

    const RRMode mode = XRRCreateMode(display, root, &info);
    if (trap.errorOccurred() || !mode)
        return 0;
    // Creating a mode only makes it known to the server; an output can use it once it is attached.
    // This request has no reply, so a refusal shows up only through errorOccurred().
    XRRAddOutputMode(display, output, mode);
    if (trap.errorOccurred()) {
        // Takes the unattached mode away again, so that a refusal leaves nothing behind on the
        // server.
        XRRDestroyMode(display, mode);
        // Clears whatever error the destroy may have caused, so that a later check does not report
        // it.
        trap.errorOccurred();
        return 0;
    }
    return mode;
}

void setScreenSize(Display* display, Window root, std::uint32_t width, std::uint32_t height,
                   double dotsPerMm)
{
    // The size in millimetres follows the pixels, so the dpi stays the same: at 96 dpi (about 3.78
    // dots per mm), 1024 x 768 becomes 271 x 203 mm.
    XRRSetScreenSize(display, root, static_cast<int>(width), static_cast<int>(height),
                     static_cast<int>(std::lround(width / dotsPerMm)),
                     static_cast<int>(std::lround(height / dotsPerMm)));
}

struct ScreenSize
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The screen the outputs need when ours shows width x height: the box around every output that
// shows something. Nothing when the server cannot make a screen that large.
std::optional<ScreenSize> neededScreenSize(Display* display, Window root, XRRScreenResources* res,
                                           RRCrtc ours, const XRRCrtcInfo& crtc, std::uint32_t width,
                                           std::uint32_t height)
{
    // The CRTC's position counts as well: one at x = 1920 that shows 1024 pixels needs a screen
    // 2944 wide.
    ScreenSize size{static_cast<std::uint32_t>(crtc.x) + width, static_cast<std::uint32_t>(crtc.y) + height};
    for (int i = 0; i < res->ncrtc; ++i) {
        // Our own CRTC still reports its old size, which would keep the screen from shrinking.
        if (res->crtcs[i] == ours)
            continue;
        const CrtcInfo other(XRRGetCrtcInfo(display, res, res->crtcs[i]));
        if (other && other->mode) {
            size.width = std::max(size.width, static_cast<std::uint32_t>(other->x) + other->width);
            size.height = std::max(size.height, static_cast<std::uint32_t>(other->y) + other->height);
        }
    }
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    XRRGetScreenSizeRange(display, root, &minWidth, &minHeight, &maxWidth, &maxHeight);
    if (size.width > static_cast<std::uint32_t>(maxWidth) || size.height > static_cast<std::uint32_t>(maxHeight))
        return std::nullopt;
    // A screen larger than the outputs need is fine, so a small box is raised to the server's
    // minimum, while one above the maximum is refused.
    size.width = std::max(size.width, static_cast<std::uint32_t>(minWidth));
    size.height = std::max(size.height, static_cast<std::uint32_t>(minHeight));
    return size;
}

ScreenSize currentScreenSize(Display* display, Window root)
{
    Window parent = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    // Asks the server itself. DisplayWidth() and DisplayHeight() return values cached in the
    // connection, which follow a resize only after XRRUpdateConfiguration.
    XGetGeometry(display, root, &parent, &x, &y, &width, &height, &border, &depth);
    return {width, height};
}

// Shows `mode` on the CRTC and gives the screen its new size, as one change for other clients.
bool switchCrtc(Display* display, Window root, XRRScreenResources* res, RRCrtc id, const XRRCrtcInfo& crtc,
                RRMode mode, ScreenSize screen, double dotsPerMm, XErrorTrap& trap)
{
    const ScreenSize old = currentScreenSize(display, root);
    // While the CRTC changes, the screen must hold both its old and its new mode.
    const ScreenSize both{std::max(old.width, screen.width), std::max(old.height, screen.height)};
    const bool grown = both.width != old.width || both.height != old.height;

    // No return is allowed between the grab and the ungrab, or other clients would stay blocked
    // while this connection is open.
    XGrabServer(display);
    if (grown)
        setScreenSize(display, root, both.width, both.height, dotsPerMm);
    // Only the mode changes; position, rotation and the outputs on this CRTC are passed back as
    // they were.
    const Status status = XRRSetCrtcConfig(display, res, id, CurrentTime, crtc.x, crtc.y, mode,
                                           crtc.rotation, crtc.outputs, crtc.noutput);
    // Checked here because the next step depends on it: on success the screen shrinks to its final
    // size, on failure any growth is undone. The check also clears the error flag, so the last one
    // covers only the final resize and the ungrab.
    bool ok = !trap.errorOccurred() && status == RRSetConfigSuccess;
    if (ok && (screen.width != both.width || screen.height != both.height))
        setScreenSize(display, root, screen.width, screen.height, dotsPerMm);
    else if (!ok && grown)
        setScreenSize(display, root, old.width, old.height, dotsPerMm);
    XUngrabServer(display);
    // errorOccurred() stands first so that it runs even after a failure; its XSync also sends the
    // ungrab to the server.
    return !trap.errorOccurred() && ok;
}

} // namespace

// Returns null when there is no server, when RandR is older than 1.2, which brought outputs and
// CRTCs, or when the start mode cannot be read.
std::unique_ptr<XRandrDisplayBackend> XRandrDisplayBackend::open(const char* displayName)
{
    Display* display = XOpenDisplay(displayName);
    if (!display)
        return nullptr;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)
        || major < 1 || (major == 1 && minor < 2)) {
        XCloseDisplay(display);
        return nullptr;
    }

    // The backend owns the connection from here on, so the early return below closes it through
    // the destructor. Versions before 1.2 are already excluded, so the flag means 1.3 or later.
    std::unique_ptr<XRandrDisplayBackend> backend(
        new XRandrDisplayBackend(display, major > 1 || minor >= 3));
    const std::optional<DisplayMode> start = backend->currentMode();
    if (!start)
        return nullptr;
    backend->m_storedMode = *start;
    return backend;
}

XRandrDisplayBackend::XRandrDisplayBackend(Display* display, bool randr13)
    : m_display(display),
      m_root(DefaultRootWindow(display)),
      m_randr13(randr13),
      m_bitsPerPixel(static_cast<std::uint32_t>(DefaultDepth(display, DefaultScreen(display))))
{
    // Reports the bits a pixel takes up in memory, not the depth: a screen of depth 24 commonly
    // uses 32. If no format matches, the depth itself stays.
    int count = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i) {
            if (formats[i].depth == DefaultDepth(display, DefaultScreen(display)))
                m_bitsPerPixel = static_cast<std::uint32_t>(formats[i].bits_per_pixel);
        }
        XFree(formats);
    }
    // Keeps the screen's dots per millimetre when its size changes; 96 dpi when it has none.
    const int screen = DefaultScreen(display);
    m_dotsPerMm = DisplayHeightMM(display, screen) > 0
        ? double(DisplayHeight(display, screen)) / DisplayHeightMM(display, screen)
        : 96 / 25.4;
}

XRandrDisplayBackend::~XRandrDisplayBackend()
{
    XCloseDisplay(m_display);
}

std::optional<DisplayMode> XRandrDisplayBackend::currentMode()
{
    XErrorTrap trap(m_display);
    Resources res = screenResources(m_display, m_root, m_randr13);
    if (!res)
        return std::nullopt;
    const Target target = findTarget(m_display, m_root, res.get(), m_randr13);
    // One check covers the requests made so far, because errorOccurred() waits for all of them.
    if (trap.errorOccurred() || !target.info)
        return std::nullopt;

    DisplayMode mode{0, 0, m_bitsPerPixel, 0};
    const XRRModeInfo* info = target.crtc ? findModeInfo(res.get(), target.crtc->mode) : nullptr;
    if (info) {
        // The CRTC's size already takes rotation into account; the size in the mode info does not.
        mode.width = target.crtc->width;
        mode.height = target.crtc->height;
        mode.frequency = refreshRate(*info);
    } else {
        // An output that shows nothing: the screen is all there is to report.
        const ScreenSize screen = currentScreenSize(m_display, m_root);
        mode.width = screen.width;
        mode.height = screen.height;
    }
    return mode;
}

std::vector<DisplayMode> XRandrDisplayBackend::modes()
{
    XErrorTrap trap(m_display);
    std::vector<DisplayMode> list;
    Resources res = screenResources(m_display, m_root, m_randr13);
    if (!res)
        return list;
    const Target target = findTarget(m_display, m_root, res.get(), m_randr13);
    if (trap.errorOccurred() || !target.info)
        return list;

    const bool sideways = turnedSideways(target.crtc.get());
    for (int i = 0; i < target.info->nmode; ++i) {
        const XRRModeInfo* info = findModeInfo(res.get(), target.info->modes[i]);
        if (!info || (info->modeFlags & RR_Interlace))
            continue;
        // On a CRTC turned sideways, a 1920 x 1080 mode is listed as 1080 x 1920, so a listed mode
        // can be passed to setMode unchanged.
        const DisplayMode mode{sideways ? info->height : info->width,
                               sideways ? info->width : info->height, m_bitsPerPixel, refreshRate(*info)};
        // Modes that differ only in timing details, or by a fraction of a Hz, look the same here
        // and are listed once.
        if (std::find(list.begin(), list.end(), mode) == list.end())
            list.push_back(mode);
    }
    return list;
}

std::string XRandrDisplayBackend::outputName()
{
    XErrorTrap trap(m_display);
    Resources res = screenResources(m_display, m_root, m_randr13);
    if (!res)
        return {};
    const Target target = findTarget(m_display, m_root, res.get(), m_randr13);
    if (trap.errorOccurred() || !target.info)
        return {};
    return std::string(target.info->name, static_cast<size_t>(target.info->nameLen));
}

// Checks run from cheap to lasting: depth, screen size, an existing mode, and only then a new one.
// FAILED means that the display could not be read or switched, BADMODE that it cannot have the
// mode asked for.
std::int32_t XRandrDisplayBackend::setMode(const DisplayMode& wanted)
{
    XErrorTrap trap(m_display);
    Resources res = screenResources(m_display, m_root, m_randr13);
    if (!res)
        return DISP_CHANGE_FAILED;
    const Target target = findTarget(m_display, m_root, res.get(), m_randr13);
    // An output without a CRTC can be reported by currentMode() but not switched, since there is
    // no position, rotation or output list to reuse.
    if (trap.errorOccurred() || !target.info || !target.crtc)
        return DISP_CHANGE_FAILED;
    const XRRCrtcInfo& crtc = *target.crtc;
    const XRRModeInfo* now = findModeInfo(res.get(), crtc.mode);
    if (!now)
        return DISP_CHANGE_FAILED;

    // The colour depth of an X screen is fixed when the server starts.
    if (wanted.bitsPerPel != 0 && wanted.bitsPerPel != m_bitsPerPixel)
        return DISP_CHANGE_BADMODE;
    const std::uint32_t width = wanted.width ? wanted.width : crtc.width;
    const std::uint32_t height = wanted.height ? wanted.height : crtc.height;
    const bool sideways = turnedSideways(&crtc);
    // Turns the size on the screen back into the mode's own: a request for 1080 x 1920 on a
    // sideways CRTC looks for a 1920 x 1080 mode.
    const std::uint32_t modeWidth = sideways ? height : width;
    const std::uint32_t modeHeight = sideways ? width : height;

    // Uses the size as seen on the screen, not the mode's. It stands before addMode so that no
    // mode is created for a size the screen cannot reach.
    const std::optional<ScreenSize> screen =
        neededScreenSize(m_display, m_root, res.get(), target.info->crtc, crtc, width, height);
    if (trap.errorOccurred() || !screen)
        return DISP_CHANGE_BADMODE;

    RRMode mode = findMode(res.get(), target.info.get(), modeWidth, modeHeight, wanted.frequency,
                           refreshRate(*now));
    if (!mode) {
        mode = addMode(m_display, m_root, target.output, modeWidth, modeHeight, wanted.frequency, trap);
        if (!mode)
            return DISP_CHANGE_BADMODE;
        // This frees the old list, so `now`, which points into it, must not be used any more.
        // `crtc` belongs to `target` and stays valid.
        res = screenResources(m_display, m_root, m_randr13); // it now holds the new mode
        if (!res)
            return DISP_CHANGE_FAILED;
    }
    // Already showing this mode: success without grabbing the server or touching the screen size.
    if (mode == crtc.mode)
        return DISP_CHANGE_SUCCESSFUL;

    return switchCrtc(m_display, m_root, res.get(), target.info->crtc, crtc, mode, *screen, m_dotsPerMm, trap)
        ? DISP_CHANGE_SUCCESSFUL
        : DISP_CHANGE_FAILED;
}

} // namespace display
