/*
 * Checks the skin by running a small modal dialog, grabbing its picture and comparing colours at
 * chosen points. BoardDialog skins its own controls while it initialises, so what a test loads
 * before DoModal decides how the picture looks. The colour checks use margins between channels
 * instead of exact values, which leaves room for gradients and small changes to the sheet. The
 * skin state is shared by the process, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>

#include "skin/skin.h"
#include "ui/dialog.h"
#include "ui/quitmessage.h"

using namespace ui;

namespace {

constexpr int kBoard = 1008, kStrip = 1009, kDesk = 1015, kButton = 1034;

DialogTemplate boardTemplate()
{
    DialogTemplate tpl{102, "board", 0, 0, 200, 140, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                       0, QString::fromUtf8("宋体"), 9, {}};
    tpl.controls = {
        {kButton, ControlKind::PushButton, "lesson", 140, 3, 55, 25, WS_VISIBLE | WS_TABSTOP},
        {kBoard, ControlKind::PushButton, "Welcome !", 10, 40, 120, 50, WS_VISIBLE | BS_FLAT | WS_TABSTOP},
        {kStrip, ControlKind::PushButton, "", 10, 120, 120, 9, WS_VISIBLE | WS_DISABLED},
        {kDesk, ControlKind::PushButton, "", 50, 95, 40, 24, WS_VISIBLE | WS_DISABLED},
    };
    return tpl;
}

// The main dialog's skinning steps, then a look at the window's pixels.
class BoardDialog : public Dialog {
public:
    BoardDialog() : Dialog(boardTemplate()) {}
    QImage picture;

protected:
    bool OnInitDialog() override
    {
        Dialog::OnInitDialog();
        // The results are ignored on purpose of the tests without a skin: there the calls return 0
        // and the dialog must still run.
        skin::skinSetControlSkin(GetDlgItem(kBoard), "BLACKBOARD", "Dialog");
        skin::skinSetControlSkin(GetDlgItem(kDesk), "DESK", "Dialog");
        skin::skinSetControlSkin(GetDlgItem(kStrip), "DESK", "Dialog");
        // A zero timer fires only once the event loop runs, after this function has returned. It
        // takes the picture and then ends the dialog, so DoModal returns IDOK without user input.
        QTimer::singleShot(0, this, [this] {
            picture = grab().toImage();
            EndDialog(IDOK);
        });
        return true;
    }
};

// Geometry is in logical pixels but the picture in device pixels, so the centre is scaled: (100,
// 65) at a ratio of 2 reads the pixel (200, 130).
QColor pixelAt(const BoardDialog& dlg, int id)
{
    const QRect r = dlg.GetDlgItem(id)->geometry();
    const qreal ratio = dlg.picture.devicePixelRatio();
    return dlg.picture.pixelColor((QPointF(r.center()) * ratio).toPoint());
}

// Three pixels in from the lower left corner no control covers the dialog: in the template the
// controls start at x = 10 and the lowest ends at 129 of 140.
QColor backgroundOf(const BoardDialog& dlg)
{
    return dlg.picture.pixelColor(3, dlg.picture.height() - 3);
}

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetQuit();
        skin::skinExit();
    }
    void TearDown() override { skin::skinExit(); }
};

TEST_F(SkinTest, EveryCallIsAcceptedWithoutInitialisation)
{
    skin::skinExit();
    EXPECT_EQ(skin::skinLoadFromResource("SKIN1", "SKIN"), 0);
    EXPECT_EQ(skin::skinSetDialogSkin("Dialog"), 0);
    QWidget control;
    EXPECT_EQ(skin::skinSetControlSkin(&control, "BLACKBOARD", "Dialog"), 0);
    EXPECT_EQ(skin::skinSetControlSkin(nullptr, "BLACKBOARD", "Dialog"), 0);
    skin::skinPrepareDialog();
    skin::skinWindow(nullptr);
    // A valid widget without a dialog object set must be left alone just like a null one.
    skin::skinWindow(&control);
    skin::skinExit();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(control.styleSheet().isEmpty());
    // The call is refused before the property is set, so no trace stays on the control.
    EXPECT_FALSE(control.property(skin::kSkinObjectProperty).isValid());
}

TEST_F(SkinTest, MissingOrBrokenSkinLeavesTheDialogsUnskinnedAndRunning)
{
    EXPECT_EQ(skin::skinInit("Demo"), 1);
    EXPECT_EQ(skin::skinLoadFromResource("NOSUCHSKIN", "SKIN"), 0);
    EXPECT_EQ(skin::skinLoadFromResource("BROKEN", "SKIN"), 0);
    EXPECT_FALSE(skin::skinLoaded());
    EXPECT_EQ(skin::skinSetDialogSkin("Dialog"), 0);

    BoardDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(dlg.property(skin::kSkinObjectProperty).isValid());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_TRUE(dlg.GetDlgItem(kBoard)->styleSheet().isEmpty());
}

TEST_F(SkinTest, TheSkinDressesDialogsTheBlackboardAndTheDesk)
{
    // Unskinned first, for comparison.
    BoardDialog plain;
    // This run has to come before the skin is set, since the sheet goes to the whole application.
    ASSERT_EQ(plain.DoModal(), IDOK);

    EXPECT_EQ(skin::skinInit("Demo"), 1);
    ASSERT_EQ(skin::skinLoadFromResource("SKIN1", "SKIN"), 1);
    ASSERT_EQ(skin::skinSetDialogSkin("Dialog"), 1);
    skin::skinPrepareDialog();

    BoardDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.property(skin::kSkinObjectProperty).toString(), QString("Dialog"));
    EXPECT_EQ(dlg.GetDlgItem(kBoard)->property(skin::kSkinObjectProperty).toString(), QString("BLACKBOARD"));

    const QColor background = backgroundOf(dlg);
    EXPECT_NE(background, backgroundOf(plain));
    EXPECT_GT(background.red(), 230);  // warm and light
    EXPECT_GT(background.red(), background.blue() + 15);

    // A colour such as (40, 80, 50) passes: green is 40 above red, 30 above blue and below 150.
    const QColor board = pixelAt(dlg, kBoard);  // dark green
    EXPECT_GT(board.green(), board.red() + 20);
    EXPECT_GT(board.green(), board.blue() + 10);
    EXPECT_LT(board.green(), 150);

    // The desk and the strip are disabled, so the sheet's colours must hold in that state too. For
    // example, (150, 100, 60) passes all three checks.
    for (int id : {kDesk, kStrip}) {  // wood brown, though disabled
        const QColor wood = pixelAt(dlg, id);
        EXPECT_GT(wood.red(), wood.green() + 20) << id;
        EXPECT_GT(wood.green(), wood.blue() + 10) << id;
        EXPECT_GT(wood.red(), 90) << id;
    }

    skin::skinExit();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_FALSE(skin::skinLoaded());
}

// Without skinSetDialogSkin the application has no sheet, so each control must carry its own for
// the blackboard to turn green.
TEST_F(SkinTest, ControlSkinWorksWithoutTheDialogSkin)
{
    skin::skinInit("Demo");
    ASSERT_EQ(skin::skinLoadFromResource("SKIN1", "SKIN"), 1);
    BoardDialog dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    const QColor board = pixelAt(dlg, kBoard);
    EXPECT_GT(board.green(), board.red() + 20);
}

} // namespace
