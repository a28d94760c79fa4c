// The character sink: the answer check driven through the question balloon's own callback, and
// the drag and click reactions on the main dialog, over a character server that logs each
// request it gets.
#include <gtest/gtest.h>

#include <QStringList>

#include <string>
#include <vector>

#include "agentbutton.h"
#include "fakeagentserver.h"
#include "inputballoon.h"
#include "modalwatcher.h"
#include "sink.h"
#include "tipwnd.h"
#include "ui/mainwindow.h"
#include "ui/windowstyle.h"
#include "vimblodlg.h"

namespace {

// Each test answers questions by calling the callback the balloon holds, then reads the outcome in
// three places: the sink's score, the dialog's result fields and the server's request log. SetUp
// builds from sink to agent to character to balloon, each step using the one before, and empties
// the log last, so a test sees only the requests it causes itself.
class SinkOnServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixture's own reference, given back by Release in TearDown. It keeps the sink usable
        // in the tests whatever references the agent takes or drops.
        sink->AddRef();
        sink->m_pDlg = &dlg;
        agent.Create(sink);
        agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);
        ASSERT_NE(agent.m_lCharID, -1);
        balloon = agent.GetInputBalloon(-1);
        ASSERT_TRUE(balloon->CreateControls(2, 4, 0));
        // Word i of every kind has its right answer at i % 4.
        for (int i = 0; i < 100; ++i) {
            // Word 0 has key 0, word 5 key 1 and word 99 key 3. Neighbouring words never share a
            // key, so a right answer judged against the next word would come out wrong.
            dlg.m_words.m_nOrdAnswerPos[i] = i % 4;
            dlg.m_words.m_nSynAnswerPos[i] = i % 4;
            dlg.m_words.m_nAntAnswerPos[i] = i % 4;
        }
        // Far more words than a test here answers in a row (17 at most), so the index wraps only
        // where a test lowers the count.
        sink->m_nCount[0] = sink->m_nCount[1] = sink->m_nCount[2] = 100;
        state.log.clear();
    }
    void TearDown() override
    {
        agent.Close();
        sink->Release();
    }

    // Selects radio sel (-1: none) and ends the balloon with control nResult, the way a press does.
    void Press(int sel, int nResult = IDC_IB_BUTTON + 1)
    {
        // Every radio is written, not just the chosen one, so a choice left by an earlier press is
        // cleared. With sel -1 no id matches and all four end up off.
        for (CAgentButton* button : balloon->findChildren<CAgentButton*>()) {
            const int id = ui::controlId(button);
            if (id >= IDC_IB_RADIO && id < IDC_IB_RADIO + 4)
                button->SetCheck(id - IDC_IB_RADIO == sel ? 1 : 0);
        }
        // S_OK is expected on every path, even when the server refused a request and the failure
        // was reported in a box.
        ASSERT_EQ(balloon->m_pfnCallback(nResult, balloon->m_pContext, balloon->m_lData), S_OK);
    }
    // Answers the current question of kind 0 right or wrong.
    void Answer(bool right)
    {
        // The key has to be read before the press, because the callback moves nIndex on to the
        // next word. A wrong answer is the next radio round: key 3 gives radio 0.
        const int key = dlg.m_words.m_nOrdAnswerPos[sink->m_score[0].nIndex];
        Press(right ? key : (key + 1) % 4);
    }
    // The animation of the last answer ("" for none), checked to come before the speech.
    QString LastAnimation(const QString& speech)
    {
        const QStringList requests = SpeechAndAnimationRequests(state.log);
        state.log.clear();
        EXPECT_FALSE(requests.isEmpty());
        // EXPECT_FALSE does not leave the function, and last() must not be called on an empty
        // list. The "?" matches no animation name, so the caller's comparison fails as well.
        if (requests.isEmpty())
            return QStringLiteral("?");
        EXPECT_EQ(requests.last(), QStringLiteral("Speak %1|").arg(speech));
        // A single request is the speech alone. The null QString returned here compares equal to
        // the empty string in the step table.
        if (requests.size() == 1)
            return QString();
        EXPECT_EQ(requests.size(), 2);
        // Cuts off the five characters of "Play ", so "Play Decline" becomes "Decline".
        return requests.first().mid(5);
    }

    FakeServerState state;
    // Takes the address of state, so state must be declared before it; members are destroyed in
    // reverse order, which lets state outlive the registration.
    FakeServerRegistration registration{&state};
    CVimbloDlg dlg;
    CAgent agent;
    CSink* sink = new CSink;
    CInputBalloon* balloon = nullptr;
};

TEST_F(SinkOnServer, ARunOfRightAnswersCheersEveryFifthAndIsQuietAtTheAnnouncement)
{
    struct Step {
        int answer;  // 1-based
        const char* animation;
        int streakAfter;
    };
    // Only the telling answers are listed. The fifth and tenth bring the big cheer and set the
    // streak back to 0. The fifteenth would be the next, but it stays quiet and leaves the streak
    // at 5, so the cheer comes with the sixteenth instead.
    const std::vector<Step> steps = {
        {1, "Congratulate_2", 1}, {4, "Congratulate_2", 4}, {5, "Congratulate", 0},
        {6, "Congratulate_2", 1}, {9, "Congratulate_2", 4}, {10, "Congratulate", 0},
        {11, "Congratulate_2", 1}, {14, "Congratulate_2", 4}, {15, "", 5},
        // The lesson announces after fifteen and starts the count again.
        {16, "Congratulate", 0}, {17, "Congratulate_2", 1}};
    int answered = 0;
    for (const Step& step : steps) {
        // Gives the unlisted answers in between, all of them right. From step 1 to step 4 this
        // runs three times, and only the last answer is looked at, since the log is emptied before
        // each one.
        while (answered < step.answer) {
            // Done just before answer 16, so that the checks of step 15 still see the state that
            // answer left behind.
            if (answered == 15)
                sink->m_score[0].nSinceAnnounce = 0;  // what the announcement does
            state.log.clear();
            Answer(true);
            ++answered;
        }
        SCOPED_TRACE("answer " + std::to_string(step.answer));
        EXPECT_EQ(LastAnimation(QStringLiteral("right")), QString::fromLatin1(step.animation));
        EXPECT_EQ(sink->m_score[0].nStreak, step.streakAfter);
        EXPECT_EQ(dlg.m_nAnswerResult, 1);
    }
    EXPECT_EQ(sink->m_score[0].nRight, 17);
    // Counted from the reset before answer 16, so only answers 16 and 17 are in it, while nRight
    // keeps all 17.
    EXPECT_EQ(sink->m_score[0].nSinceAnnounce, 2);
    EXPECT_EQ(sink->m_score[0].nIndex, 17);
}

TEST_F(SinkOnServer, WrongAnswersDeclineTwiceThenAskForAttention)
{
    struct Case {
        const char* answers;  // R right, W wrong
        std::vector<const char*> animations;
    };
    // The third wrong answer in a row changes the animation, and it stays changed. A right answer
    // between them starts that count again (second case), and a wrong one breaks the streak: the
    // fifth right answer of the third case gets Congratulate_2, not the fifth-in-a-row cheer.
    const std::vector<Case> cases = {
        {"WWWW", {"Decline", "Decline", "GetAttentionContinued", "GetAttentionContinued"}},
        {"WWRWWW", {"Decline", "Decline", "Congratulate_2", "Decline", "Decline", "GetAttentionContinued"}},
        {"RRRRWR", {"Congratulate_2", "Congratulate_2", "Congratulate_2", "Congratulate_2", "Decline",
                    "Congratulate_2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        // Clears the score so no case inherits a streak or a run of wrong answers; the index goes
        // back to word 0 too.
        sink->m_score[0] = {};
        const std::string answers = c.answers;
        for (size_t i = 0; i < answers.size(); ++i) {
            const bool right = answers[i] == 'R';
            Answer(right);
            EXPECT_EQ(LastAnimation(right ? QStringLiteral("right") : QStringLiteral("oho,wrong")),
                      QString::fromLatin1(c.animations[i]))
                << "answer " << i + 1;
            EXPECT_EQ(dlg.m_nAnswerResult, right ? 1 : 0);
        }
    }
}

TEST_F(SinkOnServer, ClosedBalloonNoChoiceAndEitherButtonSetTheResultFields)
{
    struct Case {
        const char* name;
        int nResult;
        int sel;  // -1 none; 9 the right one
        bool nextAfter;
        int resultAfter;
        int indexAfter;
        QStringList requests;
    };
    // No choice gives result 2 and moves on to the next word without a request. Closing is
    // different: nothing is judged, so the index stays at 0 and both result fields keep what they
    // held.
    const std::vector<Case> cases = {
        {"closed keeps an earlier OK Next", IBR_CLOSED, 9, true, 3, 0,
         {"Speak InputBalloon was cancelled|"}},
        {"OK Next without a choice", IDC_IB_BUTTON + 1, -1, true, 2, 1, {}},
        {"OK Exit without a choice", IDC_IB_BUTTON, -1, false, 2, 1, {}},
        {"OK Exit with the right choice", IDC_IB_BUTTON, 9, false, 1, 1,
         {"Play Congratulate_2", "Speak right|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink->m_score[0] = {};
        // Both fields get a known value before the press. The 3 is a result no press in the table
        // produces, so finding it afterwards means the field was not written.
        dlg.m_bNextRequested = true;
        dlg.m_nAnswerResult = 3;
        state.log.clear();
        // The score was just cleared, so the question is word 0 and its key is the right choice.
        // The marker 9 is swapped for it here and never reaches the radios.
        Press(c.sel == 9 ? dlg.m_words.m_nOrdAnswerPos[0] : c.sel, c.nResult);
        EXPECT_EQ(dlg.m_bNextRequested, c.nextAfter);
        EXPECT_EQ(dlg.m_nAnswerResult, c.resultAfter);
        EXPECT_EQ(sink->m_score[0].nIndex, c.indexAfter);
        EXPECT_EQ(sink->m_score[0].nStreak, c.resultAfter == 1 ? 1 : 0);
        EXPECT_EQ(SpeechAndAnimationRequests(state.log), c.requests);
    }
}

TEST_F(SinkOnServer, EachKindIsJudgedByItsOwnKeyAndWrapsBeforeItsLastFourWords)
{
    // Word 0 gets a different key per kind, equal to the kind's number, so Press(c.kind) is right
    // only against that kind's own key.
    dlg.m_words.m_nOrdAnswerPos[0] = 0;
    dlg.m_words.m_nSynAnswerPos[0] = 1;
    dlg.m_words.m_nAntAnswerPos[0] = 2;
    struct Case {
        int mode;
        int kind;
        int count;
    };
    // With at most five words every question is judged by word 0.
    for (const Case& c : std::vector<Case>{{0, 0, 5}, {1, 1, 4}, {2, 2, 5}, {7, 2, 0}, {-1, 2, 5}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        sink->m_nMode = c.mode;
        sink->m_nCount[c.kind] = c.count;
        sink->m_score[c.kind] = {};
        for (int question = 0; question < 3; ++question) {
            Press(c.kind);
            EXPECT_EQ(dlg.m_nAnswerResult, 1) << "question " << question;
            // Being 1 after each of the three questions shows the wrap: the second question starts
            // with index 1, is judged by word 0 again and leaves 1, not 2.
            EXPECT_EQ(sink->m_score[c.kind].nIndex, 1);
        }
        EXPECT_EQ(sink->m_score[c.kind].nRight, 3);
    }
}

TEST_F(SinkOnServer, CheckBoxStateIsSpokenBeforeTheJudgement)
{
    // Builds the controls anew, now with a ticked check box; the four radios that Press looks for
    // are still among them.
    ASSERT_TRUE(balloon->CreateControls(2, 4, IBF_CHECKBOX | IBF_CHECKED));
    Answer(false);
    EXPECT_EQ(SpeechAndAnimationRequests(state.log),
              QStringList({"Speak CheckBox state: 1|", "Play Decline", "Speak oho,wrong|"}));
}

TEST_F(SinkOnServer, ARefusedRequestIsReportedAndLeavesTheResultAsItWas)
{
    // The refused Play is logged all the same, which is why it appears in the last check, but no
    // Speak follows it.
    state.failures.insert(QStringLiteral("Play"), E_FAIL);
    dlg.m_nAnswerResult = 3;
    // The failure opens a modal box inside the callback; without a watcher to dismiss it, Answer
    // would not return.
    ModalWatcher watcher(&ModalWatcher::dismiss);
    Answer(true);
    ASSERT_EQ(watcher.seen().size(), 1);
    EXPECT_TRUE(watcher.seen().first().endsWith(QLatin1String("|InputBalloon event")));
    EXPECT_EQ(dlg.m_nAnswerResult, 3);
    EXPECT_TRUE(dlg.m_bNextRequested) << "written before the server was asked";
    EXPECT_EQ(sink->m_score[0].nRight, 1) << "what was counted stays counted";
    EXPECT_EQ(SpeechAndAnimationRequests(state.log), QStringList({"Play Congratulate_2"}));
}

TEST_F(SinkOnServer, TipEventsAreSpokenByTheSinksCharacter)
{
    EXPECT_EQ(TipWndCallback(TIPEVENT_CLICKED, &agent, agent.m_lCharID), S_OK);
    EXPECT_EQ(TipWndCallback(TIPEVENT_TIMEOUT, &agent, agent.m_lCharID), S_OK);
    EXPECT_EQ(SpeechAndAnimationRequests(state.log), QStringList({"Speak Tip was clicked|", "Speak Tip auto-hide|"}));
}

// --- the events on the main dialog -----------------------------------------------------------

// The main character on the dialog's own connection; the dragged characters' sinks are not
// connected, so every request in the log is the main character's.
class SinkEventsOnDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These sinks get no m_pDlg; the dialog is registered as the program's main window
        // instead. TearDown takes it back, because dlg is destroyed with the fixture.
        ui::AfxSetMainWnd(&dlg);
        dlg.m_agentMerlin.Create(nullptr);
        dlg.m_agentMerlin.Load(QStringLiteral("Merlin.acs"), &dlg.m_agentMerlin.m_lCharID);
        ASSERT_NE(dlg.m_agentMerlin.m_lCharID, -1);
        for (CSink*& sink : sinks) {
            sink = new CSink;
            sink->AddRef();
        }
        state.log.clear();
    }
    void TearDown() override
    {
        for (CSink* sink : sinks)
            sink->Release();
        dlg.m_agentMerlin.Close();
        ui::AfxSetMainWnd(nullptr);
    }
    // The requests of one drag of character i, then cleared.
    QStringList Drag(int i)
    {
        state.log.clear();
        EXPECT_EQ(sinks[i]->DragComplete(7, 0, 10, 10), S_OK);
        QStringList out;
        // Keeps only speech and hiding, in log order, so the lists in the tests need not name
        // other requests.
        for (const QString& entry : state.log)
            if (entry.startsWith(QLatin1String("Speak ")) || entry.startsWith(QLatin1String("Hide")))
                out.append(entry);
        return out;
    }

    FakeServerState state;
    FakeServerRegistration registration{&state};
    CVimbloDlg dlg;
    CSink* sinks[2] = {nullptr, nullptr};  // main character, Leo
};

TEST_F(SinkEventsOnDialog, EveryThirdDragAfterTheFourthSendsTheMainCharacterAway)
{
    const QStringList stay = {"Speak Don't leave here!|"};
    const QStringList away = {"Speak Don't bother  me!|", "Hide fast=0", "Speak Don't bother  me!|"};
    // The fourth drag sets the count back to 1, not 0, so three more drags, not four, lead to the
    // next time: drags 4 and 7.
    const std::vector<std::pair<QStringList, int>> drags = {
        {stay, 1}, {stay, 2}, {stay, 3}, {away, 1}, {stay, 2}, {stay, 3}, {away, 1}};
    for (size_t n = 0; n < drags.size(); ++n) {
        SCOPED_TRACE("drag " + std::to_string(n + 1));
        EXPECT_EQ(Drag(1), drags[n].first);
        EXPECT_EQ(sinks[1]->m_nDragCount, drags[n].second);
    }
}

TEST_F(SinkEventsOnDialog, EachCharacterCountsItsOwnDrags)
{
    // Six drags in all, three for each sink. With one shared count the fourth would already have
    // sent the main character away.
    for (int i : {0, 1, 0, 1, 1, 0})
        EXPECT_EQ(Drag(i), QStringList({"Speak Don't leave here!|"}));
    EXPECT_EQ(sinks[0]->m_nDragCount, 3);
    EXPECT_EQ(sinks[1]->m_nDragCount, 3);
}

TEST_F(SinkEventsOnDialog, ADoubleClickOnAnyCharacterOpensTheMainCharactersPropertySheet)
{
    for (CSink* sink : sinks) {
        // Emptied for each sink, so the request caused by the first double click cannot pass for
        // the second one's.
        state.log.clear();
        EXPECT_EQ(sink->DblClick(7, 0, 0, 0), S_OK);
        EXPECT_TRUE(state.log.contains(QStringLiteral("SetVisible 1"))) << state.log.join(", ").toStdString();
    }
}

TEST_F(SinkEventsOnDialog, ClicksAreCounted)
{
    sinks[1]->Click(7, 0, 0, 0);
    sinks[1]->Click(7, 1, 5, 5);
    EXPECT_EQ(sinks[1]->m_nClickCount, 2);
    EXPECT_EQ(sinks[0]->m_nClickCount, 0);
}

} // namespace
