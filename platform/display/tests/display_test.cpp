// The display-mode functions over the fake display, and the default backend on the offscreen
// platform (which cannot change modes).
#include "display/display.h"
#include "display/fakedisplaybackend.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

using display::DisplayMode;
using display::FakeDisplayBackend;
using Kind = FakeDisplayBackend::Call::Kind;

const DisplayMode k800x600{800, 600, 32, 60};

// Gives each test its own fake display behind the global functions, and a pointer to it for
// looking at its state and recorded calls.
class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override { resetFake(); }
    void TearDown() override { display::setDisplayBackend(nullptr); }

    // A display at 800 x 600 that takes four sizes.
    void resetFake()
    {
        auto fake = std::make_unique<FakeDisplayBackend>(
            k800x600, std::vector<FakeDisplayBackend::Size>{{800, 600}, {1024, 768}, {1024, 600}, {1280, 1024}});
        // Taken before the move: the backend slot owns the fake from then on, and m_fake is valid
        // only until the slot is filled again.
        m_fake = fake.get();
        display::setDisplayBackend(std::move(fake));
    }

    // Fills in the values whether or not `fields` names them, so a test can pass one that the call
    // has to ignore.
    static DEVMODEA request(DWORD fields, DWORD width, DWORD height, DWORD bits = 0, DWORD rate = 0)
    {
        DEVMODEA mode{};
        mode.dmSize = sizeof(DEVMODEA);
        mode.dmFields = fields;
        mode.dmPelsWidth = width;
        mode.dmPelsHeight = height;
        mode.dmBitsPerPel = bits;
        mode.dmDisplayFrequency = rate;
        return mode;
    }

    static DisplayMode enumerated(DWORD modeNum)
    {
        DEVMODEA mode{};
        // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
        // returning void.
        EXPECT_EQ(EnumDisplaySettingsA(nullptr, modeNum, &mode), TRUE) << modeNum;
        return {mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel, mode.dmDisplayFrequency};
    }

    FakeDisplayBackend* m_fake = nullptr;
};

TEST_F(DisplayTest, EnumReportsCurrentStoredAndListedModes)
{
    DEVMODEA mode{};
    // Deliberately not sizeof(DEVMODEA), which is 24 for six DWORDs, so that an overwritten size
    // would show.
    mode.dmSize = 156;
    ASSERT_EQ(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode), TRUE);
    EXPECT_EQ(mode.dmSize, 156u) << "the caller's size stays";
    EXPECT_EQ(mode.dmFields, DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY);
    EXPECT_EQ((DisplayMode{mode.dmPelsWidth, mode.dmPelsHeight, mode.dmBitsPerPel, mode.dmDisplayFrequency}),
              k800x600);

    EXPECT_EQ(enumerated(ENUM_REGISTRY_SETTINGS), k800x600);
    // The fake lists its sizes in the order given, with its current 32 bits and 60 Hz; with four
    // sizes, 3 is the last valid number.
    EXPECT_EQ(enumerated(1), (DisplayMode{1024, 768, 32, 60}));
    EXPECT_EQ(enumerated(3), (DisplayMode{1280, 1024, 32, 60}));
    EXPECT_EQ(EnumDisplaySettingsA(nullptr, 4, &mode), FALSE) << "past the list";
    EXPECT_EQ(EnumDisplaySettingsA("\\\\.\\DISPLAY2", ENUM_CURRENT_SETTINGS, &mode), FALSE);
    EXPECT_EQ(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, nullptr), FALSE);
}

TEST_F(DisplayTest, ChangeTakesOnlyTheFieldsNamedInDmFields)
{
    struct Case
    {
        const char* what;
        DEVMODEA request;
        LONG result;
        DisplayMode after;
    };
    // In the width-only case the record holds 768 too, but without DM_PELSHEIGHT the height stays
    // 600, and 1024 x 600 is a size the fake takes. The 75 Hz case passes because the fake checks
    // only sizes.
    const Case cases[] = {
        {"size; unnamed depth ignored", request(DM_PELSWIDTH | DM_PELSHEIGHT, 1024, 768, 8),
         DISP_CHANGE_SUCCESSFUL, {1024, 768, 32, 60}},
        {"width alone keeps the height", request(DM_PELSWIDTH, 1024, 768), DISP_CHANGE_SUCCESSFUL,
         {1024, 600, 32, 60}},
        {"named zero keeps the value", request(DM_PELSWIDTH | DM_PELSHEIGHT, 0, 0), DISP_CHANGE_SUCCESSFUL,
         k800x600},
        {"size and rate", request(DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY, 1280, 1024, 0, 75),
         DISP_CHANGE_SUCCESSFUL, {1280, 1024, 32, 75}},
        {"size the display lacks", request(DM_PELSWIDTH | DM_PELSHEIGHT, 640, 480), DISP_CHANGE_BADMODE,
         k800x600},
    };
    for (const Case& c : cases) {
        // Each case starts at 800 x 600 again; otherwise the fields a request leaves out would
        // come from the case before. This also renews m_fake.
        resetFake();
        DEVMODEA mode = c.request;
        EXPECT_EQ(ChangeDisplaySettingsA(&mode, 0), c.result) << c.what;
        EXPECT_EQ(m_fake->mode(), c.after) << c.what;
        EXPECT_EQ(m_fake->stored(), k800x600) << c.what << ": a dynamic change is not stored";
    }
}

// Goes through two rounds: a dynamic change is undone by a restore to the start mode, then a
// stored change becomes the mode that a later restore returns to.
TEST_F(DisplayTest, OnlyAStoredChangeMovesTheModeToGoBackTo)
{
    DEVMODEA wanted = request(DM_PELSWIDTH | DM_PELSHEIGHT, 1024, 768);
    ASSERT_EQ(ChangeDisplaySettingsA(&wanted, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(enumerated(ENUM_CURRENT_SETTINGS).width, 1024u);
    EXPECT_EQ(enumerated(ENUM_REGISTRY_SETTINGS), k800x600);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(m_fake->mode(), k800x600);

    ASSERT_EQ(ChangeDisplaySettingsA(&wanted, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
    DEVMODEA other = request(DM_PELSWIDTH | DM_PELSHEIGHT, 1280, 1024);
    // A temporary change on top of the stored one: the restore after it must give 1024 x 768,
    // neither this size nor the start mode.
    ASSERT_EQ(ChangeDisplaySettingsA(&other, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(m_fake->mode(), (DisplayMode{1024, 768, 32, 60}));

    // Of the three changes only the one with CDS_UPDATEREGISTRY reached storeMode, and it stored
    // the full mode read back, depth and rate included.
    ASSERT_EQ(m_fake->calls(Kind::StoreMode).size(), 1u);
    EXPECT_EQ(m_fake->calls(Kind::StoreMode)[0].mode, (DisplayMode{1024, 768, 32, 60}));
    ASSERT_EQ(m_fake->calls(Kind::RestoreStoredMode).size(), 2u);
    // The first restore ran before anything was stored, so it asked for the start mode.
    EXPECT_EQ(m_fake->calls(Kind::RestoreStoredMode)[0].mode, k800x600);
}

TEST_F(DisplayTest, RefusedChangeStoresNothing)
{
    // 640 x 480 is not among the fake's sizes, so setMode fails and the storing step is not
    // reached.
    DEVMODEA wanted = request(DM_PELSWIDTH | DM_PELSHEIGHT, 640, 480);
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_UPDATEREGISTRY), DISP_CHANGE_BADMODE);
    EXPECT_TRUE(m_fake->calls(Kind::StoreMode).empty());
    EXPECT_EQ(m_fake->stored(), k800x600);
}

TEST_F(DisplayTest, FlagsAndArgumentsItCannotTakeChangeNothing)
{
    DEVMODEA wanted = request(DM_PELSWIDTH | DM_PELSHEIGHT, 1024, 768);
    // A null record is dealt with before the flags are checked, hence BADPARAM and not BADFLAGS.
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, CDS_UPDATEREGISTRY), DISP_CHANGE_BADPARAM);
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, 0x2 /* test only */), DISP_CHANGE_BADFLAGS);
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, CDS_UPDATEREGISTRY | CDS_FULLSCREEN), DISP_CHANGE_BADFLAGS);
    // No recorded call means that the arguments were turned down before the display was asked for
    // anything.
    EXPECT_TRUE(m_fake->calls(Kind::SetMode).empty());
    EXPECT_TRUE(m_fake->calls(Kind::RestoreStoredMode).empty());
    EXPECT_EQ(m_fake->mode(), k800x600);
}

TEST(DefaultDisplayBackend, OffscreenReportsTheScreenAndRefusesChanges)
{
    ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("offscreen"));
    // Empties the slot, so that the next call makes the default backend for this platform.
    display::setDisplayBackend(nullptr);

    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    DEVMODEA start{};
    ASSERT_EQ(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &start), TRUE);
    // The backend reports device pixels, so these comparisons hold for a device pixel ratio of 1.
    EXPECT_EQ(start.dmPelsWidth, static_cast<DWORD>(screen->size().width()));
    EXPECT_EQ(start.dmPelsHeight, static_cast<DWORD>(screen->size().height()));

    DEVMODEA wanted{};
    wanted.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    // Any size other than the current one would do; the refusing backend accepts only what the
    // screen already has.
    wanted.dmPelsWidth = start.dmPelsWidth + 224;
    wanted.dmPelsHeight = start.dmPelsHeight + 168;
    EXPECT_EQ(ChangeDisplaySettingsA(&wanted, 0), DISP_CHANGE_FAILED);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL) << "already in the stored mode";
    // `start` came from an enumeration, so it names all four fields, and each equals the screen's
    // value.
    EXPECT_EQ(ChangeDisplaySettingsA(&start, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL) << "no change";
    display::setDisplayBackend(nullptr);
}

} // namespace
