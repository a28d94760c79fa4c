/*
 * Connects each test to the server as a client would and takes the connection apart afterwards.
 * SetUp creates the object and registers the sink; load() and showFast() then drive characters
 * through the interfaces, and the waiting helpers look at what the sink has recorded while Qt's
 * event loop runs. Whatever load() obtains goes into two lists that TearDown works through, so a
 * test must not release or unload it itself.
 */
#pragma once
// A client's view of the server: one connection made with CoCreateInstance, a recording sink
// registered on it, and helpers to load characters and wait for notifications.
#include "recordingsink.h"

#include "agentserver/agentcharacter.h"
#include "agentserver/agentconstants.h"
#include "agentserver/agenterrors.h"
#include "agentserver/agentserver.h"
#include "agentserver/charactercontroller.h"
#include "agentserver/characterwindow.h"
#include "agentserver/windowshape.h"

#include "com/comapi.h"

#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

class ServerTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. Test mode redirects QStandardPaths, so it
    // comes before the server is registered and any object of it is made.
    static void SetUpTestSuite()
    {
        QStandardPaths::setTestModeEnabled(true);
        agentserver::registerServer();
    }

    void SetUp() override
    {
        void* object = nullptr;
        ASSERT_EQ(CoCreateInstance(agentserver::CLSID_AgentServer, nullptr, CLSCTX_SERVER, IID_IAgentEx, &object), S_OK);
        agent = static_cast<IAgentEx*>(object);
        sink = new RecordingSink;
        ASSERT_EQ(agent->Register(sink, &sinkId), S_OK);
    }

    // Runs even when an assertion in SetUp failed, hence the null checks. The character interfaces
    // go first and the agent last, because Unload and Unregister are still called through it.
    void TearDown() override
    {
        for (IAgentCharacterEx* c : characters)
            c->Release();
        for (long id : characterIds)
            agent->Unload(id);
        if (agent) {
            agent->Unregister(sinkId);
            agent->Release();
        }
        if (sink)
            sink->Release();
    }

    // Loads a character and hands out its interface (the fixture releases it).
    IAgentCharacterEx* load(const QString& file, long* id = nullptr)
    {
        long charId = -1, requestId = 0;
        com::Variant key = com::Variant::fromString(file);
        const HRESULT hr = agent->Load(key.value(), &charId, &requestId);
        EXPECT_EQ(hr, S_OK) << file.toStdString();
        if (FAILED(hr))
            return nullptr;
        characterIds.push_back(charId);
        IAgentCharacterEx* c = nullptr;
        EXPECT_EQ(agent->GetCharacterEx(charId, &c), S_OK);
        characters.push_back(c);
        if (id)
            *id = charId;
        return c;
    }

    // The downcast holds only because the server runs in this process: the interface pointer is
    // the AgentCharacter itself, not a proxy for it.
    static agentserver::CharacterController* controllerOf(IAgentCharacterEx* c)
    {
        return static_cast<agentserver::AgentCharacter*>(c)->controller();
    }

    // Keeps processing events while it waits, so notifications can arrive on this thread; false
    // when the time runs out.
    static bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000)
    {
        return QTest::qWaitFor(done, timeoutMs);
    }

    bool waitForCompletion(long requestId, int timeoutMs = 20000)
    {
        return waitFor([&] { return sink->has("RequestComplete", requestId); }, timeoutMs);
    }

    // The status a request completed with.
    long statusOf(long requestId) const
    {
        // Wait for the completion first: the 1 returned below for an unfinished request could not
        // be told from a real status of 1.
        for (const Notification& n : sink->named("RequestComplete"))
            if (n.args[0] == requestId)
                return n.args[1];
        return 1; // not completed
    }

    // Shows the character at once and waits until that is reported.
    void showFast(IAgentCharacterEx* c)
    {
        long request = 0;
        ASSERT_EQ(c->Show(1, &request), S_OK);
        ASSERT_TRUE(waitForCompletion(request));
        // A completed request does not prove that the window is on screen, so that is awaited
        // separately.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controllerOf(c)->window()));
    }

    IAgentEx* agent = nullptr;
    RecordingSink* sink = nullptr;
    long sinkId = 0;
    std::vector<IAgentCharacterEx*> characters;
    std::vector<long> characterIds;
};
