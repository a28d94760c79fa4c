/*
 * Drives a recording dialog through creation, keys, modal runs, validation, failed creation, quit
 * and its system menu. Tests that need only a window pair Create() with DestroyWindow(). DoModal()
 * returns only when the run is over, so modal tests put their checks and the ending action into
 * onShown beforehand. The results are then read from the return code and from the recorded events,
 * commands and system commands.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "fixturedialog.h"
#include "testhelpers.h"
#include "ui/controlfactory.h"
#include "ui/messagebox.h"
#include "ui/quitmessage.h"
#include "ui/systemmenu.h"
#include "ui/windowstyle.h"

using namespace ui;
using namespace fixture;
using testing_helpers::later;
using testing_helpers::whenMessageBoxShows;

namespace {

// The quit flag belongs to the process, and a pending one makes DoModal() return -1. Clearing it
// on both sides keeps a test that posts quit from changing the next one.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { resetQuit(); }
    void TearDown() override { resetQuit(); }
};

// --- building -----------------------------------------------------------------------------------

TEST_F(DialogTest, ControlsAndWindowTakeTheirPixelsFromDialogUnitsOfTheDialogFont)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    const DialogTemplate tpl = fixtureTemplate();

    // "宋体" is not installed here: the CJK face at the same size stands in.
    EXPECT_EQ(QFontInfo(dlg.font()).family(), QString("WenQuanYi Micro Hei"));
    EXPECT_EQ(dlg.font().pointSize(), 9);
    // Taken from the dialog's real font, so the expected pixels follow whichever face was chosen.
    const BaseUnits units = dialogBaseUnits(dlg.font());
    EXPECT_EQ(dlg.baseUnits().cx, units.cx);
    EXPECT_EQ(dlg.baseUnits().cy, units.cy);
    // Lower bounds on the units, since tiny units would let collapsed controls still match the
    // mapped rectangles below.
    EXPECT_GT(units.cx, 3);
    EXPECT_GT(units.cy, 8);

    // Only the size is compared, as the position depends on where the window is placed.
    EXPECT_EQ(dlg.size(), mapDialogRect(QRect(0, 0, tpl.cx, tpl.cy), units).size());
    for (const ControlTemplate& c : tpl.controls) {
        if (c.kind == ControlKind::Icon)
            continue;
        QWidget* w = dlg.GetDlgItem(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        // The expected rectangle goes through the same rounding as the dialog's own mapping, so
        // the comparison can be exact to the pixel.
        EXPECT_EQ(w->geometry(), mapDialogRect(QRect(c.x, c.y, c.cx, c.cy), units)) << c.id;
        EXPECT_EQ(controlId(w), c.id);
        EXPECT_EQ(w->objectName(), QString("ctrl%1").arg(c.id));
    }
    // The leading blank is part of the caption and has to survive.
    EXPECT_EQ(dlg.windowTitle(), QString(" Fixture"));
    EXPECT_EQ(dlg.GetDlgItem(999), nullptr);
    dlg.DestroyWindow();
}

// Checks state that comes from style bits: visibility, enabling, line breaks, icon frames, digit
// filtering and wrapping.
TEST_F(DialogTest, HiddenControlsStayHiddenAndStylesShapeTheControls)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // The visibility checks need the window to be on the screen, because a child of a hidden
    // window never counts as visible.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));

    EXPECT_FALSE(dlg.GetDlgItem(kHidden)->isVisible());
    EXPECT_FALSE(dlg.GetDlgItem(IDOK)->isVisible());
    EXPECT_TRUE(dlg.GetDlgItem(kPush)->isVisible());
    EXPECT_FALSE(dlg.GetDlgItem(kDisabled)->isEnabled());

    auto lines = qobject_cast<QLabel*>(dlg.GetDlgItem(kLines));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->text(), QString("one\ntwo"));
    // One and a half line heights separate one line from two: with a height of 16 the limit is 24,
    // which two lines pass and one doesn't.
    EXPECT_GT(lines->sizeHint().height(), QFontMetrics(lines->font()).height() * 3 / 2);

    auto icon = qobject_cast<QLabel*>(dlg.GetDlgItem(kIcon));
    auto noIcon = qobject_cast<QLabel*>(dlg.GetDlgItem(kNoIcon));
    ASSERT_TRUE(icon && noIcon);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32));
    // Without a picture the control still exists and keeps its sunken frame, so the layout doesn't
    // change.
    EXPECT_TRUE(noIcon->pixmap().isNull());
    EXPECT_EQ(noIcon->frameShadow(), QFrame::Sunken);
    EXPECT_TRUE(noIcon->isVisible());

    // ES_NUMBER takes digits only.
    auto number = qobject_cast<QLineEdit*>(dlg.GetDlgItem(kNumber));
    ASSERT_NE(number, nullptr);
    number->clear();
    // Keys arrive one at a time, so the letters are refused singly and the 3 after them is still
    // taken.
    QTest::keyClicks(number, "12ab3");
    EXPECT_EQ(number->text(), QString("123"));

    // Multi-line edits are editable and wrap unless ES_AUTOHSCROLL.
    auto result = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(kResult));
    ASSERT_NE(result, nullptr);
    QTest::keyClicks(result, "typed");
    EXPECT_EQ(result->toPlainText(), QString("typed"));
    EXPECT_EQ(result->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_TRUE(dlg.GetDlgItem(kResult)->acceptDrops());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, AutoRadioButtonsAreExclusiveWithinTheirGroupOnly)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto radio = [&](int id) { return qobject_cast<QRadioButton*>(dlg.GetDlgItem(id)); };

    // The other group is chosen first, so that exclusivity leaking across groups would clear
    // kRadio3 during the next two clicks.
    QTest::mouseClick(radio(kRadio3), Qt::LeftButton);
    QTest::mouseClick(radio(kRadio1), Qt::LeftButton);
    QTest::mouseClick(radio(kRadio2), Qt::LeftButton);
    EXPECT_FALSE(radio(kRadio1)->isChecked());
    EXPECT_TRUE(radio(kRadio2)->isChecked());
    EXPECT_TRUE(radio(kRadio3)->isChecked()) << "another group keeps its choice";

    QTest::mouseClick(radio(kRadio4), Qt::LeftButton);
    EXPECT_FALSE(radio(kRadio3)->isChecked());
    EXPECT_TRUE(radio(kRadio2)->isChecked());
    // One command for each click, in click order; a button cleared by its neighbour reports
    // nothing.
    EXPECT_EQ(dlg.commands, (QList<int>{kRadio3, kRadio1, kRadio2, kRadio4}));

    // The check messages work on radio buttons too, clearing included.
    dlg.CheckRadioButton(kRadio1, kRadio2, kRadio1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio1), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio2), 0);
    // An exclusive QButtonGroup ignores setChecked(false) on its checked button, so clearing one
    // takes more than a plain Qt call.
    dlg.CheckDlgButton(kRadio1, 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio1), 0);
    // The overload without a range has only the group to tell it which buttons to clear.
    dlg.CheckRadioButton(kRadio1, 1);
    dlg.CheckRadioButton(kRadio2, 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio1), 0);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio2), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(kRadio4), 1) << "the other group keeps its choice";
    dlg.DestroyWindow();
}

// --- keys -----------------------------------------------------------------------------------------

struct KeyCase {
    const char* name;
    // The control that has the focus and receives the key.
    int focusId;
    Qt::Key key;
    int expectedResult;      // DoModal's result
    QList<int> commands;     // OnCommand calls, in order
};

// Derives from DialogTest, so the quit flag is reset around each parameter as well.
class DialogKeyTest : public DialogTest, public ::testing::WithParamInterface<KeyCase> {};

// Sends one key to one control inside a modal run. When the dialog survives the key, a deferred
// Esc ends it, which adds IDCANCEL to the commands. A list of kPush and IDCANCEL thus means that
// the key pressed the button and left the dialog open, while a lone IDOK means that the key itself
// ended it.
TEST_P(DialogKeyTest, KeyEndsOrPressesAsTheClassicDialogManagerDoes)
{
    const KeyCase& c = GetParam();
    RecordingDialog dlg;
    dlg.onShown = [&] {
        QWidget* focus = dlg.GetDlgItem(c.focusId);
        focus->setFocus();
        QTest::keyClick(focus, c.key);
        // A key that did not end the dialog: Esc ends it.
        if (dlg.isInModalLoop() && dlg.isVisible())
            later([&] { QTest::keyClick(dlg.GetDlgItem(c.focusId), Qt::Key_Escape); });
    };
    EXPECT_EQ(dlg.DoModal(), c.expectedResult);
    EXPECT_EQ(dlg.commands, c.commands);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DialogKeyTest,
    ::testing::Values(
        KeyCase{"EnterOnRadioGivesIdOkThoughButtonOneIsHidden", kRadio1, Qt::Key_Return, IDOK, {IDOK}},
        KeyCase{"EnterInResultLineEndsTheDialog", kResult, Qt::Key_Return, IDOK, {IDOK}},
        KeyCase{"KeypadEnterInLineEdit", kText, Qt::Key_Enter, IDOK, {IDOK}},
        KeyCase{"EnterPressesTheFocusedPushButton", kPush, Qt::Key_Return, IDCANCEL, {kPush, IDCANCEL}},
        KeyCase{"EnterInWantReturnEditStartsANewLine", kSpeak, Qt::Key_Return, IDCANCEL, {IDCANCEL}},
        KeyCase{"EscGivesIdCancel", kCheck, Qt::Key_Escape, IDCANCEL, {IDCANCEL}},
        KeyCase{"EscInMultiLineEdit", kResult, Qt::Key_Escape, IDCANCEL, {IDCANCEL}}),
    [](const auto& info) { return std::string(info.param.name); });

// The key table shows only that Enter leaves the dialog open in this control; this test checks
// that the text really gets the line break.
TEST_F(DialogTest, EnterInWantReturnEditInsertsALineBreak)
{
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    auto speak = qobject_cast<QPlainTextEdit*>(dlg.GetDlgItem(kSpeak));
    QTest::keyClicks(speak, "a");
    QTest::keyClick(speak, Qt::Key_Return);
    QTest::keyClicks(speak, "b");
    EXPECT_EQ(speak->toPlainText(), QString("a\nb"));
    // Enter must not reach the dialog as a command as well.
    EXPECT_TRUE(dlg.commands.isEmpty());
    dlg.DestroyWindow();
}

TEST_F(DialogTest, TabWalksTheTabStopsInTemplateOrderAndSkipsTheOthers)
{
    RecordingDialog dlg;
    QList<int> visited;
    dlg.onShown = [&] {
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // keys below are sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        dlg.GetDlgItem(kPush)->setFocus();
        // Starting from kPush, six steps pass the five other stops and come back, which also
        // proves that the chain wraps.
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << controlId(QApplication::focusWidget());
        }
        dlg.EndDialog(IDOK);
    };
    dlg.DoModal();
    // Radio buttons have no tab stop; the hidden and the disabled button are passed by.
    EXPECT_EQ(visited, (QList<int>{kResult, kSpeak, kNumber, kCheck, kText, kPush}));
}

// --- the modal run ---------------------------------------------------------------------------

TEST_F(DialogTest, DoModalRunsTheStepsInOrderAndReturnsTheEndDialogCode)
{
    RecordingDialog dlg;
    dlg.onShown = [&] {
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(kPush)) << "the first tab stop has the focus";
        dlg.EndDialog(42);
    };
    EXPECT_EQ(dlg.DoModal(), 42);
    // The move comes before the show: the dialog is centred while still hidden, so it doesn't jump
    // on the screen.
    EXPECT_EQ(dlg.events, (QStringList{"create", "init", "move", "show", "destroy"}));
    EXPECT_FALSE(dlg.isVisible());

    // The window can be built again for a second run.
    dlg.events.clear();
    dlg.onShown = [&] { dlg.EndDialog(7); };
    EXPECT_EQ(dlg.DoModal(), 7);
    // The full list again, show included, so the once-per-window state must be reset between runs.
    EXPECT_EQ(dlg.events, (QStringList{"create", "init", "move", "show", "destroy"}));
}

// Reads the centre while the dialog is up, since its window is destroyed by the time DoModal()
// returns.
TEST_F(DialogTest, DoModalCentresTheDialogOnTheScreen)
{
    RecordingDialog dlg;
    QPoint centre;
    dlg.onShown = [&] {
        centre = dlg.frameGeometry().center();
        dlg.EndDialog(IDOK);
    };
    dlg.DoModal();
    const QRect screen = dlg.screen()->availableGeometry();
    // Allows 2 pixels for rounding plus the height of the title bar: a 28 pixel bar gives a limit
    // of 30.
    EXPECT_LE((centre - screen.center()).manhattanLength(), 2 + dlg.frameGeometry().height() - dlg.height());
}

// Follows the data both ways: members to controls before the dialog shows, and back only through
// OK. The first checks inside onShown read the initial member values from the controls.
TEST_F(DialogTest, OkExchangesTheDataAndCancelDoesNot)
{
    RecordingDialog dlg;
    dlg.onShown = [&] {
        EXPECT_EQ(dlg.GetDlgItemText(kText), QString("hello"));
        EXPECT_EQ(dlg.GetDlgItemText(kNumber), QString("300"));
        EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), 1);
        dlg.SetDlgItemText(kText, "changed");
        dlg.SetDlgItemText(kNumber, "-12");  // by code, past the digit filter
        dlg.CheckDlgButton(kCheck, 0);
        // Goes through the command so that OnOK exchanges the data; EndDialog(IDOK) alone would
        // return the same code and leave the members unchanged.
        dlg.command(IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.text, QString("changed"));
    EXPECT_EQ(dlg.number, -12);
    EXPECT_EQ(dlg.checked, 0);

    RecordingDialog cancelled;
    cancelled.onShown = [&] {
        cancelled.SetDlgItemText(kText, "ignored");
        cancelled.command(IDCANCEL);
    };
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    // The edit in the control is dropped, and the member keeps its initial value.
    EXPECT_EQ(cancelled.text, QString("hello"));
}

// Follows a failed exchange: message, focus on the offending control, the rest of the exchange
// skipped, and the dialog still open. The same failure is then provoked through OnOK.
TEST_F(DialogTest, BadIntegerFailsValidationWithAMessageAndKeepsTheDialogOpen)
{
    RecordingDialog dlg;
    QString message;
    bool stillOpen = false;
    dlg.onShown = [&] {
        dlg.SetDlgItemText(kNumber, "12x");
        dlg.SetDlgItemText(kSpeak, "after the number");  // exchanged after the failure: skipped
        // Has to be set up before UpdateData(), which doesn't return until the message box has
        // been closed.
        whenMessageBoxShows([&](QMessageBox* box) {
            message = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->windowTitle(), applicationTitle());
            box->buttons().first()->click();
        });
        EXPECT_FALSE(dlg.UpdateData(true));
        stillOpen = dlg.isVisible();
        EXPECT_EQ(dlg.focusWidget(), dlg.GetDlgItem(kNumber));
        // OnOK fails the same way and does not end the dialog.
        whenMessageBoxShows([](QMessageBox* box) { box->buttons().first()->click(); });
        dlg.command(IDOK);
        // Had the failed OK ended the dialog, DoModal() would return IDOK; 99 shows that it was
        // still running.
        later([&] { dlg.EndDialog(99); });
    };
    EXPECT_EQ(dlg.DoModal(), 99);
    EXPECT_EQ(message, QString::fromUtf8("请输入一个整数。"));
    EXPECT_TRUE(stillOpen);
    // The failed conversion leaves the old value in place, neither 12 nor 0.
    EXPECT_EQ(dlg.number, 300);
    EXPECT_TRUE(dlg.speak.isEmpty());
    EXPECT_EQ(dlg.text, QString("hello")) << "exchanged before the failure, unchanged text";
}

// Pins down the accepted form: surrounding blanks and a sign pass; empty text, inner blanks,
// hexadecimal and values beyond int fail. INT_MIN marks the lower edge that must still pass.
TEST_F(DialogTest, IntegerTextAcceptsBlanksAndSignButNothingElse)
{
    struct Case {
        const char* text;
        bool ok;
        int value;
    };
    const Case cases[] = {{"42", true, 42},       {"  -7 ", true, -7},  {"+3", true, 3},
                          {"", false, 0},          {"1 2", false, 0},   {"0x10", false, 0},
                          {"99999999999", false, 0}, {"-2147483648", true, INT_MIN}};
    RecordingDialog dlg;
    ASSERT_TRUE(dlg.Create());
    for (const Case& c : cases) {
        // 5 is not the value of any accepted case, so an untouched member can't be mistaken for a
        // converted one.
        dlg.number = 5;
        dlg.SetDlgItemText(kNumber, c.text);
        // Only rejected text brings up a box that has to be clicked away.
        if (!c.ok)
            whenMessageBoxShows([](QMessageBox* box) { box->buttons().first()->click(); });
        EXPECT_EQ(dlg.UpdateData(true), c.ok) << c.text;
        EXPECT_EQ(dlg.number, c.ok ? c.value : 5) << c.text;
    }
    dlg.DestroyWindow();
}

// --- failed creation -----------------------------------------------------------------------------

TEST_F(DialogTest, ControlThatCannotBeCreatedFailsTheDialogWithMinusOne)
{
    // Adds a custom control to a copy of the template and tries it with no factory, a failing
    // factory and a working one.
    DialogTemplate tpl = fixtureTemplate();
    tpl.controls.append({1011, ControlKind::Custom, "", 0, 0, 50, 50, WS_VISIBLE | WS_TABSTOP, 0,
                         "{D27CDB6E-AE6D-11CF-96B8-444553540000}"});

    // Not registered.
    unregisterControlFactory("{D27CDB6E-AE6D-11CF-96B8-444553540000}");
    RecordingDialog missing(tpl);
    // If the dialog did show, this would end it with IDOK, so -1 proves that it never got that
    // far.
    missing.onShown = [&] { missing.EndDialog(IDOK); };
    EXPECT_EQ(missing.DoModal(), -1);
    // No init entry: OnInitDialog is skipped because it could reach for controls that don't exist,
    // while OnDestroy still runs to clean up.
    EXPECT_EQ(missing.events, (QStringList{"create", "destroy"}));

    // Registered, but the factory fails.
    registerControlFactory("{d27cdb6e-ae6d-11cf-96b8-444553540000}",
                           [](const ControlTemplate&, QWidget*) { return nullptr; });
    RecordingDialog failing(tpl);
    EXPECT_EQ(failing.DoModal(), -1);
    EXPECT_EQ(failing.events, (QStringList{"create", "destroy"}));

    // A working factory: the control takes the template's place.
    registerControlFactory("{D27CDB6E-AE6D-11CF-96B8-444553540000}",
                           [](const ControlTemplate&, QWidget* parent) { return new QWidget(parent); });
    RecordingDialog working(tpl);
    QRect geometry;
    working.onShown = [&] {
        geometry = working.GetDlgItem(1011)->geometry();
        working.EndDialog(IDOK);
    };
    EXPECT_EQ(working.DoModal(), IDOK);
    EXPECT_EQ(geometry, working.MapDialogRect(QRect(0, 0, 50, 50)));
    // Registrations outlive the dialogs, so this one is withdrawn before other tests run.
    unregisterControlFactory("{D27CDB6E-AE6D-11CF-96B8-444553540000}");
}

// --- the quit message -----------------------------------------------------------------------------

TEST_F(DialogTest, QuitMessageEndsNestedLoopsAndEveryLaterOne)
{
    RecordingDialog outer;
    // A value that no button id and no quit result has, so the 0 checked below must come from
    // MessageBox.
    int boxResult = 123;
    outer.onShown = [&] {
        // Quit is posted while two loops are running, the dialog's and the box's inside it; one
        // post has to end both.
        whenMessageBoxShows([](QMessageBox*) { PostQuitMessage(5); });
        boxResult = MessageBox(&outer, "inner", QString(), MB_OK);
    };
    EXPECT_EQ(outer.DoModal(), -1);
    EXPECT_EQ(boxResult, 0);
    EXPECT_TRUE(quitPosted());
    EXPECT_EQ(quitCode(), 5);
    // Ending by quit still goes through the normal destruction of the window.
    EXPECT_TRUE(outer.events.contains("destroy"));

    // With the quit message pending, a dialog runs OnInitDialog but never shows.
    RecordingDialog later;
    EXPECT_EQ(later.DoModal(), -1);
    EXPECT_EQ(later.events, (QStringList{"create", "init", "destroy"}));
    EXPECT_EQ(MessageBox(nullptr, "not shown"), 0);
}

TEST_F(DialogTest, QuitPostedDuringInitialisationEndsTheDialogBeforeItShows)
{
    // The word loader's way: a message in OnInitDialog, then the quit message.
    RecordingDialog dlg;
    // Starts at the value MessageBox gives for quit, so IDOK proves that the box was really
    // answered.
    int boxResult = 0;
    dlg.duringInit = [&] {
        // Quit isn't pending yet, so the box can run its own loop although the dialog's loop
        // hasn't started.
        whenMessageBoxShows([](QMessageBox* box) { box->buttons().first()->click(); });
        boxResult = AfxMessageBox(QString::fromUtf8("数据为空"));
        PostQuitMessage(1);
    };
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(boxResult, IDOK);
    EXPECT_EQ(dlg.events, (QStringList{"create", "init", "destroy"}));
    EXPECT_EQ(quitCode(), 1);
}

// Posts quit from a dialog opened inside another dialog's run. The code is 0 on purpose: whether
// quit is pending is held in a separate flag, so a zero code must end both loops like any other.
TEST_F(DialogTest, QuitMessageWhileNestedDialogsRun)
{
    RecordingDialog outer;
    RecordingDialog inner(fixtureTemplate(), &outer);
    int innerResult = 0;
    outer.onShown = [&] {
        inner.onShown = [&] { PostQuitMessage(0); };
        innerResult = inner.DoModal();
    };
    EXPECT_EQ(outer.DoModal(), -1);
    EXPECT_EQ(innerResult, -1);
    EXPECT_EQ(quitCode(), 0);
}

// --- system menu ---------------------------------------------------------------------------------

TEST_F(DialogTest, SystemMenuHasTheStandardEntriesAndPassesAppendedOnesToOnSysCommand)
{
    RecordingDialog dlg;
    dlg.onShown = [&] {
        QMenu* menu = dlg.GetSystemMenu();
        ASSERT_NE(menu, nullptr);
        QList<unsigned> ids;
        for (QAction* action : menu->actions()) {
            unsigned id = 0;
            // The separator carries no command id, so four ids come out of five entries.
            if (menuCommandId(action, &id))
                ids << id;
        }
        // The order is checked too, as this is how the entries appear to the user.
        EXPECT_EQ(ids, (QList<unsigned>{SC_RESTORE, SC_MOVE, SC_MINIMIZE, SC_CLOSE}));

        EXPECT_TRUE(AppendMenu(menu, MF_SEPARATOR));
        EXPECT_TRUE(AppendMenu(menu, MF_STRING, 0x10, QString::fromUtf8("关于Korvello(&A)...")));
        EXPECT_FALSE(AppendMenu(menu, MF_STRING, 0x20, QString()));
        // The refused append added nothing, so the last action is still the 0x10 entry.
        menu->actions().last()->trigger();
        EXPECT_EQ(dlg.sysCommands, (QList<unsigned>{0x10}));
        EXPECT_TRUE(dlg.isVisible()) << "an unknown command changes nothing";

        // The close entry ends the dialog as Cancel does.
        for (QAction* action : menu->actions())
            if (action->data().toUInt() == SC_CLOSE)
                action->trigger();
    };
    // The close entry travels from the system command to the Cancel command and then to the end of
    // the run; the lists below hold one trace of each step.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.sysCommands, (QList<unsigned>{0x10, SC_CLOSE}));
    EXPECT_EQ(dlg.commands, (QList<int>{IDCANCEL}));
}

// Opens the menu by key and by right click, and checks that a click over a control doesn't open
// it.
TEST_F(DialogTest, SystemMenuOpensWithAltSpaceAndFromTheFreeBackground)
{
    RecordingDialog dlg;
    // overButton starts as true, so the expected false has to come from the check itself.
    bool byKey = false, byClick = false, overButton = true;
    dlg.onShown = [&] {
        QMenu* menu = dlg.GetSystemMenu();
        QTest::keyClick(&dlg, Qt::Key_Space, Qt::AltModifier);
        byKey = menu->isVisible();
        // Hidden after each attempt, or a menu still open from one step would decide the next.
        menu->hide();

        QContextMenuEvent onButton(QContextMenuEvent::Mouse, dlg.GetDlgItem(kPush)->geometry().center(),
                                   dlg.mapToGlobal(dlg.GetDlgItem(kPush)->geometry().center()));
        // Sent to the dialog itself with a position over the button, so the handler has to find
        // out from the position what lies there.
        QApplication::sendEvent(&dlg, &onButton);
        overButton = menu->isVisible();
        menu->hide();

        // Three pixels in from the lower right corner, a spot that no control of the template
        // covers.
        const QPoint free(dlg.width() - 3, dlg.height() - 3);
        QContextMenuEvent onBackground(QContextMenuEvent::Mouse, free, dlg.mapToGlobal(free));
        QApplication::sendEvent(&dlg, &onBackground);
        byClick = menu->isVisible();
        menu->hide();
        dlg.EndDialog(IDOK);
    };
    dlg.DoModal();
    EXPECT_TRUE(byKey);
    EXPECT_FALSE(overButton);
    EXPECT_TRUE(byClick);

    DialogTemplate plain = fixtureTemplate();
    // Clears this one bit and leaves the rest of the style as it is.
    plain.style &= ~WS_SYSMENU;
    RecordingDialog noMenu(plain);
    EXPECT_EQ(noMenu.GetSystemMenu(), nullptr);
}

// A close request must take the same path as the menu's close entry, one system command followed
// by one Cancel command, so that overriding either handler also covers the caption button.
TEST_F(DialogTest, CaptionCloseButtonGoesThroughTheSystemCommandToCancel)
{
    RecordingDialog dlg;
    dlg.onShown = [&] {
        QCloseEvent close;
        // Sent to the native window object rather than the widget, so it passes through Qt's own
        // handling before it reaches closeEvent().
        QCoreApplication::sendEvent(dlg.windowHandle(), &close);  // as the window manager asks
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.sysCommands, (QList<unsigned>{SC_CLOSE}));
    EXPECT_EQ(dlg.commands, (QList<int>{IDCANCEL}));
}

} // namespace
