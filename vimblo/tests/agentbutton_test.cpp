// The balloon's owner-drawn buttons: kinds, image strips, looks under the mouse and the
// keyboard, check states and radio groups, and the clicks they report to their parent.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "agentbutton.h"
#include "painted.h"
#include "syscolor.h"
#include "ui/appmessageevent.h"
#include "ui/styles.h"
#include "ui/windowstyle.h"
#include "windowuserdata.h"

namespace {

constexpr quint32 kPush = 0x50000000;
constexpr quint32 kCheck = 0x50010003;
// The two radio styles differ only in the bits 0x24000: the group fixture gives this one to its
// first radio and kRadio to the two that follow.
constexpr quint32 kFirstRadio = 0x50034009;
constexpr quint32 kRadio = 0x50010009;

// The clicks that reach the parent, with the sender's check state at that moment.
class ClickRecorder : public QObject {
public:
    struct Click {
        quintptr wParam;
        qintptr lParam;
        // Read while the message is being delivered, so a test can tell whether the state changed
        // before or after the click was reported.
        int checkAtClick;
    };
    QList<Click> clicks;

protected:
    // Installed on the host, the filter sees a message before the host does. Clicks are recorded
    // and swallowed by returning true; other events pass on.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (int(event->type()) != WM_AGENTBUTTON_CLICKED)
            return false;
        auto* message = static_cast<ui::AppMessageEvent*>(event);
        // lParam carries the sender's address as HandleOf forms it, so the button must still exist
        // when its click arrives.
        auto* sender = reinterpret_cast<CAgentButton*>(message->lParam());
        clicks.append({message->wParam(), message->lParam(), sender->GetCheck()});
        return true;
    }
};

// Counts the uncheck messages a control receives.
class UncheckCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (int(event->type()) == WM_AGENTBUTTON_UNCHECK)
            ++count;
        // False lets the message go on to the control, which must still handle it for the radio
        // tests to see the state change.
        return false;
    }
};

// Goes through QWidget* so that the number is the address of the widget base, the form in which
// lParam is compared.
qintptr HandleOf(CAgentButton* button) { return reinterpret_cast<qintptr>(static_cast<QWidget*>(button)); }

// Each test gets a fresh host window. The buttons become its children, so they are held as plain
// pointers and deleted along with it. recorder is declared after host and is therefore destroyed
// first; Qt then drops it from the host's filters.
class ButtonHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        host->setGeometry(40, 40, 320, 240);
        host->installEventFilter(&recorder);
    }

    CAgentButton* Make(const QString& caption, quint32 style, const CRectL& rect, int id, unsigned bitmap,
                       int images, bool sizeToContent)
    {
        auto* button = new CAgentButton;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns the button.
        EXPECT_TRUE(button->Create(caption, style, rect, host.get(), id));
        button->SetImages(bitmap, images, sizeToContent);
        return button;
    }
    CAgentButton* MakePush(const QString& caption = QString(), int x = 10, int y = 10)
    {
        // sizeToContent is true, so only the top left corner counts: the default button ends up 67
        // x 22 at (10, 10), whatever the corner (100, 100) says.
        return Make(caption, kPush, CRectL(x, y, 100, 100), 120, 129, 3, true);
    }
    CAgentButton* MakeCheck(const QString& caption = QStringLiteral("Check"))
    {
        return Make(caption, kCheck, CRectL(10, 60, 160, 80), 110, 130, 4, false);
    }

    // The mouse helpers need this first, since windowHandle() is null until the host has a native
    // window, and focus needs an active one. A failed ASSERT here leaves only this method, not the
    // calling test.
    void Show()
    {
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    }

    QWindow* Window() const { return host->windowHandle(); }
    // The host is the top-level window, so its coordinates are also the window coordinates QTest
    // expects.
    QPoint At(QWidget* control) const { return control->mapTo(host.get(), control->rect().center()); }
    // Still inside the 320 x 240 host, so the window gets the event, but clear of the controls the
    // tests place.
    QPoint Outside() const { return QPoint(300, 220); }

    // Input goes to the window and not to the button, so Qt itself works out enter, leave and
    // which widget holds the mouse during a drag.
    void MoveTo(const QPoint& pos) { QTest::mouseMove(Window(), pos); }
    void Press(const QPoint& pos) { QTest::mousePress(Window(), Qt::LeftButton, {}, pos); }
    void Release(const QPoint& pos) { QTest::mouseRelease(Window(), Qt::LeftButton, {}, pos); }
    void Click(const QPoint& pos) { QTest::mouseClick(Window(), Qt::LeftButton, {}, pos); }

    // Sends the event straight to the widget. sendEvent returns after the handler has run, so the
    // state can be checked at once.
    static void SendKey(QWidget* to, QEvent::Type type, bool autoRepeat)
    {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QCoreApplication::sendEvent(to, &key);
    }

    // The result is an index into the strip: 0 normal, 1 hover or focus, 2 pressed and, in the
    // four-image strips, 3 checked.
    static int PushImage(CAgentButton* b) { return painted::ShownImage(b, 129, 3); }
    static int BallImage(CAgentButton* b, unsigned bitmap) { return painted::ShownImage(b, bitmap, 4, QPoint(2, 2)); }

    std::unique_ptr<QWidget> host;
    ClickRecorder recorder;
};

} // namespace

// --- kinds, strips, sizes ---------------------------------------------------------------------

struct KindCase {
    quint32 buttonStyle;
    int kind;
};

class ButtonKind : public ButtonHost, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ButtonKind, IsTakenFromTheCreationStyleAndKeptInTheUserData)
{
    auto* button = new CAgentButton;
    ASSERT_TRUE(button->Create(QStringLiteral("x"), 0x50000000 | GetParam().buttonStyle, CRectL(0, 0, 50, 20),
                               host.get(), 300));
    // The style ends up holding the owner-draw bits, as checked below, so the kind is read from
    // the user data instead.
    EXPECT_EQ(GetWindowUserData(button), GetParam().kind);
    EXPECT_EQ(ui::controlId(button), 300);
    EXPECT_EQ(ui::windowStyle(button) & ui::BS_OWNERDRAW, ui::BS_OWNERDRAW) << "the button draws itself";
}

// Only the automatic check box and radio styles get kinds of their own; the plain and three-state
// ones become push buttons, and BS_NOTIFY changes nothing. BS_OWNERDRAW passed at creation gives a
// check box, so it is no way to ask for a push button.
INSTANTIATE_TEST_SUITE_P(Styles, ButtonKind,
                         ::testing::Values(KindCase{ui::BS_PUSHBUTTON, ABK_PUSH},
                                           KindCase{ui::BS_DEFPUSHBUTTON, ABK_PUSH},
                                           KindCase{ui::BS_CHECKBOX, ABK_PUSH},
                                           KindCase{ui::BS_AUTOCHECKBOX, ABK_CHECKBOX},
                                           KindCase{ui::BS_RADIOBUTTON, ABK_PUSH},
                                           KindCase{ui::BS_3STATE, ABK_PUSH},
                                           KindCase{ui::BS_AUTO3STATE, ABK_PUSH},
                                           KindCase{ui::BS_AUTORADIOBUTTON, ABK_RADIO},
                                           KindCase{ui::BS_AUTORADIOBUTTON | ui::BS_NOTIFY, ABK_RADIO},
                                           KindCase{ui::BS_OWNERDRAW, ABK_CHECKBOX}));

TEST(ImageStrips, HaveTheSizesImageCountsAndColoursOfTheBalloon)
{
    const QImage push(QStringLiteral(":/BITMAP/129"));
    ASSERT_FALSE(push.isNull());
    // Three images stacked, each 67 x 22, since 66 / 3 = 22.
    EXPECT_EQ(push.size(), QSize(67, 66));
    EXPECT_LE(push.colorCount(), 16);
    EXPECT_GT(push.colorCount(), 0) << "a palette image";
    const QImage check(QStringLiteral(":/BITMAP/130"));
    const QImage radio(QStringLiteral(":/BITMAP/131"));
    // Four images of 12 x 12 each, since 48 / 4 = 12.
    EXPECT_EQ(check.size(), QSize(12, 48));
    EXPECT_EQ(radio.size(), QSize(12, 48));
    EXPECT_EQ(check.colorCount(), 0) << "true colour";

    // Every picture stands on the balloon's background.
    const QColor back = GetSysColor(COLOR_INFOBK);
    // The corner must match the system colour exactly, or the image would stand out as a box on
    // the balloon.
    EXPECT_EQ(painted::StripImage(129, 3, 0).pixelColor(0, 0), back);
    EXPECT_EQ(painted::StripImage(129, 3, 0).pixelColor(33, 11), back) << "normal face";
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(painted::StripImage(130, 4, i).pixelColor(0, 0), back);
    // The checked pictures: a light blue ball for the check box, a red one for the radio.
    const QColor checkedBox = painted::StripImage(130, 4, 3).pixelColor(8, 8);
    const QColor checkedRadio = painted::StripImage(131, 4, 3).pixelColor(8, 8);
    EXPECT_GT(checkedBox.blue(), checkedBox.red());
    EXPECT_GT(checkedRadio.red(), 2 * checkedRadio.blue());
    // Image 1 (hover) differs from 0 in every strip.
    for (unsigned id : {129u, 130u, 131u}) {
        const int n = id == 129 ? 3 : 4;
        // The look tests tell hover from normal by the picture shown, which works only while these
        // two differ.
        EXPECT_NE(painted::StripImage(id, n, 0), painted::StripImage(id, n, 1)) << id;
    }
}

TEST_F(ButtonHost, PushButtonTakesTheSizeOfOneImageOthersKeepTheirs)
{
    CAgentButton* push = Make(QStringLiteral("OK"), kPush, CRectL(72, 20, 100, 100), 121, 129, 3, true);
    // The position is kept and the size replaced by one image's: 100 - 72 = 28 wide becomes 67,
    // and 100 - 20 = 80 high becomes 22.
    EXPECT_EQ(push->geometry(), QRect(72, 20, 67, 22));
    CAgentButton* radio = Make(QStringLiteral("Radio0"), kFirstRadio, CRectL(0, 0, 150, 10), 160, 131, 4, false);
    EXPECT_EQ(radio->geometry(), QRect(0, 0, 150, 10));
}

TEST_F(ButtonHost, ButtonWithoutImagesShowsItsBackgroundAndKeepsItsSize)
{
    auto* button = new CAgentButton;
    ASSERT_TRUE(button->Create(QStringLiteral("Radio0"), kFirstRadio, CRectL(0, 0, 150, 10), host.get(), 160));
    // With no strip there is no content size to take, so the call must leave 150 x 10 alone.
    button->SizeToContent();
    EXPECT_EQ(button->size(), QSize(150, 10));
    button->SetCheck(1);
    EXPECT_TRUE(painted::OnlyColour(painted::Shot(button), GetSysColor(COLOR_INFOBK)));
}

TEST_F(ButtonHost, RadioFitsItsHeightToTheCaptionWrappedBesideTheImage)
{
    // The rectangle has no height, so the height checked below comes wholly from SizeToContent.
    CAgentButton* radio = Make(QStringLiteral("apple"), kFirstRadio, CRectL(0, 0, 150, 0), 160, 131, 4, false);
    radio->SizeToContent();
    const QFontMetrics fm(radio->font());
    // The caption's box starts at x = 16 and is 150 - 34 = 116 wide, which ends it at 132, 18
    // short of the right edge. The height of 10000 leaves ample room for wrapping.
    const int oneLine = fm.boundingRect(QRect(16, 2, 150 - 34, 10000), Qt::TextWordWrap, QStringLiteral("apple")).height();
    // The 4 is two pixels above the caption and two below.
    EXPECT_EQ(radio->geometry(), QRect(0, 0, 150, oneLine + 4));

    radio->setText(QStringLiteral("a choice whose caption is far too long for a single line"));
    radio->SizeToContent();
    EXPECT_GT(radio->height(), 2 * oneLine) << "wrapped onto more lines";
    // Looks only from x = 14 on, past the 12-pixel ball that starts at x = 2, so the ink found
    // belongs to the caption.
    const QRect ink = painted::InkBox(painted::Shot(radio), radio->rect().adjusted(14, 0, 0, 0));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 16);
    EXPECT_LT(ink.right(), 150 - 18) << "the caption wraps short of the control's right edge";
}

// --- push button looks ------------------------------------------------------------------------

TEST_F(ButtonHost, PushButtonFollowsTheMouseThroughHoverPressAndDrag)
{
    CAgentButton* push = MakePush();
    Show();
    EXPECT_EQ(PushImage(push), 0) << "normal";

    MoveTo(At(push));
    EXPECT_EQ(PushImage(push), 1) << "hover";
    MoveTo(Outside());
    EXPECT_EQ(PushImage(push), 0) << "after leaving";

    MoveTo(At(push));
    Press(At(push));
    EXPECT_TRUE(push->isDown());
    EXPECT_EQ(PushImage(push), 2) << "pressed";

    // The mouse button is still held, and Qt keeps sending moves to the widget that took the
    // press, so the button learns that the mouse left and came back.
    MoveTo(Outside());
    EXPECT_FALSE(push->isDown()) << "dragged off";
    // Only "not pressed" is asked, because the press may have left the button focused, and focus
    // shows image 1 instead of 0.
    EXPECT_NE(PushImage(push), 2);
    MoveTo(At(push));
    EXPECT_TRUE(push->isDown()) << "dragged back";
    EXPECT_EQ(PushImage(push), 2);

    Release(At(push));
    // Leaving and returning adds no clicks: one press and one release over the button give one
    // message.
    ASSERT_EQ(recorder.clicks.size(), 1);
    EXPECT_EQ(recorder.clicks[0].lParam, HandleOf(push));
    EXPECT_EQ(recorder.clicks[0].wParam, 0u);
    EXPECT_EQ(push->GetCheck(), 0);
}

TEST_F(ButtonHost, PushButtonReleasedAfterDraggingOffReportsNoClick)
{
    CAgentButton* push = MakePush();
    Show();
    Press(At(push));
    MoveTo(Outside());
    Release(Outside());
    EXPECT_TRUE(recorder.clicks.isEmpty());
    EXPECT_FALSE(push->isDown());
}

TEST_F(ButtonHost, PressedPushButtonMovesItsCaptionOnePixelRightAndDown)
{
    CAgentButton* push = MakePush(QStringLiteral("OK Next"));
    // Focus alone switches to image 1, so it is kept away and the two shots differ only by the
    // press.
    push->setFocusPolicy(Qt::NoFocus);
    Show();
    const QRect inner = push->rect().adjusted(3, 3, -3, -3);
    const QRect normal = painted::InkBox(painted::Shot(push), inner);
    Press(At(push));
    const QRect pressed = painted::InkBox(painted::Shot(push), inner);
    ASSERT_FALSE(normal.isEmpty());
    EXPECT_EQ(pressed.topLeft(), normal.topLeft() + QPoint(1, 1));
    // Ends the press, so no mouse button is left held for the next test.
    Release(At(push));
}

TEST_F(ButtonHost, FocusedPushButtonThatIsNotHoveredShowsImageOne)
{
    CAgentButton* push = MakePush();
    // Starts at x = 100, clear of the first button, which ends at 10 + 67 = 77. The mouse is not
    // moved here, so image 1 comes from focus.
    CAgentButton* other = MakePush(QString(), 100, 10);
    Show();
    push->setFocus();
    ASSERT_TRUE(push->hasFocus());
    EXPECT_EQ(PushImage(push), 1);
    EXPECT_EQ(PushImage(other), 0);
    other->setFocus();
    EXPECT_EQ(PushImage(push), 0);
}

TEST_F(ButtonHost, PushButtonStaysUnchecked)
{
    CAgentButton* push = MakePush();
    push->SetCheck(1);
    EXPECT_EQ(push->GetCheck(), 0);
    EXPECT_EQ(PushImage(push), 0);
}

TEST_F(ButtonHost, DisabledControlShowsOnlyItsBackground)
{
    CAgentButton* radio = Make(QStringLiteral("apple"), kFirstRadio, CRectL(10, 10, 160, 30), 160, 131, 4, false);
    CAgentButton* push = MakePush(QStringLiteral("OK Exit"), 10, 60);
    // Checked first, so the test also shows that a disabled radio hides its check.
    radio->SetCheck(1);
    Show();
    radio->setEnabled(false);
    push->setEnabled(false);
    const QColor back = GetSysColor(COLOR_INFOBK);
    EXPECT_TRUE(painted::OnlyColour(painted::Shot(radio), back));
    EXPECT_TRUE(painted::OnlyColour(painted::Shot(push), back));
}

// --- check box --------------------------------------------------------------------------------

TEST_F(ButtonHost, CheckBoxTogglesOnReleaseOverItBeforeTheOneClickIsReported)
{
    CAgentButton* check = MakeCheck();
    Show();
    Click(At(check));
    EXPECT_EQ(check->GetCheck(), 1);
    ASSERT_EQ(recorder.clicks.size(), 1);
    EXPECT_EQ(recorder.clicks[0].lParam, HandleOf(check));
    // A parent that calls GetCheck() while handling the click therefore gets the new state.
    EXPECT_EQ(recorder.clicks[0].checkAtClick, 1) << "the state changed before the click";

    Click(At(check));
    EXPECT_EQ(check->GetCheck(), 0);
    EXPECT_EQ(recorder.clicks.size(), 2);
}

TEST_F(ButtonHost, CheckBoxPressedAndReleasedOutsideKeepsItsState)
{
    CAgentButton* check = MakeCheck();
    Show();
    Press(At(check));
    MoveTo(Outside());
    Release(Outside());
    EXPECT_EQ(check->GetCheck(), 0);
    EXPECT_TRUE(recorder.clicks.isEmpty());
}

TEST_F(ButtonHost, CheckedCheckBoxShowsItsCheckedBallHoveredAndThePressedOneWhilePressed)
{
    CAgentButton* check = MakeCheck();
    Show();
    // Activating the window may have focused the check box, which could then show image 1 and not
    // the 0 expected next.
    check->clearFocus();
    EXPECT_EQ(BallImage(check, 130), 0);
    check->SetCheck(1);
    EXPECT_EQ(BallImage(check, 130), 3);
    MoveTo(At(check));
    EXPECT_EQ(BallImage(check, 130), 3) << "checked wins over hover";
    Press(At(check));
    // Together these fix the order in which the image is chosen: pressed, then checked, then
    // hover.
    EXPECT_EQ(BallImage(check, 130), 2) << "pressed wins over checked";
    Release(At(check));
    EXPECT_EQ(check->GetCheck(), 0);
}

TEST_F(ButtonHost, DoubleClickOnCheckBoxTogglesTwiceAndReportsTwoClicks)
{
    CAgentButton* check = MakeCheck();
    Show();
    // The second half of a double click counts as a full click of its own, so the state goes 0, 1,
    // 0.
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, At(check));
    EXPECT_EQ(check->GetCheck(), 0);
    ASSERT_EQ(recorder.clicks.size(), 2);
    EXPECT_EQ(recorder.clicks[0].checkAtClick, 1);
    EXPECT_EQ(recorder.clicks[1].checkAtClick, 0);
}

// --- keyboard ---------------------------------------------------------------------------------

TEST_F(ButtonHost, SpaceBarTogglesTheCheckBoxOncePerKeyDownAndClicksWhenItComesUp)
{
    CAgentButton* check = MakeCheck();
    Show();
    check->setFocus();
    // The keyboard toggles when the key goes down, the mouse only on release. Three key-down
    // events give 1, 0, 1 without a click; the key coming up reports one click and leaves the
    // state at 1.
    SendKey(check, QEvent::KeyPress, false);
    EXPECT_EQ(check->GetCheck(), 1);
    SendKey(check, QEvent::KeyPress, true);  // the key held: auto-repeats
    EXPECT_EQ(check->GetCheck(), 0);
    SendKey(check, QEvent::KeyPress, true);
    EXPECT_EQ(check->GetCheck(), 1);
    EXPECT_TRUE(recorder.clicks.isEmpty());
    SendKey(check, QEvent::KeyRelease, false);
    ASSERT_EQ(recorder.clicks.size(), 1);
    EXPECT_EQ(recorder.clicks[0].checkAtClick, 1);
}

TEST_F(ButtonHost, SpaceBarHoldsThePushButtonPushedUntilItComesUp)
{
    CAgentButton* push = MakePush();
    Show();
    push->setFocus();
    SendKey(push, QEvent::KeyPress, false);
    EXPECT_EQ(PushImage(push), 2);
    // The order matters: PushImage has just painted the button, and only a check made after that
    // can show that painting did not reset the state.
    EXPECT_TRUE(push->isDown()) << "painting keeps the keyboard's push";
    SendKey(push, QEvent::KeyRelease, false);
    EXPECT_FALSE(push->isDown());
    EXPECT_EQ(recorder.clicks.size(), 1);
}

// --- radio groups -----------------------------------------------------------------------------

class RadioGroup : public ButtonHost {
protected:
    // Creation order sets the group's extent. The check box and push button come after the radios
    // without opening a group of their own, so a checked radio's messages reach them too.
    void SetUp() override
    {
        ButtonHost::SetUp();
        // A control made before the group (the balloon's edit box) lies outside it.
        before = new QWidget(host.get());
        ui::setWindowStyle(before, 0x50010084);
        before->setGeometry(10, 2, 150, 6);
        before->installEventFilter(&counts[0]);
        for (int i = 0; i < 3; ++i) {
            // Rows 18 high with 2 between them: tops at 10, 30 and 50, bottoms at 28, 48 and 68.
            radios[i] = Make(QStringLiteral("Radio%1").arg(i), i == 0 ? kFirstRadio : kRadio,
                             CRectL(10, 10 + 20 * i, 160, 28 + 20 * i), 160 + i, 131, 4, false);
            radios[i]->installEventFilter(&counts[1 + i]);
        }
        check = Make(QStringLiteral("Check"), kCheck, CRectL(10, 70, 160, 88), 110, 130, 4, false);
        check->installEventFilter(&counts[4]);
        push = Make(QString(), kPush, CRectL(10, 100, 100, 100), 120, 129, 3, true);
        push->installEventFilter(&counts[5]);
    }

    int Total() const
    {
        int total = 0;
        for (const UncheckCounter& c : counts)
            total += c.count;
        return total;
    }

    QWidget* before = nullptr;
    CAgentButton* radios[3] = {};
    CAgentButton* check = nullptr;
    CAgentButton* push = nullptr;
    UncheckCounter counts[6];  // before, radios 0..2, check box, push button
};

TEST_F(RadioGroup, CheckedRadioUnchecksTheOthersOnceThePostedMessagesArrive)
{
    radios[0]->SetCheck(1);
    // Delivers what radios[0] has posted. Left pending, its message to radios[1] would arrive
    // after that radio was checked and clear it again.
    QCoreApplication::processEvents();
    radios[1]->SetCheck(1);
    EXPECT_EQ(radios[0]->GetCheck(), 1) << "the uncheck is posted, not yet handled";
    QCoreApplication::processEvents();
    EXPECT_EQ(radios[0]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
}

TEST_F(RadioGroup, ClickedRadioBecomesTheOnlyCheckedOneAndTheCheckBoxKeepsItsState)
{
    radios[0]->SetCheck(1);
    check->SetCheck(1);
    QCoreApplication::processEvents();
    // Checking radios[0] in code already posted one round of messages, so the counts must restart
    // from 0 before the click.
    for (UncheckCounter& c : counts)
        c.count = 0;
    Show();

    Click(At(radios[1]));
    QCoreApplication::processEvents();
    EXPECT_EQ(radios[0]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
    EXPECT_EQ(radios[2]->GetCheck(), 0);
    EXPECT_EQ(check->GetCheck(), 1) << "the check box in the radios' group keeps its state";
    EXPECT_EQ(push->GetCheck(), 0);
    EXPECT_EQ(BallImage(radios[0], 131), 0);
    ASSERT_EQ(recorder.clicks.size(), 1);
    EXPECT_EQ(recorder.clicks[0].lParam, HandleOf(radios[1]));

    // Every other item of the group got one message; the control before the group none.
    EXPECT_EQ(counts[0].count, 0);
    EXPECT_EQ(counts[1].count, 1);
    // The clicked radio sends itself nothing, or it would lose its own check.
    EXPECT_EQ(counts[2].count, 0);
    EXPECT_EQ(counts[3].count, 1);
    EXPECT_EQ(counts[4].count, 1);
    EXPECT_EQ(counts[5].count, 1);

    // Checking it again changes nothing and posts the messages again.
    Click(At(radios[1]));
    QCoreApplication::processEvents();
    EXPECT_EQ(radios[1]->GetCheck(), 1);
    // Each check posts four messages, to two radios, the check box and the push button: 2 * 4 = 8.
    EXPECT_EQ(Total(), 8);
}

TEST_F(RadioGroup, RadioSetUncheckedPostsNothing)
{
    radios[2]->SetCheck(1);
    QCoreApplication::processEvents();
    // A number here, hiding the fixture's widget of the same name. Checking radios[2] has brought
    // it to 4, and unchecking must add nothing.
    const int before = Total();
    radios[2]->SetCheck(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(Total(), before);
    EXPECT_EQ(radios[2]->GetCheck(), 0);
}

TEST_F(RadioGroup, HiddenRadioCheckedInCodeStillEndsItsWalk)
{
    // The walk from radios[0] passes over a hidden radio, so no message waits to clear radios[1].
    // Its own walk never comes back to it, yet must reach radios[0] and stop.
    radios[1]->hide();
    radios[0]->SetCheck(1);
    radios[1]->SetCheck(1);  // not reachable by the walk from itself
    QCoreApplication::processEvents();
    EXPECT_EQ(radios[0]->GetCheck(), 0);
    EXPECT_EQ(radios[1]->GetCheck(), 1);
}

TEST_F(RadioGroup, SpaceBarChecksTheFocusedRadio)
{
    Show();
    radios[2]->setFocus();
    SendKey(radios[2], QEvent::KeyPress, false);
    EXPECT_EQ(radios[2]->GetCheck(), 1);
    SendKey(radios[2], QEvent::KeyRelease, false);
    EXPECT_EQ(recorder.clicks.size(), 1);
    // The radio still has the focus, so checked wins over focus as it does over hover.
    EXPECT_EQ(BallImage(radios[2], 131), 3);
}
