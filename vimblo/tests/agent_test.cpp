// The connection and its character table over a server that refuses on demand: what reaches the
// server, the Agent error of every failure, the clean-up of a failed load, the references on
// the sink and on the server's objects, the sink's Move and the windows' callbacks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <functional>
#include <memory>

#include "agenttestsupport.h"
#include "com/bstr.h"
#include "fakeagentserver.h"
#include "inputballoon.h"
#include "tipwnd.h"

// The tip's picture comes from the bitmap resources; taking them away makes the tip fail.
static void RemoveBitmapResources()
{
    // Qt's resource macros declare an external function and must be expanded at global scope, so
    // this helper and the next stand outside the unnamed namespace.
    Q_CLEANUP_RESOURCE(bitmaps);
}
static void RestoreBitmapResources()
{
    Q_INIT_RESOURCE(bitmaps);
}

namespace {

constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x80042001u);

template <class W>
int CountTopLevel()
{
    // topLevelWidgets lists hidden windows as well, so a window left behind by a failed load is
    // counted even if it was never shown. qobject_cast yields null for widgets of another class,
    // which add 0.
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<W*>(w) ? 1 : 0;
    return n;
}

// Where the tip stands above a character frame: centred, 5 pixels over it.
QPoint TipPlaceAbove(const QRect& frame)
{
    // Worked out from the picture's own size. A frame at x 600, 101 wide, under a picture 200 wide
    // gives 600 - 49.5 = 550.5, cut to 550 by int().
    const QSize bm = QImage(QStringLiteral(":/BITMAP/132")).size();
    return QPoint(int(frame.x() + (frame.width() - bm.width()) * 0.5), frame.y() - bm.height() - 5);
}

// Where a balloon anchored at frame stands: a fresh balloon of the same size shows it.
QPoint BalloonPlaceBeside(const QRect& frame)
{
    // The expectation comes from the balloon's own SetAnchorRect, so the placement rule is not
    // written out a second time here. It holds as long as this rectangle has the size that Load
    // gives its balloon.
    CInputBalloon reference;
    EXPECT_TRUE(reference.Create(QStringLiteral("InputBalloon"), CRectL(100, 100, 200, 200), nullptr));
    reference.SetAnchorRect(CRectL::fromQRect(frame));
    const QPoint at = reference.pos();
    reference.DestroyWindow();
    return at;
}

class AgentOnFakeServer : public ::testing::Test {
protected:
    // Tests call this in loops. Setting nextCharID back to 1 keeps expectations such as "Unload 1"
    // true on each pass, and emptying the log leaves just what the tested call adds. A failed
    // ASSERT here returns from this helper, not from the calling test.
    void LoadDefault()
    {
        state.nextCharID = 1;
        ASSERT_EQ(AgentError([&] { agent.Create(nullptr); }), S_OK);
        ASSERT_EQ(AgentError([&] { agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID); }), S_OK);
        state.log.clear();
    }

    FakeServerState state;
    FakeServerRegistration registration{&state};
    ProbeAgent agent;  // goes before the server's registration and state
};

// --- connecting -------------------------------------------------------------------------------

TEST_F(AgentOnFakeServer, ServerThatCannotBeMadeRaisesTheComCodeAndLeavesNoConnection)
{
    struct Case {
        const char* name;
        // Changes the registration just before Create. The same agent serves both cases, so the
        // second also shows that a failed Create leaves the object fit for another attempt.
        std::function<void()> arrange;
        HRESULT expected;
    };
    const Case cases[] = {
        {"class not registered", [] { FakeServerRegistration::unregister(); }, REGDB_E_CLASSNOTREG},
        {"factory refuses", [] { FakeServerRegistration::registerRefusing(CLASS_E_CLASSNOTAVAILABLE); },
         CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        int destroyed = 0;
        auto* sink = new RecordingSink(&destroyed);
        sink->AddRef();  // the owner's
        EXPECT_EQ(AgentError([&] { agent.Create(sink); }), c.expected);
        EXPECT_FALSE(agent.IsCreated());
        EXPECT_EQ(agent.m_pSink, nullptr);
        EXPECT_EQ(sink->refs(), 1) << "the sink was never taken";
        EXPECT_EQ(sink->m_pAgent, nullptr);
        // Returning 0 here proves that the failed Create kept no reference of its own, and the
        // owner's hold is what made the reads of the sink above possible.
        EXPECT_EQ(sink->Release(), 0u);
        EXPECT_EQ(destroyed, 1);
    }
}

TEST_F(AgentOnFakeServer, CreateWithoutSinkConnectsWithoutRegistering)
{
    // With no sink the server object is still made and held, which liveConnections counts, but
    // nothing is registered. Close therefore has just the server to release.
    agent.Create(nullptr);
    EXPECT_TRUE(agent.IsCreated());
    EXPECT_EQ(agent.m_pSink, nullptr);
    EXPECT_FALSE(state.log.contains(QStringLiteral("Register")));
    EXPECT_EQ(state.liveConnections, 1);
    agent.Close();
    EXPECT_FALSE(agent.IsCreated());
    EXPECT_EQ(state.liveConnections, 0);
    EXPECT_FALSE(state.log.contains(QStringLiteral("Unregister 41"))) << "no sink, nothing to unregister";
}

TEST_F(AgentOnFakeServer, FailedRegisterGivesTheSinkBackAndKeepsTheServer)
{
    // Create makes the server object before it registers the sink. A refusal at the second step
    // raises the error but leaves IsCreated true, so callers can't take a thrown Create to mean
    // that there is no connection.
    state.failures.insert(QStringLiteral("Register"), E_ACCESSDENIED);
    int destroyed = 0;
    auto* sink = new RecordingSink(&destroyed);
    sink->AddRef();  // the owner's

    EXPECT_EQ(AgentError([&] { agent.Create(sink); }), E_ACCESSDENIED);
    EXPECT_TRUE(agent.IsCreated());
    EXPECT_EQ(agent.m_pSink, nullptr);
    EXPECT_EQ(sink->m_pAgent, nullptr);
    EXPECT_EQ(sink->refs(), 1);

    // The owner may hand it in again.
    state.failures.clear();
    // This Create runs on an object that is still connected. It drops the earlier server object
    // before it keeps the new one, so the live count stays at 1 and doesn't rise to 2.
    agent.Create(sink);
    EXPECT_EQ(agent.m_pSink, sink);
    EXPECT_EQ(sink->m_pAgent, &agent);
    EXPECT_EQ(agent.m_lSinkID, 41);
    EXPECT_EQ(sink->refs(), 3) << "owner, connection, server";
    EXPECT_EQ(state.liveConnections, 1) << "the first server object went with the second Create";

    agent.Close();
    EXPECT_EQ(sink->refs(), 1);
    EXPECT_EQ(sink->m_pAgent, nullptr);
    sink->Release();
    EXPECT_EQ(destroyed, 1);
}

// Who holds the sink, and whose Release ends it.
TEST_F(AgentOnFakeServer, SinkReferencesFromCreateToTheEnd)
{
    enum class End { Close, Destroy, CreateAgain };
    struct Case {
        const char* name;
        bool ownerHolds;
        bool registerFails;
        End end;
        // A connected sink is held once by the connection and once by the server, plus once by an
        // owner: 3 with an owner, 2 without. If registration fails, both of the first two are
        // given back, leaving 1 with an owner and nothing without, in which case the sink is
        // deleted inside Create.
        long refsAfterCreate;  // -1: destroyed already
        bool destroyedAtEnd;
    };
    const Case cases[] = {
        {"owner and connection, closed", true, false, End::Close, 3, false},
        {"connection only, closed", false, false, End::Close, 2, true},
        {"connection only, connection destroyed", false, false, End::Destroy, 2, true},
        {"owner and connection, connected again", true, false, End::CreateAgain, 3, false},
        {"connection only, connected again", false, false, End::CreateAgain, 2, true},
        {"owner, registration fails", true, true, End::Close, 1, false},
        {"nobody else, registration fails", false, true, End::Close, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.failures.clear();
        if (c.registerFails)
            state.failures.insert(QStringLiteral("Register"), E_FAIL);
        // A separate agent on the heap, so that End::Destroy can end the connection through its
        // destructor with no Close before it.
        auto owned = std::make_unique<ProbeAgent>();
        int destroyed = 0;
        auto* sink = new RecordingSink(&destroyed);
        // A new sink starts at zero references, so the owner's AddRef returns 1. Without an owner,
        // the first reference is taken inside Create.
        if (c.ownerHolds)
            EXPECT_EQ(sink->AddRef(), 1u);

        const HRESULT hr = AgentError([&] { owned->Create(sink); });
        EXPECT_EQ(hr, c.registerFails ? E_FAIL : S_OK);
        // In this case the sink is already deleted, so the test may look at the counter but not at
        // the sink itself.
        if (c.refsAfterCreate < 0)
            EXPECT_EQ(destroyed, 1);
        else
            EXPECT_EQ(sink->refs(), c.refsAfterCreate);

        switch (c.end) {
        case End::Close:
            owned->Close();
            break;
        case End::Destroy:
            owned.reset();
            break;
        case End::CreateAgain:
            // Create on a connected object must let go of the old sink just as Close does, even
            // though no new sink takes its place.
            owned->Create(nullptr);
            break;
        }
        // These two checks read the server's state and the local counter, not the sink, because
        // without an owner the sink no longer exists here.
        EXPECT_EQ(state.registeredSink, nullptr) << "the server let go of the sink";
        EXPECT_EQ(destroyed, c.destroyedAtEnd ? 1 : 0);
        if (c.ownerHolds) {
            EXPECT_EQ(sink->refs(), 1);
            EXPECT_EQ(sink->Release(), 0u);
            EXPECT_EQ(destroyed, 1);
        }
        // Does nothing after End::Destroy. After End::CreateAgain the second connection is still
        // open, and this is what brings liveConnections down to 0.
        owned.reset();
        EXPECT_EQ(destroyed, 1) << "destroyed exactly once";
        EXPECT_EQ(state.liveConnections, 0);
    }
}

TEST_F(AgentOnFakeServer, CreateOnALoadedConnectionClosesItFirst)
{
    int destroyed = 0;
    auto* sink = new RecordingSink(&destroyed);
    // No AddRef by the test: the connection and the server are the sole holders, so the second
    // Create must delete the sink.
    agent.Create(sink);
    long leo = -1;
    agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);
    agent.Load(QStringLiteral("Leo.acs"), &leo);
    state.log.clear();

    // The old connection is taken down completely before the new one is made. Characters go before
    // the sink is unregistered, and their windows go with them.
    agent.Create(nullptr);
    EXPECT_EQ(state.log,
              QStringList({"Unload 1", "Unload 2", "Unregister 41"}))
        << "characters in load order, then the sink";
    EXPECT_EQ(destroyed, 1) << "the connection held the last reference";
    EXPECT_TRUE(agent.IsCreated());
    EXPECT_TRUE(agent.m_arrChars.isEmpty());
    EXPECT_EQ(state.liveCharacters, 0);
    EXPECT_EQ(state.liveConnections, 1);
    EXPECT_EQ(CountTopLevel<CTipWnd>(), 0);
    EXPECT_EQ(CountTopLevel<CInputBalloon>(), 0);
}

TEST_F(AgentOnFakeServer, CloseOnAnUnconnectedObjectDoesNothing)
{
    // Close has to accept an object that was never connected, and a repeated call, without
    // reaching the server.
    agent.Close();
    agent.Close();
    EXPECT_TRUE(state.log.isEmpty());
    EXPECT_FALSE(agent.IsCreated());
}

TEST_F(AgentOnFakeServer, ServerCallsOfAnUnconnectedObjectRaiseEFail)
{
    // Starts at 5 to show that Load sets the id to -1 even when it fails for want of a connection.
    // A caller can therefore test the id after catching the error.
    long lCharID = 5;
    EXPECT_EQ(AgentError([&] { agent.Load(QStringLiteral("Merlin.acs"), &lCharID); }), E_FAIL);
    EXPECT_EQ(lCharID, -1);
    EXPECT_EQ(AgentError([&] { agent.ShowPropertySheet(true); }), E_FAIL);
    short major = 0;
    short minor = 0;
    EXPECT_EQ(AgentError([&] { agent.GetVersion(&major, &minor); }), E_FAIL);
    EXPECT_TRUE(state.log.isEmpty());
}

// --- loading ----------------------------------------------------------------------------------

TEST_F(AgentOnFakeServer, LoadBuildsTheRecordAndItsHiddenWindows)
{
    agent.Create(nullptr);
    agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);

    // The order shows the steps of a load: the server loads the file, the character interface is
    // fetched by the new id, then position and size are asked in order to place the two windows.
    EXPECT_EQ(state.log, QStringList({"Load Merlin.acs", "GetCharacterEx 1", "GetPosition", "GetSize"}));
    EXPECT_EQ(agent.m_lCharID, 1);
    ASSERT_EQ(agent.m_arrChars.size(), 1);
    // A copy that adds no reference: the count below is 3 with the copy in hand. Its pointers are
    // good just until the Unload further down, and it must not be used after that.
    const CAgent::tagCHAR record = agent.m_arrChars[0];
    EXPECT_EQ(record.lCharID, 1);
    EXPECT_EQ(CharacterRefs(&state, 1), 3u) << "the server's, the record's and the balloon interface's";
    ASSERT_NE(record.ppBalloon, nullptr);
    EXPECT_NE(record.ppBalloon->pBalloon, nullptr);

    CTipWnd* tip = agent.GetTipWnd(-1);
    CInputBalloon* balloon = agent.GetInputBalloon(-1);
    ASSERT_EQ(tip, record.pTipWnd);
    ASSERT_EQ(balloon, record.pInputBalloon);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(balloon->isVisible());
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("TipWnd"));
    EXPECT_EQ(balloon->windowTitle(), QStringLiteral("InputBalloon"));
    EXPECT_EQ(tip->pos(), TipPlaceAbove(state.frame));
    EXPECT_EQ(balloon->pos(), BalloonPlaceBeside(state.frame));
    EXPECT_EQ(balloon->m_pfnCallback, &InputBalloonCallback);
    // The balloon hands this context and number back to its callback, which is how an event finds
    // its connection and its character: here the agent and id 1.
    EXPECT_EQ(balloon->m_pContext, &agent);
    EXPECT_EQ(balloon->m_lData, 1);

    // A QPointer turns null when its object is deleted, so the windows' end can be checked after
    // Unload without touching freed memory.
    const QPointer<CTipWnd> tipAlive(tip);
    const QPointer<CInputBalloon> balloonAlive(balloon);
    agent.Unload(-1);
    EXPECT_TRUE(agent.m_arrChars.isEmpty());
    EXPECT_EQ(state.log.last(), QStringLiteral("Unload 1"));
    EXPECT_EQ(state.liveCharacters, 0) << "every reference on the character given back";
    EXPECT_TRUE(tipAlive.isNull());
    EXPECT_TRUE(balloonAlive.isNull());
    EXPECT_EQ(agent.m_lCharID, 1) << "the default id stays";
    // Since m_lCharID still holds 1, -1 is taken as 1, which is no longer in the table. The error
    // comes from the lookup, for Show and for a second Unload alike.
    EXPECT_EQ(AgentError([&] { agent.Show(true, true, -1); }), E_CHARNOTFOUND);
    EXPECT_EQ(AgentError([&] { agent.Unload(-1); }), E_CHARNOTFOUND);
}

TEST_F(AgentOnFakeServer, FailedLoadUndoesEverythingAndLeavesTheTable)
{
    struct Case {
        const char* name;
        QString failing;  // the fake's call that refuses; empty: the tip window cannot be made
        HRESULT hr;
        HRESULT expected;
        // False just for a refused Load: then the server has given out no character, so there is
        // nothing to unload. In the later failures it has one, which the connection must give
        // back.
        bool serverUnloads;
    };
    const Case cases[] = {
        {"file not found", QStringLiteral("Load"), kFileNotFound, kFileNotFound, false},
        {"no character interface", QStringLiteral("GetCharacterEx"), E_UNEXPECTED, E_UNEXPECTED, true},
        {"no balloon interface", QStringLiteral("QueryBalloon"), E_NOINTERFACE, E_NOINTERFACE, true},
        {"no position", QStringLiteral("GetPosition"), E_ACCESSDENIED, E_ACCESSDENIED, true},
        {"no size", QStringLiteral("GetSize"), E_OUTOFMEMORY, E_OUTOFMEMORY, true},
        {"no tip window", QString(), S_OK, E_FAIL, true},
    };
    agent.Create(nullptr);
    long leo = -1;
    // A character loaded beforehand stands for the rest of the table. Each failed load must leave
    // its record, its windows and its use as they were.
    agent.Load(QStringLiteral("Leo.acs"), &leo);
    ASSERT_EQ(leo, 1);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.failures.clear();
        if (!c.failing.isEmpty())
            state.failures.insert(c.failing, c.hr);
        else
            RemoveBitmapResources();
        state.log.clear();
        // An arbitrary id, so that finding -1 afterwards proves the failed Load overwrote it and
        // did not leave an old default in place.
        agent.m_lCharID = 77;
        // Read before the call, because the server moves nextCharID on when it hands out an id.
        // This is the id that the expected "Unload" line names.
        const long attempted = state.nextCharID;

        const HRESULT hr = AgentError([&] { agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID); });
        // Put back before the checks: a failed ASSERT below leaves the test at once, and later
        // tests would then run without the tip's picture.
        if (c.failing.isEmpty())
            RestoreBitmapResources();

        EXPECT_EQ(hr, c.expected);
        EXPECT_EQ(agent.m_lCharID, -1);
        EXPECT_EQ(state.log.contains(QStringLiteral("Unload %1").arg(attempted)), c.serverUnloads);
        ASSERT_EQ(agent.m_arrChars.size(), 1) << "Leo alone";
        EXPECT_EQ(agent.m_arrChars[0].lCharID, leo);
        EXPECT_EQ(state.liveCharacters, 1) << "the failed character is gone, references and all";
        EXPECT_EQ(CountTopLevel<CTipWnd>(), 1);
        EXPECT_EQ(CountTopLevel<CInputBalloon>(), 1);
        EXPECT_EQ(AgentError([&] { agent.Show(true, true, -1); }), E_CHARNOTFOUND) << "no default character";
        // The arranged refusal is still in force, but no case refuses Show, so Leo must go on
        // working.
        EXPECT_EQ(AgentError([&] { agent.Show(true, true, leo); }), S_OK);
    }
}

// --- the per-character operations ---------------------------------------------------------------

struct Operation {
    // One row drives three tests: the call must log exactly its reaches on the default character,
    // raise E_CHARNOTFOUND for ids not loaded, and raise the server's code when failing is
    // refused. A row with an empty failing is skipped in the last of these.
    const char* name;
    std::function<void(CAgent&, long)> call;
    QStringList reaches;  // what the server logs
    QString failing;      // the fake's call whose refusal the operation raises
};

const QList<Operation>& Operations()
{
    // The second argument of Show arrives inverted: true logs fast=0 and false logs fast=1, for
    // showing and hiding alike. The row that asks for nothing casts its null to BSTR* because a
    // bare nullptr would fit both the text and the BSTR overload.
    static const QList<Operation> operations = {
        {"Show", [](CAgent& a, long id) { a.Show(true, true, id); }, {"Show fast=0"}, "Show"},
        {"Show fast", [](CAgent& a, long id) { a.Show(true, false, id); }, {"Show fast=1"}, "Show"},
        {"Hide", [](CAgent& a, long id) { a.Show(false, true, id); }, {"Hide fast=0"}, "Hide"},
        {"Play text", [](CAgent& a, long id) { a.Play(QStringLiteral("Greet"), id); }, {"Play Greet"}, "Play"},
        {"Play BSTR",
         [](CAgent& a, long id) {
             // The Bstr owns the string behind get(), so it has to stay in scope until Play has
             // returned.
             com::Bstr name(QStringLiteral("Read"));
             a.Play(name.get(), id);
         },
         {"Play Read"}, "Play"},
        {"Speak text", [](CAgent& a, long id) { a.Speak(QStringLiteral("你好 Welcome!"), QString(), id); },
         {"Speak 你好 Welcome!|"}, "Speak"},
        {"Speak BSTR",
         [](CAgent& a, long id) {
             // The null second string stays null on its way to the server and is logged as
             // "(null)", while the row above passes an empty QString, which is logged as nothing
             // after the bar.
             com::Bstr text(QStringLiteral("Hi"));
             a.Speak(text.get(), nullptr, id);
         },
         {"Speak Hi|(null)"}, "Speak"},
        {"MoveTo", [](CAgent& a, long id) { a.MoveTo(420, -464, 1000, id); }, {"MoveTo 420,-464 1000"}, "MoveTo"},
        {"GestureAt", [](CAgent& a, long id) { a.GestureAt(10, 20, id); }, {"GestureAt 10,20"}, "GestureAt"},
        {"StopAll", [](CAgent& a, long id) { a.StopAll(1, id); }, {"StopAll 1"}, "StopAll"},
        {"SetLanguageID", [](CAgent& a, long id) { a.SetLanguageID(0x409, id); }, {"SetLanguageID 0x409"},
         "SetLanguageID"},
        {"GetAnimationNames",
         [](CAgent& a, long id) {
             QString names;
             a.GetAnimationNames(names, id);
         },
         {"GetAnimationNames"}, "GetAnimationNames"},
        {"GetPosition", [](CAgent& a, long id) { a.GetPosition(id); }, {"GetPosition"}, "GetPosition"},
        {"GetSize", [](CAgent& a, long id) { a.GetSize(id); }, {"GetSize"}, "GetSize"},
        {"IsVisible", [](CAgent& a, long id) { a.IsVisible(id); }, {"GetVisible"}, "GetVisible"},
        {"GetNameAndDescription",
         [](CAgent& a, long id) {
             // Both texts are asked, and the row refuses the second request. That shows an error
             // is raised even when the first text has already been fetched.
             QString name;
             QString description;
             a.GetNameAndDescription(&name, &description, id);
         },
         {"GetName", "GetDescription"}, "GetDescription"},
        {"GetNameAndDescription, nothing asked",
         [](CAgent& a, long id) { a.GetNameAndDescription(static_cast<BSTR*>(nullptr), nullptr, id); }, {}, ""},
        {"GetTipWnd", [](CAgent& a, long id) { a.GetTipWnd(id); }, {}, ""},
        {"GetInputBalloon", [](CAgent& a, long id) { a.GetInputBalloon(id); }, {}, ""},
        {"Unload", [](CAgent& a, long id) { a.Unload(id); }, {"Unload 1"}, ""},
    };
    return operations;
}

TEST_F(AgentOnFakeServer, EachOperationReachesTheDefaultCharacter)
{
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        // A fresh connection for each row, since the Unload row leaves no character behind for a
        // following one.
        LoadDefault();
        EXPECT_EQ(AgentError([&] { op.call(agent, -1); }), S_OK);
        EXPECT_EQ(state.log, op.reaches);
        agent.Close();
    }
}

TEST_F(AgentOnFakeServer, IdsThatAreNotLoadedRaiseCharNotFoundWithoutAskingTheServer)
{
    for (const Operation& op : Operations()) {
        SCOPED_TRACE(op.name);
        // Before any load, -1 has no character behind it.
        agent.Create(nullptr);
        state.log.clear();
        // With m_lCharID at -1 the default stands for no character, so the lookup must fail before
        // the server is asked.
        EXPECT_EQ(AgentError([&] { op.call(agent, -1); }), E_CHARNOTFOUND);
        // A loaded connection does not know other ids.
        agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);
        // Drops the lines that Load itself logged. What remains empty below then proves that the
        // two refused ids never got as far as the server.
        state.log.clear();
        EXPECT_EQ(AgentError([&] { op.call(agent, agent.m_lCharID + 1); }), E_CHARNOTFOUND);
        EXPECT_EQ(AgentError([&] { op.call(agent, 0); }), E_CHARNOTFOUND);
        EXPECT_TRUE(state.log.isEmpty());
        agent.Close();
        // Clears the default, so that the first check of the next pass tries -1 itself and not an
        // id left over from this load.
        agent.m_lCharID = -1;
    }
}

TEST_F(AgentOnFakeServer, RefusedRequestsRaiseTheServersCode)
{
    const HRESULT refused = static_cast<HRESULT>(0x80042004u);
    for (const Operation& op : Operations()) {
        if (op.failing.isEmpty())
            continue;
        SCOPED_TRACE(op.name);
        LoadDefault();
        // Set after the load, because loading also asks for position and size: with GetPosition or
        // GetSize refused earlier, LoadDefault would fail. The failures are cleared at the end of
        // the pass for the same reason.
        state.failures.insert(op.failing, refused);
        EXPECT_EQ(AgentError([&] { op.call(agent, -1); }), refused);
        EXPECT_EQ(agent.m_arrChars.size(), 1) << "the record stays";
        state.failures.clear();
        agent.Close();
    }
    // Covers the row whose GetAnimationNames is refused: no enumerator may be left open by the
    // error path.
    EXPECT_EQ(state.liveEnumerators, 0);
}

TEST_F(AgentOnFakeServer, TwoCharactersOnOneConnection)
{
    agent.Create(nullptr);
    long other = -1;
    agent.Load(QStringLiteral("Leo.acs"), &other);
    agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);
    ASSERT_EQ(other, 1);
    ASSERT_EQ(agent.m_lCharID, 2);
    // FindChar returns the index in the table, not the id. The default id 2 was loaded second and
    // gives index 1, id 1 gives index 0, and an unknown id gives -1 when bThrow is false.
    EXPECT_EQ(agent.FindChar(-1, false), 1);
    EXPECT_EQ(agent.FindChar(other, false), 0);
    EXPECT_EQ(agent.FindChar(3, false), -1);
    EXPECT_EQ(AgentError([&] { agent.FindChar(3, true); }), E_CHARNOTFOUND);
    EXPECT_EQ(agent.GetTipWnd(-1), agent.GetTipWnd(2));
    EXPECT_NE(agent.GetTipWnd(-1), agent.GetTipWnd(other));

    // A default that is no longer loaded is not looked for again with the bThrow of the caller.
    agent.Unload(-1);
    // bThrow false doesn't hold for -1: once the default is unloaded the call still throws, so
    // callers can't use FindChar(-1, false) as a harmless test for a default.
    EXPECT_EQ(AgentError([&] { agent.FindChar(-1, false); }), E_CHARNOTFOUND);
    EXPECT_EQ(agent.FindChar(other, false), 0);
}

TEST_F(AgentOnFakeServer, AnimationNames)
{
    struct Case {
        const char* name;
        std::vector<QString> animations;
        // How many names the enumerator hands out before Next fails, or -1 for no failure. With
        // "a", "b", "c" and 1, the first Next gives "a" and the second fails, so the result is
        // "a;". The failure ends the list and isn't raised.
        int nextFailsAfter;
        QString expected;
    };
    const Case cases[] = {
        {"two names, the last one closed too", {"a", "b"}, -1, "a;b;"},
        {"no names", {}, -1, ""},
        {"a failing Next ends the list", {"a", "b", "c"}, 1, "a;"},
        {"failing at once", {"a"}, 0, ""},
        {"names as the program plays them", {"Greet", "Congratulate_2", "GetAttentionContinued"}, -1,
         "Greet;Congratulate_2;GetAttentionContinued;"},
    };
    LoadDefault();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.animations = c.animations;
        state.nextFailsAfter = c.nextFailsAfter;
        // Old text shows that the result replaces what was there: in the two cases that yield no
        // names it must become empty, not stay "old".
        QString names = QStringLiteral("old");
        EXPECT_EQ(AgentError([&] { agent.GetAnimationNames(names, -1); }), S_OK);
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(state.liveEnumerators, 0);
    }
}

TEST_F(AgentOnFakeServer, AnimationNamesWithoutAnEnumeratorLeaveTheTextAndReleaseWhatWasGot)
{
    LoadDefault();
    // The server still hands out an object, but that object refuses the enumerator interface. The
    // object must be released all the same, which is what liveEnumerators checks, and the caller's
    // text must stay untouched.
    state.enumAnswersEnumVariant = false;
    QString names = QStringLiteral("old");
    EXPECT_EQ(AgentError([&] { agent.GetAnimationNames(names, -1); }), E_NOINTERFACE);
    EXPECT_EQ(names, QStringLiteral("old"));
    EXPECT_EQ(state.liveEnumerators, 0);

    // Put back so that the next error comes from the request itself and not from the missing
    // interface.
    state.enumAnswersEnumVariant = true;
    state.failures.insert(QStringLiteral("GetAnimationNames"), E_OUTOFMEMORY);
    EXPECT_EQ(AgentError([&] { agent.GetAnimationNames(names, -1); }), E_OUTOFMEMORY);
    EXPECT_EQ(names, QStringLiteral("old"));
}

TEST_F(AgentOnFakeServer, NameDescriptionPositionSizeAndVisibility)
{
    LoadDefault();
    // A negative left edge and an odd width, to show that both pass through without clamping or
    // rounding.
    state.frame = QRect(-10, 20, 21, 130);
    state.visible = 1;
    EXPECT_EQ(agent.GetPosition(-1), QPoint(-10, 20));
    EXPECT_EQ(agent.GetSize(-1), QSize(21, 130));
    EXPECT_TRUE(agent.IsVisible(-1));
    state.visible = 0;
    EXPECT_FALSE(agent.IsVisible(-1));

    QString name;
    QString description;
    agent.GetNameAndDescription(&name, &description, -1);
    EXPECT_EQ(name, QStringLiteral("Merlin"));
    EXPECT_EQ(description, QStringLiteral("魔法师"));

    // The BSTR overload gives the string to the caller, who must free it with SysFreeString.
    BSTR bstrName = nullptr;
    agent.GetNameAndDescription(&bstrName, nullptr, -1);
    EXPECT_EQ(com::fromBstr(bstrName), QStringLiteral("Merlin"));
    SysFreeString(bstrName);
    EXPECT_EQ(state.log.filter(QStringLiteral("GetDescription")).size(), 1) << "only what was asked";

    // A refused description leaves both texts as they were.
    state.failures.insert(QStringLiteral("GetDescription"), E_FAIL);
    // The name is fetched before the description, as the log order in the operations table shows.
    // It must therefore be held back until both have succeeded, or "keep" would be overwritten
    // here.
    name = QStringLiteral("keep");
    EXPECT_EQ(AgentError([&] { agent.GetNameAndDescription(&name, &description, -1); }), E_FAIL);
    EXPECT_EQ(name, QStringLiteral("keep"));
}

TEST_F(AgentOnFakeServer, PropertySheetAndVersion)
{
    agent.Create(nullptr);
    agent.ShowPropertySheet(true);
    agent.ShowPropertySheet(false);
    EXPECT_EQ(state.log, QStringList({"SetVisible 1", "SetVisible 0"}));

    state.failures.insert(QStringLiteral("SetVisible"), E_ACCESSDENIED);
    EXPECT_EQ(AgentError([&] { agent.ShowPropertySheet(true); }), E_ACCESSDENIED);
    state.failures.clear();
    // Showing the sheet takes two steps, getting its interface and then setting its visibility.
    // This refuses the first, where the case before refused the second, and both codes must reach
    // the caller.
    state.failures.insert(QStringLiteral("QueryPropertySheet"), E_NOINTERFACE);
    EXPECT_EQ(AgentError([&] { agent.ShowPropertySheet(true); }), E_NOINTERFACE);

    short major = 0;
    // Starts at 9 because the expected minor version is 0: a variable starting at 0 would pass
    // even if nothing were written to it.
    short minor = 9;
    agent.GetVersion(&major, &minor);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 0);
    state.failures.insert(QStringLiteral("GetVersion"), E_UNEXPECTED);
    EXPECT_EQ(AgentError([&] { agent.GetVersion(&major, &minor); }), E_UNEXPECTED);

    agent.Close();
    EXPECT_EQ(state.liveConnections, 0) << "the property sheet was released on every path";
}

TEST(AgentError, CheckHRRaisesOnlyFailures)
{
    EXPECT_EQ(AgentError([] { CheckHR(S_OK); }), S_OK);
    // Failure is told by the sign of the code, not by its being other than S_OK: S_FALSE is 1 and
    // 0x7FFFFFFF is the largest positive value, so neither raises.
    EXPECT_EQ(AgentError([] { CheckHR(S_FALSE); }), S_OK);
    EXPECT_EQ(AgentError([] { CheckHR(0x7FFFFFFF); }), S_OK);
    EXPECT_EQ(AgentError([] { CheckHR(E_NOINTERFACE); }), E_NOINTERFACE);
    EXPECT_EQ(AgentError([] { ThrowHR(E_CHARNOTFOUND); }), static_cast<HRESULT>(0x80042002u));
    // An untyped catch sees the same pointer.
    try {
        // The error travels as a pointer to an int on the heap. Whoever catches it owns it, and
        // must turn a void* back into int* before reading or deleting it.
        ThrowHR(E_FAIL);
    } catch (void* p) {
        EXPECT_EQ(*static_cast<int*>(p), E_FAIL);
        delete static_cast<int*>(p);
    }
}

// --- the sink's Move and the windows' callbacks --------------------------------------------------

TEST_F(AgentOnFakeServer, MoveKeepsTheWindowsWithTheCharacter)
{
    auto* sink = new RecordingSink;
    sink->AddRef();
    agent.Create(sink);
    agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);
    CTipWnd* tip = agent.GetTipWnd(-1);
    CInputBalloon* balloon = agent.GetInputBalloon(-1);

    // The notification's point plays no part: the frame is asked again.
    state.frame = QRect(600, 200, 100, 150);
    state.log.clear();
    // The qualified name calls the base class's Move directly, past any override in RecordingSink.
    // The arguments start with the character id, followed by the point (5, 5), which must not show
    // up in either window's place.
    EXPECT_EQ(sink->CAgent::CNotifySink::Move(1, 5, 5, 2), S_OK);
    EXPECT_EQ(state.log, QStringList({"GetPosition", "GetSize"}));
    EXPECT_EQ(tip->pos(), TipPlaceAbove(state.frame));
    EXPECT_EQ(balloon->pos(), BalloonPlaceBeside(state.frame));
    EXPECT_FALSE(balloon->isVisible());

    // Not this connection's character: nothing moves, nothing fails.
    const QPoint tipAt = tip->pos();
    const QPoint balloonAt = balloon->pos();
    state.frame = QRect(50, 600, 100, 150);
    // Character 7 isn't in the table, and the lookup's error must not leave Move: it answers S_OK
    // and the windows stay, although the frame has changed.
    EXPECT_EQ(sink->CAgent::CNotifySink::Move(7, 0, 0, 2), S_OK);
    EXPECT_EQ(tip->pos(), tipAt);
    EXPECT_EQ(balloon->pos(), balloonAt);

    // A refusing server is swallowed the same way.
    state.failures.insert(QStringLiteral("GetSize"), E_FAIL);
    // The position can still be read here and just the size is refused. The tip must not move on
    // half an answer.
    EXPECT_EQ(sink->CAgent::CNotifySink::Move(1, 0, 0, 2), S_OK);
    EXPECT_EQ(tip->pos(), tipAt);

    // A closed connection is not asked at all.
    agent.Close();
    state.log.clear();
    EXPECT_EQ(sink->m_pAgent, nullptr);
    // The test's own reference keeps the sink alive after Close. With m_pAgent cleared, Move has
    // no connection to ask and returns S_OK.
    EXPECT_EQ(sink->CAgent::CNotifySink::Move(1, 0, 0, 2), S_OK);
    EXPECT_TRUE(state.log.isEmpty());
    sink->Release();
}

TEST_F(AgentOnFakeServer, WindowCallbacksReachTheSinkWithTheirArgumentsSwapped)
{
    // Without a sink they do nothing.
    agent.Create(nullptr);
    // Without a sink the callbacks answer S_OK themselves. The sink below answers S_FALSE, so the
    // two sources can be told apart.
    EXPECT_EQ(TipWndCallback(TIPEVENT_CLICKED, &agent, 5), S_OK);
    EXPECT_EQ(InputBalloonCallback(121, &agent, 5), S_OK);

    auto* sink = new RecordingSink;
    sink->AddRef();
    sink->answer = S_FALSE;
    agent.Create(sink);
    // The callback takes event, context, character, but the sink is given the character first:
    // event 2 for character 5 is recorded as "Tip 5 2", and the closed balloon of character 6 as
    // "Balloon 6 -1".
    EXPECT_EQ(TipWndCallback(TIPEVENT_TIMEOUT, &agent, 5), S_FALSE) << "the sink's answer";
    EXPECT_EQ(InputBalloonCallback(IBR_CLOSED, &agent, 6), S_FALSE);
    EXPECT_EQ(sink->events, QStringList({"Tip 5 2", "Balloon 6 -1"}));

    // A real click on the character's tip window.
    sink->events.clear();
    agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID);
    CTipWnd* tip = agent.GetTipWnd(-1);
    tip->move(200, 200);
    tip->ShowTip(true, -1);
    // The click below needs a native window that is already on screen, and showing one takes
    // effect through the event loop.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tip));
    QTest::mouseClick(tip->windowHandle(), Qt::LeftButton, {}, QPoint(tip->width() / 2, tip->height() / 2));
    // Character 1 and event 1: the id that Load gave the tip comes back with the click, through
    // the same callback as above.
    EXPECT_EQ(sink->events, QStringList({"Tip 1 1"}));
    EXPECT_FALSE(tip->isVisible());

    // The closed connection's windows are gone; its sink hears nothing more.
    agent.Close();
    // The agent object itself still exists, so it is a valid context, but it has no sink any more.
    // The answer is S_OK and not the sink's S_FALSE, and the event count stays at 1.
    EXPECT_EQ(TipWndCallback(TIPEVENT_CLICKED, &agent, 1), S_OK);
    EXPECT_EQ(sink->events.size(), 1);
    sink->Release();
}

} // namespace
