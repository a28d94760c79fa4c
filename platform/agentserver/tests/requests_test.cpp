// A character's requests: worked in order and reported, stopped by type, moving, speaking,
// gesturing, showing and hiding.
#include "serverfixture.h"

#include "agentserver/agentconnection.h"
#include "agentserver/propertysheetdialog.h"
#include "agentserver/servercore.h"
#include "agentserver/serversettings.h"
#include "agentserver/wordballoon.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QSlider>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>

#include <set>

using namespace agentserver;

namespace {

// The RequestStart and RequestComplete notifications of the given requests, in arrival order.
std::vector<Notification> requestTrail(const RecordingSink& sink, const std::set<long>& ids)
{
    // The name is tested first because only then is args[0] known to be a request id; some
    // notifications have no arguments at all.
    std::vector<Notification> out;
    for (const Notification& n : sink.received)
        if ((n.name == "RequestStart" || n.name == "RequestComplete") && ids.count(n.args[0]))
            out.push_back(n);
    return out;
}

} // namespace

// Five requests of different types are queued at once. The exact trail then shows that none starts
// before the one ahead of it has completed.
TEST_F(ServerTest, RequestsRunInOrderEachStartedAndCompleted)
{
    long id = 0;
    IAgentCharacterEx* c = load("Merlin.acs", &id);
    ASSERT_NE(c, nullptr);
    long show = 0, greet = 0, speak = 0, move = 0, gesture = 0;
    com::Bstr greetName("Greet"), text("Welcome!"), url("");
    ASSERT_EQ(c->Show(0, &show), S_OK);
    ASSERT_EQ(c->Play(greetName.get(), &greet), S_OK);
    ASSERT_EQ(c->Speak(text.get(), url.get(), &speak), S_OK);
    ASSERT_EQ(c->MoveTo(200, 150, 300, &move), S_OK);
    ASSERT_EQ(c->GestureAt(0, 150, &gesture), S_OK);
    // Ids grow in the order of the calls, even while the earlier requests are still waiting.
    EXPECT_LT(show, greet);
    EXPECT_LT(greet, speak);

    // Waiting for the last request is enough, as the queue works in order. The long limit covers
    // all five played at full length.
    ASSERT_TRUE(waitForCompletion(gesture, 30000));
    const std::vector<Notification> expected{
        {"RequestStart", {show}},    {"RequestComplete", {show, S_OK}},    {"RequestStart", {greet}},
        {"RequestComplete", {greet, S_OK}}, {"RequestStart", {speak}},    {"RequestComplete", {speak, S_OK}},
        {"RequestStart", {move}},    {"RequestComplete", {move, S_OK}},    {"RequestStart", {gesture}},
        {"RequestComplete", {gesture, S_OK}}};
    EXPECT_EQ(requestTrail(*sink, {show, greet, speak, move, gesture}), expected);

    long x = 0, y = 0;
    ASSERT_EQ(c->GetPosition(&x, &y), S_OK);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 150);
    const std::vector<Notification> moves = sink->named("Move");
    ASSERT_FALSE(moves.empty());
    // A walk may report several moves, so just the final one is compared, and it must name the
    // program as the cause.
    EXPECT_EQ(moves.back(), (Notification{"Move", {id, 200, 150, MCAUSE_PROGRAMMOVED}}));
    long cause = 0;
    c->GetMoveCause(&cause);
    EXPECT_EQ(cause, MCAUSE_PROGRAMMOVED);
    // The first entry is taken because the balloon may already have gone again, which adds a
    // second one with 0.
    EXPECT_EQ(sink->named("BalloonVisibleState").front(), (Notification{"BalloonVisibleState", {id, 1}}));
}

// Play looks the name up during the call, so an unknown, empty or null name fails at once instead
// of through a RequestComplete.
TEST_F(ServerTest, AnimationNamesIgnoreCaseAndUnknownOnesFailThePlay)
{
    IAgentCharacterEx* c = load("Leo.acs");
    ASSERT_NE(c, nullptr);
    long request = 0;
    com::Bstr lower("greet"), unknown("Dance"), empty("");
    EXPECT_EQ(c->Play(unknown.get(), &request), AGENT_E_ANIMATIONNOTFOUND);
    EXPECT_EQ(c->Play(empty.get(), &request), AGENT_E_ANIMATIONNOTFOUND);
    EXPECT_EQ(c->Play(nullptr, &request), AGENT_E_ANIMATIONNOTFOUND);
    // request started at 0 and went through three refused calls, so a value written by any of them
    // would show here.
    EXPECT_EQ(request, 0) << "a refused request gets no id";
    ASSERT_EQ(c->Play(lower.get(), &request), S_OK);
    ASSERT_TRUE(waitForCompletion(request));
    EXPECT_EQ(statusOf(request), S_OK);
}

// One StopAll mask and the requests it must end. The set iterates in ascending index, which is
// queue order, and the test builds its expected order of notifications from that.
struct StopCase {
    long mask;
    std::set<int> stopped; // indexes into the queued requests: 0 Greet (running), 1 Speak, 2 MoveTo, 3 Read, 4 Hide
};

// Built on the server fixture, so every mask runs as a test of its own with a freshly loaded
// character.
class StopAllMasks : public ServerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopAllMasks, EndOnlyTheRequestsOfTheMaskedTypes)
{
    IAgentCharacterEx* c = load("Merlin.acs");
    ASSERT_NE(c, nullptr);
    showFast(c);
    // The two Play requests sit at both ends of the matter: index 0 is running when StopAll comes
    // and index 3 is still waiting, so a play mask must reach both.
    long ids[5] = {};
    com::Bstr greet("Greet"), read("Read"), text("one two three four five"), url("");
    ASSERT_EQ(c->Play(greet.get(), &ids[0]), S_OK);
    ASSERT_EQ(c->Speak(text.get(), url.get(), &ids[1]), S_OK);
    ASSERT_EQ(c->MoveTo(10, 10, 2000, &ids[2]), S_OK);
    ASSERT_EQ(c->Play(read.get(), &ids[3]), S_OK);
    ASSERT_EQ(c->Hide(0, &ids[4]), S_OK);

    ASSERT_EQ(c->StopAll(GetParam().mask), S_OK);
    std::set<int> interrupted, other;
    // Sorts the five requests by their present status: interrupted, ended in some other way, or
    // status 1, which counts as not ended. waitFor calls it again and again, so both sets are
    // emptied first.
    auto sort = [&] {
        interrupted.clear();
        other.clear();
        for (int i = 0; i < 5; ++i) {
            const long status = statusOf(ids[i]);
            if (status == AGENT_E_REQUESTINTERRUPTED)
                interrupted.insert(i);
            else if (status != 1)
                other.insert(i);
        }
        // At least as many, not exactly: too many interruptions also end the wait and are then
        // caught by the comparison. For mask 0 this is true at once.
        return interrupted.size() >= GetParam().stopped.size();
    };
    // Long before the first request could end by itself.
    ASSERT_TRUE(waitFor(sort, 1500));
    // Gives a wrongly stopped request time to show before the final count. With mask 0 the wait
    // above ends immediately, so this pause is what the check rests on.
    QTest::qWait(20);
    sort();
    EXPECT_EQ(interrupted, GetParam().stopped);
    EXPECT_TRUE(other.empty()) << "nothing else has ended yet";
    // The running request, when stopped, is reported first, then the waiting ones in their order.
    std::vector<long> order, expectedOrder;
    // Requests that completed normally are left out; only the order of the interrupted ones
    // matters.
    for (const Notification& n : sink->named("RequestComplete"))
        if (n.args[1] == AGENT_E_REQUESTINTERRUPTED)
            order.push_back(n.args[0]);
    for (int i : GetParam().stopped)
        expectedOrder.push_back(ids[i]);
    EXPECT_EQ(order, expectedOrder);
    // Ends whatever the mask left behind, such as the two-second walk.
    c->StopAll(STOP_TYPE_ALL);
}

// Mask 0 must stop nothing, and a mask with every bit set must act like STOP_TYPE_ALL.
INSTANTIATE_TEST_SUITE_P(Masks, StopAllMasks,
                         ::testing::Values(StopCase{STOP_TYPE_PLAY, {0, 3}}, StopCase{STOP_TYPE_MOVE, {2}},
                                           StopCase{STOP_TYPE_SPEAK, {1}}, StopCase{STOP_TYPE_VISIBLE, {4}},
                                           StopCase{STOP_TYPE_PLAY | STOP_TYPE_SPEAK, {0, 1, 3}},
                                           StopCase{0, {}}, StopCase{STOP_TYPE_ALL, {0, 1, 2, 3, 4}},
                                           StopCase{long(0xFFFFFFFFu), {0, 1, 2, 3, 4}}));

TEST_F(ServerTest, MoveToWalksInTheGivenTimeAndZeroJumps)
{
    long id = 0;
    IAgentCharacterEx* c = load("Oscar.acs", &id);
    ASSERT_NE(c, nullptr);
    showFast(c);
    long jump = 0;
    ASSERT_EQ(c->MoveTo(40, 60, 0, &jump), S_OK);
    long x = 0, y = 0;
    // Read straight after the call, without a wait: a jump on an idle character is done before
    // MoveTo returns.
    c->GetPosition(&x, &y);
    EXPECT_EQ(QPoint(x, y), QPoint(40, 60)) << "speed 0 moves at once";

    QElapsedTimer clock;
    // Started before the call, so the measured time cannot come out shorter than the walk.
    clock.start();
    long walk = 0;
    // 300 pixels to the right in 2000 ms, with y unchanged.
    ASSERT_EQ(c->MoveTo(340, 60, 2000, &walk), S_OK);
    ASSERT_TRUE(waitFor([&] {
        c->GetPosition(&x, &y);
        return x != 40;
    }));
    // The wait ended at the first change of x. A jump would have shown 340 here.
    EXPECT_LT(x, 340) << "first seen on the way";
    EXPECT_EQ(y, 60);
    ASSERT_TRUE(waitForCompletion(walk));
    // 100 ms of slack below the requested time, for timer steps that end a little early.
    EXPECT_GE(clock.elapsed(), 1900);
    c->GetPosition(&x, &y);
    EXPECT_EQ(QPoint(x, y), QPoint(340, 60));
    EXPECT_EQ(sink->named("Move").back(), (Notification{"Move", {id, 340, 60, MCAUSE_PROGRAMMOVED}}));
}

// The list of VisibleState notifications is compared whole, so the second Hide must complete
// without adding a third entry.
TEST_F(ServerTest, ShowAndHideReportTheVisibleState)
{
    long id = 0;
    IAgentCharacterEx* c = load("Leo.acs", &id);
    ASSERT_NE(c, nullptr);
    long show = 0, hide = 0, again = 0;
    ASSERT_EQ(c->Show(0, &show), S_OK);
    ASSERT_EQ(c->Hide(0, &hide), S_OK);
    ASSERT_EQ(c->Hide(1, &again), S_OK); // already hidden by then: nothing to do
    ASSERT_TRUE(waitForCompletion(again));
    // Starts at 1 so that the 0 expected below must have been written by GetVisible.
    long visible = 1, cause = 0;
    c->GetVisible(&visible);
    c->GetVisibilityCause(&cause);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(cause, VSCAUSE_PROGRAMHID);
    EXPECT_EQ(sink->named("VisibleState"), (std::vector<Notification>{{"VisibleState", {id, 1, VSCAUSE_PROGRAMSHOWED}},
                                                                       {"VisibleState", {id, 0, VSCAUSE_PROGRAMHID}}}));
    EXPECT_FALSE(controllerOf(c)->window()->isVisible());
}

TEST_F(ServerTest, SpeakShowsTheWordsAsTheyAreSpokenAndMovesTheMouth)
{
    IAgentCharacterEx* c = load("Merlin.acs");
    ASSERT_NE(c, nullptr);
    showFast(c);
    CharacterController* controller = controllerOf(c);
    WordBalloon* balloon = controller->balloon();
    long speak = 0;
    const QString sentence = "Welcome to the class, my young friends!";
    com::Bstr text(sentence), url("");
    ASSERT_EQ(c->Speak(text.get(), url.get(), &speak), S_OK);
    // Checked without a wait: with nothing else queued, the balloon is up by the time Speak
    // returns, holding the full text but showing only part of it.
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->text(), sentence);
    EXPECT_LT(balloon->shownText().size(), sentence.size()) << "words come as they are spoken";
    // Part-way through, some words are shown and not yet all.
    ASSERT_TRUE(waitFor([&] { return balloon->shownText().size() > 0; }));
    EXPECT_LT(balloon->shownText().size(), sentence.size());
    // What is shown is always expected to be a beginning of the sentence, never words picked from
    // its middle.
    EXPECT_TRUE(sentence.startsWith(balloon->shownText()));
    ASSERT_TRUE(waitForCompletion(speak));
    EXPECT_EQ(balloon->shownText(), sentence);
    // The balloon stays a moment after the end, then goes.
    EXPECT_TRUE(balloon->isVisible());
    // Two entries mean shown once and hidden once. The limit is the linger time plus 5 seconds of
    // slack.
    ASSERT_TRUE(waitFor([&] { return sink->named("BalloonVisibleState").size() == 2; },
                        CharacterController::kBalloonLingerMs + 5000));
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(sink->named("BalloonVisibleState").back().args[1], 0);
}

// Follows a setting from the dialog through cancel and OK to the stored file, then to a character
// that was loaded before the change.
TEST_F(ServerTest, ThePropertySheetAppliesToEveryCharacterAndIsKept)
{
    IAgentCharacterEx* c = load("Merlin.acs");
    ASSERT_NE(c, nullptr);
    showFast(c);
    IAgentPropertySheet* sheet = nullptr;
    ASSERT_EQ(agent->QueryInterface(IID_IAgentPropertySheet, reinterpret_cast<void**>(&sheet)), S_OK);
    ASSERT_EQ(sheet->SetVisible(1), S_OK);
    long visible = 0;
    sheet->GetVisible(&visible);
    EXPECT_EQ(visible, 1);

    // The COM interface is used here to show, hide and query the sheet; its controls are reached
    // through the dialog that the server core holds.
    PropertySheetDialog& dialog = ServerCore::instance()->propertySheet();
    dialog.wordBalloonBox()->setChecked(false);
    dialog.reject(); // cancelled: nothing is applied
    EXPECT_TRUE(ServerCore::instance()->settings().wordBalloon());
    sheet->SetVisible(1);
    EXPECT_TRUE(dialog.wordBalloonBox()->isChecked()) << "opened again, it shows the settings as they are";
    dialog.wordBalloonBox()->setChecked(false);
    dialog.speechRateSlider()->setValue(200);
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    sheet->GetVisible(&visible);
    EXPECT_EQ(visible, 0);

    // Read by the stored key names instead of through ServerSettings, so a renamed key or a value
    // never written fails here.
    QSettings file(ServerSettings::filePath(), QSettings::IniFormat);
    EXPECT_EQ(file.value("Output/WordBalloon").toBool(), false);
    EXPECT_EQ(file.value("Output/SpeechRate").toInt(), 200);
    long balloonEnabled = 1;
    IAgentBalloonEx* balloon = nullptr;
    ASSERT_EQ(c->QueryInterface(IID_IAgentBalloonEx, reinterpret_cast<void**>(&balloon)), S_OK);
    // The character's own interface must report the balloon off, although nothing was called on
    // the character to switch it off.
    balloon->GetEnabled(&balloonEnabled);
    balloon->Release();
    EXPECT_EQ(balloonEnabled, 0);

    long speak = 0;
    com::Bstr text("Hello"), url("");
    ASSERT_EQ(c->Speak(text.get(), url.get(), &speak), S_OK);
    EXPECT_FALSE(controllerOf(c)->balloon()->isVisible());
    ASSERT_TRUE(waitForCompletion(speak));
    // Empty over the whole speech: the balloon was not shown even briefly.
    EXPECT_TRUE(sink->named("BalloonVisibleState").empty());

    // The settings are kept in a file, so the balloon and the rate changed above are put back
    // before the test ends.
    ServerCore::instance()->settings().apply(true, true, ServerSettings::kDefaultSpeechRate);
    sheet->Release();
}

// 0x409 and 0x809 are two kinds of English and share the voice "en"; 0x436 is another language and
// is refused.
TEST_F(ServerTest, LanguagesWithoutAVoiceAreRefused)
{
    IAgentCharacterEx* c = load("Merlin.acs");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SetLanguageID(0x409), S_OK);
    EXPECT_EQ(c->SetLanguageID(0x809), S_OK);
    EXPECT_EQ(c->SetLanguageID(0x436), AGENT_E_LANGUAGENOTSUPPORTED);
    long language = 0;
    c->GetLanguageID(&language);
    // The refused call leaves the language set before it in place.
    EXPECT_EQ(language, 0x809);
    EXPECT_EQ(controllerOf(c)->voice(), "en");
}
