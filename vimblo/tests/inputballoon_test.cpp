// The question balloon: its controls and their layout, the modal run over a disabled owner and
// the callback, and screenshots of a question as the lessons ask it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

#include "agentbutton.h"
#include "agentedit.h"
#include "balloonprobe.h"
#include "painted.h"
#include "syscolor.h"
#include "ui/quitmessage.h"
#include "ui/styles.h"
#include "ui/windowstyle.h"
#include "windowuserdata.h"

namespace {

// The choices end in a space on purpose of the tests: a caption has to come back exactly as it was
// set.
const QString kTitle = QStringLiteral("苹果");
const QString kText = QStringLiteral("下面哪个单词的含义与此接近?");
const QStringList kChoices = {QStringLiteral("apple "), QStringLiteral("banana "), QStringLiteral("pear "),
                              QStringLiteral("grape ")};

// What the callback saw, call by call.
struct CallbackLog {
    // Taken inside the callback, because visibility, the owner's state and the return from DoModal
    // change around that moment and cannot be read afterwards.
    struct Call {
        int result;
        void* context;
        long data;
        bool balloonVisible;
        bool ownerEnabled;
        bool doModalReturned;
        int selectedRadio;
        int check;
    };
    QList<Call> calls;
    ProbeInputBalloon* balloon = nullptr;
    QWidget* owner = nullptr;
    bool doModalReturned = false;
};

// pData is the balloon's m_pContext, which has to be a CallbackLog with its balloon set. The owner
// may be null and then counts as not enabled.
HRESULT RecordCallback(int nResult, void* pData, long lData)
{
    auto* log = static_cast<CallbackLog*>(pData);
    log->calls.append({nResult, pData, lData, log->balloon->isVisible(), log->owner && log->owner->isEnabled(),
                       log->doModalReturned, log->balloon->GetSelectedRadio(), log->balloon->GetCheck()});
    return S_OK;
}

// A plain stand-in for a character on the screen: a friendly round figure.
class CharacterStandIn : public QWidget {
public:
    // Frameless, so that the widget's geometry is just the painted square and can serve as the
    // balloon's anchor.
    explicit CharacterStandIn(const QColor& colour)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_colour(colour)
    {
        resize(128, 128);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(205, 228, 247));
        p.setPen(QPen(m_colour.darker(140), 3));
        p.setBrush(m_colour);
        p.drawRoundedRect(QRectF(14, 40, 100, 84), 30, 30);  // body
        QPainterPath hat;
        hat.moveTo(30, 52);
        hat.lineTo(64, 4);
        hat.lineTo(98, 52);
        hat.closeSubpath();
        p.setBrush(m_colour.lighter(130));
        p.drawPath(hat);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(48, 76), 9, 9);
        p.drawEllipse(QPointF(80, 76), 9, 9);
        p.setBrush(QColor(40, 40, 60));
        p.drawEllipse(QPointF(50, 78), 4, 4);
        p.drawEllipse(QPointF(82, 78), 4, 4);
        p.setPen(QPen(QColor(40, 40, 60), 3, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from 200 to
        // 340 degrees, through the bottom, which makes a smile.
        p.drawArc(QRectF(50, 86, 28, 18), 200 * 16, 140 * 16);
    }

private:
    QColor m_colour;
};

// The program's window behind everything, in soft colours.
class Desk : public QWidget {
public:
    Desk() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient sky(0, 0, 0, height());
        sky.setColorAt(0, QColor(205, 228, 247));
        sky.setColorAt(1, QColor(232, 244, 224));
        p.fillRect(rect(), sky);
    }
};

// Starts each test with a created but hidden balloon without controls, anchored to a 128 pixel
// square at 600,600 and wired to the callback log. A test first makes the controls, then lays them
// out, then runs the balloon.
class QuestionBalloon : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The quit state is global. One left over from an earlier test would end this test's first
        // run at once.
        ui::resetQuit();
        owner = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        owner->setGeometry(20, 20, 400, 300);
        balloon = std::make_unique<ProbeInputBalloon>();
        ASSERT_TRUE(balloon->Create(QStringLiteral("InputBalloon"), CRectL(100, 100, 200, 200), nullptr));
        balloon->SetAnchorRect(CRectL(600, 600, 728, 728));
        balloon->m_pfnCallback = &RecordCallback;
        balloon->m_pContext = &log;
        // A recognisable value, to see that the balloon hands its data to the callback unchanged.
        balloon->m_lData = 7;
        log.balloon = balloon.get();
        log.owner = owner.get();

        // A run that a failing test never ends is ended by the quit message.
        watchdog.setSingleShot(true);
        // Fifteen seconds. The code 99 is what Run looks for to tell this ending from a quit that
        // the test posted itself.
        watchdog.setInterval(15000);
        QObject::connect(&watchdog, &QTimer::timeout, [] { ui::PostQuitMessage(99); });
    }

    void TearDown() override { ui::resetQuit(); }

    // Title and text go in before RecalcLayout, which measures them. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void BuildQuestion(int nButtons = 2, int nRadios = 4, unsigned nFlags = 0)
    {
        ASSERT_TRUE(balloon->CreateControls(nButtons, nRadios, nFlags));
        balloon->m_strTitle = kTitle;
        balloon->m_strText = kText;
        balloon->RecalcLayout(0);
        // A question with another number of buttons keeps the default captions, "Button0" and so
        // on.
        if (nButtons == 2) {
            balloon->SetButtonText(0, QStringLiteral("OK Exit"));
            balloon->SetButtonText(1, QStringLiteral("OK Next"));
        }
        // Stops at the shorter of the two: radios beyond the four choices keep their default
        // captions.
        for (int i = 0; i < nRadios && i < kChoices.size(); ++i)
            balloon->SetRadioText(i, kChoices[i]);
    }

    // Runs the balloon over the owner; `during` acts inside the run, once the balloon is on the
    // screen. The result of DoModal.
    int Run(unsigned nFlags, const std::function<void()>& during)
    {
        owner->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(owner.get()));
        // Queued before DoModal, which blocks: the timer can fire only in the event loop that
        // DoModal runs. With the balloon as its context, it is dropped if the balloon is destroyed
        // first.
        QTimer::singleShot(0, balloon.get(), [this, during] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(balloon.get()));
            // Read while the run is on, since the owner is enabled again by the time DoModal
            // returns.
            runningOwnerEnabled = owner->isEnabled();
            during();
        });
        // Must start before DoModal, as nothing after that line runs until the balloon closes.
        watchdog.start();
        const int result = balloon->DoModal(owner.get(), nFlags);
        watchdog.stop();
        // Set only now, so a callback that recorded false was called from inside DoModal.
        log.doModalReturned = true;
        EXPECT_FALSE(ui::quitPosted() && ui::quitCode() == 99) << "the run did not end by itself";
        return result;
    }

    // Controls sit inside the client area, so their centre is mapped to the balloon's coordinates,
    // which a click on the window needs.
    QPoint At(QWidget* control) const { return control->mapTo(balloon.get(), control->rect().center()); }
    // Sends the click to the window, not to the control, so Qt finds the widget under the point as
    // it does for a real mouse. A control that is covered or misplaced does not get it. The
    // balloon must have been shown, or it may have no window handle.
    void ClickOn(QWidget* control)
    {
        QTest::mouseClick(balloon->windowHandle(), Qt::LeftButton, {}, At(control));
    }

    // Gives null for an index out of range, as does Button.
    CAgentButton* Radio(int i) const { return balloon->m_arrRadios.value(i); }
    CAgentButton* Button(int j) const { return balloon->m_arrButtons.value(j); }

    // Declared before the balloon, so it is destroyed after it.
    std::unique_ptr<QWidget> owner;
    std::unique_ptr<ProbeInputBalloon> balloon;
    CallbackLog log;
    QTimer watchdog;
    // Starts as true, the value a test does not expect, so a run whose action never started cannot
    // pass for one with a disabled owner.
    bool runningOwnerEnabled = true;
};

// The height of the text wrapped at the width. The rectangle's height of 0 sets no limit, as the
// result may grow past it. Measuring here lets the expected places follow the fonts of the
// machine.
int TextHeight(const QFont& font, int width, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(0, 0, width, 0), Qt::TextWordWrap, text).height();
}

} // namespace

// --- controls ---------------------------------------------------------------------------------

TEST_F(QuestionBalloon, TwoButtonsAndFourRadiosGetTheirCaptionsIdsKindsAndPlaces)
{
    ASSERT_TRUE(balloon->CreateControls(2, 4, 0));
    ASSERT_EQ(balloon->m_arrRadios.size(), 4);
    ASSERT_EQ(balloon->m_arrButtons.size(), 2);
    // Neither is made unless its flag is given.
    EXPECT_EQ(balloon->m_pEdit, nullptr);
    EXPECT_EQ(balloon->m_pCheck, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Radio(i)->text(), QStringLiteral("Radio%1").arg(i));
        // Ids are a base plus the index: 160 to 163 for the radios, 120 and 121 for the buttons.
        // DoModal returns these ids, so they are part of what callers see.
        EXPECT_EQ(ui::controlId(Radio(i)), 160 + i);
        EXPECT_EQ(GetWindowUserData(Radio(i)), ABK_RADIO);
        EXPECT_EQ(Radio(i)->parentWidget(), balloon->GetClientArea());
        // A place for the time being: until RecalcLayout runs, the radios all lie on top of each
        // other.
        EXPECT_EQ(Radio(i)->geometry(), QRect(0, 0, 150, 10));
        EXPECT_EQ(bool(ui::windowStyle(Radio(i)) & ui::WS_GROUP), i == 0) << "one group from radio 0 on";
        EXPECT_EQ(Radio(i)->font(), balloon->m_fontNormal);
    }
    EXPECT_EQ(Button(0)->text(), QStringLiteral("Button0"));
    EXPECT_EQ(Button(1)->text(), QStringLiteral("Button1"));
    EXPECT_EQ(ui::controlId(Button(0)), 120);
    EXPECT_EQ(ui::controlId(Button(1)), 121);
    EXPECT_EQ(GetWindowUserData(Button(1)), ABK_PUSH);
    // Each button is 67 wide with 5 between them, so the row runs from 0 to 67 and from 72 to 139.
    EXPECT_EQ(Button(0)->geometry(), QRect(0, 20, 67, 22));
    EXPECT_EQ(Button(1)->geometry(), QRect(72, 20, 67, 22));
    EXPECT_EQ(balloon->GetClientRect(), CRectL(0, 0, 200, 150));
    // -1 says that there is no check box; 0 and 1 are left for its state.
    EXPECT_EQ(balloon->GetCheck(), -1);
    EXPECT_EQ(balloon->GetSelectedRadio(), -1) << "none selected";
}

TEST_F(QuestionBalloon, EditBoxComesFirstOutsideTheGroupAndTheCheckBoxCanStartChecked)
{
    ASSERT_TRUE(balloon->CreateControls(1, 2, IBF_EDIT | IBF_CHECKBOX | IBF_CHECKED));
    ASSERT_NE(balloon->m_pEdit, nullptr);
    ASSERT_NE(balloon->m_pCheck, nullptr);
    EXPECT_EQ(ui::controlId(balloon->m_pEdit), IDC_IB_EDIT);
    EXPECT_EQ(balloon->m_pEdit->geometry(), QRect(0, 0, 150, 20));
    EXPECT_EQ(ui::controlId(balloon->m_pCheck), IDC_IB_CHECK);
    EXPECT_EQ(balloon->m_pCheck->text(), QStringLiteral("Check"));
    EXPECT_EQ(GetWindowUserData(balloon->m_pCheck), ABK_CHECKBOX);
    EXPECT_EQ(balloon->GetCheck(), 1);

    // Comparing neighbours is enough to fix the whole order. The edit box precedes radio 0, where
    // the group begins, and so stays out of it.
    const QList<QWidget*> order = {balloon->m_pEdit, Radio(0), Radio(1), balloon->m_pCheck, Button(0)};
    for (int k = 1; k < order.size(); ++k)
        EXPECT_LT(ui::creationSequence(order[k - 1]), ui::creationSequence(order[k]));

    // A checked radio unchecks the check box's group mates, never the check box.
    Radio(0)->SetCheck(1);
    // Lets pending events run before the next radio is checked, so that each change has settled.
    QCoreApplication::processEvents();
    Radio(1)->SetCheck(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(balloon->GetSelectedRadio(), 1);
    EXPECT_EQ(balloon->GetCheck(), 1);
}

TEST_F(QuestionBalloon, CheckedFlagWithoutCheckBoxMakesNoCheckBox)
{
    ASSERT_TRUE(balloon->CreateControls(2, 0, IBF_CHECKED));
    EXPECT_EQ(balloon->m_pCheck, nullptr);
    EXPECT_EQ(balloon->GetCheck(), -1);
    // The same -1 as for radios with none selected; the two cases cannot be told apart by this
    // value.
    EXPECT_EQ(balloon->GetSelectedRadio(), -1) << "no radios";
}

TEST_F(QuestionBalloon, NewControlsReplaceThePreviousOnes)
{
    ASSERT_TRUE(balloon->CreateControls(2, 4, IBF_CHECKBOX));
    // A QPointer turns null when its object is destroyed, so the test can see when the old
    // controls are freed without touching freed memory.
    const QPointer<CAgentButton> oldRadio = Radio(0);
    const QPointer<CAgentButton> oldCheck = balloon->m_pCheck;
    ASSERT_TRUE(balloon->CreateControls(1, 1, 0));
    EXPECT_EQ(balloon->m_arrRadios.size(), 1);
    EXPECT_EQ(balloon->m_arrButtons.size(), 1);
    EXPECT_EQ(balloon->m_pCheck, nullptr);
    // Off the balloon at once, freed once the event loop runs.
    const QList<CAgentButton*> children = balloon->GetClientArea()->findChildren<CAgentButton*>();
    // One radio and one button: the seven controls of the first call are no longer children.
    EXPECT_EQ(children.size(), 2);
    EXPECT_FALSE(children.contains(oldRadio.data()));
    // Deferred deletes are asked for by type because processEvents does not deliver them to
    // objects released at this loop level.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(oldRadio.isNull());
    EXPECT_TRUE(oldCheck.isNull());
    EXPECT_EQ(Radio(0)->text(), QStringLiteral("Radio0"));
}

TEST_F(QuestionBalloon, CaptionsChangeOnlyForExistingControls)
{
    ASSERT_TRUE(balloon->CreateControls(2, 4, 0));
    // Two buttons have the indexes 0 and 1, four radios 0 to 3; the calls here try the first index
    // past each end.
    EXPECT_FALSE(balloon->SetButtonText(2, QStringLiteral("x")));
    EXPECT_FALSE(balloon->SetButtonText(-1, QStringLiteral("x")));
    EXPECT_FALSE(balloon->SetRadioText(-1, QStringLiteral("x")));
    EXPECT_FALSE(balloon->SetRadioText(4, QStringLiteral("x")));
    // A refused index must not spill over to the last control.
    EXPECT_EQ(Button(1)->text(), QStringLiteral("Button1"));
    EXPECT_TRUE(balloon->SetButtonText(1, QStringLiteral("OK Next")));
    EXPECT_TRUE(balloon->SetRadioText(3, QStringLiteral("grape ")));
    EXPECT_EQ(Button(1)->text(), QStringLiteral("OK Next"));
    EXPECT_EQ(Radio(3)->text(), QStringLiteral("grape "));
}

// --- layout -----------------------------------------------------------------------------------

TEST_F(QuestionBalloon, LayoutStacksTitleTextRadiosAndTheButtonRowInTheMinimumWidth)
{
    ASSERT_TRUE(balloon->CreateControls(2, 4, 0));
    balloon->m_strTitle = QStringLiteral("Hi");
    balloon->m_strText = QStringLiteral("Pick one.");
    balloon->RecalcLayout(0);

    // The button row, at 139, is narrower than the minimum of 170, so the minimum decides.
    EXPECT_EQ(balloon->GetClientRect().Width(), 170) << "the button row ends at 139";
    const int titleH = TextHeight(balloon->m_fontBold, 170, QStringLiteral("Hi"));
    const int textH = TextHeight(balloon->m_fontNormal, 170, QStringLiteral("Pick one."));
    // Four pixels follow the title and four the text. The radios then stand directly under each
    // other, and four more pixels come before the buttons.
    int y = titleH + 4 + textH + 4;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Radio(i)->x(), 0);
        EXPECT_EQ(Radio(i)->y(), y) << "radio " << i;
        EXPECT_EQ(Radio(i)->width(), 170);
        // Only a lower bound, since the exact height depends on the font; the radio's real height
        // is added up below.
        EXPECT_GT(Radio(i)->height(), 4);
        y += Radio(i)->height();
    }
    y += 4;
    EXPECT_EQ(Button(0)->pos(), QPoint(0, y));
    EXPECT_EQ(Button(1)->pos(), QPoint(72, y));
    // The button row is 22 high and ends the client area with no space after it.
    EXPECT_EQ(balloon->GetClientRect(), CRectL(0, 0, 170, y + 22));
    // The window is 56 larger than the client area in both directions, which leaves room for the
    // frame and the arrow.
    EXPECT_EQ(balloon->size(), QSize(170 + 56, y + 22 + 56));
}

TEST_F(QuestionBalloon, TextBesideAnIconStartsBelowIt)
{
    ASSERT_TRUE(balloon->CreateControls(1, 1, 0));
    QPixmap picture(32, 32);
    picture.fill(QColor(240, 160, 60));
    balloon->m_hIcon = QIcon(picture);
    balloon->m_strText = QStringLiteral("Pick one.");
    balloon->RecalcLayout(0);
    const int textH = TextHeight(balloon->m_fontNormal, 170, QStringLiteral("Pick one."));
    // There is no title, so the text starts at 36: the icon's 32 and a gap of 4. The radio follows
    // after the text and another 4.
    EXPECT_EQ(Radio(0)->y(), 36 + textH + 4);
}

TEST_F(QuestionBalloon, SingleLineLayoutWidensTheBalloonToALongTitle)
{
    const QString title = QStringLiteral("A rather long title that does not fit in one narrow line");
    ASSERT_TRUE(balloon->CreateControls(2, 1, 0));
    balloon->m_strTitle = title;
    balloon->RecalcLayout(0);
    EXPECT_EQ(balloon->GetClientRect().Width(), 170) << "wrapped";
    // Kept for comparison, as the next layout changes the client area.
    const int wrappedHeight = balloon->GetClientRect().Height();

    balloon->RecalcLayout(IBF_SINGLELINE);
    const int oneLine = QFontMetrics(balloon->m_fontBold).boundingRect(QRect(0, 0, 170, 0), Qt::TextSingleLine, title).width();
    // Checks the premise: with a font in which the title fits into 170, the width check below
    // would prove nothing.
    EXPECT_GT(oneLine, 170);
    EXPECT_EQ(balloon->GetClientRect().Width(), oneLine);
    // The title now takes one line instead of several, and the balloon gets lower by the rest.
    EXPECT_LT(balloon->GetClientRect().Height(), wrappedHeight);
}

// --- the modal run ----------------------------------------------------------------------------

TEST_F(QuestionBalloon, ChoiceThenOkNextEndsTheRunAndTheCallbackHearsFirst)
{
    BuildQuestion();
    bool visibleDuring = false;
    const int result = Run(0, [&] {
        visibleDuring = balloon->isVisible();
        // With flags 0 a radio only changes the selection, so the run goes on to the button.
        ClickOn(Radio(2));
        ClickOn(Button(1));  // "OK Next"
    });

    EXPECT_EQ(result, 121);
    EXPECT_TRUE(visibleDuring);
    EXPECT_FALSE(runningOwnerEnabled) << "the owner is disabled during the run";
    EXPECT_TRUE(owner->isEnabled()) << "and enabled after it";
    // Exactly one call for the whole run, so the radio click was not reported. The checks below
    // fix the order of the ending: the balloon hides, the callback runs, the owner is enabled,
    // DoModal returns.
    ASSERT_EQ(log.calls.size(), 1);
    const CallbackLog::Call& call = log.calls[0];
    EXPECT_EQ(call.result, 121);
    EXPECT_EQ(call.context, &log);
    EXPECT_EQ(call.data, 7);
    EXPECT_FALSE(call.doModalReturned) << "called before DoModal returns";
    EXPECT_FALSE(call.balloonVisible) << "the balloon is already hidden";
    EXPECT_FALSE(call.ownerEnabled) << "the owner is still disabled";
    // The callback may still read the answer, because hiding the balloon does not reset its
    // controls.
    EXPECT_EQ(call.selectedRadio, 2);
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(balloon->GetSelectedRadio(), 2) << "the controls keep their state";
}

TEST_F(QuestionBalloon, ClosingTellsTheCallbackMinusOneAndDoModalZeroAndTheWindowStays)
{
    BuildQuestion();
    bool stayedAfterRadio = false;
    // -1 cannot be a count, so the check for 0 also fails when the action never ran.
    int callsAfterRadio = -1;
    const int result = Run(0, [&] {
        ClickOn(Radio(1));
        // Gives a wrongly ended run the chance to show before the state is read.
        QCoreApplication::processEvents();
        stayedAfterRadio = balloon->isVisible();
        callsAfterRadio = int(log.calls.size());
        balloon->close();
    });

    EXPECT_TRUE(stayedAfterRadio) << "a radio click does not end a run started with flags 0";
    EXPECT_EQ(callsAfterRadio, 0);
    // The two reports differ on purpose of the interface: closing without an answer is IBR_CLOSED
    // for the callback but 0 for the caller of DoModal.
    EXPECT_EQ(result, 0);
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_EQ(log.calls[0].result, IBR_CLOSED);
    EXPECT_EQ(log.calls[0].selectedRadio, 1);
    // Closing only hides the balloon; the window and its controls stay until the object goes.
    EXPECT_TRUE(balloon->IsWindowCreated());
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_TRUE(owner->isEnabled());

    // The same balloon serves the next question.
    EXPECT_EQ(balloon->DoModal(nullptr, 0), -1);
    EXPECT_TRUE(balloon->isVisible());
}

// One click under one set of flags. The name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
struct EndingCase {
    const char* name;
    unsigned flags;
    int clicked;  // id of the control clicked first
    bool ends;
};

class RunEnding : public QuestionBalloon, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(RunEnding, ClickEndsTheRunOnlyForTheKindsTheFlagsName)
{
    const EndingCase& c = GetParam();
    // Makes every id the cases use: buttons 120 and 121, radios 160 to 163 and the check box 110.
    ASSERT_TRUE(balloon->CreateControls(2, 4, IBF_CHECKBOX));
    // Needed before the clicks: without a layout the radios share one place, and a click would
    // reach whichever lies on top.
    balloon->RecalcLayout(0);
    QWidget* first = nullptr;
    // Finds the control by its id, so a case can name a button, a radio or the check box alike.
    for (QObject* child : balloon->GetClientArea()->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && ui::controlId(w) == c.clicked)
            first = w;
    ASSERT_NE(first, nullptr);

    const int result = Run(c.flags, [&] {
        ClickOn(first);
        // Skipped when the first click has ended the run. Otherwise "OK Exit" ends it, and the
        // result 120 shows that the first click did not.
        if (balloon->isVisible())
            ClickOn(Button(0));  // "OK Exit" always ends it
    });
    const int expected = c.ends ? c.clicked : 120;
    EXPECT_EQ(result, expected);
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_EQ(log.calls[0].result, expected);
}

// Both flags are tried against the other kind too. For "radio_with_check_flag" the click on 160
// leaves the balloon open, "OK Exit" follows, and the expected result is 120; for
// "radio_with_radio_flag" the click on 163 ends the run with 163.
INSTANTIATE_TEST_SUITE_P(
    Flags, RunEnding,
    ::testing::Values(EndingCase{"push", 0, 121, true},
                      EndingCase{"radio_without_flag", 0, 162, false},
                      EndingCase{"radio_with_radio_flag", IBF_RADIOCLOSES, 163, true},
                      EndingCase{"check_without_flag", IBF_RADIOCLOSES, 110, false},
                      EndingCase{"check_with_check_flag", IBF_CHECKCLOSES, 110, true},
                      EndingCase{"radio_with_check_flag", IBF_CHECKCLOSES, 160, false}),
    [](const ::testing::TestParamInfo<EndingCase>& info) { return std::string(info.param.name); });

// The box starts unchecked, so the 1 shows that the click had changed its state before the
// callback ran.
TEST_F(QuestionBalloon, CheckBoxThatEndsTheRunIsReadAsCheckedInTheCallback)
{
    ASSERT_TRUE(balloon->CreateControls(1, 0, IBF_CHECKBOX));
    balloon->RecalcLayout(0);
    EXPECT_EQ(Run(IBF_CHECKCLOSES, [&] { ClickOn(balloon->m_pCheck); }), IDC_IB_CHECK);
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_EQ(log.calls[0].check, 1);
}

TEST_F(QuestionBalloon, QuitMessageEndsTheRunWithMinusOne)
{
    BuildQuestion();
    // Posted with 0, so that Run does not take it for the watchdog's 99.
    const int result = Run(0, [] { ui::PostQuitMessage(0); });
    EXPECT_EQ(result, -1);
    // A quit is no answer, so the callback hears nothing, unlike when the balloon is closed.
    EXPECT_TRUE(log.calls.isEmpty());
    EXPECT_TRUE(owner->isEnabled());
    EXPECT_TRUE(ui::quitPosted()) << "left for the outer loop";
}

TEST_F(QuestionBalloon, WithoutOwnerTheBalloonIsShownAndReturnsAtOnce)
{
    BuildQuestion();
    // The same -1 as after a quit. Without a modal run the answer can reach the caller only
    // through the callback.
    EXPECT_EQ(balloon->DoModal(nullptr, 0), -1);
    EXPECT_TRUE(balloon->isVisible());
    // Run is not used here, so the test itself has to wait until the window can take a click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(balloon.get()));
    ClickOn(Button(0));
    EXPECT_FALSE(balloon->isVisible());
    ASSERT_EQ(log.calls.size(), 1);
    EXPECT_EQ(log.calls[0].result, 120);
}

TEST_F(QuestionBalloon, RunPlacesTheBalloonAboveTheAnchoredCharacter)
{
    BuildQuestion();
    balloon->SetAnchorRect(CRectL(600, 600, 728, 728));
    Run(0, [&] { ClickOn(Button(0)); });
    EXPECT_EQ(balloon->m_nArrowSide, CBalloonWnd::BAS_BOTTOM);
    // The character's top is at 600 and the gap is 10, so the window's lower edge, where the arrow
    // ends, is at 590.
    EXPECT_EQ(balloon->y() + balloon->height(), 590) << "the arrow's tip m_nGap above the character";
}

// --- screenshots ------------------------------------------------------------------------------

namespace {

// Uses the directory named by the environment variable, or the temporary directory when it is
// unset or empty. mkpath also succeeds when the directory exists, so both screenshot tests can
// call this.
QString ScreenshotDir()
{
    const QByteArray binary = qgetenv("KORVELLO_BINARY_DIR");
    const QString dir = (binary.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(binary))
                        + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    return dir;
}

QImage GrabScreen()
{
    QTest::qWait(150);  // let every window finish painting
    // Takes the whole screen, so that what lies behind the balloon is in the picture. Both
    // pictures get the same format and can be compared directly.
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST_F(QuestionBalloon, ScreenshotsOfAQuestionBesideItsCharacter)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Desk desk;
    desk.setGeometry(screen);
    desk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));
    CharacterStandIn merlin(QColor(150, 110, 210));
    // Half of its 128 pixels to the left of the middle centres the figure; the space above it is
    // left for the balloon.
    merlin.move(screen.width() / 2 - 64, screen.height() - 260);
    merlin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&merlin));

    owner.reset();  // the desk is the owner here
    // The first owner is gone, and the callback reads this pointer, so it must be changed before
    // the run.
    log.owner = &desk;
    BuildQuestion();
    balloon->SetAnchorRect(CRectL::fromQRect(merlin.geometry()));
    desk.show();

    const QString dir = ScreenshotDir();
    QImage question;
    QImage answer;
    // Does the work of Run, whose owner no longer exists. Capturing the locals by reference works
    // because DoModal returns only after this has run or the watchdog has fired.
    QTimer::singleShot(0, balloon.get(), [&] {
        // A failure leaves only this lambda; both pictures then stay null, and the checks after
        // the run stop the test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(balloon.get()));
        question = GrabScreen();
        ClickOn(Radio(0));
        QTest::mouseMove(balloon->windowHandle(), At(Button(1)));  // hovering "OK Next"
        answer = GrabScreen();
        ClickOn(Button(1));
    });
    watchdog.start();
    const int result = balloon->DoModal(&desk, 0);
    watchdog.stop();
    EXPECT_EQ(result, 121);
    ASSERT_FALSE(question.isNull());
    ASSERT_FALSE(answer.isNull());
    EXPECT_TRUE(question.save(dir + QStringLiteral("/balloon-question.png")));
    EXPECT_TRUE(answer.save(dir + QStringLiteral("/balloon-answer.png")));

    // On the real screen: the client area shows the info colour, and the window's corners,
    // outside the balloon's shape, show the desk behind it.
    const QPoint topLeft = balloon->pos();
    EXPECT_EQ(question.pixelColor(topLeft + QPoint(balloon->width() / 2, 30)), GetSysColor(COLOR_INFOBK));
    EXPECT_NE(question.pixelColor(topLeft + QPoint(3, 3)), GetSysColor(COLOR_INFOBK));
    // Rules out the literal light yellow as well, whatever colour GetSysColor returns.
    EXPECT_NE(question.pixelColor(topLeft + QPoint(3, 3)), QColor(255, 255, 224));
    EXPECT_NE(question, answer) << "the chosen ball and the hovered button show";
    EXPECT_EQ(log.calls.value(0).selectedRadio, 0);
}

TEST_F(QuestionBalloon, ScreenshotOfBalloonsOnThreeSides)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    Desk desk;
    desk.setGeometry(screen);
    desk.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&desk));

    // One character and the side of its balloon on which the arrow is expected.
    struct Scene {
        QPoint at;
        QColor colour;
        QString title;
        int side;
        unsigned flags;
    };
    // The arrow's side is opposite to where the balloon goes. Near the bottom there is room above
    // the character, so the arrow is at the balloon's bottom; near the top the balloon stands
    // beside the character, with the arrow on the left or the right.
    const Scene scenes[] = {
        {QPoint(screen.width() / 2 - 64, screen.height() - 200), QColor(150, 110, 210), QStringLiteral("苹果"),
         CBalloonWnd::BAS_BOTTOM, 0},
        {QPoint(40, 20), QColor(240, 150, 70), QStringLiteral("香蕉"), CBalloonWnd::BAS_LEFT, 0},
        {QPoint(screen.width() - 170, 20), QColor(90, 180, 120), QStringLiteral("葡萄"), CBalloonWnd::BAS_RIGHT, 0},
        // At the screen's left edge the body is shifted onto the screen, the arrow with it.
        {QPoint(0, screen.height() - 200), QColor(230, 110, 140), QStringLiteral("梨"), CBalloonWnd::BAS_BOTTOM,
         IBF_EDIT | IBF_CHECKBOX | IBF_CHECKED},
    };
    // Keep all windows open until the picture is taken; each pair would otherwise close at the end
    // of its turn.
    std::vector<std::unique_ptr<CharacterStandIn>> characters;
    std::vector<std::unique_ptr<ProbeInputBalloon>> balloons;
    for (const Scene& scene : scenes) {
        auto character = std::make_unique<CharacterStandIn>(scene.colour);
        character->move(scene.at);
        character->show();
        auto b = std::make_unique<ProbeInputBalloon>();
        ASSERT_TRUE(b->Create(QStringLiteral("InputBalloon"), CRectL(100, 100, 200, 200), nullptr));
        ASSERT_TRUE(b->CreateControls(2, 2, scene.flags));
        b->m_strTitle = scene.title;
        b->m_strText = kText;
        b->RecalcLayout(0);
        b->SetButtonText(0, QStringLiteral("OK Exit"));
        b->SetButtonText(1, QStringLiteral("OK Next"));
        b->SetRadioText(0, kChoices[0]);
        b->SetRadioText(1, kChoices[1]);
        // Only the last scene has IBF_EDIT, so the others have no edit box to fill.
        if (b->m_pEdit)
            b->m_pEdit->setPlainText(QStringLiteral("pear"));
        b->SetAnchorRect(CRectL::fromQRect(QRect(scene.at, character->size())));
        // Read before the balloon is shown: the side is already chosen when the anchor is set.
        EXPECT_EQ(b->m_nArrowSide, scene.side) << scene.title.toStdString();
        // Without an owner this returns at once, which lets the four balloons stand on the screen
        // together.
        EXPECT_EQ(b->DoModal(nullptr, 0), -1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(b.get()));
        characters.push_back(std::move(character));
        balloons.push_back(std::move(b));
    }
    const QImage shot = GrabScreen();
    EXPECT_TRUE(shot.save(ScreenshotDir() + QStringLiteral("/balloon-sides.png")));
    // The window reaches 20 pixels beyond the body on the left, so a body at 0 means a window at
    // -20.
    EXPECT_EQ(balloons.back()->x(), -20) << "the shifted body starts at the screen's left edge";
}
