// Display modes on a real X server: Xorg with the dummy driver, started for this test by
// tests/support/with-xorg-dummy.sh.
#include "display/display.h"

#include <QGuiApplication>
#include <QProcess>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

using Size = std::pair<int, int>;

// Drives the display functions against a live server and checks the outcome from outside, over a
// separate connection. Each test starts at 800 x 600.
class XrandrDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (const char* why = std::getenv("KORVELLO_XORG_DUMMY_SKIP"))
            GTEST_SKIP() << "no Xorg dummy server here: " << why;
        // Both skips come before the first xrandr call, since SetUp itself changes the resolution
        // of whatever server DISPLAY names.
        if (qEnvironmentVariableIsEmpty("KORVELLO_XORG_DUMMY"))
            GTEST_SKIP() << "runs only on the private server of tests/support/with-xorg-dummy.sh, "
                            "never on this machine's own display";
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));

        // Set the start mode behind the backend's back, then let the default backend find it.
        ASSERT_EQ(QProcess::execute("xrandr", {"-s", "800x600"}), 0);
        ASSERT_EQ(serverSize(), Size(800, 600));
        // The backend records its stored mode when it is made, so it has to be made after the
        // switch to 800 x 600.
        display::setDisplayBackend(nullptr);
    }
    void TearDown() override { display::setDisplayBackend(nullptr); }

    // The size the server reports, asked on a connection of the test's own.
    static Size serverSize()
    {
        Display* x = XOpenDisplay(nullptr);
        if (!x)
            return {0, 0};
        XRRScreenConfiguration* config = XRRGetScreenInfo(x, DefaultRootWindow(x));
        Rotation rotation = 0;
        // This is an index into the list of sizes, checked against `count` before use.
        const SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
        int count = 0;
        const XRRScreenSize* sizes = XRRConfigSizes(config, &count);
        // Copies the numbers out, because `sizes` belongs to `config`, which is freed next.
        const Size size = current < count ? Size(sizes[current].width, sizes[current].height) : Size(0, 0);
        XRRFreeScreenConfigInfo(config);
        XCloseDisplay(x);
        return size;
    }

    static DEVMODEA sizeRequest(DWORD width, DWORD height)
    {
        DEVMODEA mode{};
        mode.dmSize = sizeof(DEVMODEA);
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        return mode;
    }

    static DEVMODEA enumerated(DWORD modeNum)
    {
        DEVMODEA mode{};
        mode.dmSize = sizeof(DEVMODEA);
        EXPECT_EQ(EnumDisplaySettingsA(nullptr, modeNum, &mode), TRUE);
        return mode;
    }

    static bool listed(DWORD width, DWORD height)
    {
        DEVMODEA mode{};
        // Counts up until the enumeration returns FALSE, which marks the end of the list.
        for (DWORD i = 0; EnumDisplaySettingsA(nullptr, i, &mode); ++i) {
            if (mode.dmPelsWidth == width && mode.dmPelsHeight == height)
                return true;
        }
        return false;
    }
};

TEST_F(XrandrDisplayTest, SwitchesTheServerAndBack)
{
    // Names size, depth and rate, so handing this record back later asks for exactly the start
    // mode, not just its size.
    DEVMODEA start = enumerated(ENUM_CURRENT_SETTINGS);
    EXPECT_EQ(start.dmPelsWidth, 800u);
    EXPECT_EQ(start.dmPelsHeight, 600u);
    EXPECT_EQ(start.dmBitsPerPel, 32u);
    EXPECT_EQ(start.dmDisplayFrequency, 60u);

    DEVMODEA wanted = sizeRequest(1024, 768);
    ASSERT_EQ(ChangeDisplaySettingsA(&wanted, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(serverSize(), Size(1024, 768));
    EXPECT_EQ(enumerated(ENUM_CURRENT_SETTINGS).dmPelsWidth, 1024u);
    EXPECT_EQ(enumerated(ENUM_REGISTRY_SETTINGS).dmPelsWidth, 800u) << "a dynamic change is not stored";

    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(serverSize(), Size(800, 600));

    // The program's way out: the start mode again, then stored.
    ASSERT_EQ(ChangeDisplaySettingsA(&wanted, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(ChangeDisplaySettingsA(&start, 0), DISP_CHANGE_SUCCESSFUL);
    // The server already shows this mode, so setMode reports success without switching, and the
    // mode is then stored.
    EXPECT_EQ(ChangeDisplaySettingsA(&start, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(serverSize(), Size(800, 600));
}

TEST_F(XrandrDisplayTest, SizeMissingFromTheListIsAddedToTheVirtualOutput)
{
    // Makes sure that the change below has to create the mode. 1016 is 127 x 8, a width that CVT
    // timings can have.
    ASSERT_FALSE(listed(1016, 760));
    DEVMODEA wanted = sizeRequest(1016, 760);
    ASSERT_EQ(ChangeDisplaySettingsA(&wanted, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(serverSize(), Size(1016, 760));
    EXPECT_TRUE(listed(1016, 760));
    // The stored mode is read back from the display after the change, so it shows that the new
    // mode was really in use.
    EXPECT_EQ(enumerated(ENUM_REGISTRY_SETTINGS).dmPelsWidth, 1016u);
}

TEST_F(XrandrDisplayTest, ModeTheServerCannotShowIsRefused)
{
    // The size is checked against the server's largest screen before a mode is created, so the
    // refusal leaves the list as it was.
    DEVMODEA tooLarge = sizeRequest(40000, 30000);
    EXPECT_EQ(ChangeDisplaySettingsA(&tooLarge, 0), DISP_CHANGE_BADMODE);
    EXPECT_FALSE(listed(40000, 30000)) << "no mode is added that cannot be shown";
    // The size is an ordinary one that the server can show, so only the depth can be the reason
    // for the refusal.
    DEVMODEA otherDepth = sizeRequest(1024, 768);
    otherDepth.dmFields |= DM_BITSPERPEL;
    otherDepth.dmBitsPerPel = 16;
    EXPECT_EQ(ChangeDisplaySettingsA(&otherDepth, 0), DISP_CHANGE_BADMODE);
    EXPECT_EQ(serverSize(), Size(800, 600));
    EXPECT_EQ(enumerated(ENUM_CURRENT_SETTINGS).dmPelsWidth, 800u);
}

TEST_F(XrandrDisplayTest, KeepsOrTakesTheRefreshRate)
{
    // The driver lists 1280 x 960 at 85 and at 60 Hz.
    DEVMODEA wanted = sizeRequest(1280, 960);
    // Added to the size bits that sizeRequest has already set; without it the rate below would be
    // ignored.
    wanted.dmFields |= DM_DISPLAYFREQUENCY;
    wanted.dmDisplayFrequency = 85;
    ASSERT_EQ(ChangeDisplaySettingsA(&wanted, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(enumerated(ENUM_CURRENT_SETTINGS).dmDisplayFrequency, 85u);

    // With no rate named, the search prefers the mode at the current rate. That is the 85 Hz mode
    // already shown, so nothing is switched.
    DEVMODEA sizeOnly = sizeRequest(1280, 960);
    ASSERT_EQ(ChangeDisplaySettingsA(&sizeOnly, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(enumerated(ENUM_CURRENT_SETTINGS).dmDisplayFrequency, 85u) << "an unnamed rate stays";

    // Same size at another rate: a different mode for the server, while the screen keeps its
    // dimensions.
    wanted.dmDisplayFrequency = 60;
    ASSERT_EQ(ChangeDisplaySettingsA(&wanted, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(enumerated(ENUM_CURRENT_SETTINGS).dmDisplayFrequency, 60u);
    EXPECT_EQ(serverSize(), Size(1280, 960));
}

} // namespace
