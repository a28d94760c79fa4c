// A load that fails after the character's windows were built: the question balloon cannot be
// created because its window class can neither be found nor registered. To get there this run
// uses up every window class atom of the process, so it has an executable of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "agenttestsupport.h"
#include "fakeagentserver.h"
#include "inputballoon.h"
#include "tipwnd.h"
#include "ui/windowclass.h"

namespace {

template <class W>
QList<W*> TopLevel()
{
    QList<W*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<W*>(w))
            found.append(window);
    }
    return found;
}

TEST(LoadAfterTheWindows, BalloonThatCannotBeCreatedTakesTheCharacterAndBothWindowsAway)
{
    FakeServerState state;
    FakeServerRegistration registration(&state);
    ProbeAgent agent;
    agent.Create(nullptr);
    long leo = -1;
    agent.Load(QStringLiteral("Leo.acs"), &leo);  // registers both window classes
    ASSERT_EQ(leo, 1);

    // "TipWnd" stays registered; "BalloonWndClass" goes, and no atom is left to register it.
    ASSERT_TRUE(ui::UnregisterClass(QString::fromLatin1(CBalloonWnd::kClassName)));
    ui::WindowClass filler;
    for (int n = 0;; ++n) {
        filler.name = QStringLiteral("Filler%1").arg(n);
        if (ui::RegisterClassEx(filler) == 0)
            break;
    }
    {
        CInputBalloon probe;
        ASSERT_FALSE(probe.Create(QStringLiteral("InputBalloon"), CRectL(100, 100, 200, 200), nullptr));
    }

    // The windows are watched from the server's Unload, which comes before they are destroyed.
    int tipsDestroyed = 0;
    int balloonsDestroyed = 0;
    bool windowsStillThere = false;
    state.onUnload = [&](long) {
        const QList<CTipWnd*> tips = TopLevel<CTipWnd>();
        const QList<CInputBalloon*> balloons = TopLevel<CInputBalloon>();
        windowsStillThere = tips.size() == 2 && balloons.size() == 2;
        for (CTipWnd* tip : tips) {
            if (tip != agent.GetTipWnd(leo))
                QObject::connect(tip, &QObject::destroyed, [&] { ++tipsDestroyed; });
        }
        for (CInputBalloon* balloon : balloons) {
            if (balloon != agent.GetInputBalloon(leo))
                QObject::connect(balloon, &QObject::destroyed, [&] { ++balloonsDestroyed; });
        }
    };
    state.log.clear();

    const HRESULT hr = AgentError([&] { agent.Load(QStringLiteral("Merlin.acs"), &agent.m_lCharID); });
    state.onUnload = nullptr;

    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(agent.m_lCharID, -1);
    EXPECT_EQ(state.log, QStringList({"Load Merlin.acs", "GetCharacterEx 2", "GetPosition", "GetSize", "Unload 2"}));
    EXPECT_TRUE(windowsStillThere) << "the character is unloaded before its windows go";
    EXPECT_EQ(tipsDestroyed, 1);
    EXPECT_EQ(balloonsDestroyed, 1);
    EXPECT_EQ(TopLevel<CTipWnd>().size(), 1);
    EXPECT_EQ(TopLevel<CInputBalloon>().size(), 1);
    EXPECT_EQ(state.liveCharacters, 1) << "Merlin's references all given back";
    ASSERT_EQ(agent.m_arrChars.size(), 1);
    EXPECT_EQ(agent.m_arrChars[0].lCharID, leo);
    EXPECT_EQ(AgentError([&] { agent.Play(QStringLiteral("Greet"), -1); }), E_CHARNOTFOUND);

    agent.Close();
    EXPECT_EQ(state.liveCharacters, 0);
    EXPECT_EQ(state.liveConnections, 0);
}

} // namespace
