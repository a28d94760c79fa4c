// The display check on a real X server whose modes can change: a child's 800 x 600 screen is
// switched to 1024 x 768 with the information box, and given back at exit.
#include "agentserver/agentserver.h"
#include "vimblo.h"

#include "display/display.h"
#include "modalwatcher.h"
#include "scopedworkdir.h"
#include "shockwaveflash.h"
#include "ui/ui.h"
#include "worddb.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

// Gives an empty QSize when the query fails, so comparing it with a real mode fails instead of
// passing on zeros.
QSize currentMode()
{
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &dm))
        return {};
    return QSize(int(dm.dmPelsWidth), int(dm.dmPelsHeight));
}

LONG setMode(int width, int height, DWORD flags)
{
    // The structure is zeroed and its size filled in before the call, which reads dmSize to know
    // the layout.
    DEVMODEA dm{};
    dm.dmSize = sizeof dm;
    // Only the members flagged here count as requested; depth and refresh rate stay out of the
    // change.
    dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    dm.dmPelsWidth = DWORD(width);
    dm.dmPelsHeight = DWORD(height);
    return ChangeDisplaySettingsA(&dm, flags);
}

TEST(DisplayOnXorg, SwitchesFrom800x600WithTheBoxAndBackAtExit)
{
    if (const char* why = std::getenv("KORVELLO_XORG_DUMMY_SKIP"))
        GTEST_SKIP() << "no Xorg dummy server here: " << why;
    if (qEnvironmentVariableIsEmpty("KORVELLO_XORG_DUMMY"))
        GTEST_SKIP() << "runs only on the private server of tests/support/with-xorg-dummy.sh";

    RegisterProgramComponents();
    display::setDisplayBackend(nullptr);   // the real XRandR display
    // CDS_UPDATEREGISTRY stores 800 x 600 as the lasting setting as well as switching to it; the
    // last check expects this size again.
    ASSERT_EQ(setMode(800, 600, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
    ASSERT_EQ(currentMode(), QSize(800, 600));

    ScopedWorkDir work;
    worddb::write(worddb::standard(), work.file(QStringLiteral("wordinfo.mdb")).toStdString());

    QSize modeWhileBoxShown;
    QSize modeWhileDialogShown;
    // The mode is sampled before dismiss, because closing the window lets the program run on and
    // change it. Any window without "1024*768" in its text counts as the dialog.
    ModalWatcher watcher([&](QWidget* modal) {
        if (ModalWatcher::textOf(modal).contains(QString::fromUtf8("1024*768")))
            modeWhileBoxShown = currentMode();
        else
            modeWhileDialogShown = currentMode();
        ModalWatcher::dismiss(modal);
    });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.ExitInstance(), 0);

    // Stops here on any other count, so at(0) below is valid.
    ASSERT_EQ(watcher.seen().size(), 2);
    EXPECT_EQ(watcher.seen().at(0),
              ui::applicationTitle() + QString::fromUtf8("|为了更好地显示，分辩率至少为：1024*768"));
    // The switch has already happened when the box appears.
    EXPECT_EQ(modeWhileBoxShown, QSize(1024, 768));
    EXPECT_EQ(modeWhileDialogShown, QSize(1024, 768));
    EXPECT_EQ(currentMode(), QSize(800, 600));
}

} // namespace
