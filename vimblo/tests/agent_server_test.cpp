// The three characters through CAgent on the real character server: each loads, lists every
// animation the program plays, shows, plays, speaks and walks, and its windows follow it.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "agenttestsupport.h"
#include "agentserver/agentconstants.h"
#include "agentserver/agenterrors.h"
#include "agentserver/agentserver.h"
#include "inputballoon.h"
#include "tipwnd.h"

namespace {

// QStringList::contains compares case by default, so a name listed as "greet" would count as
// missing here even though Play accepts that spelling.
const QStringList kProgramAnimations = {"Greet",    "Read",     "Congratulate", "Congratulate_2",
                                        "Decline",  "GetAttentionContinued",    "Announce",
                                        "Pleased",  "Acknowledge", "Surprised"};

// Half the width difference may be negative or fractional: a frame at x 420, 100 wide, under a
// picture 201 wide gives 420 - 50.5 = 369.5, which int() cuts to 369.
QPoint TipPlaceAbove(const QRect& frame)
{
    const QSize bm = QImage(QStringLiteral(":/BITMAP/132")).size();
    return QPoint(int(frame.x() + (frame.width() - bm.width()) * 0.5), frame.y() - bm.height() - 5);
}

class RealServer : public ::testing::Test {
protected:
    // Runs once per suite, so a process that runs both the parameterised and the plain tests calls
    // registerServer twice.
    static void SetUpTestSuite() { agentserver::registerServer(); }

    void SetUp() override
    {
        sink->AddRef();  // the owner's, as the program holds one
        ASSERT_EQ(AgentError([&] { agent.Create(sink); }), S_OK);
    }
    void TearDown() override
    {
        // Close has to come first: it gives back the connection's hold on the sink, so that the
        // owner's Release is the last one and returns 0.
        agent.Close();
        EXPECT_EQ(sink->Release(), 0u);
        EXPECT_EQ(destroyed, 1);
    }

    // Declared before sink, whose initializer takes its address.
    int destroyed = 0;
    RecordingSink* sink = new RecordingSink(&destroyed);
    ProbeAgent agent;
};

class EachCharacter : public RealServer, public ::testing::WithParamInterface<const char*> {};

TEST_P(EachCharacter, LoadsShowsPlaysSpeaksAndWalks)
{
    const QString file = QString::fromLatin1(GetParam());
    // Loading into m_lCharID makes this the default character, the one that -1 stands for in the
    // calls below.
    ASSERT_EQ(AgentError([&] { agent.Load(file, &agent.m_lCharID); }), S_OK);
    ASSERT_NE(agent.m_lCharID, -1);
    const long id = agent.m_lCharID;

    QString names;
    // A semicolon closes the last name too, so "a;b;" splits into "a", "b" and an empty piece that
    // SkipEmptyParts drops.
    agent.GetAnimationNames(names, -1);
    ASSERT_TRUE(names.endsWith(QLatin1Char(';')));
    const QStringList list = names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& animation : kProgramAnimations)
        EXPECT_TRUE(list.contains(animation)) << file.toStdString() << " lacks " << animation.toStdString();

    QString name;
    agent.GetNameAndDescription(&name, nullptr, -1);
    EXPECT_FALSE(name.isEmpty());
    short major = 0;
    short minor = 0;
    agent.GetVersion(&major, &minor);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);

    // The requests of one start-up, as the program makes them.
    const QPoint target(420, 464);
    // The calls return before the character has acted, and the sink hears of completion later.
    // SetLanguageID reports none, so four calls here plus the earlier Load make the five awaited.
    EXPECT_EQ(AgentError([&] {
                  agent.SetLanguageID(0x409, -1);
                  agent.Show(true, true, -1);
                  agent.Play(QStringLiteral("Greet"), -1);
                  agent.Speak(QStringLiteral("Welcome!"), QString(), -1);
                  agent.MoveTo(short(target.x()), short(target.y()), 1000, -1);
              }),
              S_OK);
    // Load, Show, Play, Speak, MoveTo: each request reported complete, none failed.
    QTRY_COMPARE_WITH_TIMEOUT(sink->completed.size(), 5, 60000);
    for (const auto& [request, status] : sink->completed)
        EXPECT_EQ(status, S_OK) << "request " << request;

    EXPECT_TRUE(agent.IsVisible(-1));
    EXPECT_EQ(agent.GetPosition(-1), target);
    // The Move notification may arrive after the last completion, so it is awaited before the
    // windows' places are compared.
    QTRY_VERIFY(sink->events.contains(QStringLiteral("Move %1 cause %2").arg(id).arg(agentserver::MCAUSE_PROGRAMMOVED)));
    // The sink's Move took the windows along.
    const QRect frame(agent.GetPosition(-1), agent.GetSize(-1));
    EXPECT_EQ(agent.GetTipWnd(-1)->pos(), TipPlaceAbove(frame));
    EXPECT_FALSE(agent.GetInputBalloon(-1)->isVisible());
}

// The name generator cuts "Merlin.acs" to "Merlin", because googletest allows no dot in a test
// name.
INSTANTIATE_TEST_SUITE_P(Characters, EachCharacter, ::testing::Values("Merlin.acs", "Leo.acs", "Oscar.acs"),
                         [](const auto& info) { return std::string(info.param).substr(0, std::string(info.param).find('.')); });

TEST_F(RealServer, RefusalsOfTheServerReachTheCaller)
{
    // Starts at a value other than -1, so the check below proves that the failed Load wrote to it.
    long lCharID = 3;
    EXPECT_EQ(AgentError([&] { agent.Load(QStringLiteral("NoSuchCharacter.acs"), &lCharID); }),
              agentserver::AGENT_E_FILENOTFOUND);
    EXPECT_EQ(lCharID, -1);
    EXPECT_TRUE(agent.m_arrChars.isEmpty());

    agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);
    EXPECT_EQ(AgentError([&] { agent.Play(QStringLiteral("NoSuchAnimation"), -1); }),
              agentserver::AGENT_E_ANIMATIONNOTFOUND);
    EXPECT_EQ(AgentError([&] { agent.Play(QStringLiteral("greet"), -1); }), S_OK) << "names without regard to case";
    EXPECT_EQ(AgentError([&] { agent.ShowPropertySheet(true); }), S_OK);
    EXPECT_EQ(AgentError([&] { agent.ShowPropertySheet(false); }), S_OK);

    // Unloaded behind the connection's back: the server's own code comes through.
    agent.m_pAgentEx->Unload(agent.m_lCharID);
    // The record is still in the connection's table, so the id passes the local lookup and the
    // request reaches the server. That is why this is not the connection's own E_CHARNOTFOUND.
    EXPECT_EQ(AgentError([&] { agent.Show(true, true, -1); }), agentserver::AGENT_E_CHARACTERNOTFOUND);
}

} // namespace
